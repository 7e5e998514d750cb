#pragma once

#include "report/DataSource.h"
#include "report/DisplayList.h"

#include <QDialog>
#include <memory>

class QAction;
class QLabel;
class QPainter;
class QPrinter;
class QScrollArea;
class QSpinBox;
class QToolBar;

namespace report {
class Engine;
}

namespace report_ui {

class PageView;

// The preview of a prepared report ("Önizleme"), where the user reads, prints
// and exports it. ReportRunner::showPreview opens it modally for every print
// command of the program; the designer's "Önizle" opens it on the definition
// being designed.
//
// One page at a time at 100 % (the paper's real size on the screen) to start
// with, zoom and the fit modes "Sayfa Genişliği" and "Tüm Sayfa", page
// navigation (buttons, the "Sayfa N / M" box, PgUp/PgDn, Home/End), "Yazdır" to
// the default printer (Ctrl+P) with "Sayfa Yapısı", and "Dışa Aktar" to PDF,
// PNG and CSV (the rows of the report's first data band). Esc closes it.
// Message boxes and file dialogs go through ui::Prompts.
class PreviewWindow : public QDialog
{
    Q_OBJECT

public:
    enum class FitMode
    {
        None,
        PageWidth,
        WholePage
    };
    enum class ExportFormat
    {
        Pdf,
        Png,
        Csv
    };

    static constexpr double PngDpi = 150;

    explicit PreviewWindow(QWidget* parent = nullptr);
    ~PreviewWindow() override;

    // Lays out the engine's report. A progress dialog with "İptal" appears
    // when this takes longer than the progress delay. Returns false when
    // the user cancelled, or when the report could not be prepared (the
    // reason has been shown).
    bool prepare(const report::Engine& engine);
    // Shows a list laid out elsewhere. A list without pages shows one blank
    // A4 page, as it prints and exports.
    void setDisplayList(report::DisplayList list, const QString& title = {});
    // The rows the CSV export writes; without a source CSV is not offered.
    void setCsvSource(std::shared_ptr<report::DataSource> source);
    const report::DisplayList& displayList() const { return m_list; }

    int pageCount() const { return m_list.pageCount(); }
    int currentPage() const; // 0-based
    void setCurrentPage(int page);

    double zoom() const;
    void setZoom(double zoom); // leaves the fit mode
    FitMode fitMode() const { return m_fit; }
    void setFitMode(FitMode mode);
    PageView* pageView() const { return m_view; }

    // Milliseconds before a progress dialog appears (tests set 0).
    void setProgressDelay(int ms) { m_progressDelay = ms; }

    bool exportTo(const QString& path, ExportFormat format, QString* error = nullptr);
    // Prints every page on `printer` at its resolution, the paper's corner
    // at the page's corner. Unless a page setup was chosen, each sheet
    // takes the size of its report page.
    bool printTo(QPrinter& printer, QString* error = nullptr);
    // One page as it goes to the named printer: a label list moved and
    // scaled by that printer's label calibration, any other as it is.
    static void paintPrinted(QPainter& painter, const report::DisplayList& list, int page,
                             double dpi, const QString& printerName);

public slots:
    void firstPage();
    void previousPage();
    void nextPage();
    void lastPage();
    void zoomIn();
    void zoomOut();
    void print();
    void pageSetup();
    void exportReport();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showPage();
    void applyZoom(double zoom);
    void refit();
    QPrinter* defaultPrinter();

    report::DisplayList m_list;
    QString m_title;
    std::shared_ptr<report::DataSource> m_csvSource;
    std::unique_ptr<QPrinter> m_printer;
    bool m_pageSetupChosen = false;
    FitMode m_fit = FitMode::None;
    int m_progressDelay;
    bool m_fitting = false;

    QToolBar* m_toolBar;
    QAction* m_first;
    QAction* m_previous;
    QAction* m_next;
    QAction* m_last;
    QAction* m_pageWidth;
    QAction* m_wholePage;
    QSpinBox* m_pageBox;
    QLabel* m_zoomLabel;
    QScrollArea* m_scroll;
    PageView* m_view;
};

} // namespace report_ui
