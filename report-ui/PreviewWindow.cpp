/*
 * Shows a laid-out report one page at a time in a scroll area, and prints or exports it. prepare
 * runs the engine under a ProgressGate and hands the result to setDisplayList, which guarantees at
 * least one page, resets the page box and points the PageView at m_list. Every page change goes
 * through setCurrentPage and showPage, which keep the box, the navigation buttons and the scroll
 * position in step. Every zoom goes through applyZoom, and while a fit mode is set, refit
 * recomputes the zoom on page changes and viewport resizes. print and pageSetup share one lazily
 * created default printer, and until a page setup is accepted each printed sheet takes its report
 * page's size.
 */
#include "report-ui/PreviewWindow.h"

#include "data/LabelCalibration.h"
#include "report-ui/PageView.h"
#include "report-ui/ProgressGate.h"
#include "report-ui/ReportExporter.h"
#include "report-ui/ToolBarNames.h"
#include "report/Engine.h"
#include "report/PagePainter.h"
#include "ui/Prompts.h"

#include <QAction>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QLabel>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSpinBox>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <cmath>

namespace report_ui {

namespace {

// Must stay in ascending order: zoomIn scans forward for the first step above the current zoom and
// zoomOut scans backward for the first step below it, so from 0.9 they give 1.0 and 0.75.
const double ZoomSteps[] = {0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0, 4.0};

// The folder the last export went to, for the next one.
QString g_exportFolder;

// Page sizes are in micrometres, so a 297000 x 210000 page becomes a 210 x 297 mm page size with
// landscape orientation. QPageSize is given the short side first and the orientation carries the
// rest, and a square page counts as portrait. FuzzyMatch lets a size close to a standard one be
// treated as that standard size.
QPageLayout layoutFor(const report::DisplayPage& page)
{
    const bool landscape = page.width > page.height;
    const QSizeF mm(std::min(page.width, page.height) / 1000.0,
                    std::max(page.width, page.height) / 1000.0);
    QPageLayout layout(QPageSize(mm, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    // The report places everything from the paper's corner.
    layout.setMode(QPageLayout::FullPageMode);
    return layout;
}

} // namespace

// Ends by installing an empty list, which setDisplayList turns into one blank A4 page, so the page
// box range and the navigation buttons are valid before any report arrives. No fit mode is set
// yet, so applyZoom(1.0) is not replaced by a refit.
PreviewWindow::PreviewWindow(QWidget* parent)
    : QDialog(parent), m_progressDelay(ProgressGate::DefaultDelay)
{
    setObjectName(QStringLiteral("reportPreview"));
    setWindowTitle(QStringLiteral("Önizleme"));
    setModal(true);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    resize(1100, 800);

    QStyle* st = style();
    m_toolBar = new QToolBar(this);
    m_toolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);

    // Takes the slot as a generic parameter so member functions of both this class and QDialog
    // fit, and gives every action an object name so it can be found by name.
    auto add = [&](const QString& name, const QString& text, QStyle::StandardPixmap icon,
                   auto slot) {
        QAction* a = m_toolBar->addAction(st->standardIcon(icon), text, this, slot);
        a->setObjectName(name);
        return a;
    };
    QAction* printAction = add(QStringLiteral("printAction"), QStringLiteral("Yazdır"),
                               QStyle::SP_FileIcon, &PreviewWindow::print);
    printAction->setToolTip(QStringLiteral("Varsayılan yazıcıya yazdır (Ctrl+P)"));
    add(QStringLiteral("pageSetupAction"), QStringLiteral("Sayfa Yapısı"),
        QStyle::SP_FileDialogDetailedView, &PreviewWindow::pageSetup);
    add(QStringLiteral("exportAction"), QStringLiteral("Dışa Aktar"), QStyle::SP_DialogSaveButton,
        &PreviewWindow::exportReport);
    m_toolBar->addSeparator();
    QAction* in = m_toolBar->addAction(QStringLiteral("Yakınlaştır"), this, &PreviewWindow::zoomIn);
    in->setObjectName(QStringLiteral("zoomInAction"));
    in->setShortcut(QKeySequence::ZoomIn);
    QAction* out =
        m_toolBar->addAction(QStringLiteral("Uzaklaştır"), this, &PreviewWindow::zoomOut);
    out->setObjectName(QStringLiteral("zoomOutAction"));
    out->setShortcut(QKeySequence::ZoomOut);
    m_zoomLabel = new QLabel(this);
    m_zoomLabel->setObjectName(QStringLiteral("zoomLabel"));
    m_zoomLabel->setMinimumWidth(48);
    m_zoomLabel->setAlignment(Qt::AlignCenter);
    m_toolBar->addWidget(m_zoomLabel);
    // Both fit actions are checkable but not grouped: setFitMode sets each one's check from the
    // mode, so both are off in FitMode::None.
    m_pageWidth = m_toolBar->addAction(QStringLiteral("Sayfa Genişliği"), this,
                                       [this] { setFitMode(FitMode::PageWidth); });
    m_pageWidth->setObjectName(QStringLiteral("pageWidthAction"));
    m_pageWidth->setCheckable(true);
    m_wholePage = m_toolBar->addAction(QStringLiteral("Tüm Sayfa"), this,
                                       [this] { setFitMode(FitMode::WholePage); });
    m_wholePage->setObjectName(QStringLiteral("wholePageAction"));
    m_wholePage->setCheckable(true);
    m_toolBar->addSeparator();
    m_first = add(QStringLiteral("firstPageAction"), QStringLiteral("İlk"),
                  QStyle::SP_MediaSkipBackward, &PreviewWindow::firstPage);
    m_previous = add(QStringLiteral("previousPageAction"), QStringLiteral("Önceki"),
                     QStyle::SP_MediaSeekBackward, &PreviewWindow::previousPage);
    // The box holds 1-based page numbers. Without keyboard tracking it reports a value only on
    // Enter or focus loss, so typing "12" does not first jump to page 1.
    m_pageBox = new QSpinBox(this);
    m_pageBox->setObjectName(QStringLiteral("pageBox"));
    // The box reads "Sayfa 2 / 5"; its number is its value, the word its name.
    m_pageBox->setAccessibleName(QStringLiteral("Sayfa"));
    m_pageBox->setPrefix(QStringLiteral("Sayfa "));
    m_pageBox->setKeyboardTracking(false);
    m_pageBox->setAlignment(Qt::AlignCenter);
    m_pageBox->setButtonSymbols(QAbstractSpinBox::NoButtons);
    m_pageBox->setMinimumWidth(120);
    m_toolBar->addWidget(m_pageBox);
    m_next = add(QStringLiteral("nextPageAction"), QStringLiteral("Sonraki"),
                 QStyle::SP_MediaSeekForward, &PreviewWindow::nextPage);
    m_last = add(QStringLiteral("lastPageAction"), QStringLiteral("Son"),
                 QStyle::SP_MediaSkipForward, &PreviewWindow::lastPage);
    m_toolBar->addSeparator();
    // reject is the slot QDialog's Esc key also reaches, so the button and Esc close the preview
    // the same way.
    QAction* close = add(QStringLiteral("closeAction"), QStringLiteral("Kapat"),
                         QStyle::SP_DialogCloseButton, &QDialog::reject);
    close->setToolTip(QStringLiteral("Önizlemeyi kapat (Esc)"));
    // The page buttons show only their arrows, so that the bar fits.
    const std::pair<QAction*, const char*> pageButtons[] = {{m_first, "İlk sayfa (Home)"},
                                                            {m_previous, "Önceki sayfa (PgUp)"},
                                                            {m_next, "Sonraki sayfa (PgDn)"},
                                                            {m_last, "Son sayfa (End)"}};
    // widgetForAction gives the button the toolbar made for the action; the cast leaves any other
    // kind of widget as it is.
    for (const auto& [a, tip] : pageButtons) {
        a->setToolTip(QString::fromUtf8(tip));
        if (auto* button = qobject_cast<QToolButton*>(m_toolBar->widgetForAction(a)))
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
    }
    nameIconButtons(m_toolBar);

    m_view = new PageView(this);
    m_view->setObjectName(QStringLiteral("pageView"));
    m_view->setAccessibleName(QStringLiteral("Rapor sayfası"));
    m_view->setFocusPolicy(Qt::StrongFocus);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("scrollArea"));
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setWidget(m_view);
    // Paints the area around the page in the view's own background colour through the Dark role.
    QPalette grey = m_scroll->palette();
    grey.setColor(QPalette::Dark, PageView::Background);
    m_scroll->setPalette(grey);
    m_scroll->setBackgroundRole(QPalette::Dark);
    // Resizes of the viewport are what trigger a refit while a fit mode is on; see eventFilter.
    m_scroll->viewport()->installEventFilter(this);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_scroll, 1);

