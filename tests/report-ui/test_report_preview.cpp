// The preview window driven as a user would: keys, buttons, exports to
// files answered through the prompt seam, printing and cancelling.

#include "tests/support/AccessibleTree.h"
#include "ReportUiFixture.h"
#include "data/ReportCenter.h"
#include "report-ui/PageView.h"
#include "report-ui/PreviewWindow.h"
#include "report-ui/ReportRunner.h"
#include "report/DefinitionReader.h"
#include "tests/support/PromptRecorder.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QtTest>

using report_ui::PreviewWindow;

class PreviewTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void opensAtRealSize();
    void navigates_data();
    void navigates();
    void pageNumberBox();
    void zoomAndFit();
    void escapeCloses();
    void exports_data();
    void exports();
    void exportCancelledKeepsOldFile();
    void exportFailureIsReported();
    void emptyReport();
    void cancelsLongPreparation();
    void printsAllPages();
    void printWithoutPrinterSaysSo();
    void runnerShowsModalPreview();
    void runnerReportsUnreadableDefinition();
    void everyControlIsNamed();
    void findsControlsByText_data();
    void findsControlsByText();

private:
    // Binds rowCount fixture rows to the shared engine, prepares a fresh window, shows it and
    // waits until it is active; a null return lets each caller stop with QVERIFY(w) instead of
    // dereferencing a half-opened window.
    std::unique_ptr<PreviewWindow> open(int rowCount = 100);
    // Finds a QAction among the widget's children by its object name; a missing name aborts the
    // whole run through qFatal rather than handing a null pointer to trigger().
    QAction* action(QWidget& w, const char* name)
    {
        auto* a = w.findChild<QAction*>(QLatin1String(name));
        if (!a)
            qFatal("no action %s", name);
        return a;
    }

    // Shared by most tests; each test that uses it binds its rows again first, so a row count left
    // by an earlier test (such as 20000) never carries over.
    report::Engine m_engine;
    // Page count for 100 rows, computed once; tests that open the default 100-row window compare
    // against it.
    int m_pages = 0;
    // Scratch directory for the whole run; exportFailureIsReported and emptyReport build paths
    // inside it that are never created.
    QTemporaryDir m_dir;
};

void PreviewTest::initTestCase()
{
    // Every later path is built from this directory, so it must exist first.
    QVERIFY(m_dir.isValid());
    report::LoadError error;
    // On failure the reader fills error, whose text then becomes the failure message on the next
    // line.
    auto def = report::DefinitionReader::read(QByteArray(fixture::listDefinition()),
                                              QStringLiteral("Liste.fr3"), &error);
    QVERIFY2(def, qPrintable(error.toString()));
    m_engine.setDefinition(*def);
    m_engine.bind(QStringLiteral("Fr_Rapor"), fixture::rows(100));
    // Preparing once here gives the page count. At least three pages keep rows like "next next"
    // (page 2) and "End PgUp" (second to last) apart from the first and last pages.
    m_pages = m_engine.prepare().list.pageCount();
    QVERIFY2(m_pages >= 3, "the fixture should give several pages");
}

std::unique_ptr<PreviewWindow> PreviewTest::open(int rowCount)
{
    // Rebinding before every window resets whatever row count the previous test bound.
    m_engine.bind(QStringLiteral("Fr_Rapor"), fixture::rows(rowCount));
    auto w = std::make_unique<PreviewWindow>();
    if (!w->prepare(m_engine))
        return nullptr;
    w->show();
    // Key clicks go to the active window, so the helper waits for activation before any test sends
    // keys.
    QApplication::setActiveWindow(w.get());
    if (!QTest::qWaitForWindowActive(w.get()))
        return nullptr;
    // The page view needs focus for PageUp, PageDown, Home, End, Escape and Ctrl+P to reach it.
    w->pageView()->setFocus();
    return w;
}

