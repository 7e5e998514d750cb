// The grid as assistive technology reads it: the cells of its table views
// with the texts the grid shows, the captions as column headers, and the
// controls the grid makes itself (filter boxes, footer cells, cell editors)
// named by the text a person reads by them.
//
// Offscreen there is no accessibility bridge: QAccessible::isActive() stays
// false (setActive(true) only tells the activation observers), yet
// queryAccessibleInterface() builds the whole tree. What does not happen
// without a bridge is the notice to a table interface that its rows
// changed, so each walk here is over a grid whose rows are in place before
// its first query.

#include "core/NumberFormatItem.h"
#include "tests/support/GridFixture.h"
#include "ui/GridView.h"

#include <QAccessible>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

using core::NumberFormatItem;
using ui::GridColumn;
using ui::GridView;
using Pin = ui::GridColumn::Pin;

namespace {

// Every row gets an extra null numeric column named bakiye. No column in cashColumns names it, so
// it is in the dataset but never shown.
const QString CashSelect = QStringLiteral(
    "select k.*, cast(null as numeric(18,2)) as bakiye from kasa_hareket k order by k.id");
// The hint the filter row shows until a search starts; filterBoxesNamedByTheirCaptions reads it
// back as the header's description.
const QString Hint = QStringLiteral("Arama ve filtreleme için tıklayınız..");

// The cash lines of the fixture and one with a grouped amount.
void addLines(GridFixture& f)
{
    // The fixture's lines come first. With this sixth line ordered by id, the count footer reads
    // "Satır : 6" and the grouped amount sits at row 5, where cellsReadAsShown expects "1.234,50".
    f.addCashLines();
    f.exec(QStringLiteral("insert into kasa_hareket (id, tarih, evrak_no, islem_yeri, gelir, "
                          "gider, aciklama, gelir_gider) values "
                          "(6, '10.01.2026', 'C-002', 2, 1234.50, 0, 'Devir', 1)"));
}

// Six columns spread over the three parts: the date pinned left, both money columns pinned right,
// the rest in the middle. The date column counts rows in its footer and the money columns sum
// theirs, both given the same format item.
QList<GridColumn> cashColumns(const NumberFormatItem* money)
{
    return {
        GridColumn(QStringLiteral("Makbuz Tarihi"), QStringLiteral("TARIH"))
            .setPinned(Pin::Left)
            .setFooterCount(QStringLiteral("Satır :, 0")),
        GridColumn(QStringLiteral("Evrak No"), QStringLiteral("EVRAK_NO")),
        GridColumn(QStringLiteral("İşlem Yeri"), QStringLiteral("ISLEM_YERI"))
            .setCodes({{1, QStringLiteral("Kasa")}, {2, QStringLiteral("Vantiro")}}),
        GridColumn(QStringLiteral("İzahat(Açıklama)"), QStringLiteral("ACIKLAMA")).setWidth(150),
        GridColumn(QStringLiteral("Giren"), QStringLiteral("GELIR"))
            .setFormat(money)
            .setPinned(Pin::Right)
            .setFooterSum(),
        GridColumn(QStringLiteral("Çıkan"), QStringLiteral("GIDER"))
            .setFormat(money)
            .setPinned(Pin::Right)
            .setFooterSum(),
    };
}

// A fixed size and an exposed window before returning, so the parts have laid out their columns
// and footers when a test queries them; processEvents lets queued layout work finish first.
void showGrid(GridView& g)
{
    g.resize(900, 300);
    g.show();
    QVERIFY(QTest::qWaitForWindowExposed(&g));
    QCoreApplication::processEvents();
}

// Every interface under `root` that is a table: the grid's parts.
void collectTables(QAccessibleInterface* root, QList<QAccessibleInterface*>* out)
{
    if (!root)
        return;
    // A table stops the descent: its cells are reached through its table interface, not collected
    // as children here.
    if (root->tableInterface()) {
        out->append(root);
        return;
    }
    // Depth-first over children in order, so tables come out in the order the tree lists them.
    for (int i = 0; i < root->childCount(); ++i)
        collectTables(root->child(i), out);
}

QList<QAccessibleInterface*> tablesOf(GridView& g)
{
    QList<QAccessibleInterface*> tables;
    collectTables(QAccessible::queryAccessibleInterface(&g), &tables);
    return tables;
}

// The cell of the part that shows the column; nullptr when none does.
QAccessibleInterface* shownCell(GridView& g, int row, const QString& field)
{
    // One column index serves every part: a part carries all the grid's columns and hides the ones
    // another part shows.
    const int column = g.columnIndex(field);
    for (QAccessibleInterface* table : tablesOf(g)) {
        QAccessibleInterface* cell = table->tableInterface()->cellAt(row, column);
        // An invisible cell belongs to a column this part hides, so the first part with a visible
        // cell is the one showing the field; nullptr comes back when no part yields one.
        if (cell && !cell->state().invisible)
            return cell;
    }
    return nullptr;
}

QAccessibleInterface* footerOf(QTableView* part)
{
    // The footer strip sits beside the part in the part's container.
    QAccessibleInterface* container = QAccessible::queryAccessibleInterface(part->parentWidget());
    // Checked child by child; a null container or one without a Footer child gives nullptr.
    for (int i = 0; container && i < container->childCount(); ++i)
        if (container->child(i)->role() == QAccessible::Footer)
            return container->child(i);
    return nullptr;
}

QTableView* partShowing(const GridView& g, const QString& field)
{
    const int c = g.columnIndex(field);
    // Left, middle, right in that order; the first part that does not hide the column wins,
    // nullptr when all hide it.
    for (QTableView* v : {g.leftView(), g.centerView(), g.rightView()})
        if (!v->isColumnHidden(c))
            return v;
    return nullptr;
}

} // namespace