    // Each shortcut is parented to the dialog, so it lives as long as the dialog and fires
    // anywhere in its window.
    auto shortcut = [this](const QKeySequence& keys, auto slot) {
        auto* s = new QShortcut(keys, this);
        connect(s, &QShortcut::activated, this, slot);
    };
    shortcut(QKeySequence(Qt::Key_PageDown), &PreviewWindow::nextPage);
    shortcut(QKeySequence(Qt::Key_PageUp), &PreviewWindow::previousPage);
    shortcut(QKeySequence(Qt::Key_Home), &PreviewWindow::firstPage);
    shortcut(QKeySequence(Qt::Key_End), &PreviewWindow::lastPage);
    shortcut(QKeySequence(Qt::CTRL | Qt::Key_P), &PreviewWindow::print);

    // The box counts pages from 1 and setCurrentPage counts from 0; setCurrentPage clamps whatever
    // arrives.
    connect(m_pageBox, &QSpinBox::valueChanged, this,
            [this](int value) { setCurrentPage(value - 1); });

    setDisplayList(report::DisplayList());
    applyZoom(1.0);
    m_view->setFocus();
}

PreviewWindow::~PreviewWindow() = default;

// The engine's progress callback returns the gate's answer, which is false once İptal was pressed.
// Afterwards both the result's own flag and the gate are checked, and a cancel returns false
// without a message. A preparation error is shown over the parent widget when there is one,
// otherwise over this dialog.
bool PreviewWindow::prepare(const report::Engine& engine)
{
    ProgressGate gate(this, QStringLiteral("Rapor hazırlanıyor..."), m_progressDelay);
    report::LayoutOptions options;
    options.progress = [&gate](int pages, int rowsDone, int rowsTotal) {
        return gate.update(rowsDone, rowsTotal,
                           QStringLiteral("Rapor hazırlanıyor... Sayfa %1").arg(pages));
    };
    report::LayoutResult result = engine.prepare(options);
    if (result.cancelled || gate.cancelled())
        return false;
    if (!result.error.isEmpty()) {
        ui::Prompts::error(parentWidget() ? parentWidget() : this, QStringLiteral("Hata"),
                           QStringLiteral("Rapor hazırlanamadı:\n%1").arg(result.error));
        return false;
    }
    const report::Definition& def = engine.definition();
    setDisplayList(std::move(result.list), def.name);
    // CSV writes the rows of the report's main data band.
    std::shared_ptr<report::DataSource> rows;
    // A definition without blocks leaves the source null, which drops CSV from the export filters.
    if (!def.blocks.empty())
        rows = engine.binding(def.blocks.front().dataset);
    setCsvSource(std::move(rows));
    return true;
}

