/*
 * Opens a raw TCP connection to the profile's host and port and sends the job through FdChannel,
 * asking the printer's status before and after when the profile says so. Every address the name
 * resolves to is tried in turn, each with a non-blocking connect bounded by the same deadline. The
 * Fd guard closes whichever socket is left open when the function returns.
 */
#include "escpos/LinkParts.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace escpos::link {

namespace {

struct Fd
{
    int fd = -1;
    ~Fd()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// Connects without blocking past the deadline: 0, or the error number.
int connectWithin(int fd, const sockaddr* address, socklen_t length, QDeadlineTimer deadline)
{
    // A non-blocking connect that cannot finish at once fails with EINPROGRESS; the socket
    // becoming writable then signals that the attempt ended.
    if (::connect(fd, address, length) == 0)
        return 0;
    if (errno != EINPROGRESS)
        return errno;
    for (;;) {
        const qint64 left = deadline.remainingTime();
        if (left == 0)
            return ETIMEDOUT;
        pollfd p{fd, POLLOUT, 0};
        const int r = ::poll(&p, 1, int(std::min<qint64>(left < 0 ? 1000 : left, 1000)));
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            return errno;
        if (r == 0)
            continue;
        int error = 0;
        socklen_t size = sizeof error;
        // Writable only says the attempt ended. SO_ERROR gives its outcome: 0 on success, or a
        // code such as ECONNREFUSED.
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) < 0)
            return errno;
        return error;
    }
}

} // namespace

QString sendToNetwork(const PrinterProfile& profile, const QByteArray& job, QDeadlineTimer deadline)
{
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const QByteArray host = profile.host.trimmed().toUtf8();
    const QByteArray port = QByteArray::number(profile.port);
    // Every lookup failure, whatever getaddrinfo's code, gives this one text.
    if (const int r = ::getaddrinfo(host.constData(), port.constData(), &hints, &found); r != 0)
        return QStringLiteral("yazıcının adresi bulunamadı");
    int lastError = EHOSTUNREACH;
    Fd socket;
    for (addrinfo* a = found; a; a = a->ai_next) {
        socket.fd =
            ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (socket.fd < 0) {
            lastError = errno;
            continue;
        }
        lastError = connectWithin(socket.fd, a->ai_addr, a->ai_addrlen, deadline);
        if (lastError == 0)
            break;
        ::close(socket.fd);
        socket.fd = -1;
        // A timeout has used up the whole deadline, so the remaining addresses are not tried.
        if (lastError == ETIMEDOUT)
            break;
    }
    ::freeaddrinfo(found);
    if (socket.fd < 0)
        return systemError(lastError);
    // A receipt is a few small writes: send them as they come.
    const int on = 1;
    ::setsockopt(socket.fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);

    FdChannel channel(socket.fd);
    if (profile.askStatus) {
        if (QString e = channel.askStatus(deadline); !e.isEmpty())
            return e;
    }
    if (QString e = channel.writeAll(job, deadline); !e.isEmpty())
        return e;
    // The answer comes once the printer has read what came before it.
    if (profile.askStatus) {
        if (QString e = channel.askStatus(deadline); !e.isEmpty())
            return e;
    }
    ::shutdown(socket.fd, SHUT_WR);
    return {};
}

} // namespace escpos::link
