/*
 * Hands a job to a CUPS queue by running lp and feeding the bytes to its standard input, waiting
 * at each step only for what the deadline leaves. It returns empty text when lp exits normally
 * with code 0. Otherwise it returns a Turkish reason, including lp's own error output when there
 * is any.
 */
#include "escpos/LinkParts.h"

#include <QProcess>

namespace escpos::link {

QString sendToCups(const PrinterProfile& profile, const QByteArray& job, QDeadlineTimer deadline)
{
    // "-o raw": the queue passes the bytes to the printer unchanged, with
    // no driver of its own in between.
    QProcess lp;
    lp.start(QStringLiteral("lp"), {QStringLiteral("-d"), profile.queue.trimmed(),
                                    QStringLiteral("-o"), QStringLiteral("raw")});
    if (!lp.waitForStarted(int(std::max<qint64>(deadline.remainingTime(), 0))))
        return QStringLiteral("lp komutu çalıştırılamadı (cups-client paketi kurulu mu?)");
    lp.write(job);
    // lp reads until its input ends, so without closing the channel it would wait for more bytes
    // and never finish.
    lp.closeWriteChannel();
    if (!lp.waitForFinished(int(std::max<qint64>(deadline.remainingTime(), 0)))) {
        lp.kill();
        lp.waitForFinished(200);
        return QStringLiteral("CUPS %1 saniye içinde yanıt vermedi").arg(3);
    }
    if (lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0) {
        QString said = QString::fromLocal8Bit(lp.readAllStandardError()).trimmed();
        if (said.endsWith(u'.'))
            said.chop(1);
        return said.isEmpty() ? QStringLiteral("CUPS işi kabul etmedi")
                              : QStringLiteral("CUPS işi kabul etmedi (%1)").arg(said);
    }
    return {};
}

} // namespace escpos::link
