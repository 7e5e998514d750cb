// The label window ("Barkod Yazdır") through its real controls: products
// queued from the product side (one, or all the list shows, in its order),
// rows removed one at a time or all whatever the grid's filter shows, counts
// and free texts typed into the queue grid and written, a count still being
// typed printing as typed, a count of 0 printing nothing, the queue the
// movement entry writes, the 37-item print menu with its hints, where a
// part-used A4 sheet starts, the label-mode "Çıktı Tasarla", the ribbon's
// command and the names a screen reader reads.

#include "labels/LabelWindow.h"

#include "app/SaleScreenWiring.h"
#include "data/LabelQueue.h"
#include "data/LabelTemplates.h"
#include "data/ReportCenter.h"
#include "db/Error.h"
#include "labels/StartCellDialog.h"
#include "report/Engine.h"
#include "reports/ReportFileDialog.h"
#include "sale/CommandRibbon.h"
#include "sale/SaleScreen.h"
#include "stock/MovementEntry.h"
#include "stock/ProductList.h"
#include "tests/support/AccessibleTree.h"
#include "tests/support/PromptRecorder.h"
#include "tests/support/TillFixture.h"
#include "tests/support/WindowInput.h"
#include "ui/GridView.h"
#include "ui/NumberEdit.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

using Database = TillFixture::Database;
using labels::LabelWindow;

namespace {

// What a preview received: pages laid out, the start cell and the counts
// of the bound queue.
struct Preview
{
    // Incremented on every preview, so tests can tell that a print was cancelled (0) or shown more
    // than once.
    int shown = 0;
    // Stays at -1 when no preview ran or when the layout reported an error; 0 means the layout ran
    // but produced no pages.
    int pages = -1;
    // The engine's label start cell as it was when the preview ran; -1 until a preview happens.
    int startCell = -1;
    QStringList counts; // BASIM_ADEDI of every row bound to "Fr_FU"
};

} // namespace

class LabelWindowTest : public QObject
{
    Q_OBJECT

private:
    // A new fixture is made for every test in init(), so no database state carries over between
    // tests.
    std::unique_ptr<TillFixture> f;
    std::unique_ptr<testsupport::PromptRecorder> prompts;
    // Filled in by the preview handler that start() installs; it is reset in init().
    Preview preview;

    data::ShopData& shop() { return f->modules->shop(); }

    // Logs in and prepares the shop data the window needs, then swaps the report preview for a
    // handler that only records what it received. Returning true from the handler lets the print
    // continue as if it had been shown.
    void start()
    {
        f->login();
        shop().startTransactions();
        shop().settings.open();
        shop().applyMoneyDecimals();
        shop().applyQuantityDecimals();
        data::reports().setPreviewHandler([this](report::Engine& engine) {
            ++preview.shown;
            preview.startCell = engine.labelStartCell();
            // The layout is run here once, with the engine's own options, so pages reflects the
            // start cell and counts that were actually bound.
            const report::LayoutResult r = engine.prepare();
            preview.pages = r.ok() ? r.list.pageCount() : -1;
            preview.counts.clear();
            // When no dataset is bound to "Fr_FU", counts stays empty. fetchAll is called first so
            // recordCount covers every row, not just the first batch fetched.
            if (db::Dataset* queue = data::reports().boundDataset(QStringLiteral("Fr_FU"))) {
                queue->fetchAll();
                const int count = queue->fieldIndex(QStringLiteral("BASIM_ADEDI"));
                for (int row = 0; row < queue->recordCount(); ++row)
                    preview.counts << queue->valueAt(row, count).toString();
            }
            return true;
        });
    }

    // A shown, active window, as the ribbon leaves it.
    std::unique_ptr<LabelWindow> openWindow()
    {
        // Returns null if the window never becomes active; every caller checks for that with
        // QVERIFY, because keyboard-driven helpers need the focus.
        auto w = std::make_unique<LabelWindow>();
        w->show();
        QApplication::setActiveWindow(w.get());
        if (!QTest::qWaitForWindowActive(w.get()))
            return nullptr;
        return w;
    }

    // The product side searched for a barcode or a category ("" lists all).
    static void searchProducts(LabelWindow& w, const QString& barcode, const QString& category = {})
    {
        // The barcode text is always set, so an empty one clears an earlier search. The category
        // is only chosen when one is given.
        stock::ProductList* list = w.productList;
        list->barcodeBox->setText(barcode);
        if (!category.isEmpty())
            testsupport::choose(list->categoryBox, category);
        list->search();
    }
    static bool focusProduct(LabelWindow& w, const QString& name)
    {
        // Every row is fetched before the search, so a product past the first batch is still
        // found. The first row with that name becomes current.
        ui::GridView* grid = w.productList->productGrid;
        grid->fetchAll();
        for (int row = 0; row < grid->rowCount(); ++row)
            if (grid->value(row, QStringLiteral("STOK_ADI")).toString() == name) {
                grid->setCurrentRow(row);
                return true;
            }
        return false;
    }

