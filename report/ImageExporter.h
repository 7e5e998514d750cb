#pragma once

#include "report/DisplayList.h"

#include <QImage>
#include <QString>
#include <QStringList>

namespace report {

// Writes the pages of a display list as PNG images, one file per page:
// page 1 under the name given (OUT.png), page n under OUT-n.png. A list
// without pages gives one blank A4 page.
class ImageExporter
{
public:
    static QString pagePath(const QString& path, int page); // page is 1-based
    static QImage render(const DisplayList& list, int page, double dpi);
    static bool write(const DisplayList& list, const QString& path, double dpi,
                      QString* error = nullptr, QStringList* written = nullptr);
};

} // namespace report
