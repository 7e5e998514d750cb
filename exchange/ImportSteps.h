#pragma once

#include "exchange/ImportError.h"

#include <QString>
#include <functional>
#include <memory>

class QWidget;

namespace sheet {
class SheetReader;
}

namespace exchange {

// The steps both import windows take around their importer.
namespace ImportSteps {

// How many spreadsheet rows the preview shows.
constexpr int PreviewRows = 20;

// Asks for the spreadsheet (.xls by default, .xlsx and .csv as a second
// choice) and reads its first worksheet under the hourglass. nullptr when
// the user cancels, or after telling why the file cannot be read. *path
// gets the chosen file.
std::unique_ptr<sheet::SheetReader> openSheet(QWidget* parent, QString* path);

// Runs `work` under a progress window with "Vazgeç". The work reports each
// row through the progress it is given; "Vazgeç" makes the next report stop
// it (ImportCancelled). Returns false when it was cancelled. ImportError and
// db::Error pass through.
bool withProgress(QWidget* parent, qint64 total,
                  const std::function<void(const ImportProgress&)>& work);

// A rolled-back import's message: the reason and that nothing was kept.
void showFailure(QWidget* parent, const ImportError& error);
void showCancelled(QWidget* parent);

} // namespace ImportSteps

} // namespace exchange
