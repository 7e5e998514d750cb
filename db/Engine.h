#pragma once

#include <QString>

namespace db {

// The embedded engine keeps its lock and shared-memory files in one folder.
// By default that folder is shared by every embedded Firebird process of the
// computer: one that crashes or hangs while holding it stalls all the others,
// and a user who is not root may not write into it. A program or tool calls
// this first thing in main(), before any database is opened, created or an
// engine error is shown: the client library reads FIREBIRD_LOCK once, at the
// first of those, and never again.
//
// Unless FIREBIRD_LOCK is already set (then that folder is used and nothing
// is changed), it makes "<installationDir>/Kilit" (readable, writable and
// enterable by its owner only) and sets FIREBIRD_LOCK to it for this process.
// Returns the lock folder the engine will use. Returns an empty string, and
// the reason in Turkish in *error, when the folder cannot be made or the
// client library was already used; the engine's default folder stays in use
// then.
QString useInstallationLockFolder(const QString& installationDir, QString* error = nullptr);

// The name of the folder that useInstallationLockFolder makes.
inline QString installationLockFolderName()
{
    return QStringLiteral("Kilit");
}

// Stops the engine for a program that is being ended (SIGTERM, SIGHUP,
// SIGINT): every open connection rolls back its unfinished work and
// detaches, then the engine is shut down, so that its lock files are left
// clean for the next start. Call it from the event loop (e.g. a socket
// notifier that the signal handler wakes), never from the signal handler
// itself. Does nothing when no database was ever opened and when called
// again; no database call may follow it.
void shutdownEngine();

} // namespace db
