// A morning of shelf labels, through the real windows: a delivery of milk
// is booked from the product list and its labels go to the queue from the
// movement entry; the label window, opened from the sale screen's ribbon,
// adds products one at a time and all that a search lists; counts and free
// texts are typed into the queue; the queue is previewed and exported to
// PDF through a roll template, an A4 sheet started at label 7 (a part-used
// sheet) and a roll template with the origin text; the PDFs hold the names,
// prices and texts, and a row whose count is 0 prints nothing.

#include "app/SaleScreenWiring.h"
#include "data/ReportCenter.h"
#include "labels/LabelWindow.h"
#include "labels/StartCellDialog.h"
#include "report-ui/PreviewWindow.h"
#include "report/Engine.h"
#include "sale/CommandRibbon.h"
#include "sale/SaleScreen.h"
#include "stock/MovementEntry.h"
#include "stock/ProductList.h"
#include "tests/support/PromptRecorder.h"
#include "tests/support/TillFixture.h"
#include "tests/support/WindowInput.h"
#include "ui/GridView.h"
#include "ui/NumberEdit.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using Database = TillFixture::Database;
using labels::LabelWindow;
using stock::ProductList;

namespace {

QString pdfText(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

// Puts a grid's cursor on the row showing `name` under STOK_ADI.
bool focusRow(ui::GridView* grid, const QString& name)
{
    grid->fetchAll();
    for (int row = 0; row < grid->rowCount(); ++row)
        if (grid->text(row, QStringLiteral("STOK_ADI")) == name) {
            grid->setCurrentRow(row);
            return true;
        }
    return false;
}

} // namespace

class LabelDayTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TillFixture> till;
    std::unique_ptr<testsupport::PromptRecorder> prompts;
    QTemporaryDir dir;

    // The last print: where its PDF went, its pages and where it started.
    QString pdfPath;
    int pages = -1;
    int startCell = -1;

    QAction* ribbonCommand(const QString& menuTitle, const QString& text)
    {
        QMenu* menu = till->screen().ribbon()->menu(menuTitle);
        if (!menu)
            return nullptr;
        for (QAction* a : menu->actions())
            if (a->text() == text)
                return a;
        return nullptr;
    }

    // Types into a queue cell and leaves it with Enter.
    static bool typeIntoQueue(LabelWindow& w, const QString& name, const QString& field,
                              const QString& text)
    {
        if (!focusRow(w.queueGrid, name))
            return false;
        w.queueGrid->setCurrentField(field);
        // The first key opens the editor; the rest goes in as an input
        // method puts it (QTest types Latin-1 only), then Enter.
        if (!QTest::qWaitForWindowActive(&w))
            return false;
        QTableView* view = w.queueGrid->centerView();
        view->setFocus();
        QTest::keyClicks(view, text.left(1));
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (!editor)
            return false;
        editor->insert(text.mid(1));
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        return true;
    }

    static QStringList shownQueue(LabelWindow& w)
    {
        QStringList out;
        ui::GridView* grid = w.queueGrid;
        grid->fetchAll();
        for (int row = 0; row < grid->rowCount(); ++row)
            out << grid->text(row, QStringLiteral("STOK_ADI")) + u'|' +
                       grid->text(row, QStringLiteral("BASIM_ADEDI")).trimmed();
        return out;
    }

    // A click on the print menu's item.
    static void printThrough(LabelWindow& w, int number)
    {
        for (QAction* item : w.printMenu->actions())
            if (item->data().toInt() == number)
                item->trigger();
    }

private slots:
    void init()
    {
        QVERIFY(dir.isValid());
        till = std::make_unique<TillFixture>();
        QVERIFY2(till->isValid(), qPrintable(till->error()));
        prompts = std::make_unique<testsupport::PromptRecorder>();
    }
    void cleanup()
    {
        delete LabelWindow::instance;
        delete ProductList::instance;
        delete stock::MovementEntry::instance;
        prompts.reset();
        till.reset();
    }

