#pragma once

#include <QList>
#include <QString>

namespace db {
class Connection;
}

namespace data {

// Brings a shop's data database made by an earlier version of the program
// up to what this version expects: indexes, columns and the like added
// since. New installations get all of it from the schema script; a shop
// that has sold for years gets it the first time it logs in with the new
// program, without a separate tool.
//
// Every step is idempotent: it names a catalogue query that finds it done,
// and is skipped then. The queries of all steps are asked together, in one
// statement, since every login asks them. Each step runs in its own
// transaction, so a step that fails leaves the others in place.
struct SchemaStep
{
    QString name; // what it adds, for the log and the error
    // A select that returns a row once the step is in place (it is asked
    // inside "exists (...)", so it has no order and no trailing ";").
    QString done;
    QString ddl; // the statement that puts it in place
    // An index only speeds things up: a shop keeps working without it, so
    // a failure (another till holding the table, say) is logged and the
    // step is tried at the next login. A column the program writes is
    // required: failing it fails the login.
    bool required = false;
};

class SchemaUpgrade
{
public:
    // The steps for a shop's data database, oldest first.
    static const QList<SchemaStep>& shopSteps();

    // Runs the steps not yet done on an open connection. Throws db::Error
    // when a required step fails and is still not done afterwards (a second
    // program may have added it at the same moment). Returns the names of
    // the steps that were run.
    static QStringList upgradeShop(db::Connection& connection);

    static QStringList run(db::Connection& connection, const QList<SchemaStep>& steps);
};

} // namespace data
