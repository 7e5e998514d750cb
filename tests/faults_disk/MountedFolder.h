#pragma once

#include <QString>

// A small RAM-backed file system (tmpfs) mounted on a folder of a test's
// temporary installation, to bring about a disk that runs full or a folder
// that may not be written. Whatever the folder held is moved onto the new
// file system, so paths stay as the installation's settings name them.
// The destructor unmounts; the folder's contents go with it.
//
// Mounting needs root and a system that allows it, and a database opened
// through a server lies where the server keeps it: skipReason() says why
// the cases cannot run here (empty when they can), and mount() fails on a
// system that refuses.
class MountedFolder
{
public:
    MountedFolder() = default;
    ~MountedFolder();
    MountedFolder(const MountedFolder&) = delete;
    MountedFolder& operator=(const MountedFolder&) = delete;

    // databases: whether the test puts databases on the file system.
    static QString skipReason(bool databases = true);
    // Gives the process a mount table of its own, so that whatever it
    // mounts is gone when it ends, even by a crash, and nobody else sees
    // it. Called at the start of main, before any thread exists; a system
    // that refuses it is left as it is.
    static void keepMountsPrivate();

    // Mounts a file system of the given size on dir, with dir's files.
    // False with errorString() when it could not.
    bool mount(const QString& dir, qint64 bytes);
    // Nothing may be open for writing on it (close the databases first).
    bool remountReadOnly();
    bool remountWritable();
    // Writes a filler file until the disk refuses more; true when it is full.
    bool fill();
    // Deletes the filler: the disk has room again.
    bool freeSpace();
    void unmount();

    bool isMounted() const { return !m_dir.isEmpty(); }
    const QString& errorString() const { return m_error; }

private:
    QString fillerPath() const;

    QString m_dir;
    QString m_error;
};
