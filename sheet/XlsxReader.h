#pragma once

#include "sheet/CellGrid.h"
#include "sheet/SheetReader.h"

namespace sheet {

// Excel 2007+ (.xlsx) files: the zip container read with libzip, the parts
// parsed with QXmlStreamReader. The first worksheet of the workbook is
// found through the package relationships, its cells read whole at open();
// styles.xml tells which number formats are dates.
//
// The parts are inflated as they are parsed; together they may inflate to
// at most MaxInflatedSize bytes, so that a small zip bomb is refused with an
// error instead of taking the memory.
class XlsxReader final : public SheetReader
{
public:
    static constexpr qint64 MaxInflatedSize = 256LL << 20;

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