    void morningOfLabels()
    {
        till->login();
        sale::SaleScreen& screen = till->openSaleScreen();
        app::wireSaleScreen(screen);
        till->modules->shop().quantityFormat.setDecimals(2);
        // The preview window, exported to PDF as its "Dışa Aktar" does.
        data::reports().setPreviewHandler([this](report::Engine& engine) {
            startCell = engine.labelStartCell();
            report_ui::PreviewWindow preview;
            preview.setProgressDelay(0);
            if (!preview.prepare(engine))
                return false;
            pages = preview.pageCount();
            QString error;
            return preview.exportTo(pdfPath, report_ui::PreviewWindow::ExportFormat::Pdf, &error);
        });

        // ---- Milk arrives: booked, and its labels queued -------------------
        QAction* productsCommand =
            ribbonCommand(QStringLiteral("Ürünler"), QStringLiteral("Ürün Tanımları"));
        QVERIFY(productsCommand);
        productsCommand->trigger();
        ProductList* list = ProductList::instance;
        QVERIFY(list);
        list->barcodeBox->setText(fixture::Sut);
        list->search();
        QVERIFY(focusRow(list->productGrid, QStringLiteral("Süt")));
        QVERIFY(withModal([&] { QTest::mouseClick(list->stockInButton, Qt::LeftButton); },
                          [&](QWidget* dialog) {
                              auto* entry = qobject_cast<stock::MovementEntry*>(dialog);
                              QVERIFY(entry);
                              entry->quantityBox->setFocus();
                              entry->quantityBox->selectAll();
                              entry->quantityBox->insert(QStringLiteral("3"));
                              QTest::keyClick(entry->quantityBox, Qt::Key_Tab);
                              QTest::mouseClick(entry->labelsButton, Qt::LeftButton);
                              QTest::mouseClick(entry->saveButton, Qt::LeftButton);
                          }));
        list->close();

        // ---- The label window from the ribbon ------------------------------
        QAction* labelsCommand = till->screen().ribbon()->action(QStringLiteral("labels"));
        QVERIFY(labelsCommand);
        labelsCommand->trigger();
        LabelWindow* w = LabelWindow::instance;
        QVERIFY(w);
        QApplication::setActiveWindow(w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        QCOMPARE(w->pages->currentIndex(), 0);
        QCOMPARE(shownQueue(*w), QStringList({QStringLiteral("Süt|3")}));

        // One product, then all a name search lists.
        w->productList->barcodeBox->setText(fixture::Elma);
        QTest::mouseClick(w->productList->searchButton, Qt::LeftButton);
        QVERIFY(focusRow(w->productList->productGrid, QStringLiteral("Elma")));
        QTest::mouseClick(w->queueSelectedButton, Qt::LeftButton);
        w->productList->barcodeBox->clear();
        testsupport::typeInto(w->productList->nameBox, QStringLiteral("e"));
        QTest::mouseClick(w->productList->searchButton, Qt::LeftButton);
        QTest::mouseClick(w->queueAllButton, Qt::LeftButton);
        w->pages->setCurrentIndex(1);
        QStringList queued = shownQueue(*w);
        QCOMPARE(queued.size(), 5);
        QCOMPARE(queued.mid(0, 2),
                 QStringList({QStringLiteral("Süt|3"), QStringLiteral("Elma|1")}));
        queued.sort();
        QCOMPARE(queued, QStringList({QStringLiteral("Ekmek|1"), QStringLiteral("Elma|1"),
                                      QStringLiteral("Elma|1"), QStringLiteral("Peynir|1"),
                                      QStringLiteral("Süt|3")}));
        // One Elma too many.
        QVERIFY(focusRow(w->queueGrid, QStringLiteral("Elma")));
        w->queueGrid->setCurrentRow(w->queueGrid->currentRow() + 1);
        QCOMPARE(w->queueGrid->text(w->queueGrid->currentRow(), QStringLiteral("STOK_ADI")),
                 QStringLiteral("Elma"));
        QTest::mouseClick(w->removeSelectedButton, Qt::LeftButton);

        // ---- Counts and free texts -----------------------------------------
        QVERIFY(typeIntoQueue(*w, QStringLiteral("Elma"), QStringLiteral("BASIM_ADEDI"),
                              QStringLiteral("2")));
        QVERIFY(typeIntoQueue(*w, QStringLiteral("Elma"), QStringLiteral("OZELALAN1"),
                              QStringLiteral("Menşei: Türkiye")));
        QVERIFY(typeIntoQueue(*w, QStringLiteral("Ekmek"), QStringLiteral("BASIM_ADEDI"),
                              QStringLiteral("0")));
        QVERIFY(typeIntoQueue(*w, QStringLiteral("Peynir"), QStringLiteral("OZELALAN3"),
                              QStringLiteral("Kampanya")));
        QCOMPARE(w->queueGrid->footerText(QStringLiteral("BASIM_ADEDI")), QStringLiteral("6"));

        // ---- A roll: one label a page -------------------------------------
        pdfPath = dir.filePath(QStringLiteral("rulo.pdf"));
        printThrough(*w, 1);
        QCOMPARE(pages, 6);
        QCOMPARE(startCell, 0);
        QString text = pdfText(pdfPath);
        for (const QString& expected :
             {QStringLiteral("Süt"), QStringLiteral("12,75"), QStringLiteral("Elma"),
              QStringLiteral("2,50"), QStringLiteral("Peynir"), QStringLiteral("1.234,50")})
            QVERIFY2(text.contains(expected), qPrintable(expected + u'\n' + text));
        QVERIFY2(!text.contains(QStringLiteral("Ekmek")), qPrintable(text));
        QCOMPARE(text.count(QStringLiteral("Süt")), 3);

        // ---- A part-used A4 sheet of 8, started at label 7 -----------------
        pdfPath = dir.filePath(QStringLiteral("a4.pdf"));
        int offered = 0;
        QVERIFY(withModal([&] { printThrough(*w, 12); },
                          [&](QWidget* dialog) {
                              auto* start = qobject_cast<labels::StartCellDialog*>(dialog);
                              QVERIFY(start);
                              offered = start->startBox->value();
                              start->startBox->setValue(7);
                              QTest::mouseClick(start->okButton, Qt::LeftButton);
                          }));
        QCOMPARE(offered, 1);
        QCOMPARE(startCell, 7);
        QCOMPARE(pages, 2); // cells 7 and 8, then four on a new sheet
        text = pdfText(pdfPath);
        for (const QString& expected :
             {QStringLiteral("Süt"), QStringLiteral("12,75"), QStringLiteral("Menşei: Türkiye"),
              QStringLiteral("Kampanya"), QStringLiteral("1.234,50")})
            QVERIFY2(text.contains(expected), qPrintable(expected + u'\n' + text));

        // ---- A roll with the origin ---------------------------------------
        pdfPath = dir.filePath(QStringLiteral("mensei.pdf"));
        printThrough(*w, 23);
        QCOMPARE(pages, 6);
        QCOMPARE(startCell, 0);
        text = pdfText(pdfPath);
        QCOMPARE(text.count(QStringLiteral("Menşei: Türkiye")), 2);
        QVERIFY2(text.contains(QStringLiteral("Elma")), qPrintable(text));

        // Printing left the queue as it was; it outlives the window.
        w->close();
        QTRY_VERIFY(!LabelWindow::instance);
        labelsCommand->trigger();
        QVERIFY(LabelWindow::instance);
        QCOMPARE(shownQueue(*LabelWindow::instance),
                 QStringList({QStringLiteral("Süt|3"), QStringLiteral("Elma|2"),
                              QStringLiteral("Peynir|1"), QStringLiteral("Ekmek|0")}));
        QVERIFY(prompts->isEmpty());
        till->closeSaleScreen();
    }
};

QTEST_MAIN(LabelDayTest)
#include "LabelDayTest.moc"
