/*
 * Reads up to 200 rows by 50 columns of an opened sheet as Turkish text. It then requires that a
 * cell one past the last row, one past the last column and at -1,-1 each reads as an invalid
 * value.
 */
#include "fuzz/SheetCells.h"

#include "fuzz/Require.h"

#include <QLocale>
#include <algorithm>

namespace fuzz {

void readCells(const sheet::SheetReader& reader)
{
    // Static, so the locale is built once across all inputs rather than once per input.
    static const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    const int rows = std::min(reader.rowCount(), 200);
    const int columns = std::min(reader.columnCount(), 50);
    // A negative count would make the loops run zero times, so the sign is checked on its own.
    require(reader.rowCount() >= 0 && reader.columnCount() >= 0, "a sheet has no negative size");
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
            (void)reader.text(row, column, turkish);
    // Past the end reads as empty.
    require(!reader.cell(reader.rowCount(), 0).isValid(), "a row past the end is empty");
    require(!reader.cell(0, reader.columnCount()).isValid(), "a column past the end is empty");
    require(!reader.cell(-1, -1).isValid(), "a negative cell is empty");
}

} // namespace fuzz
