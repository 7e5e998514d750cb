#pragma once

#include <QCollator>
#include <QSortFilterProxyModel>
#include <QStringList>

namespace ui {

// The grid's filter and sort over a GridModel. A filter is one text per
// column, matched against the cell's displayed text, ignoring letter case
// by Turkish rules; a row passes when every filtered column contains its
// text. Sorting compares the dataset's values (numbers as numbers, dates as
// dates, text in Turkish order, empty cells first). The grid may have an
// order of its own (a base column), which a sort by header overrides and
// "Sıralama İptal" brings back.
class GridProxy : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit GridProxy(QObject* parent = nullptr);

    void setColumnFilter(int column, const QString& text);
    QString columnFilter(int column) const;
    bool hasFilter() const;
    void clearFilters();

    // The grid's own order; column -1 for the dataset's order.
    void setBaseSort(int column, Qt::SortOrder order);
    int baseSortColumn() const { return m_baseColumn; }
    // A sort the user chose; column -1 goes back to the base order.
    void setUserSort(int column, Qt::SortOrder order);
    int userSortColumn() const { return m_userColumn; }
    Qt::SortOrder userSortOrder() const { return m_userOrder; }
    bool isSorted() const { return m_userColumn >= 0 || m_baseColumn >= 0; }
    // Filter or sort need every row of the dataset.
    bool needsAllRows() const { return hasFilter() || isSorted(); }

    // Turkish case folding: I -> ı, İ -> i, then ordinary lower case.
    static QString fold(const QString& text);
    // Three-way comparison of two dataset values of one column.
    int compareValues(const QVariant& a, const QVariant& b) const;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;

private:
    void applySort();

    QStringList m_filters; // folded, per column
    int m_baseColumn = -1;
    Qt::SortOrder m_baseOrder = Qt::AscendingOrder;
    int m_userColumn = -1;
    Qt::SortOrder m_userOrder = Qt::AscendingOrder;
    QCollator m_collator;
};

} // namespace ui
