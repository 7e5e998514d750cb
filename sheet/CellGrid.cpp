#include "sheet/CellGrid.h"

namespace sheet {

void CellGrid::clear()
{
    m_rows.clear();
    m_columns = 0;
}

void CellGrid::set(int row, int column, QVariant value)
{
    if (row < 0 || column < 0 || !value.isValid() || value.isNull())
        return;
    const auto r = static_cast<size_t>(row);
    const auto c = static_cast<size_t>(column);
    if (m_rows.size() <= r)
        m_rows.resize(r + 1);
    std::vector<QVariant>& cells = m_rows[r];
    if (cells.size() <= c)
        cells.resize(c + 1);
    cells[c] = std::move(value);
    if (column >= m_columns)
        m_columns = column + 1;
}

QVariant CellGrid::value(int row, int column) const
{
    if (row < 0 || column < 0 || static_cast<size_t>(row) >= m_rows.size())
        return {};
    const std::vector<QVariant>& cells = m_rows[static_cast<size_t>(row)];
    if (static_cast<size_t>(column) >= cells.size())
        return {};
    return cells[static_cast<size_t>(column)];
}

} // namespace sheet