    // The committed queue as another workstation reads it, in queueing
    // order: "name|count|free1|free2|free3".
    QStringList committedQueue()
    {
        QStringList out;
        // This reads through the fixture's own database connection, so only committed rows show.
        // The join on stok drops queue rows whose product was deleted. Empty free-text fields come
        // out as "", which gives rows like "Süt|1|||".
        const auto rows =
            f->rows(Database::Data,
                    QStringLiteral("select s.stok_adi, b.basim_adedi, b.ozelalan1, b.ozelalan2, "
                                   "b.ozelalan3 from barkod b join stok s on s.id = b.stok_kart_id "
                                   "order by b.id"));
        for (const QVariantList& row : rows) {
            QStringList cells;
            for (const QVariant& v : row)
                cells << v.toString();
            out << cells.join(u'|');
        }
        return out;
    }
    qlonglong barkodRows()
    {
        // Unlike committedQueue, this counts every barkod row, including rows left behind by a
        // deleted product.
        return f->scalar(Database::Data, QStringLiteral("select count(*) from barkod"))
            .toLongLong();
    }
    // What the queue grid shows: "name|count".
    static QStringList shownQueue(LabelWindow& w)
    {
        // The count is trimmed because the grid's display text may carry padding around the
        // number.
        QStringList out;
        ui::GridView* grid = w.queueGrid;
        grid->fetchAll();
        for (int row = 0; row < grid->rowCount(); ++row)
            out << grid->text(row, QStringLiteral("STOK_ADI")) + u'|' +
                       grid->text(row, QStringLiteral("BASIM_ADEDI")).trimmed();
        return out;
    }
    static bool focusQueueRow(LabelWindow& w, const QString& name)
    {
        // Rows are matched by the name as displayed, so only rows the current filter shows can be
        // found.
        ui::GridView* grid = w.queueGrid;
        grid->fetchAll();
        for (int row = 0; row < grid->rowCount(); ++row)
            if (grid->text(row, QStringLiteral("STOK_ADI")) == name) {
                grid->setCurrentRow(row);
                return true;
            }
        return false;
    }
    // Types into a queue cell and leaves it with Enter, as a person does.
    static bool typeIntoQueue(LabelWindow& w, const QString& name, const QString& field,
                              const QString& text)
    {
        // The queue grid is on the second page, so that page is brought forward before a cell is
        // focused and typed into.
        w.pages->setCurrentIndex(1);
        if (!focusQueueRow(w, name))
            return false;
        w.queueGrid->setCurrentField(field);
        return testsupport::typeIntoCell(w.queueGrid, text);
    }
    // Opens the cell's editor and types, without leaving it.
    static QLineEdit* typeWithoutLeaving(LabelWindow& w, const QString& name, const QString& field,
                                         const QString& text)
    {
        // The first character typed on the view opens the cell editor; the remaining characters go
        // into that editor, which is left open. A null result means no editor took the focus.
        w.pages->setCurrentIndex(1);
        if (!focusQueueRow(w, name) || !QTest::qWaitForWindowActive(&w))
            return nullptr;
        w.queueGrid->setCurrentField(field);
        QTableView* view = w.queueGrid->centerView();
        view->setFocus();
        QTest::keyClicks(view, text.left(1));
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (editor)
            QTest::keyClicks(editor, text.mid(1));
        return editor;
    }
    // Queues the named products from the product side, one at a time.
    bool queue(LabelWindow& w, const QStringList& names)
    {
        // The product search is cleared first, so every product is listed. The method stops at the
        // first name it cannot find, and each found name is queued with its own button click.
        searchProducts(w, {});
        for (const QString& name : names) {
            if (!focusProduct(w, name))
                return false;
            QTest::mouseClick(w.queueSelectedButton, Qt::LeftButton);
        }
        return true;
    }
    // The print menu's item, as a click on it.
    static void choose(LabelWindow& w, int number)
    {
        // Every menu action whose data equals the number is triggered; a number with no action
        // does nothing.
        for (QAction* item : w.printMenu->actions())
            if (item->data().toInt() == number)
                item->trigger();
    }

private slots:
    void init()
    {
        f = std::make_unique<TillFixture>();
        QVERIFY2(f->isValid(), qPrintable(f->error()));
        prompts = std::make_unique<testsupport::PromptRecorder>();
        preview = {};
    }
    // The start-cell question, the window and movement-entry singletons and the preview handler
    // are all reset here, so a failing test leaves nothing behind for the next one. The handler is
    // only cleared while the fixture's modules still exist.
    void cleanup()
    {
        LabelWindow::setStartCellQuestion({});
        delete LabelWindow::instance;
        delete stock::MovementEntry::instance;
        if (f && f->modules)
            data::reports().setPreviewHandler({});
        prompts.reset();
        f.reset();
    }

    // ---- Queueing from the product side ---------------------------------

    void sameProductTwiceIsTwoRows()
    {
        // Queueing the same product twice must give two separate rows, each with a count of 1,
        // with no merging.
        start();
        auto w = openWindow();
        QVERIFY(w);
        QCOMPARE(w->pages->currentIndex(), 0);
        QVERIFY(queue(*w, {QStringLiteral("Süt"), QStringLiteral("Süt")}));
        // The page stays; the queue is committed and shown.
        QCOMPARE(w->pages->currentIndex(), 0);
        QCOMPARE(committedQueue(),
                 QStringList({QStringLiteral("Süt|1|||"), QStringLiteral("Süt|1|||")}));
        QCOMPARE(shownQueue(*w), QStringList({QStringLiteral("Süt|1"), QStringLiteral("Süt|1")}));
        // The name column's footer counts rows, and the count column's footer adds up the counts:
        // here 2 rows and 1 + 1 = 2.
        QCOMPARE(w->queueGrid->footerText(QStringLiteral("STOK_ADI")), QStringLiteral("Satır : 2"));
        QCOMPARE(w->queueGrid->footerText(QStringLiteral("BASIM_ADEDI")), QStringLiteral("2"));
        QVERIFY(prompts->isEmpty());
    }

