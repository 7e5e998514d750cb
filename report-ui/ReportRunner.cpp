/*
 * Opens the report module's windows for the program. showPreview prepares the engine's report in a
 * preview window that lives on the stack and runs it modally. showPreviewInFront only picks a
 * parent for it. showReport hands the path to the ReportCenter and shows any error text it
 * returns. showDesigner loads the definition, runs the modal designer, and then reloads the engine
 * from the same file.
 */
#include "report-ui/ReportRunner.h"

#include "data/ReportCenter.h"
#include "report-ui/DesignerWindow.h"
#include "report-ui/PreviewWindow.h"
#include "report/Engine.h"
#include "ui/Prompts.h"

#include <QApplication>

namespace report_ui {

bool ReportRunner::showPreview(QWidget* parent, report::Engine& engine)
{
    PreviewWindow preview(parent);
    if (!preview.prepare(engine))
        return false;
    preview.exec();
    return true;
}

bool ReportRunner::showPreviewInFront(report::Engine& engine)
{
    // The modal widget comes first, so the preview stacks over the dialog that asked for it rather
    // than behind it; when neither a modal nor an active window exists, the parent stays null.
    QWidget* parent = QApplication::activeModalWidget();
    if (!parent)
        parent = QApplication::activeWindow();
    return showPreview(parent, engine);
}

bool ReportRunner::showReport(QWidget* parent, data::ReportCenter& reports, const QString& path)
{
    QString error;
    if (reports.showReport(path, &error))
        return true;
    // A failed call whose error text is empty shows no message here; only the false result reports
    // it.
    if (!error.isEmpty())
        ui::Prompts::error(parent, QStringLiteral("Hata"),
                           QStringLiteral("Rapor dosyası okunamadı:\n%1").arg(error));
    return false;
}

bool ReportRunner::showDesigner(QWidget* parent, report::Engine& engine, const QString& path)
{
    report::LoadError error;
    auto definition = DesignerWindow::load(path, &error);
    if (!definition) {
        ui::Prompts::error(parent, QStringLiteral("Hata"),
                           QStringLiteral("Rapor tasarımı açılamadı:\n%1").arg(error.toString()));
        return false;
    }
    {
        DesignerWindow designer(engine, std::move(*definition), path, parent);
        designer.exec();
    }
    // The engine reloads from the file whatever happened in the designer, so it holds the file's
    // current contents rather than the definition it had before.
    engine.load(path);
    return true;
}

} // namespace report_ui
