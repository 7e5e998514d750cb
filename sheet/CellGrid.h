#pragma once

#include <QVariant>
#include <vector>

namespace sheet {

// The cells of one sheet as read from a file, row by row. Rows keep only
// as many columns as their last filled cell needs.
class CellGrid
{
public:
    void clear();
    void set(int row, int column, QVariant value);
    // An invalid QVariant for empty cells and for cells outside the sheet.
    QVariant value(int row, int column) const;

    int rowCount() const { return static_cast<int>(m_rows.size()); }
    int columnCount() const { return m_columns; }

private:
    std::vector<std::vector<QVariant>> m_rows;
    int m_columns = 0;
};

} // namespace sheet