// The list is moved into the member, and the view is given the member's address, not a copy. An
// empty list gets one blank 210 x 297 mm page, so pages().front() is valid for printTo and
// pageSetup. The box's signals are blocked while its range changes, because clamping its value
// would otherwise fire setCurrentPage; showPage then brings the box to the view's page.
void PreviewWindow::setDisplayList(report::DisplayList list, const QString& title)
{
    m_list = std::move(list);
    if (m_list.pageCount() == 0)
        m_list.pages().push_back(report::DisplayPage{210000, 297000, {}});
    m_title = title;
    m_pageBox->blockSignals(true);
    m_pageBox->setRange(1, m_list.pageCount());
    m_pageBox->setSuffix(QStringLiteral(" / %1").arg(m_list.pageCount()));
    m_pageBox->blockSignals(false);
    m_view->setList(&m_list);
    showPage();
    if (m_fit != FitMode::None)
        refit();
}

void PreviewWindow::setCsvSource(std::shared_ptr<report::DataSource> source)
{
    m_csvSource = std::move(source);
}

int PreviewWindow::currentPage() const
{
    return m_view->page();
}

// Clamping maps any request into range: with 5 pages, 7 becomes 4 and -1 becomes 0, and with no
// pages the upper bound is max(0, -1) = 0. showPage runs even when the page does not change, so
// the box and buttons are re-synced.
void PreviewWindow::setCurrentPage(int page)
{
    page = std::clamp(page, 0, std::max(0, m_list.pageCount() - 1));
    if (page != m_view->page())
        m_view->setPage(page);
    showPage();
}

