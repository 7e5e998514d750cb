/*
 * Emulates a network printer on a raw POSIX socket with one background thread. start() binds a
 * listening socket and launches run(). run() polls that socket, then either parks each accepted
 * connection in m_idle or hands it to serve(), one connection at a time. serve() gathers a
 * connection's bytes into one job and answers status queries as they arrive. When the connection
 * ends it stores the job under m_mutex and wakes waitForJobs. stop() sets m_stopping, joins the
 * thread, then closes the listener and the parked connections.
 */
#include "tests/support/TestPrinter.h"

#include "tests/support/EscPosReader.h"

#include <QHostAddress>
#include <QRandomGenerator>
#include <cerrno>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

TestPrinter::TestPrinter()
{
    start();
}

TestPrinter::~TestPrinter()
{
    stop();
}

bool TestPrinter::start()
{
    // Already listening counts as success.
    if (m_listen >= 0)
        return true;
    struct Place
    {
        quint32 address;
        int port;
    };
    QList<Place> places;
    // m_port is nonzero only after a successful bind, so a restart tries just the old address.
    if (m_port) {
        // Back on where it was.
        places << Place{QHostAddress(m_host).toIPv4Address(), m_port};
    } else {
        // 127.a.b.c with each byte in 1..254, since the upper bound is exclusive; e.g. draws 5,
        // 200 and 17 give 127.5.200.17.
        const quint32 own = (127u << 24) | (QRandomGenerator::global()->bounded(1u, 255u) << 16) |
                            (QRandomGenerator::global()->bounded(1u, 255u) << 8) |
                            QRandomGenerator::global()->bounded(1u, 255u);
        places << Place{own, 9100} << Place{INADDR_LOOPBACK, 9100} << Place{INADDR_LOOPBACK, 0};
    }
    for (const Place& place : places) {
        m_listen = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (m_listen < 0)
            return false;
        const int on = 1;
        ::setsockopt(m_listen, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(place.address);
        address.sin_port = htons(place.port);
        if (::bind(m_listen, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            ::listen(m_listen, 8) == 0) {
            // Reads back the port actually bound, which differs from the one asked for when 0 was
            // given.
            socklen_t size = sizeof address;
            ::getsockname(m_listen, reinterpret_cast<sockaddr*>(&address), &size);
            m_host = QHostAddress(ntohl(address.sin_addr.s_addr)).toString();
            m_port = ntohs(address.sin_port);
            // Reset before the thread starts, so that a restarted thread does not leave its loop
            // at once.
            m_stopping = false;
            m_thread = std::thread([this] { run(); });
            return true;
        }
        ::close(m_listen);
        m_listen = -1;
    }
    return false;
}

void TestPrinter::stop()
{
    if (m_listen < 0)
        return;
    m_stopping = true;
    // The thread is joined before the listener closes, so run() never polls a closed descriptor.
    m_thread.join();
    ::close(m_listen);
    m_listen = -1;
    std::lock_guard lock(m_mutex);
    for (int fd : m_idle)
        ::close(fd);
    m_idle.clear();
}

void TestPrinter::run()
{
    while (!m_stopping) {
        pollfd p{m_listen, POLLIN, 0};
        // The 50 ms timeout lets the loop see m_stopping.
        if (::poll(&p, 1, 50) <= 0)
            continue;
        const int fd = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0)
            continue;
        if (m_mode == Mode::NotReading) {
            // Holds the connection open and lets the data pile up.
            std::lock_guard lock(m_mutex);
            m_idle << fd;
            continue;
        }
        // serve() blocks this loop, so a second connection waits in the backlog until the first
        // one ends.
        serve(fd);
    }
}

void TestPrinter::serve(int fd)
{
    QByteArray job;
    int answered = 0;
    while (!m_stopping) {
        pollfd p{fd, POLLIN, 0};
        const int r = ::poll(&p, 1, 50);
        if (r < 0 && errno != EINTR)
            break;
        if (r <= 0)
            continue;
        char buffer[4096];
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        // A read of zero means the peer closed, which ends the job.
        if (n <= 0)
            break;
        job.append(buffer, n);
        // A status question is answered as soon as it is read.
        const EscPosReader read(job);
        const unsigned char status = m_mode == Mode::PaperOut ? 0x72 : 0x12;
        for (; answered < read.statusQueries; ++answered)
            (void)!::write(fd, &status, 1);
    }
    ::close(fd);
    // A job cut short by stop() is stored as well.
    std::lock_guard lock(m_mutex);
    m_jobs << job;
    m_jobEnded.notify_all();
}

QList<QByteArray> TestPrinter::jobs()
{
    std::lock_guard lock(m_mutex);
    return m_jobs;
}

bool TestPrinter::waitForJobs(int count, int timeoutMs)
{
    std::unique_lock lock(m_mutex);
    // The predicate covers jobs that ended before the wait; the call returns false on timeout.
    return m_jobEnded.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                               [&] { return m_jobs.size() >= count; });
}
