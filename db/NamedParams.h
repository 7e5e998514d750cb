#pragma once

#include <QString>
#include <QStringList>

namespace db {

// The engine takes only positional '?' parameters. This turns :NAME
// parameters into '?' and lists the names in order (a name used twice
// appears twice). Names are upper-cased unless written quoted (:"Name").
// Text inside '...' and "..." literals and comments is left alone, and the
// bodies of procedures, triggers, functions and EXECUTE BLOCK are never
// rewritten: a ':x' there is a PSQL variable, not a parameter.
struct NamedParams
{
    QString sql;
    QStringList names;

    static NamedParams translate(const QString& sql);
};

} // namespace db
