#pragma once

// The senders behind PrinterLink, one per kind of connection. Each runs
// on PrinterLink's worker thread, gives up at the deadline, and returns an
// empty text when the job was sent, else the reason in Turkish (without
// the connection's name, which PrinterLink adds).

#include "escpos/PrinterProfile.h"

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>

namespace escpos::link {

QString sendToDevice(const PrinterProfile& profile, const QByteArray& job, QDeadlineTimer deadline);
QString sendToNetwork(const PrinterProfile& profile, const QByteArray& job,
                      QDeadlineTimer deadline);
QString sendToSerial(const PrinterProfile& profile, const QByteArray& job, QDeadlineTimer deadline);
QString sendToCups(const PrinterProfile& profile, const QByteArray& job, QDeadlineTimer deadline);

// A file descriptor that both ends of a job go through (a socket, a device
// file): writes all of the bytes, reads a printer's answer, both within
// the deadline.
class FdChannel
{
public:
    explicit FdChannel(int fd) : m_fd(fd) {}
    // Empty when every byte went out.
    QString writeAll(const QByteArray& bytes, QDeadlineTimer deadline);
    // Asks the printer for its offline cause and its paper (DLE EOT 2 and
    // 4) and reads the two answers: empty when it can print.
    QString askStatus(QDeadlineTimer deadline);

private:
    QString readExactly(int count, QByteArray* out, QDeadlineTimer deadline);
    int m_fd;
};

// The text of a system error number, in Turkish for the ones a printer's
// connection meets.
QString systemError(int error);

} // namespace escpos::link
