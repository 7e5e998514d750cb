/*
 * Lays a Receipt out as fixed-width text lines and turns them, or a page drawn elsewhere, into
 * ESC/POS byte jobs through Writer. lines() does all the wording and fitting with wrap() and
 * spread(). textJob only adds style switches where one line differs from the one before. Every
 * printing job ends through finish(), which gives the drawer's pulse before the cut. drawerJob
 * builds a pulse alone, with no feed and no cut.
 */
#include "escpos/ReceiptLayout.h"

#include "core/NumberFormat.h"

namespace escpos {

namespace {

// These separators give amounts the "1.234,50" form used on every line.
const core::NumberFormatter::Separators Turkish{u'.', u','};

void finish(Writer& w, const PrinterProfile& profile, bool openDrawer)
{
    // The pulse needs both a request and a pin of 2 or 5. The cut call always runs, and with
    // Cut::None it still feeds the paper.
    if (openDrawer && profile.hasDrawer())
        w.drawerPulse(profile.drawerPin, profile.drawerPulseMs);
    w.cut(profile.cut);
}

} // namespace

QString ReceiptLayout::money(const core::Decimal& value)
{
    return core::NumberFormatter::format(value, QStringLiteral("#,##0.00"), Turkish);
}

QString ReceiptLayout::quantity(const core::Decimal& value)
{
    // Up to three decimals are shown and trailing zeros are dropped, so 2 gives "2" and 1,250
    // gives "1,25".
    return core::NumberFormatter::format(value, QStringLiteral("#,##0.###"), Turkish);
}

QStringList ReceiptLayout::wrap(const QString& text, int columns)
{
    QStringList out;
    QString line;
    // simplified() collapses runs of whitespace, newlines included, so blank text gives an empty
    // list and no output lines.
    const QStringList words = text.simplified().split(u' ', Qt::SkipEmptyParts);
    for (QString word : words) {
        // A word longer than a line first flushes the pending line, then is cut into full-width
        // pieces. With 5 columns, "abcdefghij" gives "abcde" and leaves "fghij" as the start of
        // the next line.
        while (word.size() > columns) {
            if (!line.isEmpty()) {
                out << line;
                line.clear();
            }
            out << word.left(columns);
            word = word.mid(columns);
        }
        if (line.isEmpty())
            line = word;
        else if (line.size() + 1 + word.size() <= columns)
            line += u' ' + word;
        else {
            out << line;
            line = word;
        }
    }
    if (!line.isEmpty())
        out << line;
    return out;
}

QString ReceiptLayout::spread(const QString& left, const QString& right, int columns)
{
    // The room for the left text keeps one blank before the right text. With 32 columns and
    // "1.234,50 TL" (11 characters) on the right, the left is cut to 20. When the right text alone
    // fills the line, only its last `columns` characters are returned.
    const int room = columns - int(right.size()) - 1;
    if (room <= 0)
        return right.right(columns);
    const QString l = left.left(room);
    return l + QString(columns - l.size() - right.size(), u' ') + right;
}

QList<ReceiptLayout::Line> ReceiptLayout::lines(const Receipt& r, int columns)
{
    QList<Line> out;
    // A full-width row of dashes separates the blocks.
    const QString rule(columns, u'-');
    auto plain = [&out](const QString& text) { out << Line{text}; };
    // Each wrapped piece is centred. Only the company name and the receipt kind pass bold as true.
    auto centered = [&out, columns](const QString& text, bool bold = false) {
        for (const QString& l : wrap(text, columns))
            out << Line{l, bold, false, true};
    };
    const QString tl = QStringLiteral(" TL");

    // A blank company name or address line prints nothing rather than an empty centred row.
    if (!r.companyName.trimmed().isEmpty())
        centered(r.companyName, true);
    for (const QString& l : r.companyLines) {
        if (!l.trimmed().isEmpty())
            centered(l);
    }
    plain(rule);
    centered(r.isReturn ? QStringLiteral("İADE FİŞİ") : QStringLiteral("SATIŞ FİŞİ"), true);
    const QString number = QStringLiteral("Fiş No: ") + r.number;
    const QString date =
        QStringLiteral("Tarih: ") + (r.date.isValid() ? r.date.toString(u"dd.MM.yyyy") : QString());
    // Number and date share a line only when both fit with one blank between them. At 32 columns,
    // "Tarih: dd.MM.yyyy" takes 17 characters and "Fiş No: " takes 8, so a number of up to 6
    // characters fits. A longer number gets its own line and the date moves to the right on the
    // next one.
    if (number.size() + 1 + date.size() <= columns) {
        plain(spread(number, date, columns));
    } else {
        plain(number);
        plain(spread({}, date, columns));
    }
    if (r.time.isValid())
        plain(spread({}, QStringLiteral("Saat: ") + r.time.toString(u"HH:mm:ss"), columns));
    plain(rule);

    for (const Receipt::Line& line : r.lines) {
        for (const QString& l : wrap(line.name, columns))
            plain(l);
        // The detail is indented two blanks as quantity, unit, "x" and price, with the amount on
        // the right. spread() shortens the detail, never the amount.
        QString detail = QStringLiteral("  ") + quantity(line.quantity);
        if (!line.unit.trimmed().isEmpty())
            detail += u' ' + line.unit.trimmed();
        detail += QStringLiteral(" x ") + money(line.price);
        plain(spread(detail, money(line.amount), columns));
    }
    plain(rule);

    // The total is the only line in double height. It is bold but not centred.
    out << Line{spread(QStringLiteral("TOPLAM"), money(r.total) + tl, columns), true, true};
    for (const Receipt::Tender& t : r.tenders)
        plain(spread(t.name, money(t.amount) + tl, columns));
    // The change is printed only together with the amount received.
    if (r.received) {
        plain(spread(QStringLiteral("Alınan"), money(*r.received) + tl, columns));
        if (r.change)
            plain(spread(QStringLiteral("Para Üstü"), money(*r.change) + tl, columns));
    }
    if (!r.taxes.isEmpty()) {
        plain(rule);
        // The KDV total adds up the given tax amounts; it is not recomputed from the bases.
        core::Decimal totalTax(0, 2);
        for (const Receipt::Tax& t : r.taxes) {
            const QString rate = QStringLiteral("KDV %") + quantity(t.rate);
            plain(spread(rate + QStringLiteral(" Matrah"), money(t.base), columns));
            plain(spread(rate, money(t.tax), columns));
            totalTax += t.tax;
        }
        plain(spread(QStringLiteral("Toplam KDV"), money(totalTax) + tl, columns));
    }
    plain(rule);
    if (!r.cashier.trimmed().isEmpty())
        for (const QString& l : wrap(QStringLiteral("Kasiyer: ") + r.cashier, columns))
            plain(l);
    for (const QString& f : r.footer)
        centered(f);
    return out;
}

QByteArray ReceiptLayout::textJob(const Receipt& receipt, const PrinterProfile& profile,
                                  bool openDrawer)
{
    // The code page is chosen before the logo so that every text line after it is encoded in the
    // profile's set.
    Writer w;
    w.initialize();
    w.selectCodePage(profile.codePage.command, profile.codePage.charset);
    if (!receipt.logo.isNull()) {
        w.setAlign(Writer::Align::Center);
        w.raster(receipt.logo, profile.dots);
        w.setAlign(Writer::Align::Left);
    }
    // These flags mirror the printer's state right after ESC @ (plain, normal size, left), so a
    // command is sent only when a line differs from the one before.
    bool bold = false;
    bool tall = false;
    bool center = false;
    for (const Line& l : lines(receipt, profile.columns)) {
        if (l.bold != bold)
            w.setBold(bold = l.bold);
        if (l.doubleHeight != tall)
            w.setSize(false, tall = l.doubleHeight);
        if (l.center != center)
            w.setAlign((center = l.center) ? Writer::Align::Center : Writer::Align::Left);
        w.textLine(l.text);
    }
    // Bold, height and alignment return to plain before the pulse and the cut.
    if (bold)
        w.setBold(false);
    if (tall)
        w.setSize(false, false);
    if (center)
        w.setAlign(Writer::Align::Left);
    finish(w, profile, openDrawer);
    return w.bytes();
}

QByteArray ReceiptLayout::rasterJob(const QImage& page, const PrinterProfile& profile,
                                    bool openDrawer)
{
    Writer w;
    w.initialize();
    // No code page is selected, because nothing in this job is sent as text.
    w.raster(page, profile.dots);
    finish(w, profile, openDrawer);
    return w.bytes();
}

QByteArray ReceiptLayout::drawerJob(const PrinterProfile& profile)
{
    Writer w;
    w.initialize();
    // This job has no cut and no feed, so the paper does not move.
    w.drawerPulse(profile.drawerPin, profile.drawerPulseMs);
    return w.bytes();
}

} // namespace escpos
