#pragma once

#include "escpos/PrinterProfile.h"
#include "escpos/Receipt.h"
#include "escpos/Writer.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

namespace escpos {

// A receipt laid out as text for a printer of 32, 42 or 48 characters a
// line, in the order the report receipt has it: the company's header, the
// kind and number of the receipt with date and time, each line (name, then
// quantity x price and the amount), the total, how it was paid, the amount
// handed over and the change, the KDV block when there is one, the cashier
// and the footer. Amounts are in the Turkish way ("1.234,50") with "TL"
// after the totals: the code pages have no ₺ sign.
class ReceiptLayout
{
public:
    struct Line
    {
        QString text;
        bool bold = false;
        bool doubleHeight = false;
        bool center = false;
        bool operator==(const Line&) const = default;
    };

    static QList<Line> lines(const Receipt& receipt, int columns);

    // The print job in text mode: initialise, the profile's code page, the
    // logo (as a picture), the lines, the drawer's pulse when asked and the
    // profile has a drawer, and the cut.
    static QByteArray textJob(const Receipt& receipt, const PrinterProfile& profile,
                              bool openDrawer);
    // The print job in raster mode: the receipt drawn elsewhere (the report
    // receipt at the printer's dots) sent as a picture, then the pulse and
    // the cut.
    static QByteArray rasterJob(const QImage& page, const PrinterProfile& profile, bool openDrawer);
    // Only the drawer's pulse ("Çekmeceyi Aç").
    static QByteArray drawerJob(const PrinterProfile& profile);

    static QString money(const core::Decimal& value);    // "1.234,50"
    static QString quantity(const core::Decimal& value); // "2", "1,25"
    // Words of text broken into lines of at most `columns` characters; a
    // word longer than a line is cut.
    static QStringList wrap(const QString& text, int columns);
    // Left and right on one line of `columns` characters, the gap filled
    // with blanks; when both do not fit, the left text is shortened, so
    // the right one (an amount) is never lost.
    static QString spread(const QString& left, const QString& right, int columns);
};

} // namespace escpos
