/*
 * Handles the parts of a spreadsheet import around the importer itself: choosing and opening the
 * file, running the work under a cancellable progress window, and telling the user how a
 * rolled-back import ended. A cancel travels as an ImportCancelled exception that the work throws
 * and withProgress catches. The importer's transaction is therefore unwound before withProgress
 * reports false.
 */
#include "exchange/ImportSteps.h"

#include "sheet/SheetReader.h"
#include "ui/Prompts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProgressDialog>
#include <QScopeGuard>

namespace exchange::ImportSteps {

namespace {

const QString NothingKept = QStringLiteral("Aktarım geri alındı; hiçbir kayıt eklenmedi.");

} // namespace

std::unique_ptr<sheet::SheetReader> openSheet(QWidget* parent, QString* path)
{
    QString file =
        ui::Prompts::openFileName(parent, QStringLiteral("Aç"), {},
                                  {QStringLiteral("*.xls (*.xls)"),
                                   QStringLiteral("Excel ve CSV Dosyaları (*.xls *.xlsx *.csv)")});
    // An empty name ends here with nullptr and leaves *path as it was.
    if (file.isEmpty())
        return nullptr;
    // A name typed without an extension is taken as an .xls file.
    if (QFileInfo(file).suffix().isEmpty() && !QFileInfo::exists(file))
        file += QStringLiteral(".xls");
    *path = file;

    QString error;
    std::unique_ptr<sheet::SheetReader> reader;
    {
        // The hourglass covers only the opening itself, so the guard restores it before any
        // warning is shown.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
        reader = sheet::SheetReader::openFile(file, &error);
    }
    if (!reader)
        ui::Prompts::warning(parent, QStringLiteral("Uyarı"), error);
    return reader;
}

bool withProgress(QWidget* parent, qint64 total,
                  const std::function<void(const ImportProgress&)>& work)
{
    // The bar counts rows up to a million, well within an int.
    const int maximum = int(qMin<qint64>(total, 1 << 30));
    // The range is at least 0..1, so even a total of 0 gives a maximum above the minimum.
    QProgressDialog progress(QStringLiteral("Aktarılıyor…"), QStringLiteral("Vazgeç"), 0,
                             qMax(maximum, 1), parent);
    progress.setObjectName(QStringLiteral("importProgress"));
    progress.setWindowTitle(QStringLiteral("Excel'den Aktarım"));
    progress.setWindowModality(Qt::WindowModal);
    // The window shows at once rather than after QProgressDialog's usual delay. With auto-close
    // and auto-reset off, it stays up, full, until this function returns and destroys it.
    progress.setMinimumDuration(0);
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setValue(0);

    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    QElapsedTimer shown;
    shown.start();
    // The second argument is ignored, and the captured total decides when the last row is drawn.
    // For example, 2,000 rows read in 0.2 s get the first and last row drawn plus about four timed
    // redraws.
    const ImportProgress report = [&](qint64 done, qint64) {
        // The window is drawn, and "Vazgeç" read, a few times a second:
        // often enough to answer at once, rarely enough to cost nothing.
        if (done == 1 || done == total || shown.elapsed() >= 50) {
            shown.restart();
            progress.setValue(int(qMin<qint64>(done, maximum))); // also handles pending events
        }
        return !progress.wasCanceled();
    };
    // Only a cancel is caught here. ImportError and any other exception pass through, and the
    // guard above still restores the cursor.
    try {
        work(report);
    } catch (const ImportCancelled&) {
        return false;
    }
    return true;
}

void showFailure(QWidget* parent, const ImportError& error)
{
    ui::Prompts::warning(parent, QStringLiteral("Uyarı"), error.message() + u'\n' + NothingKept);
}

void showCancelled(QWidget* parent)
{
    ui::Prompts::information(parent, QStringLiteral("Bilgi"),
                             QStringLiteral("Aktarım iptal edildi.\n") + NothingKept);
}

} // namespace exchange::ImportSteps