class TestGridAccessible : public QObject
{
    Q_OBJECT
private:
    // One money format with two places, given by address to both money columns; as a member it
    // outlives any grid built inside a test function.
    NumberFormatItem m_money{NumberFormatItem::Kind::Money, 2};

private slots:
    void cellsReadAsShown_data()
    {
        // Each row names a grid row, a field, the text its cell must read and the caption its
        // header cell must read.
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("caption");
        QTest::newRow("date, fixed left") << 0 << "TARIH"
                                          << "05.01.2026"
                                          << "Makbuz Tarihi";
        QTest::newRow("text") << 2 << "ACIKLAMA"
                              << "ılık su"
                              << "İzahat(Açıklama)";
        QTest::newRow("code") << 1 << "ISLEM_YERI"
                              << "Vantiro"
                              << "İşlem Yeri";
        // Row 4's origin code has no text in the column's list, so the cell reads empty rather
        // than showing the number.
        QTest::newRow("unlisted code") << 4 << "ISLEM_YERI"
                                       << ""
                                       << "İşlem Yeri";
        QTest::newRow("money, fixed right") << 5 << "GELIR"
                                            << "1.234,50"
                                            << "Giren";
        // A zero amount still goes through the money pattern and keeps its two places.
        QTest::newRow("money, zero") << 0 << "GIDER"
                                     << "0,00"
                                     << "Çıkan";
    }

    void cellsReadAsShown()
    {
        QFETCH(int, row);
        QFETCH(QString, field);
        QFETCH(QString, text);
        QFETCH(QString, caption);
        // A fresh fixture and grid for each data row, columns set before the dataset, so every
        // walk starts from the same state.
        GridFixture f;
        QVERIFY2(f.isValid(), qPrintable(f.error()));
        addLines(f);
        auto ds = f.open(CashSelect);
        GridView g;
        g.setColumns(cashColumns(&m_money));
        g.setDataset(ds.get());
        showGrid(g);

        // Found in whichever part shows the field, so pinned left and right columns are read from
        // their own tables.
        QAccessibleInterface* cell = shownCell(g, row, field);
        QVERIFY(cell);
        QCOMPARE(cell->role(), QAccessible::Cell);
        // The text as it reads, without the blank the money pattern keeps
        // at its right.
        QCOMPARE(cell->text(QAccessible::Name), text);
        // Ties the accessible name to what the grid itself shows for the same row and field.
        QCOMPARE(cell->text(QAccessible::Name), g.text(row, field).trimmed());
        const QList<QAccessibleInterface*> headers =
            cell->tableCellInterface()->columnHeaderCells();
        // Exactly one header cell: the caption of this column, not the header of the whole part.
        QCOMPARE(headers.size(), 1);
        QCOMPARE(headers.first()->text(QAccessible::Name), caption);
    }

