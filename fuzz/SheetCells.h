#pragma once

#include "sheet/SheetReader.h"

namespace fuzz {

// Reads the cells of a sheet that opened as an import does, as text, so
// that every value a reader made is turned into what the user would see.
// Bounded, so that a sheet with far-off cells is not walked cell by cell.
void readCells(const sheet::SheetReader& reader);

} // namespace fuzz
