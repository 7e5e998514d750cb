#pragma once

#include "report/DisplayList.h"

class QPainter;

namespace report {

// Paints the pages of a display list on any QPainter device: a preview
// widget, a printer, a QPdfWriter, a QImage.
class PagePainter
{
public:
    // The painter's coordinates must be device pixels at `dpi` with the
    // page's top left corner at the origin (add a zoom by scaling the
    // painter before, and passing the device's own resolution).
    static void paint(QPainter& painter, const DisplayList& list, int page, double dpi);
};

} // namespace report
