/*
 * Puts a small RAM-backed file system under an existing folder without changing its path. mount()
 * moves the contents aside to "<dir>.kept", mounts a size-limited tmpfs on the recreated empty
 * folder, copies the contents back and deletes the aside copy. m_dir is the shared state: it is
 * set once the tmpfs is on the folder, and the remounts, the filler path and unmount() all act on
 * it. unmount() clears it, so a second call or the destructor does nothing. Failures leave their
 * text in m_error for errorString().
 */
#include "MountedFolder.h"

#include "tests/support/TestInstallation.h"

#include <QByteArray>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <unistd.h>

namespace {

// Reads errno when called, so it must come straight after the failing system call, before anything
// else can overwrite errno.
QString systemError(const char* what)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(what),
                                        QString::fromLocal8Bit(strerror(errno)));
}

// Copies every entry, hidden ones included, down through subfolders, and stops with false at the
// first folder or file it cannot create.
bool copyTree(const QString& from, const QString& to)
{
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        // Keeps each entry's place below the root: with from "/i/db.kept", the entry
        // "/i/db.kept/sub/a.fdb" goes to to + "/sub/a.fdb".
        const QString target = to + u'/' + QDir(from).relativeFilePath(info.filePath());
        if (info.isDir() ? !QDir().mkpath(target) : !QFile::copy(info.filePath(), target))
            return false;
    }
    return true;
}

} // namespace

MountedFolder::~MountedFolder()
{
    unmount();
}

QString MountedFolder::skipReason(bool databases)
{
    // With a database server, the database files are not under the installation's folders, so no
    // mount of the test's can fill or lock them.
    if (databases && !testsupport::TestInstallation::serverHost().isEmpty())
        return QStringLiteral("The databases lie where the database server keeps them: no "
                              "folder of the test's own can fill up under them.");
    if (geteuid() != 0)
        return QStringLiteral("Mounting a small file system needs root.");
    return {};
}

void MountedFolder::keepMountsPrivate()
{
    // A new mount namespace needs root; without it, or if unshare refuses, the process keeps the
    // shared mount table.
    if (geteuid() != 0 || ::unshare(CLONE_NEWNS) != 0)
        return;
    // Mounts below "/" would otherwise still reach the other namespace.
    ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr);
}

bool MountedFolder::mount(const QString& dir, qint64 bytes)
{
    const QString kept = dir + QStringLiteral(".kept");
    // The folder must be empty and exist to serve as the mount point, so its contents are moved
    // aside first.
    if (!QDir().rename(dir, kept) || !QDir().mkpath(dir)) {
        m_error = QStringLiteral("cannot move %1 aside").arg(dir);
        return false;
    }
    // tmpfs takes its limit in bytes; mode sets the permissions of the new root folder.
    const QByteArray options = "size=" + QByteArray::number(bytes) + ",mode=0755";
    if (::mount("tmpfs", QFile::encodeName(dir).constData(), "tmpfs", 0, options.constData()) !=
        0) {
        m_error = systemError("mount");
        // Undoes the move aside so the folder holds its old contents again.
        QDir(dir).removeRecursively();
        QDir().rename(kept, dir);
        return false;
    }
    // Set before the copy so that unmount() still removes the tmpfs if the copy fails.
    m_dir = dir;
    if (!copyTree(kept, dir)) {
        m_error = QStringLiteral("cannot copy %1 onto the new file system").arg(dir);
        return false;
    }
    // The aside copy goes only once everything is on the new file system.
    QDir(kept).removeRecursively();
    return true;
}

bool MountedFolder::remountReadOnly()
{
    // The kernel refuses a read-only remount while any file on it is open for writing.
    if (::mount(nullptr, QFile::encodeName(m_dir).constData(), nullptr, MS_REMOUNT | MS_RDONLY,
                nullptr) != 0) {
        m_error = systemError("remount read-only");
        return false;
    }
    return true;
}

bool MountedFolder::remountWritable()
{
    if (::mount(nullptr, QFile::encodeName(m_dir).constData(), nullptr, MS_REMOUNT, nullptr) != 0) {
        m_error = systemError("remount writable");
        return false;
    }
    return true;
}

QString MountedFolder::fillerPath() const
{
    return m_dir + QStringLiteral("/dolgu.bin");
}

bool MountedFolder::fill()
{
    // O_APPEND lets a second fill() add to an existing filler instead of overwriting it.
    const int fd =
        ::open(QFile::encodeName(fillerPath()).constData(), O_WRONLY | O_CREAT | O_APPEND, 0600);
    if (fd < 0) {
        m_error = systemError("filler");
        return false;
    }
    const QByteArray block(4096, 'x');
    bool full = false;
    // Block by block, then byte by byte for the last partial block.
    for (qsizetype size : {block.size(), qsizetype(1)}) {
        for (;;) {
            // A short write (n > 0 but below size) still counts as progress; the next call then
            // reports the error.
            const ssize_t n = ::write(fd, block.constData(), size_t(size));
            if (n > 0)
                continue;
            // Full only when the write failed with ENOSPC; a zero return or any other error ends
            // the loop with full false.
            full = n < 0 && errno == ENOSPC;
            break;
        }
    }
    // errno still holds the last write's error here, since nothing has run in between.
    if (!full)
        m_error = systemError("filler");
    ::close(fd);
    return full;
}

bool MountedFolder::freeSpace()
{
    return QFile::remove(fillerPath());
}

void MountedFolder::unmount()
{
    if (m_dir.isEmpty())
        return;
    const QByteArray dir = QFile::encodeName(m_dir);
    // A file left open (an engine that has not let go of a database yet)
    // must not leave the mount behind: it is detached and goes when the
    // file is closed.
    if (::umount2(dir.constData(), 0) != 0)
        ::umount2(dir.constData(), MNT_DETACH);
    m_dir.clear();
}
