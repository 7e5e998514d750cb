// The .csv reader on supplier files: any bytes must read or be refused with
// a message, never crash or hang.
#include "fuzz/FuzzTargets.h"
#include "fuzz/Require.h"
#include "fuzz/SheetCells.h"
#include "sheet/CsvReader.h"

namespace fuzz {

int csvFile(const std::uint8_t* data, std::size_t size)
{
    sheet::CsvReader reader;
    const QString error = reader.parse(
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    if (error.isEmpty())
        readCells(reader);
    else {
        note(error);
        require(reader.rowCount() == 0, "a refused file leaves no cells");
    }
    return 0;
}

} // namespace fuzz
