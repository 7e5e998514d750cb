#pragma once

#include <QVariant>
#include <utility>
#include <vector>

namespace sheet {

// The cells of one sheet as read from a file. Only filled cells are kept,
// row by row in column order, so that a file naming far-off cells costs no
// more memory than one with the same number of cells side by side.
class CellGrid
{
public:
    void clear();
    // Empty values are not stored.
    void set(int row, int column, QVariant value);
    // An invalid QVariant for empty cells and for cells outside the sheet.
    QVariant value(int row, int column) const;

    int rowCount() const { return static_cast<int>(m_rows.size()); }
    int columnCount() const { return m_columns; }
    // Filled cells held; a cell set twice counts once.
    qsizetype cellCount() const { return m_cells; }

private:
    using Row = std::vector<std::pair<int, QVariant>>;
    std::vector<Row> m_rows;
    int m_columns = 0;
    qsizetype m_cells = 0;
};

} // namespace sheet
