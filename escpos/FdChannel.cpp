/*
 * Carries bytes over one non-blocking descriptor, with every wait bounded by a deadline. writeAll
 * pushes a whole buffer, readExactly collects a fixed number of answer bytes, and askStatus chains
 * the two: it sends the status query, reads the answer and hands two bytes to
 * PrinterStatus::problem. poll drives both loops, so a printer that stops reading or never answers
 * ends in a timeout text rather than a hang. systemError turns errno values from these steps, and
 * from the senders, into Turkish reasons.
 */
#include "escpos/LinkParts.h"
#include "escpos/PrinterStatus.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace escpos::link {

namespace {

const QString Silent = QStringLiteral("yazıcı %1 saniye içinde yanıt vermedi; açık ve bağlı mı, "
                                      "kağıdı takılı mı?");

QString silentText()
{
    return Silent.arg(3);
}

// Waits for the descriptor to be ready for `events` until the deadline:
// 1 ready, 0 deadline passed, -1 error (errno set).
int waitFor(int fd, short events, QDeadlineTimer deadline)
{
    for (;;) {
        const qint64 left = deadline.remainingTime();
        if (left == 0)
            return 0;
        pollfd p{fd, events, 0};
        // A deadline with no end (remaining time -1) polls with no timeout. Otherwise one poll
        // lasts at most 1000 ms before the loop looks at the deadline again.
        const int r = ::poll(&p, 1, left < 0 ? -1 : int(std::min<qint64>(left, 1000)));
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0)
            return -1;
        if (r == 0)
            continue; // look at the deadline again
        return 1;
    }
}

bool isSocket(int fd)
{
    struct stat st
    {
    };
    return ::fstat(fd, &st) == 0 && S_ISSOCK(st.st_mode);
}

} // namespace

QString systemError(int error)
{
    switch (error) {
    case ENOENT:
        return QStringLiteral("aygıt bulunamadı; yazıcı takılı ve açık mı?");
    case EACCES:
    case EPERM:
        return QStringLiteral("yazma izni yok");
    case EROFS:
        return QStringLiteral("aygıt salt okunur, yazmayı reddetti");
    case ENXIO:
    case ENODEV:
        return QStringLiteral("yazıcı bağlı değil ya da kapalı");
    case EBUSY:
        return QStringLiteral("aygıtı başka bir program kullanıyor");
    case EISDIR:
        return QStringLiteral("verilen yol bir klasör, yazıcı aygıtı değil");
    case ENOSPC:
        return QStringLiteral("aygıt yazmayı reddetti (yer yok)");
    case EIO:
        return QStringLiteral("yazıcı yazmayı reddetti (kağıt bitmiş, kapak açık ya da yazıcı "
                              "kapalı olabilir)");
    case EPIPE:
    case ECONNRESET:
        return QStringLiteral("yazıcı bağlantıyı kapattı");
    case ECONNREFUSED:
        return QStringLiteral("yazıcı bağlantıyı reddetti; açık mı, port doğru mu?");
    case EHOSTUNREACH:
    case ENETUNREACH:
    case EHOSTDOWN:
    case ENETDOWN:
        return QStringLiteral("yazıcıya ulaşılamıyor; açık ve ağa bağlı mı?");
    case ETIMEDOUT:
        // A timed-out connection gets the same text as a printer that never answered a read.
        return silentText();
    default:
        return QStringLiteral("sistem hatası %1 (%2)")
            .arg(error)
            .arg(QString::fromLocal8Bit(std::strerror(error)));
    }
}

QString FdChannel::writeAll(const QByteArray& bytes, QDeadlineTimer deadline)
{
    const bool socket = isSocket(m_fd);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const int ready = waitFor(m_fd, POLLOUT, deadline);
        if (ready == 0)
            return QStringLiteral("yazıcı veriyi almıyor (%1 saniyede gönderilemedi); açık mı, "
                                  "kağıdı var mı?")
                .arg(3);
        if (ready < 0)
            return systemError(errno);
        const char* from = bytes.constData() + done;
        const size_t size = size_t(bytes.size() - done);
        // MSG_NOSIGNAL keeps a closed socket from raising SIGPIPE. Plain write is used for devices
        // and files, where send does not apply.
        const ssize_t n =
            socket ? ::send(m_fd, from, size, MSG_NOSIGNAL) : ::write(m_fd, from, size);
        if (n < 0) {
            // A non-blocking descriptor can report ready and still refuse the write; these cases
            // go back to poll instead of failing.
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
                continue;
            return systemError(errno);
        }
        // A write that accepts nothing would loop forever, so it is reported as an I/O error.
        if (n == 0)
            return systemError(EIO);
        done += n;
    }
    return {};
}

QString FdChannel::readExactly(int count, QByteArray* out, QDeadlineTimer deadline)
{
    out->clear();
    while (out->size() < count) {
        const int ready = waitFor(m_fd, POLLIN, deadline);
        if (ready == 0)
            return silentText();
        if (ready < 0)
            return systemError(errno);
        char buffer[16];
        const ssize_t n =
            ::read(m_fd, buffer, size_t(std::min<qsizetype>(count - out->size(), 16)));
        if (n < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)
                continue;
            return systemError(errno);
        }
        if (n == 0)
            return QStringLiteral("yazıcı durum sorusunu yanıtlamadan bağlantıyı kapattı");
        out->append(buffer, n);
    }
    return {};
}

QString FdChannel::askStatus(QDeadlineTimer deadline)
{
    QString e = writeAll(QByteArray(PrinterStatus::Query, PrinterStatus::QueryLength), deadline);
    if (!e.isEmpty())
        return e;
    QByteArray answer;
    e = readExactly(PrinterStatus::AnswerLength, &answer, deadline);
    if (!e.isEmpty())
        return e;
    // readExactly has filled answer to AnswerLength bytes. The first two go as unsigned char, so
    // bytes above 0x7F stay positive.
    return PrinterStatus::problem(static_cast<unsigned char>(answer.at(0)),
                                  static_cast<unsigned char>(answer.at(1)));
}

} // namespace escpos::link