    void queueAllTakesWhatTheListShows()
    {
        // Barcodes ...028 and ...042 go into the first category and ...011 into the second, so a
        // search by the first category lists only two products.
        f->inst.execAll(
            Database::Data,
            {QStringLiteral("insert into kategori (id, kategori) values (1, 'Kahvaltılık')"),
             QStringLiteral("insert into kategori (id, kategori) values (2, 'Meyve')"),
             QStringLiteral("update stok set kategori_id = 1 where barkod in "
                            "('8690000000028', '8690000000042')"),
             QStringLiteral("update stok set kategori_id = 2 where barkod = "
                            "'8690000000011'")});
        start();
        // Already queued products are queued again.
        f->exec(Database::Data,
                QStringLiteral("insert into barkod (id, stok_kart_id, basim_adedi) select "
                               "next value for gen_barkod_id, id, 3 from stok where barkod = "
                               "'8690000000042'"));
        auto w = openWindow();
        QVERIFY(w);
        // The order by name sets the list's order, and "Tüm Ürünleri Aktar" then queues the
        // products in that order.
        w->productList->byNameButton->setChecked(true);
        searchProducts(*w, {}, QStringLiteral("Kahvaltılık"));
        QVERIFY(focusProduct(*w, QStringLiteral("Süt")));
        QTest::mouseClick(w->queueAllButton, Qt::LeftButton);
        QCOMPARE(committedQueue(),
                 QStringList({QStringLiteral("Peynir|3|||"), QStringLiteral("Peynir|1|||"),
                              QStringLiteral("Süt|1|||")}));
        QCOMPARE(shownQueue(*w),
                 QStringList({QStringLiteral("Peynir|3"), QStringLiteral("Peynir|1"),
                              QStringLiteral("Süt|1")}));
        // The product side keeps its place.
        QCOMPARE(w->productList->productRows.field(QStringLiteral("STOK_ADI")).asString(),
                 QStringLiteral("Süt"));
    }

    void refusedLabelQueuesNothing_data()
    {
        QTest::addColumn<bool>("all");
        QTest::newRow("Seçili Ürünü Aktar") << false;
        QTest::newRow("Tüm Ürünleri Aktar") << true;
    }
    void refusedLabelQueuesNothing()
    {
        // The trigger raises the exception on any insert for the product with barcode ...042, so
        // only that product's label is refused.
        QFETCH(bool, all);
        // The database refuses Peynir's label (as a full disk or a broken
        // row would): none of the list's labels is queued, and the queue
        // shows what the database holds.
        f->inst.execAll(
            Database::Data,
            {QStringLiteral("create exception no_label 'etiket yok'"),
             QStringLiteral("create trigger barkod_refuse for barkod before insert as begin if "
                            "(new.stok_kart_id = (select id from stok where barkod = "
                            "'8690000000042')) then exception no_label; end")});
        start();
        auto w = openWindow();
        QVERIFY(w);
        QVERIFY(queue(*w, {QStringLiteral("Süt")}));
        searchProducts(*w, {});
        QVERIFY(focusProduct(*w, QStringLiteral("Peynir")));
        // The slots are called directly so that the thrown db::Error can be checked here; the
        // queue must then still show only the committed Süt row, with nothing partly added.
        if (all)
            QVERIFY_THROWS_EXCEPTION(db::Error, w->queueAll());
        else
            QVERIFY_THROWS_EXCEPTION(db::Error, w->queueSelected());
        QCOMPARE(committedQueue(), QStringList({QStringLiteral("Süt|1|||")}));
        QCOMPARE(shownQueue(*w), QStringList({QStringLiteral("Süt|1")}));
        // The queue works on.
        QVERIFY(queue(*w, {QStringLiteral("Elma")}));
        QCOMPARE(committedQueue(),
                 QStringList({QStringLiteral("Süt|1|||"), QStringLiteral("Elma|1|||")}));
    }

    void emptyListsDoNothing()
    {
        start();
        auto w = openWindow();
        QVERIFY(w);
        // Before a search, and after one that finds nothing.
        QTest::mouseClick(w->queueSelectedButton, Qt::LeftButton);
        QTest::mouseClick(w->queueAllButton, Qt::LeftButton);
        searchProducts(*w, QStringLiteral("YOK"));
        QTest::mouseClick(w->queueSelectedButton, Qt::LeftButton);
        QTest::mouseClick(w->queueAllButton, Qt::LeftButton);
        QCOMPARE(barkodRows(), 0);
        // An empty queue.
        w->pages->setCurrentIndex(1);
        QTest::mouseClick(w->removeSelectedButton, Qt::LeftButton);
        QTest::mouseClick(w->removeAllButton, Qt::LeftButton);
        QCOMPARE(barkodRows(), 0);
        // Search texts found nothing: a note, nothing else.
        for (const ui::Prompt& p : prompts->prompts())
            QVERIFY2(p.text != QStringLiteral("Yetkiniz Yok !"), qPrintable(p.text));
    }

    // ---- Removing --------------------------------------------------------

    void removeSelectedTakesTheCurrentRow()
    {
        // The row in the middle of the queue is removed, which shows that removal follows the
        // current row and not the first or last one.
        start();
        auto w = openWindow();
        QVERIFY(w);
        QVERIFY(
            queue(*w, {QStringLiteral("Elma"), QStringLiteral("Süt"), QStringLiteral("Ekmek")}));
        w->pages->setCurrentIndex(1);
        QVERIFY(focusQueueRow(*w, QStringLiteral("Süt")));
        QTest::mouseClick(w->removeSelectedButton, Qt::LeftButton);
        QCOMPARE(committedQueue(),
                 QStringList({QStringLiteral("Elma|1|||"), QStringLiteral("Ekmek|1|||")}));
        QCOMPARE(shownQueue(*w),
                 QStringList({QStringLiteral("Elma|1"), QStringLiteral("Ekmek|1")}));
        QVERIFY(prompts->isEmpty()); // without asking
    }

    void removeSelectedTakesTheRowShown_data()
    {
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("filtered to one")
            << "süt" << QStringList({QStringLiteral("Elma|1|||"), QStringLiteral("Ekmek|1|||")});
        // Nothing shown, nothing selected: nothing unseen goes.
        QTest::newRow("filtered to none")
            << "yok"
            << QStringList({QStringLiteral("Elma|1|||"), QStringLiteral("Süt|1|||"),
                            QStringLiteral("Ekmek|1|||")});
    }
    // The filter narrows what is shown. With one row shown, that row is current and is the one
    // removed; with none shown, nothing may be removed.
    void removeSelectedTakesTheRowShown()
    {
        QFETCH(QString, filter);
        QFETCH(QStringList, left);
        start();
        auto w = openWindow();
        QVERIFY(w);
        QVERIFY(
            queue(*w, {QStringLiteral("Elma"), QStringLiteral("Süt"), QStringLiteral("Ekmek")}));
        w->pages->setCurrentIndex(1);
        w->queueGrid->setFilterText(QStringLiteral("STOK_ADI"), filter);
        QTest::mouseClick(w->removeSelectedButton, Qt::LeftButton);
        QCOMPARE(committedQueue(), left);
    }