// The box's signals are blocked because its valueChanged would call setCurrentPage, which calls
// showPage again. On page 0 the first and previous buttons are off, and on the last page the next
// and last buttons are off, so a one-page report disables all four. Each page starts scrolled to
// its top.
void PreviewWindow::showPage()
{
    const int page = m_view->page();
    const int last = m_list.pageCount() - 1;
    m_pageBox->blockSignals(true);
    m_pageBox->setValue(page + 1);
    m_pageBox->blockSignals(false);
    m_first->setEnabled(page > 0);
    m_previous->setEnabled(page > 0);
    m_next->setEnabled(page < last);
    m_last->setEnabled(page < last);
    m_scroll->verticalScrollBar()->setValue(0);
    // Pages may differ in size; a fit is kept for each one.
    if (m_fit != FitMode::None)
        refit();
}

void PreviewWindow::firstPage()
{
    setCurrentPage(0);
}

void PreviewWindow::previousPage()
{
    // At page 0 this asks for -1, which setCurrentPage clamps back to 0.
    setCurrentPage(currentPage() - 1);
}

void PreviewWindow::nextPage()
{
    setCurrentPage(currentPage() + 1);
}

void PreviewWindow::lastPage()
{
    setCurrentPage(m_list.pageCount() - 1);
}

double PreviewWindow::zoom() const
{
    return m_view->zoom();
}

// The fit mode is left first; otherwise a refit on the next page change or resize would replace
// the requested zoom.
void PreviewWindow::setZoom(double zoom)
{
    setFitMode(FitMode::None);
    applyZoom(zoom);
}

// Every zoom change, whether from the user or from refit, ends here, within 0.1 to 8. The label
// puts the sign before the rounded percentage: 1.25 reads "%125" and 0.333 reads "%33".
void PreviewWindow::applyZoom(double zoom)
{
    zoom = std::clamp(zoom, 0.1, 8.0);
    m_view->setZoom(zoom);
    m_zoomLabel->setText(QStringLiteral("%%1").arg(std::lround(zoom * 100)));
}

// The 1e-6 margin keeps a zoom that already sits on a step, such as 1.0, from matching that same
// step, so it moves on to 1.25. At 4.0 or above nothing happens. Going through setZoom leaves any
// fit mode.
void PreviewWindow::zoomIn()
{
    const double z = zoom();
    for (double step : ZoomSteps)
        if (step > z + 1e-6) {
            setZoom(step);
            return;
        }
}

// Mirrors zoomIn from the top of the table: 1.0 goes to 0.75, and at 0.25 or below nothing
// happens.
void PreviewWindow::zoomOut()
{
    const double z = zoom();
    for (auto it = std::rbegin(ZoomSteps); it != std::rend(ZoomSteps); ++it)
        if (*it < z - 1e-6) {
            setZoom(*it);
            return;
        }
}

// Choosing None only unchecks both actions and keeps the current zoom.
void PreviewWindow::setFitMode(FitMode mode)
{
    m_fit = mode;
    m_pageWidth->setChecked(mode == FitMode::PageWidth);
    m_wholePage->setChecked(mode == FitMode::WholePage);
    if (mode != FitMode::None)
        refit();
}

