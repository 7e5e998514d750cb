/*
 * Exercises GridView against a real database through GridFixture: each slot fills tables, opens a
 * dataset, builds a GridView from GridColumn descriptions and checks the grid, its model, its
 * footer and the dataset. Most slots show the grid first and drive it with real key and mouse
 * events. The helpers in the anonymous namespace find which of the three table views (left pinned,
 * middle, right pinned) shows a column, then click its header or filter cell. Every slot shares
 * the money format m_money, which init puts back to two decimals. Expected money text uses a
 * decimal comma, a dot for thousands and a trailing space.
 */
#include "tests/support/GridFixture.h"
#include "core/Decimal.h"
#include "db/Query.h"
#include "ui/GridDelegate.h"
#include "ui/GridModel.h"
#include "ui/GridProxy.h"
#include "ui/GridView.h"
#include "core/NumberFormatItem.h"
#include "tests/support/PromptRecorder.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>

using core::Decimal;
using ui::GridColumn;
using ui::GridView;
using core::NumberFormatItem;
using Pin = ui::GridColumn::Pin;

namespace {

// Turns a literal written with a decimal dot into a Decimal for comparisons. The parse result is
// dereferenced unchecked, so only text that parses belongs here.
Decimal dec(const char* text)
{
    return *Decimal::parse(QString::fromLatin1(text));
}

// Adds a null numeric BAKIYE column to the cash lines, so the custom-footer Bakiye column in
// cashColumns has a field to bind to. In id order the rows are A-001, A-002, B-001, B-002, C-001,
// as later slots expect.
const QString CashSelect = QStringLiteral(
    "select k.*, cast(null as numeric(18,2)) as bakiye from kasa_hareket k order by k.id");

// Builds the seven cash columns, which the fixed-column and auto-width slots address by index: 0
// and 1 are pinned left, 2 and 3 sit in the middle, and 4 to 6 are pinned right. Only GELIR is
// sortable. GELIR and GIDER sum in the footer, TARIH counts rows, and BAKIYE's footer is left for
// the window to set. ISLEM_YERI shows code 1 as Kasa and code 2 as Vantiro.
QList<GridColumn> cashColumns(const NumberFormatItem* money)
{
    return {
        GridColumn(QStringLiteral("Makbuz Tarihi"), QStringLiteral("TARIH"))
            .setPinned(Pin::Left)
            .setFooterCount(QStringLiteral("Satır :, 0")),
        GridColumn(QStringLiteral("Evrak No"), QStringLiteral("EVRAK_NO")).setPinned(Pin::Left),
        GridColumn(QStringLiteral("İşlem Yeri"), QStringLiteral("ISLEM_YERI"))
            .setCodes({{1, QStringLiteral("Kasa")}, {2, QStringLiteral("Vantiro")}}),
        GridColumn(QStringLiteral("İzahat(Açıklama)"), QStringLiteral("ACIKLAMA")).setWidth(250),
        GridColumn(QStringLiteral("Giren"), QStringLiteral("GELIR"))
            .setFormat(money)
            .setPinned(Pin::Right)
            .setSortable()
            .setFooterSum(),
        GridColumn(QStringLiteral("Çıkan"), QStringLiteral("GIDER"))
            .setFormat(money)
            .setPinned(Pin::Right)
            .setFooterSum(),
        GridColumn(QStringLiteral("Bakiye"), QStringLiteral("BAKIYE"))
            .setFormat(money)
            .setPinned(Pin::Right)
            .setFooterCustom(),
    };
}

// Collects one field's shown text for every row the grid has, in display order, so sorting and
// filtering results can be compared as lists.
QStringList texts(const GridView& g, const QString& field)
{
    QStringList out;
    for (int r = 0; r < g.rowCount(); ++r)
        out << g.text(r, field);
    return out;
}

// Returns the first of the left, middle and right views that does not hide the field's column. All
// three use the same column indexes, and each hides the columns of the others. Returns null when
// the column is hidden everywhere; callers do not check for that.
QTableView* viewShowing(const GridView& g, const QString& field)
{
    const int c = g.columnIndex(field);
    for (QTableView* v : {g.leftView(), g.centerView(), g.rightView()})
        if (!v->isColumnHidden(c))
            return v;
    return nullptr;
}

// Clicks the middle of the field's header section, 5 pixels below the top, in whichever view shows
// it. sectionViewportPosition already accounts for the header's scroll offset.
void clickHeader(const GridView& g, const QString& field)
{
    QTableView* v = viewShowing(g, field);
    QHeaderView* h = v->horizontalHeader();
    const int c = g.columnIndex(field);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, 5));
}

// Clicks 5 pixels inside the left edge and 5 above the bottom of the header section, which is
// where the filter-row cell is expected to be.
void clickFilterCell(const GridView& g, const QString& field)
{
    QTableView* v = viewShowing(g, field);
    QHeaderView* h = v->horizontalHeader();
    const int c = g.columnIndex(field);
    QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                      QPoint(h->sectionViewportPosition(c) + 5, h->height() - 5));
}

// Types text as key presses; QTest::keyClicks cannot send letters outside
// Latin-1 (ı, İ, ğ, ş).
void type(QWidget* w, const QString& text)
{
    for (const QChar ch : text) {
        // ASCII characters get their upper-case Qt key code; digits and punctuation keep their own
        // code. Every other character gets Key_unknown and relies on the event text alone, so 'ğ'
        // is sent as Key_unknown with text "ğ".
        const int key = ch.unicode() < 128 ? ch.toUpper().unicode() : int(Qt::Key_unknown);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
        // sendEvent delivers synchronously to the given widget and does not follow focus. When the
        // first key opens an editor, callers must send the later keys to that editor themselves.
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &release);
    }
}

// Shows the grid at a fixed size and waits until it is exposed, so viewport sizes, rows on screen
// and lazy fetching all work from real geometry. processEvents then handles pending events before
// the checks run.
void showGrid(GridView& g, int width = 900, int height = 300)
{
    g.resize(width, height);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    QCoreApplication::processEvents();
}

} // namespace

