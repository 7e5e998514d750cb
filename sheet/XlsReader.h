#pragma once

#include "sheet/CellGrid.h"
#include "sheet/SheetReader.h"

namespace sheet {

// Excel 97-2003 (.xls) files, and Excel 5.0/95 ones: BIFF8 or BIFF5
// records in a compound document. The first worksheet is read whole when
// the file is opened: texts (shared string table, LABEL, RSTRING), numbers
// (NUMBER, RK, MULRK), booleans and error values, and the results that
// formulas had when the file was saved; the cell formats (XF, FORMAT,
// DATEMODE) tell which numbers are dates.
//
// Supplier files are not trusted. Every record length, string length,
// string table index and cell position is checked against the record and
// the stream that hold it; a file that fails a check gives "Dosya
// okunamadı: bozuk Excel dosyası" from open(), never a crash.
class XlsReader final : public SheetReader
{
public:
    // Larger workbook streams are refused before they are read.
    static constexpr qint64 MaxStreamSize = 256LL << 20;

    QString open(const QString& path) override;

    int sheetCount() const override { return m_sheets; }
    int rowCount() const override { return m_grid.rowCount(); }
    int columnCount() const override { return m_grid.columnCount(); }
    QVariant cell(int row, int column) const override { return m_grid.value(row, column); }

private:
    class Parser;

    int m_sheets = 0;
    CellGrid m_grid;
};

} // namespace sheet
