#pragma once

#include "escpos/PrinterProfile.h"

#include <QByteArray>
#include <QString>

namespace escpos {

// Sends a print job to the printer a profile names: a device file, a
// network printer (raw TCP, usually port 9100), a serial port or a CUPS
// queue in raw mode. With the profile's status question on, the printer
// is first asked for its paper and cover (DLE EOT) and nothing is sent to
// one that cannot print; after the job it is asked again, which shows that
// it has read the job.
//
// The till never waits longer than Timeout: the transfer runs on a worker
// thread of its own, and whatever it has not finished by then (a printer
// that is off, a cable that is out, a printer that stopped reading, a name
// that cannot be looked up) is given up with one Turkish message naming
// the connection. A worker stuck in the system is left to end by itself.
class PrinterLink
{
public:
    static constexpr int Timeout = 3000; // ms

    struct Result
    {
        bool ok = false;
        // "Fiş yazıcısına yazdırılamadı (ağ yazıcısı 10.0.0.5:9100): yazıcı
        // bağlantıyı reddetti." Empty when ok.
        QString error;
    };

    static Result send(const PrinterProfile& profile, const QByteArray& job,
                       int timeoutMs = Timeout);
};

} // namespace escpos
