#pragma once

#include "sheet/CellGrid.h"
#include "sheet/SheetReader.h"

#include <QByteArray>

namespace sheet {

// Comma- or semicolon-separated text (RFC 4180 quoting: fields in double
// quotes may hold separators, line breaks and doubled quotes). The encoding
// is UTF-8 when the file has a byte order mark or is valid UTF-8, UTF-16
// after its byte order mark, windows-1254 otherwise. The separator is the
// one of ';', ',' and tab that occurs most often in the first line outside
// quotes (';' when none does). All cells are text.
//
// A line may hold at most MaxColumns fields and the file at most MaxRows
// lines (the limits of an Excel sheet), and MaxCells filled cells.
class CsvReader final : public SheetReader
{
public:
    static constexpr int MaxColumns = 16384;
    static constexpr int MaxRows = 1048576;

    QString open(const QString& path) override;
    // The same from bytes in memory. Empty when it worked, otherwise the
    // reason ("Dosya okunamadı: …"); the cells are then cleared.
    [[nodiscard]] QString parse(const QByteArray& bytes);

    int sheetCount() const override { return 1; }
    int rowCount() const override { return m_grid.rowCount(); }
    int columnCount() const override { return m_grid.columnCount(); }
    QVariant cell(int row, int column) const override { return m_grid.value(row, column); }

    QChar separator() const { return m_separator; }

    static QString decode(const QByteArray& bytes);
    static QChar detectSeparator(QStringView text);

private:
    CellGrid m_grid;
    QChar m_separator = u';';
};

} // namespace sheet
