#pragma once

#include "core/Decimal.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QVariant>

class QTimer;

namespace ui {

class GridModel;
class GridPart;
class GridProxy;

// The values of a grid's footer: a count of the rows, the exact sum of a
// column, or a value the window sets, over the rows that pass the filter.
// They are worked out again, once, after the rows change, and shown in the
// footer strip of each part under the columns that part holds.
class GridSummary : public QObject
{
    Q_OBJECT
public:
    GridSummary(GridModel* model, GridProxy* proxy, const QList<GridPart*>& parts,
                QObject* parent = nullptr);

    // Whether any column has a footer cell.
    bool hasFooter() const;
    // The rows changed: the values are worked out again when control
    // returns to the event loop, or when one is asked for.
    void invalidate();
    // New columns: the values a window set are gone.
    void clearCustomValues() { m_custom.clear(); }

    // A count (qlonglong), a sum (core::Decimal) or the value a window set.
    QVariant value(int column) const;
    core::Decimal sum(int column) const;
    // A custom cell keeps the value; count and sum cells show it until the
    // next recalculation.
    void setValue(int column, const QVariant& value);

signals:
    // Count and sum cells were computed; a window sets its own cells now.
    void recalculated();

private:
    void compute() const;
    void updateCells() const;

    GridModel* m_model;
    GridProxy* m_proxy;
    QList<GridPart*> m_parts;
    QTimer* m_timer;
    mutable bool m_dirty = true;
    mutable QHash<int, QVariant> m_values;
    QHash<int, QVariant> m_custom;
};

} // namespace ui
