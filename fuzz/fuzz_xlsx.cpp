// The .xlsx reader (zip container and XML parts) on supplier files: any
// bytes must open or be refused with a message, never crash or hang.
#include "fuzz/FuzzTargets.h"
#include "fuzz/InputFile.h"
#include "fuzz/Require.h"
#include "fuzz/SheetCells.h"
#include "sheet/XlsxReader.h"

namespace fuzz {

int xlsxFile(const std::uint8_t* data, std::size_t size)
{
    static InputFile input(QStringLiteral(".xlsx"));
    sheet::XlsxReader reader;
    const QString error = reader.open(input.write(data, size));
    if (error.isEmpty())
        readCells(reader);
    else {
        note(error);
        require(reader.rowCount() == 0, "a refused file leaves no cells");
    }
    return 0;
}

} // namespace fuzz