class TestGridView : public QObject
{
    Q_OBJECT
private:
    // A single money format with two decimals, shared by every grid these slots build. Columns
    // receive its address, so changing it reaches every grid that uses it.
    NumberFormatItem m_money{NumberFormatItem::Kind::Money, 2};

private slots:
    // Runs before each slot. formatItemChangeShowsAtOnce leaves the format at three decimals, and
    // every other expected string assumes two.
    void init() { m_money.setDecimals(2); }

    // Checks lazy fetching in batches of 50 over 2000 products. Showing the grid reads at least a
    // screenful but not every row. Dragging the scroll bar to its end reads more, still short of
    // the whole table.
    void fetchesRowsAsTheUserScrolls()
    {
        GridFixture f;
        QVERIFY2(f.isValid(), qPrintable(f.error()));
        f.addProducts(2000);
        auto ds = f.open(QStringLiteral("select * from stok order by id"));
        GridView g;
        g.setColumns({GridColumn(QStringLiteral("Ürün Adı"), QStringLiteral("STOK_ADI")),
                      GridColumn(QStringLiteral("Barkod"), QStringLiteral("BARKOD")),
                      GridColumn(QStringLiteral("Satış Fiyatı"), QStringLiteral("SATIS_FIYAT"))
                          .setFormat(&m_money)});
        g.setFetchBatch(50);
        g.setDataset(ds.get());
        showGrid(g, 600, 300);

        const int rowHeight = g.centerView()->verticalHeader()->defaultSectionSize();
        // Number of rows that fit on screen: the viewport height divided by the default row
        // height, rounded down.
        const int onScreen = g.centerView()->viewport()->height() / rowHeight;
        const int first = g.model()->rowCount();
        QVERIFY2(first >= onScreen, qPrintable(QString::number(first)));
        QVERIFY(first < 2000);
        QVERIFY(!ds->allFetched());
        // Product names are 1-based, so row 0 is Ürün 0001. Its price formats as 2,50 followed by
        // the money format's trailing space.
        QCOMPARE(g.text(0, QStringLiteral("STOK_ADI")), QStringLiteral("Ürün 0001"));
        QCOMPARE(g.text(0, QStringLiteral("SATIS_FIYAT")), QStringLiteral("2,50 "));
        // A cell must already be laid out at the top-left of the middle viewport once showGrid
        // returns.
        QVERIFY(g.centerView()->indexAt(QPoint(5, 5)).isValid());

        QScrollBar* bar = g.verticalScrollBar();
        QVERIFY(bar->isVisible());
        // Each jump to the maximum is followed by event processing so the grid can react to
        // reaching the end. Afterwards more rows are expected, but not all 2000.
        for (int i = 0; i < 3; ++i) {
            bar->setValue(bar->maximum());
            QCoreApplication::processEvents();
        }
        QVERIFY(g.model()->rowCount() > first);
        QVERIFY(g.model()->rowCount() < 2000);
        // The fixed views scroll with the middle.
        QCOMPARE(g.centerView()->verticalScrollBar()->value(), bar->value());
    }

