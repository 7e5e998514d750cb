/*
 * Paints one page of a display list with the painter scaled so that one unit is one micrometre,
 * the unit every DisplayItem rect, line width and font size is in. paint turns the list's font
 * table into QFonts once per call, then draws the page's items in their stored order, so later
 * items cover earlier ones. Each item kind is drawn by its own branch. Barcodes and error boxes go
 * to helpers that save and restore the painter, so their render hints, pens and fonts do not carry
 * over to the next item.
 */
#include "report/PagePainter.h"

#include "report/TextMeasurer.h"

#include <QFontMetricsF>
#include <QPainter>

namespace report {

namespace {

void paintBarcode(QPainter& p, const DisplayItem& item, const QFont& family)
{
    // The caller checks that item.barcode is set before calling; bar rects and text anchors in the
    // shape are relative to the item's top left, hence the translate.
    const BarcodeShape& shape = *item.barcode;
    p.save();
    p.translate(item.rect.topLeft());
    // Bars are whole printer dots: no antialiasing smears their edges.
    p.setRenderHint(QPainter::Antialiasing, false);
    for (const QRect& bar : shape.bars)
        p.fillRect(bar, Qt::black);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setPen(Qt::black);
    for (const BarcodeShape::Text& t : shape.texts) {
        // Only the family comes from the item's font: the size is each text's own fontSize and
        // bold, italic and underline are cleared.
        QFont f = family;
        f.setPixelSize(std::max(1, t.fontSize));
        f.setBold(false);
        f.setItalic(false);
        f.setUnderline(false);
        p.setFont(f);
        const double width = QFontMetricsF(f).horizontalAdvance(t.text);
        // t.x is an anchor, not a left edge: a centred text 2000 units wide anchored at 10000
        // starts at 9000; a right-aligned one starts at 8000.
        double x = t.x;
        if (t.align & Qt::AlignHCenter)
            x -= width / 2.0;
        else if (t.align & Qt::AlignRight)
            x -= width;
        // t.baseline is a baseline y, not the top of the text.
        p.drawText(QPointF(x, t.baseline), t.text);
    }
    p.restore();
}

void paintError(QPainter& p, const DisplayItem& item)
{
    p.save();
    QPen pen(Qt::red);
    // 300 units, which under the micrometre scale set in paint is a 0.3 mm stroke.
    pen.setWidth(300);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawRect(item.rect);
    // The far corner is computed as x + width rather than QRect::bottomRight(), which is one unit
    // short.
    p.drawLine(item.rect.topLeft(),
               QPoint(item.rect.x() + item.rect.width(), item.rect.y() + item.rect.height()));
    // A 6 pt font with every other FontSpec field at its default, whatever the item's own font.
    FontSpec spec;
    spec.size = 6;
    p.setFont(TextMeasurer::font(spec));
    p.drawText(item.rect, Qt::AlignCenter | Qt::TextWordWrap, item.text);
    p.restore();
}

} // namespace

void PagePainter::paint(QPainter& painter, const DisplayList& list, int pageIndex, double dpi)
{
    // An out-of-range page index paints nothing.
    if (pageIndex < 0 || pageIndex >= list.pageCount())
        return;
    const DisplayPage& page = list.pages()[size_t(pageIndex)];
    // Indexed like list.fonts(), so item.font selects from this vector.
    std::vector<QFont> fonts;
    fonts.reserve(list.fonts().size());
    for (const FontSpec& f : list.fonts())
        fonts.push_back(TextMeasurer::font(f));
    // Used for any item whose font index is outside the font table.
    const QFont fallback = TextMeasurer::font(FontSpec{QStringLiteral("DejaVu Sans"), 10});
    auto fontOf = [&](int index) -> const QFont& {
        return index >= 0 && index < int(fonts.size()) ? fonts[size_t(index)] : fallback;
    };

    painter.save();
    // From here on one unit is one micrometre.
    const double scale = dpi / 25400.0;
    painter.scale(scale, scale);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);

    for (const DisplayItem& item : page.items) {
        switch (item.kind) {
        case DisplayItem::Kind::Text:
            painter.setFont(fontOf(item.font));
            painter.setPen(item.color);
            // Layout has already broken the text into lines, so each item is one line drawn from
            // the rect's top; TextDontClip keeps glyphs that overhang the rect visible.
            painter.drawText(QRectF(item.rect),
                             int(item.align | Qt::AlignTop) | Qt::TextSingleLine | Qt::TextDontClip,
                             item.text);
            break;
        case DisplayItem::Kind::Line: {
            QPen pen(item.color);
            // At least one unit, so a line of width 0 still shows.
            pen.setWidth(std::max(1, item.lineWidth));
            // Flat caps end the stroke exactly at its endpoints.
            pen.setCapStyle(Qt::FlatCap);
            painter.setPen(pen);
            painter.drawLine(item.rect.topLeft(), QPoint(item.rect.x() + item.rect.width(),
                                                         item.rect.y() + item.rect.height()));
            break;
        }
        case DisplayItem::Kind::Rect: {
            const QRect& r = item.rect;
            // The fill is independent of the frame; an invalid colour means no fill.
            if (item.fill.isValid())
                painter.fillRect(r, item.fill);
            // With no frame sides or no line width only the fill is drawn.
            if (item.lineWidth <= 0 || !item.frame)
                break;
            QPen pen(item.color);
            pen.setWidth(item.lineWidth);
            // Square caps reach half the pen width past each end, so separately drawn sides meet
            // at the corners without gaps.
            pen.setCapStyle(Qt::SquareCap);
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            const QPoint tl = r.topLeft();
            const QPoint tr(r.x() + r.width(), r.y());
            const QPoint bl(r.x(), r.y() + r.height());
            const QPoint br(r.x() + r.width(), r.y() + r.height());
            // All four sides set draws one rectangle instead of four lines.
            if (item.frame == FrameAll) {
                painter.drawRect(QRectF(r));
                break;
            }
            if (item.frame & FrameLeft)
                painter.drawLine(tl, bl);
            if (item.frame & FrameTop)
                painter.drawLine(tl, tr);
            if (item.frame & FrameRight)
                painter.drawLine(tr, br);
            if (item.frame & FrameBottom)
                painter.drawLine(bl, br);
            break;
        }
        case DisplayItem::Kind::Image:
            painter.drawImage(QRectF(item.rect), item.image);
            break;
        case DisplayItem::Kind::Barcode:
            // An item without a barcode shape draws nothing.
            if (item.barcode)
                paintBarcode(painter, item, fontOf(item.font));
            break;
        case DisplayItem::Kind::BarcodeError:
            paintError(painter, item);
            break;
        }
    }
    painter.restore();
}

} // namespace report