    void removeAllWhateverTheFilter()
    {
        start();
        auto w = openWindow();
        QVERIFY(w);
        // Four products are queued; after the filter, "Süt" is the only row shown, yet "Tüm
        // Ürünleri Sil" must remove all four.
        QVERIFY(queue(*w, {QStringLiteral("Elma"), QStringLiteral("Süt"), QStringLiteral("Ekmek"),
                           QStringLiteral("Peynir")}));
        // A product deleted behind the queue: its row is not listed, and
        // "Tüm Ürünleri Sil" leaves it, as it removes only what is listed.
        f->exec(Database::Data,
                QStringLiteral("insert into stok (id, stok_adi) values (next value for "
                               "gen_stok_id, 'Silinecek')"));
        f->exec(Database::Data,
                QStringLiteral("insert into barkod (id, stok_kart_id, basim_adedi) select next "
                               "value for gen_barkod_id, id, 1 from stok where stok_adi = "
                               "'Silinecek'"));
        // The product is deleted after its label row was added, which leaves a barkod row that the
        // window's join cannot list.
        f->exec(Database::Data, QStringLiteral("delete from stok where stok_adi = 'Silinecek'"));
        w->pages->setCurrentIndex(1);
        // The queue is read again so the window reflects the deleted product before the filter is
        // applied.
        data::LabelQueue::reread(shop());
        w->queueGrid->setFilterText(QStringLiteral("STOK_ADI"), QStringLiteral("süt"));
        QCOMPARE(shownQueue(*w), QStringList({QStringLiteral("Süt|1")}));
        QTest::mouseClick(w->removeAllButton, Qt::LeftButton);
        QCOMPARE(committedQueue(), QStringList());
        // The one remaining barkod row is that orphan; committedQueue hides it through its join,
        // so it shows empty.
        QCOMPARE(barkodRows(), 1);
        w->queueGrid->clearFilter();
        QCOMPARE(shownQueue(*w), QStringList());
        QCOMPARE(w->queueGrid->footerText(QStringLiteral("BASIM_ADEDI")), QStringLiteral("0"));
    }

    void gridCommands()
    {
        start();
        auto w = openWindow();
        QVERIFY(w);
        QVERIFY(
            queue(*w, {QStringLiteral("Elma"), QStringLiteral("Süt"), QStringLiteral("Ekmek")}));
        w->pages->setCurrentIndex(1);
        QVERIFY(w->queueGrid->isFilterHintVisible());
        // "Kayıt Ara" searches the barcodes.
        QTest::mouseClick(w->searchButton, Qt::LeftButton);
        QLineEdit* barcodeFilter = w->queueGrid->filterEditor(QStringLiteral("BARKOD"));
        QVERIFY(barcodeFilter);
        QTRY_VERIFY(barcodeFilter->hasFocus());
        testsupport::typeInto(barcodeFilter, QStringLiteral("ABC"));
        QTRY_COMPARE(shownQueue(*w), QStringList({QStringLiteral("Ekmek|1")}));
        QTest::mouseClick(w->clearFilterButton, Qt::LeftButton);
        QCOMPARE(shownQueue(*w).size(), 3);
        // The name filter ignores letter case.
        w->queueGrid->setFilterText(QStringLiteral("STOK_ADI"), QStringLiteral("SÜT"));
        QCOMPARE(shownQueue(*w), QStringList({QStringLiteral("Süt|1")}));
        QTest::mouseClick(w->clearFilterButton, Qt::LeftButton);
        // Sorting by name puts Ekmek first. Clearing the sort must restore the queueing order,
        // where Elma comes first.
        w->queueGrid->sortBy(QStringLiteral("STOK_ADI"));
        QCOMPARE(shownQueue(*w).first(), QStringLiteral("Ekmek|1"));
        QTest::mouseClick(w->clearSortButton, Qt::LeftButton);
        QCOMPARE(shownQueue(*w).first(), QStringLiteral("Elma|1"));
        // "Excel'e Aktar" writes the queue.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("etiketler.xls"));
        // The next file prompt is answered with this path, and the export must then write a
        // non-empty file there.
        prompts->answerFile(path);
        QTest::mouseClick(w->exportButton, Qt::LeftButton);
        QVERIFY(QFileInfo(path).size() > 0);
    }

    void refusedRemovalRemovesNothing()
    {
        // The database refuses to remove Ekmek's label: "Tüm Ürünleri Sil"
        // removes none, and the queue shows all three as stored.
        f->inst.execAll(
            Database::Data,
            {QStringLiteral("create exception keep_label 'etiket kalmalı'"),
             QStringLiteral("create trigger barkod_keep for barkod before delete as begin if "
                            "(old.stok_kart_id = (select id from stok where barkod = 'ABC123')) "
                            "then exception keep_label; end")});
        start();
        auto w = openWindow();
        QVERIFY(w);
        QVERIFY(
            queue(*w, {QStringLiteral("Elma"), QStringLiteral("Süt"), QStringLiteral("Ekmek")}));
        w->pages->setCurrentIndex(1);
        // removeAll is called directly so the db::Error can be checked. After it, the grid, the
        // committed rows and the footer must all still show the three rows.
        QVERIFY_THROWS_EXCEPTION(db::Error, w->removeAll());
        const QStringList all = {QStringLiteral("Elma|1"), QStringLiteral("Süt|1"),
                                 QStringLiteral("Ekmek|1")};
        QCOMPARE(shownQueue(*w), all);
        QCOMPARE(committedQueue().size(), 3);
        QCOMPARE(w->queueGrid->footerText(QStringLiteral("BASIM_ADEDI")), QStringLiteral("3"));
    }

