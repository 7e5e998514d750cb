#pragma once

#include "report/DisplayList.h"

#include <QString>
#include <functional>

namespace report {

// Writes a display list as a PDF, one PDF page per page in its own size,
// with the fonts embedded. A list without pages gives one blank A4 page.
class PdfExporter
{
public:
    struct Options
    {
        QString title;
        // Called before each page; returning false stops (and fails) the export.
        std::function<bool(int page, int pages)> progress;
    };

    static bool write(const DisplayList& list, const QString& path, QString* error = nullptr,
                      const Options& options = {});
};

} // namespace report
