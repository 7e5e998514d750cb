#pragma once

#include <QString>

class QWidget;

namespace report {
class Engine;
}
namespace data {
class ReportCenter;
}

namespace report_ui {

// How the program shows a report: the preview of what the engine has
// loaded, or the designer on a definition file.
class ReportRunner
{
public:
    // Prepares the engine's report (with progress and "İptal" when it takes
    // a while) and shows it in the modal preview; returns when the preview
    // is closed. False when the preparation was cancelled or failed (the
    // reason has been shown).
    static bool showPreview(QWidget* parent, report::Engine& engine);
    // The preview over whatever window is in front (the modal dialog that
    // asked for it, else the active window): the handler the program gives
    // the report module.
    static bool showPreviewInFront(report::Engine& engine);
    // What a print command does: loads the definition into the report
    // module and shows it; a definition that cannot be read is reported
    // over `parent` and nothing is shown.
    static bool showReport(QWidget* parent, data::ReportCenter& reports, const QString& path);
    // Opens the modal designer on the definition file at `path` (a new
    // report when it does not exist) with the engine's bound data. A file
    // that cannot be read is reported and not opened, so that nothing
    // overwrites it. Afterwards the engine holds the definition as the file
    // now has it. False when the designer could not open.
    static bool showDesigner(QWidget* parent, report::Engine& engine, const QString& path);
};

} // namespace report_ui