    // ---- Editing and printing --------------------------------------------

    void editsAreWrittenAndCommitted()
    {
        start();
        auto w = openWindow();
        QVERIFY(w);
        QVERIFY(queue(*w, {QStringLiteral("Elma"), QStringLiteral("Süt")}));
        // Each typeIntoQueue call leaves its cell with Enter. Counts go into BASIM_ADEDI and free
        // texts into the OZELALAN columns.
        QVERIFY(typeIntoQueue(*w, QStringLiteral("Elma"), QStringLiteral("BASIM_ADEDI"),
                              QStringLiteral("4")));
        QVERIFY(typeIntoQueue(*w, QStringLiteral("Elma"), QStringLiteral("OZELALAN1"),
                              QStringLiteral("Yerli")));
        QVERIFY(typeIntoQueue(*w, QStringLiteral("Elma"), QStringLiteral("OZELALAN3"),
                              QStringLiteral("2 al 1 ode")));
        QVERIFY(typeIntoQueue(*w, QStringLiteral("Süt"), QStringLiteral("OZELALAN2"),
                              QStringLiteral("25,50 TL/lt")));
        QVERIFY(focusQueueRow(*w, QStringLiteral("Elma"))); // the Süt row left
        // 4 for Elma plus 1 for Süt gives a footer total of 5.
        QCOMPARE(w->queueGrid->footerText(QStringLiteral("BASIM_ADEDI")), QStringLiteral("5"));
        // Written, committed with the next commit of the queue's transaction.
        QTest::mouseClick(w->pages->tabBar(), Qt::LeftButton);
        w->pages->setCurrentIndex(0);
        QVERIFY(queue(*w, {QStringLiteral("Ekmek")}));
        QCOMPARE(committedQueue(), QStringList({QStringLiteral("Elma|4|Yerli||2 al 1 ode"),
                                                QStringLiteral("Süt|1||25,50 TL/lt|"),
                                                QStringLiteral("Ekmek|1|||")}));
        // The queue lives in the database: a new window reads it again.
        w.reset();
        auto again = openWindow();
        QVERIFY(again);
        QCOMPARE(shownQueue(*again), QStringList({QStringLiteral("Elma|4"), QStringLiteral("Süt|1"),
                                                  QStringLiteral("Ekmek|1")}));
    }

    void countBeingTypedPrints_data()
    {
        QTest::addColumn<int>("leave"); // 0 typing, 1 Enter, 2 another row chosen
        QTest::newRow("still typing") << 0;
        QTest::newRow("left with Enter") << 1;
    }
    void countBeingTypedPrints()
    {
        QFETCH(int, leave);
        start();
        auto w = openWindow();
        QVERIFY(w);
        QVERIFY(queue(*w, {QStringLiteral("Elma"), QStringLiteral("Süt")}));
        // Either the count is left open in its editor, or it is confirmed with Enter. Both must
        // print the typed 5.
        if (leave == 0) {
            QVERIFY(typeWithoutLeaving(*w, QStringLiteral("Süt"), QStringLiteral("BASIM_ADEDI"),
                                       QStringLiteral("5")));
        } else {
            QVERIFY(typeIntoQueue(*w, QStringLiteral("Süt"), QStringLiteral("BASIM_ADEDI"),
                                  QStringLiteral("5")));
        }
        // A roll template: one label a page, no start asked.
        int asked = 0;
        // The question only counts how often it is called; a roll template must not call it.
        LabelWindow::setStartCellQuestion([&asked](QWidget*, int) { return ++asked; });
        choose(*w, 1);
        QCOMPARE(asked, 0);
        QCOMPARE(preview.shown, 1);
        QCOMPARE(preview.counts, QStringList({QStringLiteral("1"), QStringLiteral("5")}));
        // Template 1 is a roll template with one label per page, so a count of 1 for Elma and 5
        // for Süt gives 1 + 5 = 6 pages.
        QCOMPARE(preview.pages, 6);
        // Without the question, the start cell stays at 0.
        QCOMPARE(preview.startCell, 0);
        // Printing leaves the queue as it was; the edit commits with the next
        // commit.
        QVERIFY(queue(*w, {QStringLiteral("Ekmek")}));
        QCOMPARE(committedQueue(),
                 QStringList({QStringLiteral("Elma|1|||"), QStringLiteral("Süt|5|||"),
                              QStringLiteral("Ekmek|1|||")}));
    }

    void zeroCopiesSkipTheRow()
    {
        start();
        auto w = openWindow();
        QVERIFY(w);
        QVERIFY(
            queue(*w, {QStringLiteral("Elma"), QStringLiteral("Süt"), QStringLiteral("Ekmek")}));
        QVERIFY(typeIntoQueue(*w, QStringLiteral("Süt"), QStringLiteral("BASIM_ADEDI"),
                              QStringLiteral("0")));
        QVERIFY(typeIntoQueue(*w, QStringLiteral("Ekmek"), QStringLiteral("BASIM_ADEDI"),
                              QStringLiteral("2")));
        choose(*w, 1);
        // The counts are 1, 0 and 2; a row with 0 adds no label, so template 1 gives 1 + 0 + 2 = 3
        // pages.
        QCOMPARE(preview.pages, 3);
        // Every queued row goes to the template, whatever the filter shows.
        w->queueGrid->setFilterText(QStringLiteral("STOK_ADI"), QStringLiteral("elma"));
        choose(*w, 1);
        QCOMPARE(preview.pages, 3);
        QCOMPARE(preview.counts.size(), 3);
    }