    void everyShownCellOnceInTheGridsOrder()
    {
        // Filtered and sorted before the first look: the tables show the
        // grid's rows, each column in the one part that shows it.
        GridFixture f;
        QVERIFY2(f.isValid(), qPrintable(f.error()));
        addLines(f);
        auto ds = f.open(CashSelect);
        GridView g;
        g.setColumns(cashColumns(&m_money));
        g.setDataset(ds.get());
        g.setFilterText(QStringLiteral("ISLEM_YERI"), QStringLiteral("vantiro"));
        g.sortBy(QStringLiteral("GELIR"), Qt::DescendingOrder);
        // The lowercase filter text still matches the shown code text "Vantiro" and leaves three
        // rows; the descending sort then puts the 1234.50 line at row 0.
        showGrid(g);
        QCOMPARE(g.rowCount(), 3);

        const QList<QAccessibleInterface*> tables = tablesOf(g);
        // One table per part: left, middle and right.
        QCOMPARE(tables.size(), 3);
        QStringList seen;
        for (QAccessibleInterface* table : tables) {
            QAccessibleTableInterface* t = table->tableInterface();
            // Each part has exactly the grid's filtered row count.
            QCOMPARE(t->rowCount(), g.rowCount());
            for (int c = 0; c < t->columnCount(); ++c) {
                // Table column c is grid column c in every part; the columns a part hides are
                // skipped below through the invisible state.
                const QString field = g.columns().at(c).field();
                for (int r = 0; r < t->rowCount(); ++r) {
                    QAccessibleInterface* cell = t->cellAt(r, c);
                    QVERIFY(cell);
                    if (cell->state().invisible)
                        continue;
                    QCOMPARE(cell->text(QAccessible::Name), g.text(r, field).trimmed());
                    // A field is recorded once, from row 0 of the part that shows it, so a column
                    // shown in two parts would appear twice in seen.
                    if (r == 0)
                        seen << field;
                }
            }
        }
        seen.sort();
        QStringList all;
        for (const GridColumn& c : g.columns())
            all << c.field();
        all.sort();
        // Equal sorted lists mean each column shows in exactly one part and none is left out.
        QCOMPARE(seen, all);
        // Row 0 holds the largest GELIR after the descending sort: the 1234.50 line added by
        // addLines.
        QCOMPARE(shownCell(g, 0, QStringLiteral("GELIR"))->text(QAccessible::Name),
                 QStringLiteral("1.234,50"));
        QCOMPARE(shownCell(g, 2, QStringLiteral("ACIKLAMA"))->text(QAccessible::Name),
                 QStringLiteral("ISPARTA gideri"));
    }

