/*
 * Keeps only filled cells, as one vector per row of (column, value) pairs sorted by column. set
 * appends when columns arrive left to right and otherwise binary-searches to overwrite or insert;
 * value uses the same search.
 */
#include "sheet/CellGrid.h"

#include <algorithm>

namespace sheet {

namespace {

bool columnBefore(const std::pair<int, QVariant>& cell, int column)
{
    return cell.first < column;
}

} // namespace

void CellGrid::clear()
{
    m_rows.clear();
    m_columns = 0;
    m_cells = 0;
}

void CellGrid::set(int row, int column, QVariant value)
{
    // Negative coordinates and invalid or null values are ignored, so set never empties a cell.
    if (row < 0 || column < 0 || !value.isValid() || value.isNull())
        return;
    const auto r = static_cast<size_t>(row);
    // Rows are grown up to the one named: set(5, 0, x) on an empty grid gives rowCount() 6, with
    // rows 0 to 4 empty.
    if (m_rows.size() <= r)
        m_rows.resize(r + 1);
    Row& cells = m_rows[r];
    // Files list cells left to right; anything else is placed in order.
    if (cells.empty() || cells.back().first < column) {
        cells.emplace_back(column, std::move(value));
        ++m_cells;
    } else {
        const auto it = std::lower_bound(cells.begin(), cells.end(), column, columnBefore);
        if (it != cells.end() && it->first == column) {
            it->second = std::move(value);
        } else {
            cells.emplace(it, column, std::move(value));
            ++m_cells;
        }
    }
    m_columns = std::max(m_columns, column + 1);
}

QVariant CellGrid::value(int row, int column) const
{
    if (row < 0 || column < 0 || static_cast<size_t>(row) >= m_rows.size())
        return {};
    const Row& cells = m_rows[static_cast<size_t>(row)];
    const auto it = std::lower_bound(cells.begin(), cells.end(), column, columnBefore);
    if (it == cells.end() || it->first != column)
        return {};
    return it->second;
}

} // namespace sheet