void PreviewTest::opensAtRealSize()
{
    auto w = open();
    QVERIFY(w);
    QCOMPARE(w->windowTitle(), QStringLiteral("Önizleme"));
    QVERIFY(w->isModal());
    QCOMPARE(w->zoom(), 1.0);
    QCOMPARE(w->fitMode(), PreviewWindow::FitMode::None);
    // 100 %: an A4 page as wide on the screen as 210 mm at its resolution.
    const double perMm = w->pageView()->logicalDpiX() / 25.4;
    QCOMPARE(w->pageView()->pagePixels(), QSize(qRound(210 * perMm), qRound(297 * perMm)));
    QCOMPARE(w->pageCount(), m_pages);
    QCOMPARE(w->currentPage(), 0);
    auto* box = w->findChild<QSpinBox*>(QStringLiteral("pageBox"));
    // The box shows pages counted from 1 while currentPage() counts from 0, so the first page
    // reads "Sayfa 1 / N".
    QCOMPARE(box->text(), QStringLiteral("Sayfa 1 / %1").arg(m_pages));
}

void PreviewTest::navigates_data()
{
    QTest::addColumn<QString>("steps");
    QTest::addColumn<int>("page"); // -1: the last page

    QTest::newRow("PgDn") << "PgDn" << 1;
    QTest::newRow("PgDn stops at the end") << "PgDn PgDn PgDn PgDn PgDn PgDn" << -1;
    QTest::newRow("PgUp stops at the start") << "PgDn PgUp PgUp" << 0;
    QTest::newRow("End") << "End" << -1;
    QTest::newRow("End then PgUp") << "End PgUp" << -2;
    QTest::newRow("End then Home") << "End Home" << 0;
    QTest::newRow("next button") << "next next" << 2;
    QTest::newRow("last and previous buttons") << "last previous" << -2;
    QTest::newRow("first button") << "last first" << 0;
}

void PreviewTest::navigates()
{
    QFETCH(QString, steps);
    QFETCH(int, page);
    auto w = open();
    QVERIFY(w);
    // Steps are separated by single spaces. A word that matches no branch is silently ignored.
    for (const QString& step : steps.split(u' ')) {
        if (step == u"PgDn")
            QTest::keyClick(w->pageView(), Qt::Key_PageDown);
        else if (step == u"PgUp")
            QTest::keyClick(w->pageView(), Qt::Key_PageUp);
        else if (step == u"Home")
            QTest::keyClick(w->pageView(), Qt::Key_Home);
        else if (step == u"End")
            QTest::keyClick(w->pageView(), Qt::Key_End);
        else if (step == u"next")
            action(*w, "nextPageAction")->trigger();
        else if (step == u"previous")
            action(*w, "previousPageAction")->trigger();
        else if (step == u"first")
            action(*w, "firstPageAction")->trigger();
        else if (step == u"last")
            action(*w, "lastPageAction")->trigger();
    }
    // A negative row value counts back from the end: with 4 pages, -2 becomes page 2 and -1
    // becomes page 3.
    const int expected = page < 0 ? m_pages + page : page;
    QCOMPARE(w->currentPage(), expected);
    QCOMPARE(w->pageView()->page(), expected);
    auto* box = w->findChild<QSpinBox*>(QStringLiteral("pageBox"));
    QCOMPARE(box->text(), QStringLiteral("Sayfa %1 / %2").arg(expected + 1).arg(m_pages));
    // The previous action is enabled only past the first page, and the next action only before the
    // last.
    QCOMPARE(action(*w, "previousPageAction")->isEnabled(), expected > 0);
    QCOMPARE(action(*w, "nextPageAction")->isEnabled(), expected < m_pages - 1);
}

void PreviewTest::pageNumberBox()
{
    auto w = open();
    QVERIFY(w);
    auto* box = w->findChild<QSpinBox*>(QStringLiteral("pageBox"));
    box->setFocus();
    // Selecting all first means the typed digits replace the number rather than being appended to
    // it.
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("3"));
    QTest::keyClick(box, Qt::Key_Return);
    // Typing "3" and pressing Return lands on zero-based page 2.
    QCOMPARE(w->currentPage(), 2);
    // A number past the end goes to the last page.
    box->selectAll();
    QTest::keyClicks(box, QStringLiteral("99"));
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(w->currentPage(), m_pages - 1);
}

