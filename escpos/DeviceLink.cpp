/*
 * Writes a job straight to a device or plain-file path, opened non-blocking so that FdChannel can
 * bound every wait by the deadline. For a character device with the profile's status question on,
 * the printer is asked before the job and again after it. The first failure's text is returned.
 */
#include "escpos/LinkParts.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace escpos::link {

QString sendToDevice(const PrinterProfile& profile, const QByteArray& job, QDeadlineTimer deadline)
{
    const QByteArray path = profile.device.trimmed().toLocal8Bit();
    struct stat st
    {
    };
    if (::stat(path.constData(), &st) != 0)
        return systemError(errno);
    if (S_ISDIR(st.st_mode))
        return systemError(EISDIR);
    // A printer's device answers questions; a plain file (a spool file,
    // a test) does not, and is only written.
    const bool answers = profile.askStatus && S_ISCHR(st.st_mode);
    const int fd =
        ::open(path.constData(), (answers ? O_RDWR : O_WRONLY) | O_NONBLOCK | O_CLOEXEC | O_APPEND);
    if (fd < 0)
        return systemError(errno);
    struct Closer
    {
        int fd;
        // Closes the descriptor on every return path, including the early error returns below.
        ~Closer() { ::close(fd); }
    } closer{fd};
    FdChannel channel(fd);
    if (answers) {
        if (QString e = channel.askStatus(deadline); !e.isEmpty())
            return e;
    }
    if (QString e = channel.writeAll(job, deadline); !e.isEmpty())
        return e;
    if (answers) {
        if (QString e = channel.askStatus(deadline); !e.isEmpty())
            return e;
    }
    return {};
}

} // namespace escpos::link