    // Checks that the grid's current row and the dataset's current record move together in both
    // directions. This includes a dataset move past the rows fetched so far and a mouse click on
    // the grid.
    void currentRowFollowsTheDatasetBothWays()
    {
        GridFixture f;
        QVERIFY2(f.isValid(), qPrintable(f.error()));
        f.addProducts(2000);
        auto ds = f.open(QStringLiteral("select * from stok order by id"));
        GridView g;
        g.setColumns({GridColumn(QStringLiteral("Ürün Adı"), QStringLiteral("STOK_ADI"))});
        g.setRowSelect(true);
        g.setDataset(ds.get());
        showGrid(g);
        QCOMPARE(g.currentRow(), 0);

        // Records each currentRowChanged; the check reads only the first argument of the last
        // emission.
        QSignalSpy moved(&g, &GridView::currentRowChanged);
        g.setCurrentRow(7);
        QCOMPARE(ds->currentIndex(), 7);
        QCOMPARE(moved.last().at(0).toInt(), 7);
        // With row select on, making row 7 current also selects the whole row.
        QVERIFY(g.selectionModel()->isRowSelected(7, {}));

        ds->moveTo(30);
        QCOMPARE(g.currentRow(), 30);
        ds->moveTo(1500); // beyond the rows fetched so far
        // The grid follows to index 1500, so it must have fetched that far. Names are 1-based, so
        // the name there is Ürün 1501.
        QCOMPARE(g.currentRow(), 1500);
        QCOMPARE(g.text(g.currentRow(), QStringLiteral("STOK_ADI")), QStringLiteral("Ürün 1501"));

        ds->first();
        QCOMPARE(g.currentRow(), 0);
        QTableView* v = g.centerView();
        // Clicking row 3 in the middle view moves the dataset to index 3 as well.
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {},
                          v->visualRect(v->model()->index(3, 0)).center());
        QCOMPARE(ds->currentIndex(), 3);
    }

    // Checks that the grid re-reads on each dataset notification: an append shows before post, a
    // refresh after an outside update, a remove, and a close followed by a reopen.
    void reReadsOnTheDatasetsNotifications()
    {
        GridFixture f;
        QVERIFY2(f.isValid(), qPrintable(f.error()));
        f.addProducts(3);
        // Set up by hand with setTable, rather than through GridFixture::open, so this dataset can
        // append, post and remove rows.
        db::Dataset ds(f.transaction());
        ds.setTable(
            QStringLiteral("STOK"),
            {QStringLiteral("STOK_ADI"), QStringLiteral("BARKOD"), QStringLiteral("SATIS_FIYAT")},
            QStringLiteral("select * from stok"), QStringLiteral("GEN_STOK_ID"));
        ds.open();
        GridView g;
        g.setColumns({GridColumn(QStringLiteral("Ürün Adı"), QStringLiteral("STOK_ADI")),
                      GridColumn(QStringLiteral("Barkod"), QStringLiteral("BARKOD"))});
        g.setDataset(&ds);
        showGrid(g);
        QCOMPARE(g.rowCount(), 3);

        // The appended row appears at index 3 and is current before post. After post, the order
        // stays the same.
        ds.append();
        ds.field(QStringLiteral("STOK_ADI")).setValue(QStringLiteral("Yeni Ürün"));
        QCOMPARE(g.rowCount(), 4);
        QCOMPARE(g.text(3, QStringLiteral("STOK_ADI")), QStringLiteral("Yeni Ürün"));
        QCOMPARE(g.currentRow(), 3);
        ds.post();
        QCOMPARE(texts(g, QStringLiteral("STOK_ADI")),
                 (QStringList{"Ürün 0001", "Ürün 0002", "Ürün 0003", "Yeni Ürün"}));

        // The update goes straight to the database on the same transaction, so only refresh brings
        // it into the grid. The current field is set first to check that refresh keeps it.
        db::execSql(f.transaction(),
                    QStringLiteral("update stok set stok_adi = 'Değişti' where id = 1"));
        g.setCurrentField(QStringLiteral("BARKOD"));
        ds.refresh();
        QCOMPARE(g.text(0, QStringLiteral("STOK_ADI")), QStringLiteral("Değişti"));
        QCOMPARE(g.currentField(), QStringLiteral("BARKOD")); // the focused column stays

        // Removing Ürün 0002 at index 1 keeps index 1 current, which now holds Ürün 0003.
        ds.moveTo(1);
        ds.remove();
        QCOMPARE(texts(g, QStringLiteral("STOK_ADI")),
                 (QStringList{"Değişti", "Ürün 0003", "Yeni Ürün"}));
        QCOMPARE(g.currentRow(), 1);

        // Closing empties the grid. Reopening reads 3 rows again (Yeni Ürün was posted, Ürün 0002
        // was removed) and starts at row 0.
        ds.close();
        QCOMPARE(g.rowCount(), 0);
        ds.open();
        QCOMPARE(g.rowCount(), 3);
        QCOMPARE(g.currentRow(), 0);
        // Re-reading keeps the columns as the user arranged them.
        QCOMPARE(g.centerView()->columnWidth(0), 100);
    }

    // A grid told to take re-reads as changes shows the re-read rows as a
    // reset would. Changed and added rows come without a reset; fewer rows
    // reset the views, as the current row could go with them, and so does
    // closing the dataset.
    void rereadPassedOnAsChanges_data()
    {
        // Each case gives SQL run outside the dataset, the names expected after fullRefresh, the
        // current index expected (index 2 was current before), and the number of model resets
        // fullRefresh causes.
        QTest::addColumn<QString>("change");
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("resets"); // before the dataset closes
        // An update keeps 3 rows, so index 2 stays current and no reset happens.
        QTest::newRow("row changed") << "update stok set stok_adi = 'Değişti' where id = 2"
                                     << QStringList{"Ürün 0001", "Değişti", "Ürün 0003"} << 2 << 0;
        // Deleting id 2 leaves 2 rows, so index 2 no longer exists. The current record, Ürün 0003,
        // is expected at index 1, and the views reset once.
        QTest::newRow("row removed")
            << "delete from stok where id = 2" << QStringList{"Ürün 0001", "Ürün 0003"} << 1 << 1;
        // An insert adds a fourth row at the end. Index 2 stays current and no reset happens.
        QTest::newRow("row added")
            << "insert into stok (id, stok_adi) values (4, 'Yeni')"
            << QStringList{"Ürün 0001", "Ürün 0002", "Ürün 0003", "Yeni"} << 2 << 0;
    }
    void rereadPassedOnAsChanges()
    {
        QFETCH(QString, change);
        QFETCH(QStringList, names);
        QFETCH(int, current);
        QFETCH(int, resets);
        GridFixture f;
        QVERIFY2(f.isValid(), qPrintable(f.error()));
        f.addProducts(3);
        auto ds = f.open(QStringLiteral("select * from stok order by id"));
        GridView g;
        g.setColumns({GridColumn(QStringLiteral("Ürün Adı"), QStringLiteral("STOK_ADI"))});
        g.setDataset(ds.get());
        // Set on the model, not on the view, before the refresh under test.
        g.model()->setRereadAsChanges(true);
        showGrid(g);
        ds->moveTo(2);
        // The spy starts after moveTo, so it counts only resets caused by fullRefresh and close.
        QSignalSpy resetSpy(g.model(), &QAbstractItemModel::modelReset);

        db::execSql(f.transaction(), change);
        ds->fullRefresh();
        QCOMPARE(texts(g, QStringLiteral("STOK_ADI")), names);
        QCOMPARE(ds->currentIndex(), current);
        QCOMPARE(g.currentRow(), current);
        QCOMPARE(resetSpy.count(), resets);

        // Closing adds exactly one more reset in every case.
        ds->close();
        QCOMPARE(g.rowCount(), 0);
        QCOMPARE(resetSpy.count(), resets + 1);
    }

    void filterRowNarrowsRowsAndFooter_data()
    {
        // Each case types one string into one column's filter cell. It lists the documents left
        // and the GELIR and GIDER footer sums over those rows.
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("documents");
        QTest::addColumn<QString>("giren");
        QTest::addColumn<QString>("cikan");

        // Matching follows Turkish case rules: lower-case i pairs with dotted İ, and dotless ı
        // pairs with plain I. A-001 and C-001 hold GELIR 100,50 and 1.000,10, which gives
        // 1.100,60.
        QTest::newRow("lower case finds dotted capital")
            << "ACIKLAMA"
            << "istanbul" << QStringList{"A-001", "C-001"} << "1.100,60 "
            << "0,00 ";
        QTest::newRow("dotted capital finds lower case")
            << "ACIKLAMA"
            << "İSTANBUL" << QStringList{"A-001", "C-001"} << "1.100,60 "
            << "0,00 ";
        // isparta finds nothing, so the Isparta text must be spelt with a plain I, which the next
        // case matches with ı. Both sums fall to 0,00.
        QTest::newRow("i is not the lower case of I") << "ACIKLAMA"
                                                      << "isparta" << QStringList{} << "0,00 "
                                                      << "0,00 ";
        // A-002 contributes only GIDER 40,25.
        QTest::newRow("dotless i finds I") << "ACIKLAMA"
                                           << "ısparta" << QStringList{"A-002"} << "0,00 "
                                           << "40,25 ";
        QTest::newRow("I finds dotless i") << "ACIKLAMA"
                                           << "ILIK" << QStringList{"B-001"} << "250,00 "
                                           << "0,00 ";
        // Filtering matches part of the shown text: b- finds B-001 and B-002, giving GELIR 250,00
        // and GIDER 10,00.
        QTest::newRow("part of a document number")
            << "EVRAK_NO"
            << "b-" << QStringList{"B-001", "B-002"} << "250,00 "
            << "10,00 ";
        // Codes are matched by their shown text, so vant finds the rows showing Vantiro (code 2):
        // A-002 and B-001.
        QTest::newRow("text of a code") << "ISLEM_YERI"
                                        << "vant" << QStringList{"A-002", "B-001"} << "250,00 "
                                        << "40,25 ";
        // Amounts are matched by their formatted text. 100,5 is part of 100,50, so only A-001
        // matches.
        QTest::newRow("amount as shown") << "GELIR"
                                         << "100,5" << QStringList{"A-001"} << "100,50 "
                                         << "0,00 ";
        // Dates are matched by their shown text; only B-001's date contains 07.01.
        QTest::newRow("date as shown") << "TARIH"
                                       << "07.01" << QStringList{"B-001"} << "250,00 "
                                       << "0,00 ";
    }

    void filterRowNarrowsRowsAndFooter()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QStringList, documents);
        QFETCH(QString, giren);
        QFETCH(QString, cikan);

        GridFixture f;
        QVERIFY2(f.isValid(), qPrintable(f.error()));
        f.addCashLines();
        auto ds = f.open(CashSelect);
        GridView g;
        g.setColumns(cashColumns(&m_money));
        g.setRowSelect(true);
        g.setFilterRow(true, QStringLiteral("Arama ve filtreleme için tıklayınız.."));
        g.setDataset(ds.get());
        showGrid(g);
        // Unfiltered, there are 5 rows, the count footer reads Satır : 5 and the GELIR total is
        // 1.350,60 (100,50 + 1.000,10 + 250,00). The hint shows until a filter cell is clicked.
        QCOMPARE(g.rowCount(), 5);
        QCOMPARE(g.footerText(QStringLiteral("TARIH")), QStringLiteral("Satır : 5"));
        QCOMPARE(g.footerText(QStringLiteral("GELIR")), QStringLiteral("1.350,60 "));
        QVERIFY(g.isFilterHintVisible());

        // Clicking the filter cell hides the hint and shows that column's line edit. Typing
        // filters at once, with no Return needed.
        clickFilterCell(g, field);
        QVERIFY(!g.isFilterHintVisible());
        QLineEdit* editor = g.filterEditor(field);
        QVERIFY(editor && editor->isVisible());
        type(editor, typed);

        QCOMPARE(texts(g, QStringLiteral("EVRAK_NO")), documents);
        QCOMPARE(g.footerText(QStringLiteral("TARIH")),
                 QStringLiteral("Satır : %1").arg(documents.size()));
        QCOMPARE(g.footerText(QStringLiteral("GELIR")), giren);
        QCOMPARE(g.footerText(QStringLiteral("GIDER")), cikan);
        // The rows the grid shows are the ones a printout or export gets.
        QCOMPARE(g.datasetRows().size(), documents.size());

        // clearFilter brings back all 5 rows and empties the column's filter text. footerSum then
        // gives the full GELIR total again as a Decimal.
        g.clearFilter();
        QCOMPARE(g.rowCount(), 5);
        QCOMPARE(g.filterText(field), QString());
        QCOMPARE(g.footerSum(QStringLiteral("GELIR")), dec("1350.60"));
    }

    // Checks the footerRecalculated hook. The window sets BAKIYE's footer on each recalculation,
    // including the one a filter causes.
    void windowSetsItsOwnFooterValue()
    {
        GridFixture f;
        QVERIFY2(f.isValid(), qPrintable(f.error()));
        f.addCashLines();
        auto ds = f.open(CashSelect);
        GridView g;
        g.setColumns(cashColumns(&m_money));
        g.setFilterRow(true);
        // As the cash book does: balance = sum in - sum out, when there are rows.
        connect(&g, &GridView::footerRecalculated, &g, [&g] {
            // The value is set only while rows are left. setFooterValue receives a QVariant
            // holding a Decimal.
            if (g.rowCount() > 0)
                g.setFooterValue(QStringLiteral("BAKIYE"),
                                 QVariant::fromValue(g.footerSum(QStringLiteral("GELIR")) -
                                                     g.footerSum(QStringLiteral("GIDER"))));
        });
        g.setDataset(ds.get());
        showGrid(g);
        // With all rows, 1.350,60 in minus 50,25 out gives 1.300,35. The 50,25 out is A-002's
        // 40,25 plus B-002's 10,00.
        QCOMPARE(g.footerText(QStringLiteral("BAKIYE")), QStringLiteral("1.300,35 "));
        // Filtering to A-001 and A-002 recalculates the balance: 100,50 − 40,25 = 60,25. footerSum
        // reads the set value back as a Decimal.
        g.setFilterText(QStringLiteral("EVRAK_NO"), QStringLiteral("a-"));
        QCOMPARE(g.footerText(QStringLiteral("BAKIYE")), QStringLiteral("60,25 "));
        QCOMPARE(g.footerSum(QStringLiteral("BAKIYE")), dec("60.25"));
    }

    // Checks sorting by header click. Clicking GELIR switches between ascending and descending.
    // EVRAK_NO ignores clicks because it is not sortable. clearSorting returns to the dataset's
    // order.
    void sortsByHeaderOnlyWhereAllowed()
    {
        GridFixture f;
        QVERIFY2(f.isValid(), qPrintable(f.error()));
        f.addCashLines();
        auto ds = f.open(CashSelect);
        GridView g;
        g.setColumns(cashColumns(&m_money));
        g.setDataset(ds.get());
        showGrid(g);
        QCOMPARE(g.currentRow(), 0);

        // Ascending GELIR gives A-002 and B-002 at 0, then A-001 at 100,50, B-001 at 250,00 and
        // C-001 at 1.000,10.
        clickHeader(g, QStringLiteral("GELIR"));
        QCOMPARE(texts(g, QStringLiteral("EVRAK_NO")),
                 (QStringList{"A-002", "B-002", "A-001", "B-001", "C-001"}));
        QCOMPARE(g.sortField(), QStringLiteral("GELIR"));
        // The same record stays current in grid and dataset.
        QCOMPARE(g.text(g.currentRow(), QStringLiteral("EVRAK_NO")), QStringLiteral("A-001"));
        // The grid's current row follows A-001 to its sorted position, but the dataset index stays
        // 0, because sorting does not reorder the dataset.
        QCOMPARE(ds->currentIndex(), 0);

        // A second click on the same header reverses the order.
        clickHeader(g, QStringLiteral("GELIR"));
        QCOMPARE(texts(g, QStringLiteral("EVRAK_NO")),
                 (QStringList{"C-001", "B-001", "A-001", "A-002", "B-002"}));
        QCOMPARE(g.sortOrder(), Qt::DescendingOrder);

        clickHeader(g, QStringLiteral("EVRAK_NO")); // not sortable
        QCOMPARE(texts(g, QStringLiteral("EVRAK_NO")),
                 (QStringList{"C-001", "B-001", "A-001", "A-002", "B-002"}));

        // clearSorting drops the sort field and brings back the dataset's id order.
        g.clearSorting();
        QCOMPARE(texts(g, QStringLiteral("EVRAK_NO")),
                 (QStringList{"A-001", "A-002", "B-001", "B-002", "C-001"}));
        QCOMPARE(g.sortField(), QString());
    }

    void sortsTextInTurkishOrder()
    {
        GridFixture f;
        QVERIFY2(f.isValid(), qPrintable(f.error()));
        const QStringList names{"Şeker", "Un",    "Cam",  "İncir", "Ödeme",
                                "Çay",   "Irmak", "Üzüm", "Su",    "Oda"};
        // Rows are inserted with ids 1 to 10 in list order. The select has no order by, so the
        // expected list comes from sortBy alone.
        for (int i = 0; i < names.size(); ++i)
            f.exec(QStringLiteral("insert into stok (id, stok_adi) values (%1, '%2')")
                       .arg(i + 1)
                       .arg(names.at(i)));
        auto ds = f.open(QStringLiteral("select * from stok"));
        GridView g;
        g.setColumns(
            {GridColumn(QStringLiteral("Ürün Adı"), QStringLiteral("STOK_ADI")).setSortable()});
        g.setDataset(ds.get());
        // sortBy works on a sortable column without the grid being shown.
        g.sortBy(QStringLiteral("STOK_ADI"));
        QCOMPARE(texts(g, QStringLiteral("STOK_ADI")),
                 (QStringList{"Cam", "Çay", "Irmak", "İncir", "Oda", "Ödeme", "Su", "Şeker", "Un",
                              "Üzüm"}));
    }

    // Checks a hidden column marked setSortsRows. The grid shows rows in ID order even though the
    // select reads them in descending id order, and clearSorting returns to ID order rather than
    // the dataset's order.
    void aColumnCanGiveTheGridItsOrder()
    {
        GridFixture f;
        QVERIFY2(f.isValid(), qPrintable(f.error()));
        f.addCashLines();
        auto ds = f.open(QStringLiteral("select * from kasa_hareket order by id desc"));
        GridView g;
        QList<GridColumn> cols = cashColumns(&m_money);
        cols.removeLast(); // no BAKIYE in this select
        // Prepending makes ID column 0. Because it is hidden, visibleColumns must leave it out.
        cols.prepend(
            GridColumn(QStringLiteral("ID"), QStringLiteral("ID")).setHidden().setSortsRows());
        g.setColumns(cols);
        g.setDataset(ds.get());
        QCOMPARE(texts(g, QStringLiteral("EVRAK_NO")),
                 (QStringList{"A-001", "A-002", "B-001", "B-002", "C-001"}));
        // An explicit sort replaces the ID order while it lasts; C-001 has the largest GELIR.
        g.sortBy(QStringLiteral("GELIR"), Qt::DescendingOrder);
        QCOMPARE(g.text(0, QStringLiteral("EVRAK_NO")), QStringLiteral("C-001"));
        g.clearSorting();
        QCOMPARE(texts(g, QStringLiteral("EVRAK_NO")),
                 (QStringList{"A-001", "A-002", "B-001", "B-002", "C-001"}));
        QVERIFY(!g.visibleColumns().contains(0));
    }

    // Checks incremental search: typing on the grid jumps to the first row whose current-field
    // text starts with what was typed. It follows Turkish case rules and fetches further batches
    // only as far as the match.
    void incrementalSearchJumpsToTheFirstMatch()
    {
        GridFixture f;
        QVERIFY2(f.isValid(), qPrintable(f.error()));
        f.addProducts(2000);
        f.exec(QStringLiteral("update stok set stok_adi = 'Kalem' where id = 1500"));
        f.exec(QStringLiteral("update stok set stok_adi = 'Kağıt' where id = 1700"));
        f.exec(QStringLiteral("update stok set stok_adi = 'ılgın' where id = 1600"));
        auto ds = f.open(QStringLiteral("select * from stok order by id"));
        GridView g;
        g.setColumns({GridColumn(QStringLiteral("Barkod"), QStringLiteral("BARKOD")),
                      GridColumn(QStringLiteral("Ürün Adı"), QStringLiteral("STOK_ADI"))});
        g.setIncrementalSearch(true);
        g.setFetchBatch(50);
        g.setDataset(ds.get());
        showGrid(g);
        g.setCurrentField(QStringLiteral("STOK_ADI"));
        QTableView* v = g.centerView();

        type(v, QStringLiteral("ka"));
        QCOMPARE(g.text(g.currentRow(), QStringLiteral("STOK_ADI")), QStringLiteral("Kalem"));
        // Index 1499 is id 1500, since ids start at 1 and the select orders by id.
        QCOMPARE(ds->currentIndex(), 1499);
        QCOMPARE(g.searchText(), QStringLiteral("ka"));
        QVERIFY(!ds->allFetched()); // read only as far as needed

        type(v, QStringLiteral("ğ")); // "kağ": the next match
        QCOMPARE(g.text(g.currentRow(), QStringLiteral("STOK_ADI")), QStringLiteral("Kağıt"));
        type(v, QStringLiteral("x")); // nothing starts with "kağx": not taken
        QCOMPARE(g.searchText(), QStringLiteral("kağ"));
        QCOMPARE(ds->currentIndex(), 1699);
        // Backspace drops the last letter and searches again with the shorter text, which goes
        // back to Kalem.
        QTest::keyClick(v, Qt::Key_Backspace);
        QCOMPARE(g.searchText(), QStringLiteral("ka"));
        QCOMPARE(g.text(g.currentRow(), QStringLiteral("STOK_ADI")), QStringLiteral("Kalem"));

        // Escape empties the search text, so the next letter starts a new search.
        QTest::keyClick(v, Qt::Key_Escape);
        QCOMPARE(g.searchText(), QString());
        type(v, QStringLiteral("I")); // Turkish: I is the capital of ı
        QCOMPARE(g.text(g.currentRow(), QStringLiteral("STOK_ADI")), QStringLiteral("ılgın"));

        // Moving by other means starts a new search.
        g.setCurrentRow(0);
        QCOMPARE(g.searchText(), QString());
        g.setCurrentField(QStringLiteral("BARKOD"));
        // The search uses the current field, so the full barcode typed into BARKOD is expected to
        // land on row 9.
        type(v, QStringLiteral("8690000000010"));
        QCOMPARE(g.currentRow(), 9);
    }

    // Checks that changing a shared NumberFormatItem shows at once. The proxy emits dataChanged,
    // and both cells and footer switch to three decimals.
    void formatItemChangeShowsAtOnce()
    {
        GridFixture f;
        QVERIFY2(f.isValid(), qPrintable(f.error()));
        f.addProducts(3);
        auto ds = f.open(QStringLiteral("select * from stok order by id"));
        NumberFormatItem qty(NumberFormatItem::Kind::Quantity, 0);
        GridView g;
        g.setColumns({GridColumn(QStringLiteral("Satış Fiyatı"), QStringLiteral("SATIS_FIYAT"))
                          .setFormat(&m_money)
                          .setFooterSum()});
        g.setDataset(ds.get());
        showGrid(g);
        QCOMPARE(g.text(0, QStringLiteral("SATIS_FIYAT")), QStringLiteral("2,50 "));
        // The footer sums the three prices: 2,50 + 3,50 + 4,50 = 10,50.
        QCOMPARE(g.footerText(QStringLiteral("SATIS_FIYAT")), QStringLiteral("10,50 "));
        QSignalSpy changed(g.proxy(), &QAbstractItemModel::dataChanged);
        // setDecimals returns true when it takes the value, and the change reaches the view
        // through the proxy.
        QVERIFY(m_money.setDecimals(3));
        QVERIFY(changed.count() > 0);
        QCOMPARE(g.text(0, QStringLiteral("SATIS_FIYAT")), QStringLiteral("2,500 "));
        QCOMPARE(g.footerText(QStringLiteral("SATIS_FIYAT")), QStringLiteral("10,500 "));
        QVERIFY(!m_money.setDecimals(9)); // out of range: kept
        QCOMPARE(g.text(0, QStringLiteral("SATIS_FIYAT")), QStringLiteral("2,500 "));
    }

    // Checks searchRecord. It clears every filter, then shows and focuses the filter editor of the
    // column named with setSearchColumn. clearFilter later brings the hint back.
    void kayitAraClearsTheFilterAndFocusesThePresetColumn()
    {
        GridFixture f;
        QVERIFY2(f.isValid(), qPrintable(f.error()));
        f.addCashLines();
        auto ds = f.open(CashSelect);
        GridView g;
        g.setColumns(cashColumns(&m_money));
        g.setFilterRow(true, QStringLiteral("Arama ve filtreleme için tıklayınız.."));
        g.setSearchColumn(QStringLiteral("EVRAK_NO"));
        g.setDataset(ds.get());
        showGrid(g);
        // The window must be active for the hasFocus checks to hold.
        g.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&g));

        // setFilterText filters without using the editor; kira matches one row's description.
        g.setFilterText(QStringLiteral("ACIKLAMA"), QStringLiteral("kira"));
        QCOMPARE(g.rowCount(), 1);
        g.searchRecord();
        QCOMPARE(g.rowCount(), 5);
        QCOMPARE(g.filterText(QStringLiteral("ACIKLAMA")), QString());
        QLineEdit* editor = g.filterEditor(QStringLiteral("EVRAK_NO"));
        QVERIFY(editor->isVisible());
        QVERIFY(editor->hasFocus());
        // Typed into whatever widget has focus, which must be the EVRAK_NO editor.
        type(QApplication::focusWidget(), QStringLiteral("b-"));
        QCOMPARE(texts(g, QStringLiteral("EVRAK_NO")), (QStringList{"B-001", "B-002"}));

        // Down goes on to the rows; the row the user was on stays current.
        QTest::keyClick(editor, Qt::Key_Down);
        QVERIFY(g.leftView()->hasFocus());
        // Down leaves the editor for the left view, where EVRAK_NO is pinned. B-002 stays current;
        // in the dataset's id order it is index 3.
        QCOMPARE(g.text(g.currentRow(), QStringLiteral("EVRAK_NO")), QStringLiteral("B-002"));
        QCOMPARE(ds->currentIndex(), 3);

        g.clearFilter(); // "Filtreleme İptal"
        QCOMPARE(g.rowCount(), 5);
        QVERIFY(g.isFilterHintVisible());
    }

    // Checks the split into pinned and scrolling parts. Each part shows only its own columns, and
    // horizontal scrolling moves only the middle. Right, End and Down move the current cell across
    // parts, and focus goes to the part holding it.
    void fixedColumnsStayWhileTheMiddleScrolls()
    {
        GridFixture f;
        QVERIFY2(f.isValid(), qPrintable(f.error()));
        f.addCashLines();
        auto ds = f.open(CashSelect);
        GridView g;
        QList<GridColumn> cols = cashColumns(&m_money);
        // Widening ACIKLAMA to 900 inside a 700-wide grid forces a horizontal scroll bar.
        cols[3].setWidth(900);
        g.setColumns(cols);
        g.setDataset(ds.get());
        showGrid(g, 700, 250);
        g.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&g));

        QCOMPARE(g.visibleColumns(), (QList<int>{0, 1, 2, 3, 4, 5, 6}));
        QVERIFY(!g.leftView()->isColumnHidden(0) && !g.leftView()->isColumnHidden(1));
        QVERIFY(g.leftView()->isColumnHidden(2));
        QVERIFY(!g.rightView()->isColumnHidden(4) && !g.rightView()->isColumnHidden(6));
        QVERIFY(g.centerView()->isColumnHidden(0) && g.centerView()->isColumnHidden(4));
        // The two left columns are 100 each, the width the re-read slot showed for columns with no
        // set width.
        QCOMPARE(g.leftView()->width(), 200);

        QVERIFY(g.horizontalScrollBar()->isVisible());
        // Scrolling the grid's own bar to its end moves the middle header's offset, while both
        // pinned parts stay at 0.
        g.horizontalScrollBar()->setValue(g.horizontalScrollBar()->maximum());
        QCoreApplication::processEvents();
        QVERIFY(g.centerView()->horizontalHeader()->offset() > 0);
        QCOMPARE(g.leftView()->horizontalHeader()->offset(), 0);
        QCOMPARE(g.rightView()->horizontalHeader()->offset(), 0);

        // Keys move across the parts, and the part of the cell takes the focus.
        g.setCurrentField(QStringLiteral("EVRAK_NO"));
        // Focus must be in the left view so that it receives the Right key while EVRAK_NO is
        // current.
        g.leftView()->setFocus();
        // Right from EVRAK_NO, the last left column, goes to ISLEM_YERI in the middle and focuses
        // that part. End then goes to BAKIYE, the last column, in the right part.
        QTest::keyClick(g.leftView(), Qt::Key_Right);
        QCOMPARE(g.currentField(), QStringLiteral("ISLEM_YERI"));
        QVERIFY(g.centerView()->hasFocus());
        QTest::keyClick(g.centerView(), Qt::Key_End);
        QCOMPARE(g.currentField(), QStringLiteral("BAKIYE"));
        QVERIFY(g.rightView()->hasFocus());
        // Down in the right part moves both the grid and the dataset to row 1.
        QTest::keyClick(g.rightView(), Qt::Key_Down);
        QCOMPARE(g.currentRow(), 1);
        QCOMPARE(ds->currentIndex(), 1);
    }

    // Checks auto width. The middle columns share the middle viewport in the ratio of their set
    // widths, and a hidden column's share goes to the rest.
    void autoWidthFillsTheMiddleAndHiddenColumnsStayOut()
    {
        GridFixture f;
        QVERIFY2(f.isValid(), qPrintable(f.error()));
        f.addCashLines();
        auto ds = f.open(CashSelect);
        GridView g;
        QList<GridColumn> cols = cashColumns(&m_money);
        cols[2].setWidth(100); // ISLEM_YERI
        cols[3].setWidth(300); // ACIKLAMA
        g.setColumns(cols);
        g.setAutoWidth(true);
        g.setDataset(ds.get());
        showGrid(g, 1000, 250);
        QTableView* middle = g.centerView();
        const int available = middle->viewport()->width();
        QCOMPARE(middle->columnWidth(2) + middle->columnWidth(3), available);
        // Widths 100 and 300 give a 1:3 split of the viewport. The 4-pixel slack allows for
        // rounding, while the two widths still add up exactly to the viewport.
        QVERIFY(qAbs(middle->columnWidth(3) - 3 * middle->columnWidth(2)) <= 4);
        QVERIFY(!g.horizontalScrollBar()->isVisible());

        // Hiding ISLEM_YERI removes index 2 from visibleColumns, and ACIKLAMA alone fills the
        // middle.
        g.setColumnHidden(QStringLiteral("ISLEM_YERI"), true);
        QCOMPARE(g.visibleColumns(), (QList<int>{0, 1, 3, 4, 5, 6}));
        QCOMPARE(middle->columnWidth(3), available);
        g.setColumnHidden(QStringLiteral("ISLEM_YERI"), false);
        QCOMPARE(g.visibleColumns(), (QList<int>{0, 1, 2, 3, 4, 5, 6}));
    }

    // Checks editing in place. A key opens an editor holding it, and Return puts the value into
    // the dataset in Edit state. Leaving the row posts it. Text that is no number raises a warning
    // and reopens the editor with that text. An emptied cell sets null.
    void editsInPlaceAndRefusesBadInput()
    {
        GridFixture f;
        QVERIFY2(f.isValid(), qPrintable(f.error()));
        f.addProducts(3);
        db::Dataset ds(f.transaction());
        ds.setTable(
            QStringLiteral("STOK"),
            {QStringLiteral("STOK_ADI"), QStringLiteral("BARKOD"), QStringLiteral("SATIS_FIYAT")},
            QStringLiteral("select * from stok"), QStringLiteral("GEN_STOK_ID"));
        ds.open();
        GridView g;
        g.setColumns({GridColumn(QStringLiteral("Ürün Adı"), QStringLiteral("STOK_ADI")),
                      GridColumn(QStringLiteral("Satış Fiyatı"), QStringLiteral("SATIS_FIYAT"))
                          .setFormat(&m_money)});
        g.setEditable(true);
        g.setDataset(&ds);
        showGrid(g);
        g.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&g));
        // Checked below for the warning raised on bad input.
        testsupport::PromptRecorder prompts;
        QSignalSpy edited(&g, &GridView::cellEdited);

        g.setCurrentField(QStringLiteral("SATIS_FIYAT"));
        QTableView* v = g.centerView();
        v->setFocus();
        type(v, QStringLiteral("1"));
        // The first key goes to the view and opens an editor already holding 1. Later keys must go
        // to that editor, which now has focus.
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        QCOMPARE(editor->text(), QStringLiteral("1"));
        // Typed after the 1, so the editor holds 12,75, which is read with a decimal comma as
        // 12.75.
        type(editor, QStringLiteral("2,75"));
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents(); // Return commits through a queued call
        QCOMPARE(edited.count(), 1);
        QCOMPARE(edited.last().at(1).toString(), QStringLiteral("SATIS_FIYAT"));
        // The value is in the dataset but not yet in the database. cellEdited's second argument
        // names the field.
        QCOMPARE(ds.state(), db::Dataset::State::Edit);
        QCOMPARE(ds.field(QStringLiteral("SATIS_FIYAT")).asDecimal(), dec("12.75"));
        QCOMPARE(g.text(0, QStringLiteral("SATIS_FIYAT")), QStringLiteral("12,75 "));

        // Leaving the row writes it (the window commits when it chooses).
        g.setCurrentRow(1);
        // Moving to row 1 posts row 0, and the stored price reads back from the database as 12.75.
        QCOMPARE(ds.state(), db::Dataset::State::Browse);
        QCOMPARE(db::queryValue(f.transaction(),
                                QStringLiteral("select satis_fiyat from stok where id = 1"))
                     .value<Decimal>(),
                 dec("12.75"));

        // Text that is no number is refused and not lost.
        type(v, QStringLiteral("1"));
        // Row 1's editor opens holding 1; adding 2a makes 12a.
        editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        type(editor, QStringLiteral("2a"));
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        // There is one warning titled Uyarı that quotes the refused text. The dataset never leaves
        // Browse, and row 1 still shows 3,50.
        QCOMPARE(prompts.count(), 1);
        QCOMPARE(prompts.last().title, QStringLiteral("Uyarı"));
        QCOMPARE(prompts.last().icon, QMessageBox::Warning);
        QCOMPARE(prompts.last().text, QStringLiteral("\"12a\" geçerli bir sayı değil."));
        QCOMPARE(ds.state(), db::Dataset::State::Browse);
        QCOMPARE(g.text(1, QStringLiteral("SATIS_FIYAT")), QStringLiteral("3,50 "));
        // The editor comes back holding 12a after the warning, so QTRY waits for focus to return
        // to it.
        QTRY_VERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
        QCOMPARE(qobject_cast<QLineEdit*>(QApplication::focusWidget())->text(),
                 QStringLiteral("12a"));
        // Cleared: an empty cell is a null value.
        editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        // Emptying the editor commits null, which puts the dataset in Edit. cancel drops the
        // change, and 3,50 shows again.
        editor->clear();
        QTest::keyClick(editor, Qt::Key_Return);
        QCoreApplication::processEvents();
        QVERIFY(ds.field(QStringLiteral("SATIS_FIYAT")).isNull());
        ds.cancel();
        QCOMPARE(g.text(1, QStringLiteral("SATIS_FIYAT")), QStringLiteral("3,50 "));
    }

    // Checks Enter moving to the next cell. Enter goes right to the next column that takes focus.
    // On the last column it goes to the first such column of the next row and posts the row it
    // left. Columns that take no focus are skipped; read-only columns can still take focus.
    void enterMovesToTheNextEditableCell()
    {
        GridFixture f;
        QVERIFY2(f.isValid(), qPrintable(f.error()));
        f.addProducts(2);
        db::Dataset ds(f.transaction());
        ds.setTable(QStringLiteral("STOK"), {QStringLiteral("STOK_ADI"), QStringLiteral("BARKOD")},
                    QStringLiteral("select * from stok"));
        ds.open();
        GridView g;
        // BARKOD takes neither edits nor focus; BIRIM takes focus but no edits.
        g.setColumns(
            {GridColumn(QStringLiteral("Barkod"), QStringLiteral("BARKOD"))
                 .setEditable(false)
                 .setFocusable(false),
             GridColumn(QStringLiteral("Ürün Adı"), QStringLiteral("STOK_ADI")),
             GridColumn(QStringLiteral("Birim"), QStringLiteral("BIRIM")).setEditable(false)});
        g.setEditable(true);
        g.setEnterMovesToNextCell(true);
        g.setAlwaysShowEditor(true);
        g.setDataset(&ds);
        showGrid(g);
        g.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&g));
        QCOMPARE(g.currentField(), QStringLiteral("STOK_ADI")); // the first that takes focus
        g.centerView()->setFocus();
        // Moving away and back to STOK_ADI with alwaysShowEditor on opens its editor without any
        // key press.
        g.setCurrentField(QStringLiteral("BIRIM"));
        g.setCurrentField(QStringLiteral("STOK_ADI"));
        // The editor is open at once.
        QTRY_VERIFY(qobject_cast<QLineEdit*>(QApplication::focusWidget()));
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        editor->setText(QStringLiteral("Silgi"));
        // Return commits Silgi and moves to BIRIM on the same row.
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(g.currentField(), QStringLiteral("BIRIM"));
        QCOMPARE(g.currentRow(), 0);
        // Return on the last column goes to row 1, skips BARKOD to land on STOK_ADI, and posts row
        // 0 to the database.
        QTest::keyClick(g.centerView(), Qt::Key_Return);
        QCOMPARE(g.currentRow(), 1);
        QCOMPARE(g.currentField(), QStringLiteral("STOK_ADI")); // BARKOD takes no focus
        QCOMPARE(db::queryValue(f.transaction(),
                                QStringLiteral("select stok_adi from stok where id = 1"))
                     .toString(),
                 QStringLiteral("Silgi"));

        // A click on a cell that takes no focus chooses the row only.
        QTableView* v = g.centerView();
        // Column 0 is BARKOD, which takes no focus, so row 0 becomes current while the field stays
        // STOK_ADI.
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {},
                          v->visualRect(v->model()->index(0, 0)).center());
        QCOMPARE(g.currentRow(), 0);
        QCOMPARE(g.currentField(), QStringLiteral("STOK_ADI"));
    }
};

// Creates the QApplication the widget slots need and runs every slot, calling init before each
// one.
QTEST_MAIN(TestGridView)
#include "test_grid_view.moc"
