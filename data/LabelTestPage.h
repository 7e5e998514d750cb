#pragma once

#include "report/Definition.h"
#include "report/DisplayList.h"

#include <QString>

namespace data {

// The page a printer's label calibration is checked with: the first page
// of a label template with a thin frame around every label cell, and a
// millimetre ruler along the top and the left edge (numbers every 10 mm).
// Printed through the calibration, the frames should sit on the label
// edges; where they do not, the ruler says by how much.
namespace LabelTestPage {

// A page of the definition's size; a definition without a label grid
// gives an A4 page with one frame inside its margins.
report::DisplayList build(const report::Definition& definition, const QString& caption);

} // namespace LabelTestPage

} // namespace data
