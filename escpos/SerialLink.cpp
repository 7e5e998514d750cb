/*
 * Sends a print job over a serial port. The profile's port is opened with 8 data bits, no parity,
 * one stop bit and hardware flow control. When the profile asks for it, the printer's status is
 * queried both before and after the job. Every step shares one deadline, so the whole exchange is
 * bounded rather than each step. A failure comes back as a Turkish message and success as an empty
 * string.
 */
#include "escpos/LinkParts.h"
#include "escpos/PrinterStatus.h"

#include <QSerialPort>

namespace escpos::link {

namespace {

QString portError(QSerialPort::SerialPortError error)
{
    switch (error) {
    case QSerialPort::DeviceNotFoundError:
        return QStringLiteral("seri port bulunamadı; kablo takılı mı?");
    case QSerialPort::PermissionError:
        return QStringLiteral("seri porta erişim izni yok ya da başka bir program kullanıyor");
    case QSerialPort::ResourceError:
        return QStringLiteral("seri port bağlantısı koptu");
    case QSerialPort::TimeoutError:
        return QStringLiteral("yazıcı %1 saniye içinde yanıt vermedi; açık ve bağlı mı?").arg(3);
    default:
        return QStringLiteral("seri port hatası");
    }
}

int left(QDeadlineTimer deadline)
{
    // The remaining time is clamped so it is never negative and can be passed as a wait in
    // milliseconds.
    return int(std::max<qint64>(deadline.remainingTime(), 0));
}

QString writeAll(QSerialPort& port, const QByteArray& bytes, QDeadlineTimer deadline)
{
    // A short write counts as a failure and is reported from the port's own error.
    if (port.write(bytes) != bytes.size())
        return portError(port.error());
    // The wait repeats because each waitForBytesWritten may return after only part of the buffer
    // has gone.
    while (port.bytesToWrite() > 0) {
        if (deadline.hasExpired() || !port.waitForBytesWritten(left(deadline)))
            return QStringLiteral("yazıcı veriyi almıyor (%1 saniyede gönderilemedi); açık mı, "
                                  "kağıdı var mı?")
                .arg(3);
    }
    return {};
}

QString askStatus(QSerialPort& port, QDeadlineTimer deadline)
{
    // Unread input is dropped first so that an old reply is not taken as the answer to this query.
    port.clear(QSerialPort::Input);
    if (QString e =
            writeAll(port, QByteArray(PrinterStatus::Query, PrinterStatus::QueryLength), deadline);
        !e.isEmpty())
        return e;
    QByteArray answer;
    // The answer may arrive in pieces. Each read asks only for the bytes still missing, so extra
    // bytes are left in the port.
    while (answer.size() < PrinterStatus::AnswerLength) {
        if (deadline.hasExpired() || !port.waitForReadyRead(left(deadline)))
            return portError(QSerialPort::TimeoutError);
        answer += port.read(PrinterStatus::AnswerLength - answer.size());
    }
    // The bytes follow the order of the query: first the answer to DLE EOT 2, then the one to DLE
    // EOT 4.
    return PrinterStatus::problem(static_cast<unsigned char>(answer.at(0)),
                                  static_cast<unsigned char>(answer.at(1)));
}

} // namespace

QString sendToSerial(const PrinterProfile& profile, const QByteArray& job, QDeadlineTimer deadline)
{
    QSerialPort port;
    port.setPortName(profile.serialPort.trimmed());
    if (!port.open(QIODevice::ReadWrite))
        return portError(port.error());
    // The line settings are applied after opening the port.
    port.setBaudRate(profile.baudRate);
    port.setDataBits(QSerialPort::Data8);
    port.setParity(QSerialPort::NoParity);
    port.setStopBits(QSerialPort::OneStop);
    // Thermal printers hold the sender back by the hardware lines while
    // their buffer is full.
    port.setFlowControl(QSerialPort::HardwareControl);
    // The first query stops the job before any byte is sent when the printer reports a problem.
    if (profile.askStatus) {
        if (QString e = askStatus(port, deadline); !e.isEmpty())
            return e;
    }
    if (QString e = writeAll(port, job, deadline); !e.isEmpty())
        return e;
    // The second query reports a state the printer reached while taking the job, such as paper
    // running out.
    if (profile.askStatus) {
        if (QString e = askStatus(port, deadline); !e.isEmpty())
            return e;
    }
    return {};
}

} // namespace escpos::link