    void filterBoxesNamedByTheirCaptions_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("caption");
        QTest::newRow("fixed left") << "TARIH"
                                    << "Makbuz Tarihi";
        QTest::newRow("middle") << "ACIKLAMA"
                                << "İzahat(Açıklama)";
        QTest::newRow("fixed right") << "GIDER"
                                     << "Çıkan";
    }

    void filterBoxesNamedByTheirCaptions()
    {
        QFETCH(QString, field);
        QFETCH(QString, caption);
        GridFixture f;
        QVERIFY2(f.isValid(), qPrintable(f.error()));
        addLines(f);
        auto ds = f.open(CashSelect);
        GridView g;
        // The filter row is switched on before the columns and dataset, with the hint as its text.
        g.setFilterRow(true, Hint);
        g.setColumns(cashColumns(&m_money));
        g.setDataset(ds.get());
        showGrid(g);

        // While the hint shows, it is what the header says.
        QTableView* part = partShowing(g, field);
        // The header of the part that shows the field carries the hint as its description before
        // any search.
        QAccessibleInterface* header =
            QAccessible::queryAccessibleInterface(part->horizontalHeader());
        QCOMPARE(header->text(QAccessible::Description), Hint);

        // Starting a search brings up the filter editors; the box must be visible before its name
        // is checked.
        g.searchRecord();
        QLineEdit* box = g.filterEditor(field);
        QVERIFY(box);
        QVERIFY(box->isVisible());
        QAccessibleInterface* boxFace = QAccessible::queryAccessibleInterface(box);
        // The box reads as editable text named by the caption above it.
        QCOMPARE(boxFace->role(), QAccessible::EditableText);
        QCOMPARE(boxFace->text(QAccessible::Name), caption);

        // New columns, new captions over the same boxes.
        QList<GridColumn> renamed = cashColumns(&m_money);
        // Every caption gets a suffix and the columns are set again; the boxes are then asked for
        // again by field.
        for (GridColumn& c : renamed)
            c.setCaption(c.caption() + QStringLiteral(" (TL)"));
        g.setColumns(renamed);
        QCOMPARE(
            QAccessible::queryAccessibleInterface(g.filterEditor(field))->text(QAccessible::Name),
            caption + QStringLiteral(" (TL)"));
    }

    void footerCellsNamedByTheirTexts()
    {
        GridFixture f;
        QVERIFY2(f.isValid(), qPrintable(f.error()));
        addLines(f);
        auto ds = f.open(CashSelect);
        GridView g;
        g.setColumns(cashColumns(&m_money));
        g.setDataset(ds.get());
        showGrid(g);
        // The grid's footer text keeps the money pattern's trailing blank; the accessible names
        // below are compared without it.
        QCOMPARE(g.footerText(QStringLiteral("GELIR")), QStringLiteral("2.585,10 "));

        QAccessibleInterface* left = footerOf(g.leftView());
        QVERIFY(left);
        // The left part has one footer cell, the row count of the date column, described by that
        // column's caption.
        QCOMPARE(left->childCount(), 1);
        QCOMPARE(left->child(0)->role(), QAccessible::StaticText);
        QCOMPARE(left->child(0)->text(QAccessible::Name), QStringLiteral("Satır : 6"));
        QCOMPARE(left->child(0)->text(QAccessible::Description), QStringLiteral("Makbuz Tarihi"));
        // Parent and index lead back to the footer, so walking up and down the tree reaches the
        // same cell.
        QCOMPARE(left->child(0)->parent(), left);
        QCOMPARE(left->indexOfChild(left->child(0)), 0);

        QAccessibleInterface* right = footerOf(g.rightView());
        QVERIFY(right);
        // Two cells on the right, one for each summed money column in column order; the footer
        // itself reads their texts joined by "; ".
        QCOMPARE(right->childCount(), 2);
        QCOMPARE(right->child(0)->text(QAccessible::Name), QStringLiteral("2.585,10"));
        QCOMPARE(right->child(0)->text(QAccessible::Description), QStringLiteral("Giren"));
        QCOMPARE(right->child(1)->text(QAccessible::Name), QStringLiteral("50,25"));
        QCOMPARE(right->text(QAccessible::Name), QStringLiteral("2.585,10; 50,25"));
        // The first cell is visible and lies within the footer's rectangle.
        QVERIFY(!right->child(0)->state().invisible);
        QVERIFY(right->child(0)->rect().intersects(right->rect()));

        // The middle shows no footer text: no cells to read.
        QAccessibleInterface* middle = footerOf(g.centerView());
        QVERIFY(middle);
        QCOMPARE(middle->childCount(), 0);

        // A value the cell shows later is what it reads.
        g.setFooterValue(QStringLiteral("GELIR"), QVariant::fromValue(core::Decimal(100, 0)));
        // The interface taken earlier now reads the new value, so the cell's name follows the
        // footer's current text instead of a copy made when it was built.
        QCOMPARE(right->child(0)->text(QAccessible::Name), QStringLiteral("100,00"));
    }

    void cellEditorNamedByItsCaption()
    {
        GridFixture f;
        QVERIFY2(f.isValid(), qPrintable(f.error()));
        addLines(f);
        auto ds = f.open(CashSelect);
        GridView g;
        g.setColumns(cashColumns(&m_money));
        // Editing is turned on before the dataset is set.
        g.setEditable(true);
        g.setDataset(ds.get());
        showGrid(g);
        // The current cell moves to ACIKLAMA and focus goes to the part showing it, so the F2
        // press reaches that view and opens an editor.
        g.setCurrentField(QStringLiteral("ACIKLAMA"));
        QTableView* part = partShowing(g, QStringLiteral("ACIKLAMA"));
        part->setFocus();
        QTest::keyClick(part, Qt::Key_F2);
        // The editor is a line edit under the part's viewport, starting with the description of
        // the current line.
        auto* editor = part->viewport()->findChild<QLineEdit*>();
        QVERIFY(editor);
        QCOMPARE(editor->text(), QStringLiteral("İstanbul şubesi"));
        // Named by its column's caption, not by its content.
        QCOMPARE(QAccessible::queryAccessibleInterface(editor)->text(QAccessible::Name),
                 QStringLiteral("İzahat(Açıklama)"));
        // Ends the edit through the grid before the test returns and the grid is destroyed.
        g.commitEditor();
    }
};

QTEST_MAIN(TestGridAccessible)
#include "test_grid_accessible.moc"