void PreviewTest::zoomAndFit()
{
    auto w = open();
    QVERIFY(w);
    action(*w, "zoomInAction")->trigger();
    QCOMPARE(w->zoom(), 1.25);
    action(*w, "zoomOutAction")->trigger();
    action(*w, "zoomOutAction")->trigger();
    // Each zoom step is 0.25: 1.0 goes to 1.25, then back to 1.0, then to 0.75. The label puts the
    // percent sign before the number.
    QCOMPARE(w->zoom(), 0.75);
    QCOMPARE(w->findChild<QLabel*>(QStringLiteral("zoomLabel"))->text(), QStringLiteral("%75"));

    auto* scroll = w->findChild<QScrollArea*>(QStringLiteral("scrollArea"));
    action(*w, "pageWidthAction")->trigger();
    QCOMPARE(w->fitMode(), PreviewWindow::FitMode::PageWidth);
    // Lets the window lay out the new fit before the page size is measured.
    QApplication::processEvents();
    // Border lies on both sides of the page, hence the factor of two.
    const int border = 2 * report_ui::PageView::Border;
    // The page fills the width the window leaves it.
    QVERIFY(w->pageView()->pagePixels().width() + border <= scroll->viewport()->width());
    // Up to 4 pixels of slack below the viewport width allow for rounding in the fit.
    QVERIFY(w->pageView()->pagePixels().width() + border >= scroll->viewport()->width() - 4);

    action(*w, "wholePageAction")->trigger();
    QCOMPARE(w->fitMode(), PreviewWindow::FitMode::WholePage);
    QApplication::processEvents();
    const QSize page = w->pageView()->pagePixels();
    QVERIFY(page.height() + border <= scroll->viewport()->height());
    QVERIFY(page.width() + border <= scroll->viewport()->width());

    // The fit follows the window's size.
    const int before = page.height();
    // QTRY_VERIFY polls until the 200-pixel shrink has been handled and the whole-page fit has
    // recomputed a smaller height.
    w->resize(w->width(), w->height() - 200);
    QTRY_VERIFY(w->pageView()->pagePixels().height() < before);

    // Zooming leaves the fit mode.
    action(*w, "zoomInAction")->trigger();
    QCOMPARE(w->fitMode(), PreviewWindow::FitMode::None);
}

void PreviewTest::escapeCloses()
{
    auto w = open();
    QVERIFY(w);
    QTest::keyClick(w->pageView(), Qt::Key_Escape);
    QVERIFY(!w->isVisible());
    // Escape closes the window the way a dialog's reject does.
    QCOMPARE(w->result(), int(QDialog::Rejected));
}

void PreviewTest::exports_data()
{
    QTest::addColumn<QString>("fileName");
    // An empty filter means the dialog reports no choice, so the format must come from the file's
    // suffix.
    QTest::addColumn<QString>("filter"); // what the dialog reports as chosen
    QTest::newRow("pdf") << "liste.pdf"
                         << "";
    QTest::newRow("png") << "liste.png"
                         << "";
    QTest::newRow("csv") << "liste.csv"
                         << "";
    // A name without a suffix relies on the chosen filter: CSV is picked and ".csv" is appended.
    QTest::newRow("csv by filter") << "liste"
                                   << "CSV Dosyası (*.csv)";
}