// m_fitting stops a nested refit, such as one reached through eventFilter while applyZoom changes
// the view's size. pageW and pageH are the page's size in pixels at zoom 1: a 210000 µm page at,
// say, 4 pixels per mm is 840 pixels wide.
void PreviewWindow::refit()
{
    if (m_fitting || m_fit == FitMode::None)
        return;
    m_fitting = true;
    const QSize area = m_scroll->maximumViewportSize();
    const QSize um = m_view->pageMicrometres();
    const double perUm = m_view->pixelsPerMm() / 1000.0;
    const double pageW = um.width() * perUm;
    const double pageH = um.height() * perUm;
    // A pixel to spare on each side keeps rounding from calling for a
    // scroll bar.
    const double border = 2.0 * PageView::Border + 2;
    double width = area.width() - border;
    // The page-width zoom fills the viewport's width less the borders: with a viewport 1000 pixels
    // wide, borders of b pixels and pageW 840, z = (1000 - b) / 840.
    double z = width / pageW;
    if (m_fit == FitMode::PageWidth) {
        // A page taller than the window brings a vertical scroll bar,
        // which takes its width from the page.
        if (pageH * z + border > area.height())
            z = (width - m_scroll->verticalScrollBar()->sizeHint().width()) / pageW;
    } else {
        // Whole page takes the smaller of the width and height ratios, so the page fits in both
        // directions without scrolling.
        z = std::min(z, (area.height() - border) / pageH);
    }
    // The 0.05 floor keeps z positive when the viewport is tiny or empty; applyZoom then raises it
    // to 0.1.
    applyZoom(std::max(0.05, z));
    m_fitting = false;
}

bool PreviewWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Only resizes of the scroll area's viewport matter, and only while a fit mode is on; every
    // event still goes on to QDialog.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize &&
        m_fit != FitMode::None)
        refit();
    return QDialog::eventFilter(watched, event);
}

// The printer is made once, at high resolution, and then kept, so a layout chosen in pageSetup is
// still there for the next print. Without a default printer the user is warned and nullptr comes
// back, and the next call tries again.
QPrinter* PreviewWindow::defaultPrinter()
{
    if (m_printer)
        return m_printer.get();
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull()) {
        ui::Prompts::warning(this, QStringLiteral("Uyarı"),
                             QStringLiteral("Varsayılan yazıcı bulunamadı. Yazdırmak için bir "
                                            "yazıcı kurup varsayılan yazıcı olarak seçin."));
        return nullptr;
    }
    m_printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    return m_printer.get();
}

void PreviewWindow::print()
{
    QPrinter* printer = defaultPrinter();
    if (!printer)
        return;
    QString error;
    // printTo leaves the error empty when the user cancelled, so a cancel shows no message.
    if (!printTo(*printer, &error) && !error.isEmpty())
        ui::Prompts::error(this, QStringLiteral("Hata"), error);
}

// Until a setup has been accepted, the printer is seeded with the first page's layout so the
// dialog opens on the report's paper. Accepting sets m_pageSetupChosen, after which printTo keeps
// the printer's layout for every sheet.
void PreviewWindow::pageSetup()
{
    QPrinter* printer = defaultPrinter();
    if (!printer)
        return;
    if (!m_pageSetupChosen)
        printer->setPageLayout(layoutFor(m_list.pages().front()));
    QPageSetupDialog dialog(printer, this);
    if (dialog.exec() == QDialog::Accepted)
        m_pageSetupChosen = true;
}

void PreviewWindow::paintPrinted(QPainter& painter, const report::DisplayList& list, int page,
                                 double dpi, const QString& printerName)
{
    // save and restore keep the label calibration's transform from carrying over into the next
    // page painted with the same painter.
    painter.save();
    if (list.isLabels())
        data::LabelCalibration::forPrinter(printerName).apply(painter, dpi);
    report::PagePainter::paint(painter, list, page, dpi);
    painter.restore();
}

// setFullPage puts the origin at the paper's corner, which matches the zero-margin full-page
// layouts from layoutFor. The gate is asked before each page with 0-based progress. A cancel
// aborts the job and clears the error so callers show nothing, and any other failure sets the same
// message.
bool PreviewWindow::printTo(QPrinter& printer, QString* error)
{
    ProgressGate gate(this, QStringLiteral("Yazdırılıyor..."), m_progressDelay);
    printer.setDocName(m_title.isEmpty() ? QStringLiteral("Rapor") : m_title);
    const int pages = m_list.pageCount();
    if (!m_pageSetupChosen)
        printer.setPageLayout(layoutFor(m_list.pages().front()));
    printer.setFullPage(true);
    QPainter painter;
    if (!painter.begin(&printer)) {
        if (error)
            *error = QStringLiteral("Yazıcıya yazdırılamadı.");
        return false;
    }
    for (int i = 0; i < pages; ++i) {
        if (!gate.update(i, pages,
                         QStringLiteral("Yazdırılıyor... Sayfa %1 / %2").arg(i + 1).arg(pages))) {
            printer.abort();
            painter.end();
            if (error)
                error->clear();
            return false;
        }
        // Each sheet after the first takes its own page's layout before newPage, so a report that
        // mixes sizes prints each page on matching paper. The first sheet's layout was set before
        // begin.
        if (i > 0) {
            if (!m_pageSetupChosen)
                printer.setPageLayout(layoutFor(m_list.pages()[size_t(i)]));
            if (!printer.newPage()) {
                painter.end();
                if (error)
                    *error = QStringLiteral("Yazıcıya yazdırılamadı.");
                return false;
            }
        }
        // The printer's resolution serves as the dpi, and its name selects the label calibration.
        paintPrinted(painter, m_list, i, printer.resolution(), printer.printerName());
    }
    if (!painter.end()) {
        if (error)
            *error = QStringLiteral("Yazıcıya yazdırılamadı.");
        return false;
    }
    return true;
}

