/*
 * Reads the two status bytes a printer sends back for PrinterStatus::Query and turns them into the
 * first Turkish reason it cannot print. The form of both bytes is checked before any bit is read.
 */
#include "escpos/PrinterStatus.h"

namespace escpos {

namespace {

bool wellFormed(unsigned char b)
{
    // Bits 0, 1, 4 and 7 (mask 0x93) must read exactly 0x12. For example, 0x12 and 0x72 pass,
    // while 0x13 fails.
    return (b & 0x93) == 0x12;
}

} // namespace

QString PrinterStatus::problem(unsigned char offlineCause, unsigned char paper)
{
    if (!wellFormed(offlineCause) || !wellFormed(paper))
        return QStringLiteral("yazıcı durum sorusuna anlaşılmayan bir yanıt verdi (yazıcı ESC/POS "
                              "konuşmuyorsa profilde \"Yazıcı durumunu sor\" kapatılabilir)");
    // Paper is checked before the cover, so a printer with both an empty roll and an open cover
    // reports the paper.
    if ((paper & 0x60) || (offlineCause & 0x20))
        return QStringLiteral("yazıcının kağıdı bitmiş");
    if (offlineCause & 0x04)
        return QStringLiteral("yazıcının kapağı açık");
    if (offlineCause & 0x40)
        return QStringLiteral("yazıcı hata durumunda (kesici ya da baskı kafası)");
    return {};
}

} // namespace escpos
