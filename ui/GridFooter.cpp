#include "ui/GridFooter.h"

#include <QHeaderView>
#include <QPainter>

namespace ui {

GridFooter::GridFooter(QHeaderView* header, QWidget* parent) : QWidget(parent), m_header(header)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    const auto repaint = [this] { update(); };
    connect(header, &QHeaderView::sectionResized, this, repaint);
    connect(header, &QHeaderView::sectionMoved, this, repaint);
    connect(header, &QHeaderView::geometriesChanged, this, repaint);
}

void GridFooter::setCells(const QHash<int, Cell>& cells)
{
    m_cells = cells;
    update();
}

QSize GridFooter::sizeHint() const
{
    return {100, fontMetrics().height() + 8};
}

void GridFooter::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), palette().window());
    p.setPen(palette().mid().color());
    p.drawLine(rect().topLeft(), rect().topRight());
    const int x0 = m_header->viewport()->mapTo(m_header, QPoint(0, 0)).x() +
                   m_header->mapTo(parentWidget(), QPoint(0, 0)).x() - x();
    for (int logical = 0; logical < m_header->count(); ++logical) {
        if (m_header->isSectionHidden(logical))
            continue;
        const QRect cell(x0 + m_header->sectionViewportPosition(logical), 1,
                         m_header->sectionSize(logical), height() - 1);
        if (cell.right() < 0 || cell.left() > width())
            continue;
        p.setPen(palette().mid().color());
        p.drawLine(cell.topRight(), cell.bottomRight());
        const auto it = m_cells.constFind(logical);
        if (it == m_cells.cend() || it->text.isEmpty())
            continue;
        const QRect box = cell.adjusted(2, 1, -2, -2);
        // A sunken box, as footer summaries are drawn.
        p.setPen(palette().dark().color());
        p.drawLine(box.topLeft(), box.topRight());
        p.drawLine(box.topLeft(), box.bottomLeft());
        p.setPen(palette().light().color());
        p.drawLine(box.bottomLeft(), box.bottomRight());
        p.drawLine(box.topRight(), box.bottomRight());
        p.setPen(palette().windowText().color());
        p.drawText(box.adjusted(3, 0, -3, 0), static_cast<int>(it->alignment), it->text);
    }
}

} // namespace ui