void PreviewWindow::exportReport()
{
    // CSV is offered only with a data source. The folder starts at the home directory and follows
    // each export, whether it succeeds or not, and the suggested name is the title, or "Rapor",
    // with ".pdf".
    QStringList filters{QStringLiteral("PDF Dosyası (*.pdf)"), QStringLiteral("PNG Resmi (*.png)")};
    if (m_csvSource)
        filters << QStringLiteral("CSV Dosyası (*.csv)");
    if (g_exportFolder.isEmpty())
        g_exportFolder = QDir::homePath();
    const QString name = m_title.isEmpty() ? QStringLiteral("Rapor") : m_title;
    QString filter;
    QString path = ui::Prompts::saveFileName(this, QStringLiteral("Dışa Aktar"),
                                             QDir(g_exportFolder).filePath(name + ".pdf"), filters,
                                             QStringLiteral("pdf"), &filter);
    if (path.isEmpty())
        return;
    QString suffix = QFileInfo(path).suffix().toLower();
    // A missing or unknown extension gets the chosen filter's extension appended: "liste.txt"
    // saved under the PNG filter becomes "liste.txt.png". The format is then read from the suffix,
    // with PDF as the fallback.
    if (suffix != u"pdf" && suffix != u"png" && suffix != u"csv") {
        // A name without a known extension takes the one of the chosen filter.
        suffix = filter.contains(QStringLiteral("*.png"))   ? QStringLiteral("png")
                 : filter.contains(QStringLiteral("*.csv")) ? QStringLiteral("csv")
                                                            : QStringLiteral("pdf");
        path += u'.' + suffix;
    }
    g_exportFolder = QFileInfo(path).absolutePath();
    const ExportFormat format = suffix == u"png"   ? ExportFormat::Png
                                : suffix == u"csv" ? ExportFormat::Csv
                                                   : ExportFormat::Pdf;
    QString error;
    if (!exportTo(path, format, &error) && !error.isEmpty())
        ui::Prompts::error(this, QStringLiteral("Hata"), error);
}

// The lambda turns the exporters' 0-based page into a 1-based label. A cancelled gate clears the
// reason so a cancel shows no message, and CSV without a source fails with its own reason.
bool PreviewWindow::exportTo(const QString& path, ExportFormat format, QString* error)
{
    ProgressGate gate(this, QStringLiteral("Dışa aktarılıyor..."), m_progressDelay);
    auto progress = [&gate](int page, int pages) {
        return gate.update(
            page, pages,
            QStringLiteral("Dışa aktarılıyor... Sayfa %1 / %2").arg(page + 1).arg(pages));
    };
    QString why;
    bool ok = false;
    switch (format) {
    case ExportFormat::Pdf:
        ok = ReportExporter::writePdf(m_list, path, m_title, &why, progress);
        break;
    case ExportFormat::Png:
        ok = ReportExporter::writePng(m_list, path, PngDpi, &why, progress);
        break;
    case ExportFormat::Csv:
        if (!m_csvSource) {
            why = QStringLiteral("Bu raporda dışa aktarılacak veri satırı yok.");
            break;
        }
        ok = ReportExporter::writeCsv(*m_csvSource, path, &why);
        break;
    }
    if (error)
        *error = gate.cancelled() ? QString() : why;
    return ok;
}

} // namespace report_ui