void PreviewTest::exports()
{
    QFETCH(QString, fileName);
    QFETCH(QString, filter);
    QTemporaryDir dir;
    QString path = dir.filePath(fileName);
    // For the "liste" row this gives dir/liste.csv; names with a suffix are written as given.
    const QString written =
        QFileInfo(path).suffix().isEmpty() ? path + QStringLiteral(".csv") : path;
    // An old file of the same name is replaced.
    QVERIFY(fixture::writeFile(written, "eski dosya"));

    auto w = open();
    QVERIFY(w);
    testsupport::PromptRecorder prompts;
    // Queues the answer that the next save-file prompt returns, with path and filter, so no real
    // dialog opens.
    prompts.answerFile(path, filter);
    action(*w, "exportAction")->trigger();
    QCOMPARE(prompts.count(), 1);
    const ui::Prompt asked = prompts.last();
    QCOMPARE(asked.kind, ui::Prompt::Kind::SaveFile);
    QCOMPARE(asked.title, QStringLiteral("Dışa Aktar"));
    // A report with rows offers these three formats in this order; emptyReport expects only two.
    QCOMPARE(asked.filters, (QStringList{QStringLiteral("PDF Dosyası (*.pdf)"),
                                         QStringLiteral("PNG Resmi (*.png)"),
                                         QStringLiteral("CSV Dosyası (*.csv)")}));

    const QString suffix = QFileInfo(written).suffix();
    if (suffix == u"pdf") {
        const QString text = fixture::pdfText(written);
        QVERIFY2(text.contains(QStringLiteral("Stok Listesi")), qPrintable(text.left(300)));
        QVERIFY(text.contains(QStringLiteral("Çay; \"Rize\"")));
        QVERIFY(text.contains(QStringLiteral("Ürün 100")));
        // The extracted PDF text holds one form feed per page, so the count must equal the page
        // count.
        QCOMPARE(text.count(u'\f'), m_pages);
    } else if (suffix == u"png") {
        // One image per page at 150 dpi: A4 is 1240 x 1754 pixels.
        for (int page = 1; page <= m_pages; ++page) {
            const QString file =
                page == 1 ? written : dir.filePath(QStringLiteral("liste-%1.png").arg(page));
            QImage image(file);
            QVERIFY2(!image.isNull(), qPrintable(file));
            QCOMPARE(image.size(), QSize(1240, 1754));
        }
    } else {
        const QByteArray csv = fixture::readFile(written);
        // The CSV starts with the UTF-8 byte order mark, which mid(3) removes before decoding.
        QVERIFY(csv.startsWith("\xEF\xBB\xBF"));
        // Rows end in CRLF, so splitting leaves an empty string after the last row.
        const QStringList lines = QString::fromUtf8(csv.mid(3)).split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 102); // header, 100 rows, the empty end
        QCOMPARE(lines[0], QStringLiteral("STOK_ADI;MIKTAR;TUTAR;TARIH"));
        // A field containing a semicolon or quotes is wrapped in quotes with the inner quotes
        // doubled, and amounts use a decimal comma.
        QCOMPARE(lines[1], QStringLiteral("\"Çay; \"\"Rize\"\"\";1;1,50;01.03.2024"));
        QCOMPARE(lines[100], QStringLiteral("Ürün 100;100;150,00;08.06.2024"));
        QCOMPARE(lines[101], QString());
    }
    // Nothing is left behind under a temporary name.
    const QStringList files = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    for (const QString& f : files)
        QVERIFY2(!f.endsWith(QStringLiteral(".tmp")) && !f.contains(QStringLiteral(".XXXX")),
                 qPrintable(f));
    // Still one prompt: the save dialog alone, with no error message after it.
    QCOMPARE(prompts.count(), 1); // no error shown
}

void PreviewTest::exportCancelledKeepsOldFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("liste.pdf"));
    QVERIFY(fixture::writeFile(path, "eski dosya"));
    // 1500 rows make the export long enough for its progress dialog, and a delay of 0 shows that
    // dialog at once.
    auto w = open(1500);
    QVERIFY(w);
    w->setProgressDelay(0);
    bool clicked = false;
    // The zero timer fires while exportTo is still working and processing events, so the lambda
    // sees the progress dialog and clicks Cancel mid-export. A failing QVERIFY leaves only the
    // lambda, which the clicked flag reveals.
    QTimer::singleShot(0, w.get(), [&] {
        auto* progress = w->findChild<QProgressDialog*>(QStringLiteral("progress"));
        QVERIFY(progress && progress->isVisible());
        QVERIFY(progress->labelText().startsWith(QStringLiteral("Dışa aktarılıyor")));
        QPushButton* cancel = progress->findChild<QPushButton*>();
        QVERIFY(cancel);
        QCOMPARE(cancel->text(), QStringLiteral("İptal"));
        QTest::mouseClick(cancel, Qt::LeftButton);
        clicked = true;
    });
    // Starting from a non-empty value proves that exportTo clears the error on a cancel.
    QString error = QStringLiteral("x");
    QVERIFY(!w->exportTo(path, PreviewWindow::ExportFormat::Pdf, &error));
    QVERIFY(clicked);
    QVERIFY(error.isEmpty()); // a cancel is no error
    QCOMPARE(fixture::readFile(path), QByteArray("eski dosya"));
    // The old file is untouched and is the only file left, so no partial output remains.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

