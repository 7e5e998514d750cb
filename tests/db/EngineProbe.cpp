// A second program for the data layer's tests: it meets the engine the way
// the program does, in its own process, so that a test can see what one
// process does to another and what the process-wide settings do.
//
//   test_db_engine_probe [--lock DIR] [--lock-late] [--pending-row] DATABASE|-
//
// --lock DIR      calls db::useInstallationLockFolder(DIR) first thing and
//                 prints "lock <folder>" or "lock-error <reason>"
// --lock-late     the same, but after DATABASE was opened
// --pending-row   inserts a row into ITEM without committing it
// DATABASE        opened (user SYSDBA); "-" opens nothing
//
// Prints "open" once attached, then reads commands line by line from
// standard input: "shutdown" calls db::shutdownEngine() and prints "closed"
// or "still open". The end of the input ends the program (exit status 0).
// An engine error prints "error <gds code> <message on one line>" (then, with
// --lock-late, the lock folder's line) and exits with 1.

#include "db/Connection.h"
#include "db/Engine.h"
#include "db/Error.h"
#include "db/Query.h"
#include "db/Transaction.h"

#include <QCoreApplication>
#include <QTextStream>
#include <iostream>
#include <memory>
#include <string>

namespace {

void useLockFolder(const QString& dir, QTextStream& out)
{
    QString error;
    const QString folder = db::useInstallationLockFolder(dir, &error);
    if (folder.isEmpty())
        out << "lock-error " << error << Qt::endl;
    else
        out << "lock " << folder << Qt::endl;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments().mid(1);
    QString lockDir;
    bool lockLate = false;
    bool pendingRow = false;
    QString database;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--lock") && i + 1 < args.size())
            lockDir = args[++i];
        else if (args[i] == QLatin1String("--lock-late"))
            lockLate = true;
        else if (args[i] == QLatin1String("--pending-row"))
            pendingRow = true;
        else
            database = args[i];
    }
    if (database.isEmpty()) {
        out << "usage: test_db_engine_probe [--lock DIR] [--lock-late] [--pending-row] DATABASE|-"
            << Qt::endl;
        return 2;
    }
    if (!lockDir.isEmpty() && !lockLate)
        useLockFolder(lockDir, out);

    db::Connection connection;
    std::unique_ptr<db::Transaction> tr;
    try {
        if (database != QLatin1String("-")) {
            connection.setDatabaseName(database);
            connection.open();
            out << "open" << Qt::endl;
            if (pendingRow) {
                tr = std::make_unique<db::Transaction>(connection);
                db::execSql(*tr, QStringLiteral("insert into item (id, name) values (999, "
                                                "'pending')"));
            }
        }
        if (!lockDir.isEmpty() && lockLate)
            useLockFolder(lockDir, out);
    } catch (const db::Error& e) {
        out << "error " << e.gdsCode() << ' ' << QString(e.message()).replace(u'\n', u' ')
            << Qt::endl;
        // Too late for the lock folder all the same: the engine was used.
        if (!lockDir.isEmpty() && lockLate)
            useLockFolder(lockDir, out);
        return 1;
    }

    std::string line;
    while (std::getline(std::cin, line)) {
        if (line == "shutdown") {
            db::shutdownEngine();
            out << (connection.isOpen() ? "still open" : "closed") << Qt::endl;
        }
    }
    return 0;
}