    void startCellOnlyForSheets_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("answer"); // what the question answers; 0 cancels
        QTest::addColumn<bool>("asked");
        QTest::addColumn<int>("shown");
        // Every template is answered with 7. Only sheet templates should ask; roll templates print
        // straight away with start 0. The extra row cancels template 3 by answering 0, which must
        // show no preview.
        for (const data::LabelTemplate& t : data::LabelTemplate::all()) {
            const bool sheet = t.kind == data::LabelTemplate::Kind::Sheet;
            QTest::addRow("%d at 7", t.number) << t.number << 7 << sheet << 1;
        }
        QTest::newRow("sheet cancelled") << 3 << 0 << true << 0;
    }
    void startCellOnlyForSheets()
    {
        QFETCH(int, number);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(int, shown);
        start();
        auto w = openWindow();
        QVERIFY(w);
        QVERIFY(queue(*w, {QStringLiteral("Elma")}));
        int cells = 0;
        // The question receives the template's cell count, so cells stays 0 when no question is
        // asked, and it is above 1 whenever a sheet asks.
        LabelWindow::setStartCellQuestion([&](QWidget*, int n) {
            cells = n;
            return answer;
        });
        choose(*w, number);
        QCOMPARE(cells > 1, asked);
        QCOMPARE(preview.shown, shown);
        if (shown) {
            QCOMPARE(preview.startCell, asked ? 7 : 0);
            QVERIFY(preview.pages >= 1);
        }
        // The start belongs to that one print.
        QCOMPARE(data::reports().engine.labelStartCell(), 0);
        // Neither printing nor cancelling may add or remove queue rows; the single Elma row stays.
        QCOMPARE(barkodRows(), 1);
    }

    void startCellDialogStartsAtOne()
    {
        start();
        auto w = openWindow();
        QVERIFY(w);
        QVERIFY(queue(*w, {QStringLiteral("Elma")}));
        int offered = 0;
        int maximum = 0;
        // withModal runs the action and hands the modal dialog that it opens to the second
        // function. Here the dialog's own start-cell dialog is accepted with the value it offers.
        QVERIFY(withModal([&] { choose(*w, 3); },
                          [&](QWidget* dialog) {
                              auto* d = qobject_cast<labels::StartCellDialog*>(dialog);
                              QVERIFY(d);
                              offered = d->startBox->value();
                              maximum = d->startBox->maximum();
                              QTest::mouseClick(d->okButton, Qt::LeftButton);
                          }));
        // The spin box offers cell 1 first, and its maximum is above 1 for the sheet template.
        // Accepting that value prints with start cell 1.
        QCOMPARE(offered, 1);
        const data::LabelTemplate* sheet = data::LabelTemplate::find(3);
        QVERIFY(sheet && sheet->kind == data::LabelTemplate::Kind::Sheet);
        QVERIFY(maximum > 1);
        QCOMPARE(preview.shown, 1);
        QCOMPARE(preview.startCell, 1);
    }

    void editLeftInTheRowSurvivesClosing_data()
    {
        QTest::addColumn<int>("how"); // 0 "KAPAT", 1 Escape, 2 destroyed with its owner
        QTest::newRow("KAPAT") << 0;
        QTest::newRow("Escape") << 1;
        QTest::newRow("owner gone") << 2;
    }
    void editLeftInTheRowSurvivesClosing()
    {
        QFETCH(int, how);
        start();
        auto w = openWindow();
        QVERIFY(w);
        QVERIFY(queue(*w, {QStringLiteral("Elma"), QStringLiteral("Süt")}));
        // Enter moves to the next cell of the same row: the row is not left.
        QVERIFY(typeIntoQueue(*w, QStringLiteral("Elma"), QStringLiteral("OZELALAN1"),
                              QStringLiteral("Yerli")));
        QVERIFY(typeWithoutLeaving(*w, QStringLiteral("Elma"), QStringLiteral("OZELALAN2"),
                                   QStringLiteral("Kilo 40 TL")));
        if (how == 0)
            QTest::mouseClick(w->closeButton, Qt::LeftButton);
        else if (how == 1)
            QTest::keyClick(w.get(), Qt::Key_Escape);
        // When the window is destroyed with its owner, it is never hidden first; only the other
        // two ways must leave it hidden.
        if (how != 2)
            QVERIFY(!w->isVisible());
        w.reset();
        // The next commit of the queue's transaction (a product card's save,
        // say) keeps what was typed.
        shop().stockTransaction.commitRetaining();
        QCOMPARE(committedQueue(), QStringList({QStringLiteral("Elma|1|Yerli|Kilo 40 TL|"),
                                                QStringLiteral("Süt|1|||")}));
    }

    // ---- The queue the movement entry writes ------------------------------

    void movementEntryQueueShows_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<QString>("labels");
        // The labels for a fractional quantity follow the data: 2,5 gives 2 labels and 3,5 gives
        // 4, so halves go to the even count.
        QTest::newRow("2,5") << "2,5"
                             << "2";
        QTest::newRow("3,5") << "3,5"
                             << "4";
    }
    void movementEntryQueueShows()
    {
        QFETCH(QString, quantity);
        QFETCH(QString, labels);
        start();
        // Two quantity decimals let the movement entry accept "2,5" and "3,5".
        shop().quantityFormat.setDecimals(2);
        auto w = openWindow();
        QVERIFY(w);
        QVERIFY(queue(*w, {QStringLiteral("Elma")}));
        // A count being typed in the queue when the entry queues its row.
        QVERIFY(typeWithoutLeaving(*w, QStringLiteral("Elma"), QStringLiteral("BASIM_ADEDI"),
                                   QStringLiteral("6")));
        w->pages->setCurrentIndex(0);
        searchProducts(*w, fixture::Sut);
        QVERIFY(withModal([&] { w->productList->stockIn(); },
                          [&](QWidget* dialog) {
                              auto* e = qobject_cast<stock::MovementEntry*>(dialog);
                              QVERIFY(e);
                              e->quantityBox->setFocus();
                              e->quantityBox->selectAll();
                              // The quantity is typed over the selected text, and Tab leaves the
                              // box so the value is taken before the labels button is pressed.
                              // Cancel then closes the entry without saving a movement.
                              e->quantityBox->insert(quantity);
                              QTest::keyClick(e->quantityBox, Qt::Key_Tab);
                              QTest::mouseClick(e->labelsButton, Qt::LeftButton);
                              QTest::mouseClick(e->cancelButton, Qt::LeftButton);
                          }));
        QCOMPARE(shownQueue(*w),
                 QStringList({QStringLiteral("Elma|6"), QStringLiteral("Süt|") + labels}));
        // The footer adds the typed 6 to the labels the entry queued, e.g. 6 + 4 = 10 for 3,5.
        QCOMPARE(w->queueGrid->footerText(QStringLiteral("BASIM_ADEDI")),
                 QString::number(6 + labels.toInt()));
        QCOMPARE(w->queueGrid->footerText(QStringLiteral("STOK_ADI")), QStringLiteral("Satır : 2"));
        QCOMPARE(committedQueue(), QStringList({QStringLiteral("Elma|6|||"),
                                                QStringLiteral("Süt|%1|||").arg(labels)}));
    }

    // ---- Menu, design, ribbon, names ----------------------------------------

    void printMenuHasTheTemplates()
    {
        start();
        auto w = openWindow();
        QVERIFY(w);
        QCOMPARE(w->windowTitle(), QStringLiteral("Barkod Yazdır"));
        QCOMPARE(w->pages->tabText(0), QStringLiteral("Ürün Listesi"));
        QCOMPARE(w->pages->tabText(1), QStringLiteral("Barkod Yazdır"));
        const QList<QAction*> items = w->printMenu->actions();
        // The menu holds exactly one item per template, in order. Item i is numbered i + 1, its
        // tooltip is the template's hint, and that hint contains the template's name.
        QCOMPARE(items.size(), data::LabelTemplate::Count);
        for (int i = 0; i < items.size(); ++i) {
            const data::LabelTemplate* t = data::LabelTemplate::find(i + 1);
            QVERIFY(t);
            QCOMPARE(items[i]->text(), QStringLiteral("Etiket Şablon - %1").arg(i + 1));
            QCOMPARE(items[i]->data().toInt(), i + 1);
            QCOMPARE(items[i]->toolTip(), t->hint());
            QVERIFY(items[i]->toolTip().contains(t->name));
            // The template file for each item must exist at the path the report center gives for
            // it.
            QVERIFY(QFile::exists(data::ReportCenter::labelPath(i + 1)));
        }
        QCOMPARE(data::LabelTemplate::find(1)->name, QStringLiteral("BarkodYatay1"));
        QCOMPARE(data::LabelTemplate::find(2)->name, QStringLiteral("BarkodTekDikey1"));
        // The button itself does nothing but open its menu.
        QCOMPARE(w->printButton->menu(), w->printMenu);
    }

    void missingTemplateIsAnEmptyPreview()
    {
        start();
        auto w = openWindow();
        QVERIFY(w);
        QVERIFY(queue(*w, {QStringLiteral("Elma")}));
        // With the template file removed, the print must still show an empty preview of 0 pages,
        // with no prompt and without asking for a start cell.
        QVERIFY(QFile::remove(data::ReportCenter::labelPath(5)));
        int asked = 0;
        LabelWindow::setStartCellQuestion([&asked](QWidget*, int) { return ++asked; });
        choose(*w, 5);
        QCOMPARE(asked, 0);
        QCOMPARE(preview.shown, 1);
        QCOMPARE(preview.pages, 0);
        QVERIFY(prompts->isEmpty());
        // The queue is untouched, with its one row left.
        QCOMPARE(barkodRows(), 1);
    }

    void designOpensTheLabelFolder()
    {
        start();
        auto w = openWindow();
        QVERIFY(w);
        QVERIFY(queue(*w, {QStringLiteral("Elma"), QStringLiteral("Süt")}));
        // Elma's count of 3 is left open in its editor, and the design dialog's preview must still
        // use it.
        QVERIFY(typeWithoutLeaving(*w, QStringLiteral("Elma"), QStringLiteral("BASIM_ADEDI"),
                                   QStringLiteral("3")));
        QString folder;
        // "Çıktı Tasarla" must open the report file dialog in label mode, in the default label
        // folder. Selecting 1.fr3 and previewing it must run the same preview handler.
        QVERIFY(withModal([&] { QTest::mouseClick(w->designButton, Qt::LeftButton); },
                          [&](QWidget* dialog) {
                              auto* d = qobject_cast<reports::ReportFileDialog*>(dialog);
                              QVERIFY(d);
                              QCOMPARE(d->mode(), reports::ReportFileDialog::Mode::Labels);
                              folder = d->folder();
                              QVERIFY(d->selectFile(QStringLiteral("1.fr3")));
                              d->preview();
                              d->close();
                          }));
        QCOMPARE(QDir::cleanPath(folder), QDir::cleanPath(reports::ReportFileDialog::defaultFolder(
                                              reports::ReportFileDialog::Mode::Labels)));
        QVERIFY(folder.endsWith(QStringLiteral("Rapor/Barkod")));
        QCOMPARE(preview.shown, 1);
        QCOMPARE(preview.counts, QStringList({QStringLiteral("3"), QStringLiteral("1")}));
        // Template 1 gives one page per label, so 3 + 1 = 4 pages.
        QCOMPARE(preview.pages, 4);
    }

    void ribbonBringsTheOpenWindowToTheFront()
    {
        f->login();
        sale::SaleScreen& screen = f->openSaleScreen();
        app::wireSaleScreen(screen);
        QAction* command = screen.ribbon()->action(QStringLiteral("labels"));
        QVERIFY(command);
        // The first trigger creates the window as a child of the sale screen and shows it.
        command->trigger();
        LabelWindow* w = LabelWindow::instance;
        QVERIFY(w);
        QVERIFY(w->isVisible());
        QCOMPARE(w->parentWidget(), &screen);
        w->productList->nameBox->setText(QStringLiteral("süt"));
        w->pages->setCurrentIndex(1);
        QApplication::setActiveWindow(&screen);
        QVERIFY(QTest::qWaitForWindowActive(&screen));
        // A second trigger with the window open must bring the same instance to the front, not
        // make a new one, and the window must keep its page and search text.
        command->trigger();
        QCOMPARE(LabelWindow::instance, w);
        QVERIFY(QTest::qWaitForWindowActive(w));
        // The open window keeps its state.
        QCOMPARE(w->pages->currentIndex(), 1);
        QCOMPARE(w->productList->nameBox->text(), QStringLiteral("süt"));
        QCOMPARE(screen.findChildren<LabelWindow*>().size(), 1);
        // Escape closes it; the ribbon opens a new one.
        QTest::keyClick(w, Qt::Key_Escape);
        // QTRY_VERIFY waits, because the window may be hidden or destroyed only after events are
        // processed; either outcome passes.
        QTRY_VERIFY(!LabelWindow::instance || !LabelWindow::instance->isVisible());
        // The instance, if one is left, is deleted here so cleanup() does not meet a window whose
        // sale screen is gone.
        delete LabelWindow::instance;
        f->closeSaleScreen();
    }

    void productSideChangesShowInTheQueue()
    {
        start();
        auto w = openWindow();
        QVERIFY(w);
        QVERIFY(queue(*w, {QStringLiteral("Elma"), QStringLiteral("Süt")}));
        w->pages->setCurrentIndex(1);
        QCOMPARE(shownQueue(*w).size(), 2);
        w->pages->setCurrentIndex(0);
        // Elma has no movements: the product side's "Sil" deletes it.
        QVERIFY(focusProduct(*w, QStringLiteral("Elma")));
        // The delete confirmation is answered yes. Elma has no movements, so the product side
        // deletes it outright, as the count of 0 confirms.
        prompts->answerQuestion(true);
        QTest::mouseClick(w->productList->deleteButton, Qt::LeftButton);
        QCOMPARE(f->scalar(Database::Data,
                           QStringLiteral("select count(*) from stok where stok_adi = 'Elma'"))
                     .toInt(),
                 0);
        w->pages->setCurrentIndex(1);
        // The queue page must then drop Elma's row, and its count footer falls to 1.
        QCOMPARE(shownQueue(*w), QStringList({QStringLiteral("Süt|1")}));
        QCOMPARE(w->queueGrid->footerText(QStringLiteral("BASIM_ADEDI")), QStringLiteral("1"));
    }

    void cashierIsRefused()
    {
        // The user is added with "False" as the second argument; triggering the ribbon's labels
        // command must then show exactly one "Yetkiniz Yok !" prompt and create no window.
        f->addUser(QStringLiteral("kasiyer"), QStringLiteral("False"));
        f->login(QStringLiteral("kasiyer"));
        sale::SaleScreen& screen = f->openSaleScreen();
        app::wireSaleScreen(screen);
        screen.ribbon()->trigger(QStringLiteral("labels"));
        QCOMPARE(prompts->count(), 1);
        QCOMPARE(prompts->last().text, QStringLiteral("Yetkiniz Yok !"));
        QVERIFY(!LabelWindow::instance);
        f->closeSaleScreen();
    }

    void everyControlIsNamed()
    {
        start();
        auto w = openWindow();
        QVERIFY(w);
        // Each page as it is shown (the queue grid names its parts when it
        // first appears).
        for (const int page : {1, 0}) {
            w->pages->setCurrentIndex(page);
            const auto nodes = accessible::nodesOf(w.get());
            QVERIFY2(accessible::unnamed(nodes).isEmpty(),
                     qPrintable(accessible::unnamed(nodes).join(u'\n')));
            QCOMPARE(accessible::buddiesNamedOtherwise(w.get()), QStringList());
        }
        // The dialogs the window opens.
        QVERIFY(queue(*w, {QStringLiteral("Elma")}));
        QStringList dialogs;
        // Each dialog is checked for unnamed nodes and for buddies named otherwise, its title is
        // recorded, and it is closed without acting, so no preview runs.
        const auto check = [&dialogs](QWidget* dialog) {
            const auto nodes = accessible::nodesOf(dialog);
            dialogs << dialog->windowTitle();
            QVERIFY2(accessible::unnamed(nodes).isEmpty(),
                     qPrintable(accessible::unnamed(nodes).join(u'\n')));
            QCOMPARE(accessible::buddiesNamedOtherwise(dialog), QStringList());
            dialog->close();
        };
        // The three dialogs are the start-cell question for sheet template 3, calibration and
        // design. Three titles and zero previews show that each dialog opened once and was closed.
        QVERIFY(withModal([&] { choose(*w, 3); }, check));
        QVERIFY(withModal([&] { QTest::mouseClick(w->calibrateButton, Qt::LeftButton); }, check));
        QVERIFY(withModal([&] { QTest::mouseClick(w->designButton, Qt::LeftButton); }, check));
        QCOMPARE(dialogs.size(), 3);
        QCOMPARE(preview.shown, 0);

        const auto nodes = accessible::nodesOf(w.get());
        // Each of these buttons must be found exactly once by the name a screen reader reads, as a
        // push button.
        for (const QString& name :
             {QStringLiteral("Barkod Listesine Seçili Ürünü Aktar >>"),
              QStringLiteral("Barkod Listesine Tüm Ürünleri Aktar >>"),
              QStringLiteral("Seçili Ürünü Sil"), QStringLiteral("Tüm Ürünleri Sil"),
              QStringLiteral("Barkod Etiket Çıktı Tasarla")})
            QVERIFY2(accessible::countNamed(nodes, QAccessible::PushButton, name) == 1,
                     qPrintable(name));
    }
};

QTEST_MAIN(LabelWindowTest)
#include "LabelWindowTest.moc"
