/*
 * Filtering and sorting over a GridModel. Filters are stored already folded, one per column index,
 * and a source row passes only when each non-empty filter is a substring of the folded display
 * text of its column. Sorting reads the unformatted values and orders them with compareValues.
 * When two rows tie under a user sort, the base column decides, so the grid's own order survives
 * among equal rows. applySort picks the user column, then the base column, then the source order.
 */
#include "ui/GridProxy.h"

#include "core/Decimal.h"
#include "ui/GridModel.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace ui {

namespace {

template <typename T> int threeWay(const T& a, const T& b)
{
    // Only operator< is needed: for a = 2, b = 5 this gives -1, for equal values 0.
    return a < b ? -1 : (b < a ? 1 : 0);
}

} // namespace

GridProxy::GridProxy(QObject* parent)
    : QSortFilterProxyModel(parent), m_collator(QLocale(QLocale::Turkish, QLocale::Turkey))
{
    m_collator.setCaseSensitivity(Qt::CaseInsensitive);
    // The proxy sorts and filters again on its own when the source rows or values change.
    setDynamicSortFilter(true);
    // Sorting uses the raw values, so 9 comes before 10 instead of after it as text would.
    setSortRole(GridModel::RawValueRole);
}

QString GridProxy::fold(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'I')
            out += QChar(0x0131);    // ı
        else if (c == QChar(0x0130)) // İ
            out += u'i';
        else
            out += c.toLower();
    }
    return out;
}

void GridProxy::setColumnFilter(int column, const QString& text)
{
    if (column < 0)
        return;
    // Setting column 5 on an empty list grows it to six entries, the first five empty and so
    // inactive.
    if (m_filters.size() <= column)
        m_filters.resize(column + 1);
    const QString folded = fold(text);
    // Setting the same filter again does not trigger a re-filter.
    if (m_filters.at(column) == folded)
        return;
    m_filters[column] = folded;
    // Only the rows are filtered again; columns are untouched.
    invalidateRowsFilter();
}

QString GridProxy::columnFilter(int column) const
{
    // Columns past the list's end read as an empty filter.
    return m_filters.value(column);
}

bool GridProxy::hasFilter() const
{
    for (const QString& f : m_filters)
        if (!f.isEmpty())
            return true;
    return false;
}

void GridProxy::clearFilters()
{
    // When nothing is filtered, no re-filter or row signals are caused.
    if (!hasFilter())
        return;
    m_filters.clear();
    invalidateRowsFilter();
}

bool GridProxy::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    const QAbstractItemModel* src = sourceModel();
    for (int c = 0; c < m_filters.size(); ++c) {
        const QString& f = m_filters.at(c);
        if (f.isEmpty())
            continue;
        const QString text =
            src->index(sourceRow, c, sourceParent).data(Qt::DisplayRole).toString();
        // Both sides are folded, so the filter "ist" matches a cell showing "İSTANBUL".
        if (!fold(text).contains(f))
            return false;
    }
    return true;
}

int GridProxy::compareValues(const QVariant& a, const QVariant& b) const
{
    const bool an = a.isNull() || !a.isValid();
    const bool bn = b.isNull() || !b.isValid();
    // Null or invalid values count as empty: two empties are equal, and an empty value sorts
    // before anything else in ascending order.
    if (an || bn)
        return an == bn ? 0 : (an ? -1 : 1);
    const QMetaType decimal = QMetaType::fromType<core::Decimal>();
    // If either side is a core::Decimal, both are converted: a double through fromDouble and
    // anything else through its long long value.
    if (a.metaType() == decimal || b.metaType() == decimal) {
        const auto toDec = [&](const QVariant& v) {
            if (v.metaType() == decimal)
                return v.value<core::Decimal>();
            if (v.metaType().id() == QMetaType::Double)
                return core::Decimal::fromDouble(v.toDouble(), 6);
            return core::Decimal::fromInt(v.toLongLong());
        };
        const auto r = toDec(a) <=> toDec(b);
        return r < 0 ? -1 : (r > 0 ? 1 : 0);
    }
    // The left value's type picks the branch; the right value is converted to that type.
    switch (a.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::UInt:
        // An integer against a double compares both as doubles, so 2 against 2.5 gives -1 rather
        // than the tie that truncating 2.5 would give.
        if (b.metaType().id() == QMetaType::Double)
            return threeWay(a.toDouble(), b.toDouble());
        return threeWay(a.toLongLong(), b.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return threeWay(a.toDouble(), b.toDouble());
    case QMetaType::QDate:
        return threeWay(a.toDate(), b.toDate());
    case QMetaType::QTime:
        return threeWay(a.toTime(), b.toTime());
    case QMetaType::QDateTime:
        return threeWay(a.toDateTime(), b.toDateTime());
    case QMetaType::Bool:
        return threeWay(a.toBool(), b.toBool());
    default:
        break;
    }
    // Anything else, including text, is compared as a string by the Turkish collator.
    const int r = m_collator.compare(a.toString(), b.toString());
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

bool GridProxy::lessThan(const QModelIndex& left, const QModelIndex& right) const
{
    const int primary = left.column();
    const QVariant& l = left.data(GridModel::RawValueRole);
    const QVariant& r = right.data(GridModel::RawValueRole);
    const int c = compareValues(l, r);
    // Unequal values decide; a tie also ends here when there is no base column or the user sorted
    // by it.
    if (c != 0 || m_baseColumn < 0 || m_baseColumn == primary)
        return c < 0;
    // Equal under the user's column: keep the grid's own order among them,
    // whichever direction the user chose (a descending sort swaps the
    // arguments).
    const QAbstractItemModel* src = sourceModel();
    // The indices passed in are source indices, so their rows address the model directly.
    const QVariant lb = src->index(left.row(), m_baseColumn).data(GridModel::RawValueRole);
    const QVariant rb = src->index(right.row(), m_baseColumn).data(GridModel::RawValueRole);
    int b = compareValues(lb, rb);
    // Each descending order flips the result once, so when both orders are descending the two
    // flips cancel out.
    if (m_baseOrder == Qt::DescendingOrder)
        b = -b;
    if (m_userOrder == Qt::DescendingOrder)
        b = -b;
    return b < 0;
}

void GridProxy::setBaseSort(int column, Qt::SortOrder order)
{
    m_baseColumn = column;
    m_baseOrder = order;
    applySort();
}

void GridProxy::setUserSort(int column, Qt::SortOrder order)
{
    m_userColumn = column;
    m_userOrder = order;
    applySort();
}

void GridProxy::applySort()
{
    // A user sort wins over the base order; a column of -1 puts rows back in the source order.
    if (m_userColumn >= 0)
        sort(m_userColumn, m_userOrder);
    else if (m_baseColumn >= 0)
        sort(m_baseColumn, m_baseOrder);
    else
        sort(-1); // the dataset's order
}

} // namespace ui
