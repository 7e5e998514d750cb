/*
 * Paints a footer strip whose cells follow the sections of a part's header and makes it readable
 * by assistive technology. The header's resize, move and geometry signals trigger a repaint;
 * cellRect() maps each section from the header's viewport into the footer's coordinates, and both
 * painting and the accessible cell rectangles use it. A factory, installed once, gives each
 * GridFooter a FooterAccessible, which lists as children only the visible columns that have text
 * and keeps one registered interface per logical column.
 */
#include "ui/GridFooter.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHeaderView>
#include <QPainter>
#include <QPointer>

namespace ui {

namespace {

// One footer cell: a static text named by what it shows.
class FooterCellAccessible : public QAccessibleInterface
{
public:
    FooterCellAccessible(GridFooter* footer, int logical) : m_footer(footer), m_logical(logical) {}

    // QPointer turns null when the footer is destroyed, so the cell turns invalid then and every
    // method below checks it first.
    bool isValid() const override { return !m_footer.isNull(); }
    // No QObject stands behind a cell; it exists only as this interface.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override
    {
        return m_footer ? m_footer->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override
    {
        return QAccessible::queryAccessibleInterface(m_footer.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        if (!m_footer)
            return {};
        switch (t) {
        case QAccessible::Name:
            // Without the blank a number pattern keeps at its right.
            return m_footer->text(m_logical).trimmed();
        case QAccessible::Description:
            return m_footer->caption(m_logical);
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override
    {
        if (!m_footer)
            return {};
        // cellRect() is in footer coordinates; the global rectangle keeps its size and moves its
        // top-left corner to the screen.
        const QRect local = m_footer->cellRect(m_logical);
        return {m_footer->mapToGlobal(local.topLeft()), local.size()};
    }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        s.readOnly = true;
        // A cell counts as invisible when the footer is hidden or its column is scrolled out of
        // the strip.
        if (!m_footer || !m_footer->isVisible() ||
            !m_footer->rect().intersects(m_footer->cellRect(m_logical)))
            s.invisible = true;
        return s;
    }

private:
    QPointer<GridFooter> m_footer;
    int m_logical;
};

class FooterAccessible : public QAccessibleWidget
{
public:
    explicit FooterAccessible(GridFooter* footer) : QAccessibleWidget(footer, QAccessible::Footer)
    {
    }
    // The cell interfaces were registered with QAccessible, which owns them, so they are released
    // by id together with the footer's interface.
    ~FooterAccessible() override
    {
        for (QAccessible::Id id : std::as_const(m_cells))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return static_cast<int>(footer()->shownCells().size()); }
    QAccessibleInterface* child(int index) const override
    {
        // The child list is rebuilt on each call, so index i is the i-th shown column at that
        // moment; interfaces are created on first request and keyed by logical column, so a column
        // keeps its interface when columns move.
        const QList<int> cells = footer()->shownCells();
        if (index < 0 || index >= cells.size())
            return nullptr;
        const int logical = cells.at(index);
        auto it = m_cells.constFind(logical);
        if (it == m_cells.cend()) {
            auto* cell = new FooterCellAccessible(footer(), logical);
            it = m_cells.insert(logical, QAccessible::registerAccessibleInterface(cell));
        }
        return QAccessible::accessibleInterface(it.value());
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        const QList<int> cells = footer()->shownCells();
        for (int i = 0; i < cells.size(); ++i) {
            const auto it = m_cells.constFind(cells.at(i));
            if (it != m_cells.cend() && QAccessible::accessibleInterface(it.value()) == child)
                return i;
        }
        return -1;
    }
    QString text(QAccessible::Text t) const override
    {
        // An accessible name set on the widget takes precedence; only an unnamed footer is named
        // by its cells.
        if (t != QAccessible::Name || !footer()->accessibleName().isEmpty())
            return QAccessibleWidget::text(t);
        // The strip reads as its cells, left to right.
        QStringList texts;
        for (int logical : footer()->shownCells())
            texts << footer()->text(logical).trimmed();
        return texts.join(QStringLiteral("; "));
    }

private:
    GridFooter* footer() const { return static_cast<GridFooter*>(widget()); }

    // Mutable because the const child() fills it as cells are first asked for.
    mutable QHash<int, QAccessible::Id> m_cells;
};

QAccessibleInterface* footerAccessible(const QString& className, QObject* object)
{
    // The class name narrows the check and qobject_cast confirms the object really is a footer.
    if (className == QLatin1String("ui::GridFooter"))
        if (auto* footer = qobject_cast<GridFooter*>(object))
            return new FooterAccessible(footer);
    return nullptr;
}

} // namespace

GridFooter::GridFooter(QHeaderView* header, QWidget* parent) : QWidget(parent), m_header(header)
{
    // A function-local static runs the installation once, on the first footer built; the comma
    // expression only gives the static a bool value to hold.
    static const bool accessible = (QAccessible::installFactory(footerAccessible), true);
    Q_UNUSED(accessible);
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

QList<int> GridFooter::shownCells() const
{
    QList<int> out;
    if (!m_header)
        return out;
    for (int visual = 0; visual < m_header->count(); ++visual) {
        const int logical = m_header->logicalIndex(visual);
        if (!m_header->isSectionHidden(logical) && !text(logical).isEmpty())
            out << logical;
    }
    return out;
}

QRect GridFooter::cellRect(int logical) const
{
    if (!m_header)
        return {};
    // Left edge of the header's viewport measured from the footer: the viewport's offset inside
    // the header plus the header's offset in the footer's parent, minus the footer's x. With the
    // viewport at 20 and header and footer both at 0, x0 is 20, and a section at viewport position
    // 100 of width 80 gives a cell from 120 to 199.
    const int x0 = m_header->viewport()->mapTo(m_header, QPoint(0, 0)).x() +
                   m_header->mapTo(parentWidget(), QPoint(0, 0)).x() - x();
    // Starting at y 1 keeps the separator line drawn along the top clear of the cells.
    return {x0 + m_header->sectionViewportPosition(logical), 1, m_header->sectionSize(logical),
            height() - 1};
}

QString GridFooter::caption(int logical) const
{
    return m_header && m_header->model()
               ? m_header->model()->headerData(logical, Qt::Horizontal).toString()
               : QString();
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
    if (!m_header)
        return;
    // Every visible column gets its right border, even without a cell text; hidden columns draw
    // nothing.
    for (int logical = 0; logical < m_header->count(); ++logical) {
        if (m_header->isSectionHidden(logical))
            continue;
        const QRect cell = cellRect(logical);
        // Columns scrolled wholly out of the strip on either side are skipped.
        if (cell.right() < 0 || cell.left() > width())
            continue;
        p.setPen(palette().mid().color());
        p.drawLine(cell.topRight(), cell.bottomRight());
        const auto it = m_cells.constFind(logical);
        if (it == m_cells.cend() || it->text.isEmpty())
            continue;
        // Inset 2 pixels left and right, 1 at the top and 2 at the bottom, so the box sits inside
        // the column borders.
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
