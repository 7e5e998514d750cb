#pragma once

#include "sheet/CellGrid.h"
#include "sheet/SheetReader.h"

namespace sheet {

// Excel 97-2003 (.xls) files through libfreexl. The first worksheet is
// copied out whole when the file is opened.
class XlsReader final : public SheetReader
{
public:
    QString open(const QString& path) override;

    int sheetCount() const override { return m_sheets; }
    int rowCount() const override { return m_grid.rowCount(); }
    int columnCount() const override { return m_grid.columnCount(); }
    QVariant cell(int row, int column) const override { return m_grid.value(row, column); }

private:
    int m_sheets = 0;
    CellGrid m_grid;
};

} // namespace sheet
