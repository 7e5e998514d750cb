#pragma once

#include "report/DataSource.h"
#include "report/DisplayList.h"

#include <QString>
#include <functional>

namespace report_ui {

// The preview's exports. Each file is written under a temporary name in
// the same folder and then put in place of the old one, so an existing
// file is replaced only by a complete new one and a failed export leaves
// it as it was.
class ReportExporter
{
public:
    // Called before each page; returning false stops the export (it fails
    // with an empty error).
    using Progress = std::function<bool(int page, int pages)>;

    static bool writePdf(const report::DisplayList& list, const QString& path, const QString& title,
                         QString* error, const Progress& progress = {});
    // One PNG per page: the path given for page 1, NAME-2.png for page 2 ...
    static bool writePng(const report::DisplayList& list, const QString& path, double dpi,
                         QString* error, const Progress& progress = {});
    // The rows of a data source: a header row with the column names, then
    // one line per row. UTF-8 with a byte order mark, ';' between fields,
    // CRLF line ends; a field is quoted only when it holds ';', a quote or
    // a line break. Numbers have a decimal comma and no grouping, dates are
    // dd.MM.yyyy, times HH:mm:ss.
    static bool writeCsv(report::DataSource& source, const QString& path, QString* error);
    static QString csvField(const QVariant& value);
};

} // namespace report_ui
