/*
 * A widget showing one page of a DisplayList at a zoom, sized to the page plus Border on each
 * side. Each setter resizes the widget to sizeHint and repaints. Pixel sizes are the page's
 * micrometres times logical DPI / 25.4 times zoom. paintEvent draws the grey background and a
 * shadowed white sheet, then hands the page to PagePainter at logicalDpiX times zoom.
 */
#include "report-ui/PageView.h"

#include "report/PagePainter.h"

#include <QPainter>
#include <cmath>

namespace report_ui {

PageView::PageView(QWidget* parent) : QWidget(parent)
{
    setAutoFillBackground(false);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PageView::setList(const report::DisplayList* list)
{
    m_list = list;
    // A new list always starts at the first page, so a caller that wants another page sets it
    // afterwards.
    m_page = 0;
    resize(sizeHint());
    updateGeometry();
    update();
}

void PageView::setPage(int page)
{
    m_page = page;
    resize(sizeHint());
    updateGeometry();
    update();
}

void PageView::setZoom(double zoom)
{
    m_zoom = zoom;
    resize(sizeHint());
    updateGeometry();
    update();
}

QSize PageView::pageMicrometres() const
{
    if (m_list && m_page >= 0 && m_page < m_list->pageCount()) {
        const report::DisplayPage& p = m_list->pages()[size_t(m_page)];
        return {p.width, p.height};
    }
    // With no list, or a page out of range, the size is A4.
    return {210000, 297000};
}

double PageView::pixelsPerMm() const
{
    return logicalDpiX() / 25.4;
}

QSize PageView::pagePixels() const
{
    const QSize um = pageMicrometres();
    const double f = pixelsPerMm() * m_zoom / 1000.0;
    // Rounded and at least 1 pixel: 210000 µm at 96 dpi and zoom 0.5 is 396.85, which gives 397
    // px.
    return {std::max(1, int(std::lround(um.width() * f))),
            std::max(1, int(std::lround(um.height() * f)))};
}

QSize PageView::sizeHint() const
{
    return pagePixels() + QSize(2 * Border, 2 * Border);
}

void PageView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Background);
    const QSize size = pagePixels();
    // Centred when the widget is wider than the page (fit modes).
    const int x = std::max(Border, (width() - size.width()) / 2);
    const QRect page(x, Border, size.width(), size.height());
    painter.fillRect(page.translated(3, 3), QColor(0x55, 0x58, 0x60));
    painter.fillRect(page, Qt::white);
    // Without a list only the blank sheet is shown.
    if (!m_list)
        return;
    painter.translate(page.topLeft());
    painter.setClipRect(QRect(QPoint(0, 0), size));
    report::PagePainter::paint(painter, *m_list, m_page, logicalDpiX() * m_zoom);
}

} // namespace report_ui
