/*
 * Footer values are worked out lazily. Any change to the proxy's rows or data marks them dirty and
 * starts a zero-interval single-shot timer, so a burst of changes leads to one computation once
 * control returns to the event loop. value() computes at once if the values are still dirty.
 * compute reads every dataset row, then counts the filtered rows, sums Sum columns in
 * core::Decimal and takes Custom values from m_custom. updateCells gives each part's footer only
 * the columns that part shows, and recalculated lets the window fill its own cells.
 */
#include "ui/GridSummary.h"

#include "ui/GridColumn.h"
#include "ui/GridFooter.h"
#include "ui/GridModel.h"
#include "ui/GridPart.h"
#include "ui/GridProxy.h"

#include <QTimer>

namespace ui {

GridSummary::GridSummary(GridModel* model, GridProxy* proxy, const QList<GridPart*>& parts,
                         QObject* parent)
    : QObject(parent), m_model(model), m_proxy(proxy), m_parts(parts), m_timer(new QTimer(this))
{
    m_timer->setSingleShot(true);
    m_timer->setInterval(0);
    connect(m_timer, &QTimer::timeout, this, [this] {
        // Footers are checked again here because the columns may have changed since the timer
        // started.
        if (m_dirty && hasFooter())
            compute();
    });
    const auto rowsChanged = [this] { invalidate(); };
    connect(m_proxy, &QAbstractItemModel::rowsInserted, this, rowsChanged);
    connect(m_proxy, &QAbstractItemModel::rowsRemoved, this, rowsChanged);
    connect(m_proxy, &QAbstractItemModel::modelReset, this, rowsChanged);
    connect(m_proxy, &QAbstractItemModel::layoutChanged, this, rowsChanged);
    // Data changes count too, so editing an amount updates its sum.
    connect(m_proxy, &QAbstractItemModel::dataChanged, this, rowsChanged);
}

bool GridSummary::hasFooter() const
{
    for (const GridColumn& c : m_model->columns())
        if (c.footer() != GridColumn::Footer::None)
            return true;
    return false;
}

void GridSummary::invalidate()
{
    // The flag is set even when no column has a footer; the timer runs only when one does.
    m_dirty = true;
    if (hasFooter())
        m_timer->start();
}

void GridSummary::compute() const
{
    m_dirty = false;
    // Every row is read first, so counts and sums cover the whole dataset and not just the rows
    // scrolled into view.
    m_model->fetchAll();
    const QList<GridColumn>& cols = m_model->columns();
    // The proxy's row count is the number of rows that pass the filter; that is the figure a Count
    // cell shows.
    const int rows = m_proxy->rowCount();
    QHash<int, QVariant> values;
    QList<int> sums;
    QHash<int, core::Decimal> totals;
    for (int c = 0; c < cols.size(); ++c) {
        switch (cols.at(c).footer()) {
        case GridColumn::Footer::Count:
            values.insert(c, QVariant::fromValue(qlonglong(rows)));
            break;
        case GridColumn::Footer::Sum:
            sums << c;
            // Each sum starts from a default-built core::Decimal.
            totals.insert(c, core::Decimal());
            break;
        case GridColumn::Footer::Custom:
            values.insert(c, m_custom.value(c));
            break;
        case GridColumn::Footer::None:
            break;
        }
    }
    if (!sums.isEmpty()) {
        const QMetaType decimal = QMetaType::fromType<core::Decimal>();
        for (int r = 0; r < rows; ++r) {
            // Proxy rows are mapped to model rows because rawValue is indexed by dataset row.
            const int src = m_proxy->mapToSource(m_proxy->index(r, 0)).row();
            for (int c : std::as_const(sums)) {
                const QVariant v = m_model->rawValue(src, c);
                // Empty cells add nothing.
                if (v.isNull() || !v.isValid())
                    continue;
                core::Decimal& t = totals[c];
                // A Decimal is added as is, a double through fromDouble and any other number
                // through its integer value; text is ignored. The values 3, 4 and 1.5 give 8.5.
                if (v.metaType() == decimal)
                    t += v.value<core::Decimal>();
                else if (v.metaType().id() == QMetaType::Double)
                    t += core::Decimal::fromDouble(v.toDouble(), 6);
                else if (GridColumn::isNumeric(v))
                    t += core::Decimal::fromInt(v.toLongLong());
            }
        }
        for (int c : std::as_const(sums))
            values.insert(c, QVariant::fromValue(totals.value(c)));
    }
    // The whole table is replaced, so a value that setValue put on a count or sum cell is
    // overwritten here.
    m_values = values;
    updateCells();
    // compute is const so that the const value() can call it; the signal needs a non-const object.
    emit const_cast<GridSummary*>(this)->recalculated();
}

void GridSummary::updateCells() const
{
    const QList<GridColumn>& cols = m_model->columns();
    // A column is drawn only in the footer of the part that shows it, so a left-pinned sum appears
    // in the left footer.
    for (GridPart* part : m_parts) {
        QHash<int, GridFooter::Cell> cells;
        for (auto it = m_values.cbegin(); it != m_values.cend(); ++it) {
            const int c = it.key();
            if (!part->showsColumn(c))
                continue;
            GridFooter::Cell cell;
            cell.text = cols.at(c).footerText(it.value());
            // A count reads as text under its column; sums line up with
            // their numbers.
            cell.alignment = cols.at(c).footer() == GridColumn::Footer::Count
                                 ? cols.at(c).effectiveAlignment(QString())
                                 : cols.at(c).effectiveAlignment(it.value());
            cells.insert(c, cell);
        }
        part->footer()->setCells(cells);
    }
}

QVariant GridSummary::value(int column) const
{
    // If the timer has not fired yet, the value is computed now, so a caller never reads stale
    // figures.
    if (m_dirty)
        compute();
    return m_values.value(column);
}

core::Decimal GridSummary::sum(int column) const
{
    const QVariant v = value(column);
    if (v.metaType() == QMetaType::fromType<core::Decimal>())
        return v.value<core::Decimal>();
    if (GridColumn::isNumeric(v))
        return core::Decimal::fromInt(v.toLongLong());
    return {};
}

void GridSummary::setValue(int column, const QVariant& value)
{
    if (column < 0)
        return;
    // Only Custom values are kept in m_custom; on count and sum cells the value is shown until the
    // next compute replaces it.
    if (m_model->column(column).footer() == GridColumn::Footer::Custom)
        m_custom.insert(column, value);
    m_values.insert(column, value);
    updateCells();
}

} // namespace ui
