#include "Engine.h"

#include "Connection.h"
#include "FbApi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <ibase.h>

namespace db {

namespace {

constexpr const char* LockVariable = "FIREBIRD_LOCK";

// How long the engine may take to finish its own work when shut down.
constexpr unsigned ShutdownTimeoutMs = 5000;

} // namespace

QString useInstallationLockFolder(const QString& installationDir, QString* error)
{
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return QString();
    };
    if (!qEnvironmentVariableIsEmpty(LockVariable))
        return qEnvironmentVariable(LockVariable);
    if (fb::hasUsedEngine())
        return fail(QStringLiteral("Veri tabanı motorunun kilit klasörü ayarlanamadı: motor "
                                   "zaten kullanılmaya başlanmış."));

    const QString folder =
        QDir::cleanPath(QDir(installationDir).absoluteFilePath(installationLockFolderName()));
    const QFileDevice::Permissions ownerOnly =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    const QFileInfo info(folder);
    if (!info.exists()) {
        if (!QDir().mkdir(folder, ownerOnly))
            return fail(QStringLiteral("Kilit klasörü oluşturulamadı: %1").arg(folder));
    } else if (!info.isDir()) {
        return fail(QStringLiteral("Kilit klasörü bir klasör değil: %1").arg(folder));
    }
    // Made by us or left from an earlier start: owner-only either way (a
    // folder of another user stays as it is and is refused below).
    QFile::setPermissions(folder, ownerOnly);
    const QFileInfo made(folder);
    if (!made.isWritable() || !made.isExecutable())
        return fail(QStringLiteral("Kilit klasörüne yazılamıyor: %1").arg(folder));

    qputenv(LockVariable, QFile::encodeName(folder));
    return folder;
}

void shutdownEngine()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    // Unfinished work is rolled back first, so nothing the user did not
    // confirm is kept. The attachments are then left to the engine's own
    // shutdown: detaching them one by one from a process that has just
    // been sent a signal was seen to leave the embedded engine spinning in
    // its monitoring files after the database was already closed.
    const QList<Connection*> open = Connection::openConnections();
    for (Connection* c : open)
        c->rollBackAll();
    if (!fb::hasDispatcher())
        return;
    fb::Status st;
    fb::dispatcher()->shutdown(&st, ShutdownTimeoutMs, fb_shutrsn_app_stopped);
    // A failed shutdown leaves nothing to do: the process ends anyway.
    for (Connection* c : open)
        c->forgetAttachment();
}

} // namespace db