void PreviewTest::exportFailureIsReported()
{
    auto w = open();
    QVERIFY(w);
    testsupport::PromptRecorder prompts;
    // The folders do not exist, so the write fails after the save prompt and a second, critical
    // message follows.
    prompts.answerFile(m_dir.filePath(QStringLiteral("yok/klasor/liste.csv")));
    action(*w, "exportAction")->trigger();
    QCOMPARE(prompts.count(), 2);
    QCOMPARE(prompts.last().kind, ui::Prompt::Kind::Message);
    QCOMPARE(prompts.last().icon, QMessageBox::Critical);
    QVERIFY2(prompts.last().text.contains(QStringLiteral("yazılamadı")),
             qPrintable(prompts.last().text));
}

void PreviewTest::emptyReport()
{
    // A definition file that does not exist prepares as no pages: the
    // preview shows one blank page and has no rows for CSV.
    report::Engine engine;
    // A definition file that does not exist still loads successfully here; only the page count
    // shows it is empty.
    QVERIFY(engine.load(m_dir.filePath(QStringLiteral("yok.fr3"))));
    PreviewWindow w;
    QVERIFY(w.prepare(engine));
    QCOMPARE(w.pageCount(), 1);
    // The blank page is A4 in micrometres: 210 mm by 297 mm.
    QCOMPARE(w.pageView()->pageMicrometres(), QSize(210000, 297000));
    testsupport::PromptRecorder prompts;
    w.exportReport();
    // CSV is left out when there are no rows, leaving the PDF and PNG filters.
    QCOMPARE(prompts.last().filters.size(), 2);
}

void PreviewTest::cancelsLongPreparation()
{
    // 20000 rows keep preparation busy long enough to be cancelled. Later tests rebind their own
    // rows.
    m_engine.bind(QStringLiteral("Fr_Rapor"), fixture::rows(20000));
    PreviewWindow w;
    w.setProgressDelay(0);
    bool clicked = false;
    // As in the export test, the zero timer runs inside prepare()'s event processing and presses
    // the progress dialog's only button.
    QTimer::singleShot(0, &w, [&] {
        auto* progress = w.findChild<QProgressDialog*>(QStringLiteral("progress"));
        QVERIFY(progress && progress->isVisible());
        QVERIFY(progress->labelText().startsWith(QStringLiteral("Rapor hazırlanıyor...")));
        QTest::mouseClick(progress->findChild<QPushButton*>(), Qt::LeftButton);
        clicked = true;
    });
    testsupport::PromptRecorder prompts;
    QVERIFY(!w.prepare(m_engine));
    QVERIFY(clicked);
    // A cancelled preparation shows no prompt, and its progress dialog is gone afterwards.
    QVERIFY(prompts.isEmpty());
    QVERIFY(!w.findChild<QProgressDialog*>(QStringLiteral("progress")));
}

void PreviewTest::printsAllPages()
{
    auto w = open();
    QVERIFY(w);
    const QString path = m_dir.filePath(QStringLiteral("yazici.pdf"));
    // Printing to a PDF file lets the test read back what was printed without a real printer.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    QString error;
    QVERIFY2(w->printTo(printer, &error), qPrintable(error));
    // After printTo the printer is in full-page mode.
    QVERIFY(printer.fullPage());
    const QString text = fixture::pdfText(path);
    QCOMPARE(text.count(u'\f'), m_pages);
    // The footer on the last page reads "Sayfa N / N".
    QVERIFY(text.contains(QStringLiteral("Sayfa %1 / %1").arg(m_pages)));
}

