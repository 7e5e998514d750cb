/*
 * Holds rows in memory and answers out-of-range reads with null values; the current row is clamped
 * into the rows present.
 */
#include "report/TableDataSource.h"

namespace report {

void TableDataSource::addRow(QVariantList values)
{
    while (values.size() < m_columns.size())
        values.append(QVariant());
    m_rows.push_back(std::move(values));
}

QVariant TableDataSource::value(int row, int column)
{
    if (row < 0 || row >= int(m_rows.size()) || column < 0)
        return {};
    const QVariantList& r = m_rows[size_t(row)];
    // Columns past this row's own length read as null.
    return column < r.size() ? r[column] : QVariant();
}

int TableDataSource::currentRow()
{
    if (m_rows.empty())
        return -1;
    // With 3 rows, setCurrentRow(10) reads as 2 and -4 reads as 0.
    return std::clamp(m_current, 0, int(m_rows.size()) - 1);
}

} // namespace report
