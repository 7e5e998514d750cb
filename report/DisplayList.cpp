/*
 * Turns a laid-out DisplayList into a stable text listing and keeps its font table free of
 * duplicates. dump walks the pages in order and writes a "page" line for each, then one line per
 * item: kind name, rectangle turned from micrometres into tenths of a millimetre, and a text
 * chosen by the item's kind. addFont returns an index shared by every equal FontSpec, and
 * DisplayItem::font stores that index.
 */
#include "report/DisplayList.h"

#include <cmath>

namespace report {

namespace {

// Micrometres to tenths of a millimetre, halves away from zero.
int tenths(int micrometres)
{
    // For example 1249 µm gives 12 and 1250 µm gives 13; -1250 µm gives -13, so negative offsets
    // round the same way as positive ones.
    return int(std::lround(micrometres / 100.0));
}

// Gives an empty string for a value outside the enum, so such an item still prints a line.
QString kindName(DisplayItem::Kind k)
{
    switch (k) {
    case DisplayItem::Kind::Text:
        return QStringLiteral("text");
    case DisplayItem::Kind::Line:
        return QStringLiteral("line");
    case DisplayItem::Kind::Rect:
        return QStringLiteral("rect");
    case DisplayItem::Kind::Image:
        return QStringLiteral("image");
    case DisplayItem::Kind::Barcode:
        return QStringLiteral("barcode");
    case DisplayItem::Kind::BarcodeError:
        return QStringLiteral("barcode-error");
    }
    return {};
}

} // namespace

int DisplayList::addFont(const FontSpec& font)
{
    // Linear search with FontSpec's operator==, so adding an equal font again returns the earlier
    // index and the table never holds two equal entries.
    for (size_t i = 0; i < m_fonts.size(); ++i)
        if (m_fonts[i] == font)
            return int(i);
    m_fonts.push_back(font);
    return int(m_fonts.size()) - 1;
}

QString DisplayList::dump() const
{
    QString out;
    for (size_t p = 0; p < m_pages.size(); ++p) {
        const DisplayPage& page = m_pages[p];
        // Page numbers in the dump start at 1, although the vector index starts at 0.
        const QString number = QString::number(p + 1);
        // An A4 page of 210000 by 297000 µm prints as "1 page 0 0 2100 2970".
        out += QStringLiteral("%1 page 0 0 %2 %3\n")
                   .arg(number)
                   .arg(tenths(page.width))
                   .arg(tenths(page.height));
        for (const DisplayItem& item : page.items) {
            QString text;
            switch (item.kind) {
            case DisplayItem::Kind::Text:
            case DisplayItem::Kind::BarcodeError:
                text = item.text;
                break;
            case DisplayItem::Kind::Image:
                text = QStringLiteral("%1x%2").arg(item.image.width()).arg(item.image.height());
                break;
            case DisplayItem::Kind::Barcode:
                if (item.barcode)
                    text = QStringLiteral("%1 %2 m=%3")
                               .arg(item.barcode->symbology, item.barcode->data)
                               .arg(item.barcode->module);
                break;
            case DisplayItem::Kind::Line:
            case DisplayItem::Kind::Rect:
                break;
            }
            // Escaping newlines keeps each item on exactly one line, so line-based comparison of
            // dumps still works for wrapped text.
            text.replace(u'\n', QStringLiteral("\\n"));
            QString line = QStringLiteral("%1 %2 %3 %4 %5 %6")
                               .arg(number, kindName(item.kind))
                               .arg(tenths(item.rect.x()))
                               .arg(tenths(item.rect.y()))
                               .arg(tenths(item.rect.width()))
                               .arg(tenths(item.rect.height()));
            // Lines, rects and a barcode item with no shape have empty text, and this check keeps
            // a trailing space off their lines.
            if (!text.isEmpty())
                line += u' ' + text;
            out += line + u'\n';
        }
    }
    return out;
}

} // namespace report