void PreviewTest::printWithoutPrinterSaysSo()
{
    // Skipped on machines with a default printer, where Ctrl+P would actually print.
    if (!QPrinterInfo::defaultPrinter().isNull())
        QSKIP("this machine has a default printer");
    auto w = open();
    QVERIFY(w);
    testsupport::PromptRecorder prompts;
    QTest::keyClick(w->pageView(), Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(prompts.count(), 1);
    QCOMPARE(prompts.last().title, QStringLiteral("Uyarı"));
    QVERIFY(prompts.last().text.startsWith(QStringLiteral("Varsayılan yazıcı bulunamadı")));
    prompts.clear();
    // Page setup also needs a printer and shows one warning of its own.
    action(*w, "pageSetupAction")->trigger();
    QCOMPARE(prompts.count(), 1);
}

void PreviewTest::runnerShowsModalPreview()
{
    m_engine.bind(QStringLiteral("Fr_Rapor"), fixture::rows(100));
    QString title;
    double zoom = 0;
    // showPreview blocks in the modal window's loop, so a timer firing every 20 ms finds the modal
    // PreviewWindow, records its title and zoom, and rejects it to end the loop.
    QTimer timer;
    timer.setInterval(20);
    connect(&timer, &QTimer::timeout, this, [&] {
        auto* w = qobject_cast<PreviewWindow*>(QApplication::activeModalWidget());
        if (!w)
            return;
        title = w->windowTitle();
        zoom = w->zoom();
        w->reject();
    });
    timer.start();
    // Returns true even though the preview was rejected.
    QVERIFY(report_ui::ReportRunner::showPreview(nullptr, m_engine));
    QCOMPARE(title, QStringLiteral("Önizleme"));
    QCOMPARE(zoom, 1.0);
}

// A print command over a definition that cannot be read: the reason is shown
// over the asking window and no preview opens.
void PreviewTest::runnerReportsUnreadableDefinition()
{
    testsupport::PromptRecorder prompts;
    data::ReportCenter reports;
    int shown = 0;
    // The handler counts calls; shown staying 0 proves that no preview was requested.
    reports.setPreviewHandler([&](report::Engine&) { return ++shown > 0; });
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Bozuk.fr3"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The title's height is not a number, which makes the definition unreadable.
    file.write("<report><page width=\"80\"/><title height=\"x\"/></report>");
    file.close();
    // Serves as the asking window over which the error is shown.
    QWidget parent;
    QVERIFY(!report_ui::ReportRunner::showReport(&parent, reports, path));
    QCOMPARE(shown, 0);
    QCOMPARE(prompts.count(), 1);
    QCOMPARE(prompts.last().icon, QMessageBox::Critical);
    QVERIFY(prompts.last().text.startsWith(QStringLiteral("Rapor dosyası okunamadı:")));
    QVERIFY(prompts.last().text.contains(QStringLiteral("Bozuk.fr3")));
}

// What a screen reader reads: every button, box and the page itself by
// the text a person reads on or beside it.
void PreviewTest::everyControlIsNamed()
{
    auto w = open();
    QVERIFY(w);
    const QList<accessible::Node> nodes = accessible::nodesOf(w.get());
    // Each helper returns descriptions of the offending controls, joined into the failure message.
    const QStringList missing = accessible::unnamed(nodes);
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u'\n')));
    const QStringList wrong = accessible::buddiesNamedOtherwise(w.get());
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
}

void PreviewTest::findsControlsByText_data()
{
    // The role travels as an int in the data column and is cast back to QAccessible::Role on use.
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    QTest::newRow("print") << int(QAccessible::PushButton) << "Yazdır";
    QTest::newRow("page setup") << int(QAccessible::PushButton) << "Sayfa Yapısı";
    QTest::newRow("export") << int(QAccessible::PushButton) << "Dışa Aktar";
    QTest::newRow("zoom in") << int(QAccessible::PushButton) << "Yakınlaştır";
    QTest::newRow("page width") << int(QAccessible::CheckBox) << "Sayfa Genişliği";
    // Buttons that show only an icon carry their shortcut in parentheses in their name.
    QTest::newRow("icon only: first page") << int(QAccessible::PushButton) << "İlk sayfa (Home)";
    QTest::newRow("icon only: next page") << int(QAccessible::PushButton) << "Sonraki sayfa (PgDn)";
    QTest::newRow("page number box") << int(QAccessible::SpinBox) << "Sayfa";
    QTest::newRow("close") << int(QAccessible::PushButton) << "Kapat";
    QTest::newRow("the page") << int(QAccessible::Client) << "Rapor sayfası";
}

void PreviewTest::findsControlsByText()
{
    QFETCH(int, role);
    QFETCH(QString, name);
    auto w = open();
    QVERIFY(w);
    // Exactly one match is required, so a duplicate name for the same role fails just as a missing
    // one does.
    QCOMPARE(accessible::countNamed(accessible::nodesOf(w.get()), QAccessible::Role(role), name),
             1);
}

// QTEST_MAIN creates the application and runs every private slot in order. The moc include is
// needed because the Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(PreviewTest)
#include "test_report_preview.moc"
