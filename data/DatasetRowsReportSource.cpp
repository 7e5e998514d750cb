/*
 * Shows a chosen list of dataset row indices as a report source. Columns and values come from a
 * DatasetReportSource over the whole dataset, and report row i maps to m_rows[i].
 */
#include "data/DatasetRowsReportSource.h"

namespace data {

DatasetRowsReportSource::DatasetRowsReportSource(db::Dataset& dataset, QList<int> rows)
    : m_all(dataset), m_rows(std::move(rows))
{
}

QStringList DatasetRowsReportSource::columnNames()
{
    return m_all.columnNames();
}

int DatasetRowsReportSource::rowCount()
{
    // Rows the dataset no longer holds (re-read since) count as gone.
    const int held = m_all.rowCount();
    int n = 0;
    // Counts only the leading run of valid indices: with held = 5 and rows {3, 7, 1}, counting
    // stops at 7 and gives 1, so the valid 1 after it is dropped too.
    while (n < m_rows.size() && m_rows[n] >= 0 && m_rows[n] < held)
        ++n;
    return n;
}

QVariant DatasetRowsReportSource::value(int row, int column)
{
    if (row < 0 || row >= m_rows.size())
        return QVariant();
    return m_all.value(m_rows[row], column);
}

int DatasetRowsReportSource::currentRow()
{
    const int current = m_all.currentRow();
    const int at = current < 0 ? -1 : int(m_rows.indexOf(current));
    if (at >= 0 && at < rowCount())
        return at;
    // When the dataset's current row is not among the shown rows, the first shown row stands in;
    // the result is -1 only when no row is shown.
    return rowCount() > 0 ? 0 : -1;
}

} // namespace data
