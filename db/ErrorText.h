#pragma once

#include "Error.h"

#include <QString>

namespace db {

// What the user is told about an error of the engine. The errors a shop
// meets when a database is opened get one plain Turkish sentence: a file
// that is not a database or is damaged, a file that may not be written, the
// program already running on this computer, a server that refuses the
// account or cannot be reached, a missing file. So does a disk that has
// run full while the program works. The engine's own text stays
// as the detail (for a "details" part of a message box, or a log).
struct ErrorText
{
    enum class Cause
    {
        Other, // no sentence of ours: the sentence is the engine's text
        NotADatabase,
        NotWritable,
        AlreadyOpen,
        LoginRefused,
        ServerUnreachable,
        FileMissing,
        DiskFull
    };

    Cause cause = Cause::Other;
    QString sentence; // Turkish, to show
    QString detail;   // the engine's message and the statement
};

// database: the file (or "server:path") that was being opened or created,
// as it is named in the sentence; when empty, the file the engine names in
// its message.
ErrorText errorText(const Error& e, const QString& database = {});

} // namespace db
