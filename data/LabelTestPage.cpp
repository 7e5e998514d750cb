/*
 * Builds a one-page display list for checking label alignment. The page has a frame for each label
 * cell, or one frame inside the margins, millimetre ticks along the top and left edges with
 * numbers every 10 mm, and a caption across the middle. All lengths are in micrometres, the same
 * units the page setup's sizes are taken in. The helpers append items straight onto the page, and
 * text items also register their font with the list.
 */
#include "data/LabelTestPage.h"

namespace data::LabelTestPage {

namespace {

// Lengths here are in micrometres, so 297 * Mm is a height of 297 mm.
constexpr int Mm = 1000; // micrometres

void line(report::DisplayPage& page, int x, int y, int dx, int dy, int width = 150)
{
    report::DisplayItem item;
    item.kind = report::DisplayItem::Kind::Line;
    // The rect holds a start point and an extent: (x, 0, 0, length) draws a vertical tick, and (0,
    // y, length, 0) a horizontal one.
    item.rect = QRect(x, y, dx, dy);
    item.lineWidth = width;
    page.items.push_back(std::move(item));
}

void text(report::DisplayList& list, report::DisplayPage& page, const QRect& rect, const QString& s,
          double size, Qt::Alignment align = Qt::AlignLeft)
{
    report::DisplayItem item;
    item.kind = report::DisplayItem::Kind::Text;
    item.rect = rect;
    item.text = s;
    item.align = align;
    item.font = list.addFont(report::FontSpec{QStringLiteral("DejaVu Sans"), size});
    page.items.push_back(std::move(item));
}

} // namespace

report::DisplayList build(const report::Definition& definition, const QString& caption)
{
    const report::PageSetup& setup = definition.page;
    report::DisplayList list;
    list.setLabels(true);
    report::DisplayPage page;
    page.width = setup.width;
    // A roll page takes a 297 mm height here instead of the setup's own height.
    page.height = setup.roll ? 297 * Mm : setup.height;

    // Label cells.
    if (setup.labels) {
        const report::LabelGrid& g = *setup.labels;
        for (int row = 0; row < g.rows; ++row)
            for (int column = 0; column < g.columns; ++column) {
                report::DisplayItem frame;
                frame.kind = report::DisplayItem::Kind::Rect;
                // Cells start at the top-left margin and step by the pitch, so a 3 × 7 grid gives
                // 21 frames.
                frame.rect = QRect(setup.left + column * g.columnPitch,
                                   setup.top + row * g.rowPitch, g.width, g.height);
                frame.lineWidth = 150;
                page.items.push_back(std::move(frame));
            }
    } else {
        report::DisplayItem frame;
        frame.kind = report::DisplayItem::Kind::Rect;
        // One frame over the area inside the margins: the page size less the left and right, or
        // top and bottom, margins.
        frame.rect = QRect(setup.left, setup.top, page.width - setup.left - setup.right,
                           page.height - setup.top - setup.bottom);
        frame.lineWidth = 150;
        page.items.push_back(std::move(frame));
    }

    // Rulers: a tick every millimetre, longer every 5 and 10.
    const bool small = page.width < 80 * Mm || page.height < 80 * Mm;
    for (int x = 0; x <= page.width; x += Mm) {
        const int mm = x / Mm;
        // Tick length by millimetre: 4 mm at every 10th, 2.5 mm at every 5th, and 1.5 mm
        // otherwise; at x = 25 mm the tick is 2.5 mm.
        const int length = mm % 10 == 0 ? 4 * Mm : (mm % 5 == 0 ? 2500 : 1500);
        line(page, x, 0, 0, length, 100);
        // Numbers skip 0 and any mark whose 4 mm of room would pass the right edge: on a 62 mm
        // wide page, 60 is skipped and 50 is the last number.
        if (mm % 10 == 0 && mm > 0 && x + 4 * Mm <= page.width)
            text(list, page, QRect(x + 300, 2 * Mm, 8 * Mm, 3 * Mm), QString::number(mm),
                 small ? 4.5 : 6);
    }
    for (int y = 0; y <= page.height; y += Mm) {
        const int mm = y / Mm;
        const int length = mm % 10 == 0 ? 4 * Mm : (mm % 5 == 0 ? 2500 : 1500);
        line(page, 0, y, length, 0, 100);
        if (mm % 10 == 0 && mm > 0 && y + 3 * Mm <= page.height)
            text(list, page, QRect(2 * Mm, y + 300, 8 * Mm, 3 * Mm), QString::number(mm),
                 small ? 4.5 : 6);
    }
    // Centred across the page less 6 mm on each side, at half height; pages under 80 mm in either
    // direction use the smaller font sizes.
    text(list, page, QRect(6 * Mm, page.height / 2 - 2 * Mm, page.width - 12 * Mm, 4 * Mm), caption,
         small ? 5 : 8, Qt::AlignHCenter);

    // The list holds exactly this one page.
    list.pages().push_back(std::move(page));
    return list;
}

} // namespace data::LabelTestPage
