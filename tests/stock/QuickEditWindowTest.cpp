/*
 * Tests the quick-edit window, whose grid writes each product cell straight to the database. A
 * typed barcode or name and a category chosen from the drop-down are committed when the cell is
 * left, a refused value keeps the row in edit, and Escape drops the typing before it closes the
 * window. Every test gets a fresh StockFixture, with Siyah Zeytin under barcode Z1, and a
 * PromptRecorder from init. Results are checked from outside the window: product reads the
 * committed row through the fixture and listed runs a separate ProductList search, so a value held
 * only in the grid fails both checks.
 */
#include "stock/QuickEditWindow.h"

#include "stock/CategoryCellDelegate.h"
#include "stock/ProductList.h"
#include "tests/stock/StockFixture.h"
#include "tests/support/ProductRows.h"
#include "tests/support/PromptRecorder.h"
#include "tests/support/WindowInput.h"
#include "ui/GridView.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

using stock::QuickEditWindow;
using Database = StockFixture::Database;
using testsupport::choose;
using Row = testsupport::ProductRow;

class QuickEditWindowTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<StockFixture> f;
    std::unique_ptr<testsupport::PromptRecorder> prompts;

    // Shown and activated, since the tests type into it and depend on the focus.
    std::unique_ptr<QuickEditWindow> openWindow()
    {
        auto w = std::make_unique<QuickEditWindow>();
        showActive(*w);
        return w;
    }

    // The one product with this barcode, in the window's grid.
    void find(QuickEditWindow& w, const QString& barcode)
    {
        w.barcodeBox->setText(barcode);
        w.search();
        QCOMPARE(w.productGrid->rowCount(), 1);
        // Makes the single row current, since cell edits apply to the current row.
        w.productGrid->setCurrentRow(0);
    }

    // Committed, as another till reads it.
    QVariantList product(const QString& barcode)
    {
        const auto rows = f->inst.rows(
            Database::Data,
            QStringLiteral("select stok_adi, barkod, kategori_id from stok where barkod = :B"),
            {{QStringLiteral("B"), barcode}});
        // Empty when no product has the barcode, so value() on it gives invalid variants.
        return rows.isEmpty() ? QVariantList() : rows.first();
    }

    // What the product list finds for a barcode part.
    QList<Row> listed(const QString& barcode)
    {
        // A separate window that is never shown, whose search reads the database.
        stock::ProductList list;
        list.barcodeBox->setText(barcode);
        list.search();
        return testsupport::rowsOf(list);
    }

    // Opens the "Kategori" cell of the current row and chooses an entry.
    bool chooseCategory(QuickEditWindow& w, const QString& category)
    {
        w.productGrid->setCurrentField(QStringLiteral("KATEGORI"));
        QTableView* view = w.productGrid->centerView();
        view->setFocus();
        // Starts the delegate's editor on the current cell; openEditor then returns its combo box,
        // or null when no editor is open.
        view->edit(view->currentIndex());
        QComboBox* box = w.categoryEditor->openEditor();
        if (!box)
            return false;
        // An empty category finds the blank entry, which clears the category.
        const int at = box->findText(category);
        if (at < 0)
            return false;
        box->setCurrentIndex(at);
        // setCurrentIndex alone does not emit activated, which Qt emits for user choices, so the
        // signal is emitted here to play the user's pick.
        emit box->activated(at);
        // Lets events raised by the choice run before the caller checks the database.
        QCoreApplication::processEvents();
        return true;
    }

private slots:
    void init()
    {
        f = std::make_unique<StockFixture>();
        QVERIFY2(f->isValid(), qPrintable(f->error()));
        // Siyah Zeytin gets every column the tests read back: birim Kilo, kdv 8, and prices 80 and
        // 120.5.
        f->inst.execAll(
            Database::Data,
            {QStringLiteral("update stok set barkod = 'KLM-1' where stok_adi = 'Kalem'"),
             QStringLiteral("update stok set barkod = 'DFT-1' where stok_adi = 'Defter'"),
             QStringLiteral("insert into stok (id, stok_adi, barkod, kategori_id, birim, kdv, "
                            "alis_fiyat, satis_fiyat) values (next value for gen_stok_id, "
                            "'Siyah Zeytin', 'Z1', 1, 'Kilo', 8, 80, 120.5)")});
        prompts = std::make_unique<testsupport::PromptRecorder>();
    }
    void cleanup()
    {
        prompts.reset();
        f.reset();
    }

    void opens()
    {
        auto w = openWindow();
        QCOMPARE(w->windowTitle(), QStringLiteral("Ürün Hızlı Güncelleme"));
        QCOMPARE(w->headerLabel->text(), QStringLiteral("ÜRÜN HIZLI GÜNCELLEME"));
        QCOMPARE(w->productGrid->rowCount(), 0);
    }

    // A barcode or a name typed into the grid is committed when the cell is
    // left: the product list and another till find it at once. The other
    // columns of the product stay as they were.
    void typedCellIsCommittedAtOnce_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<Row>("listed");
        QTest::newRow("barcode") << "BARKOD"
                                 << "8690000000059"
                                 << Row{"Siyah Zeytin", "8690000000059", "Zeytin"};
        QTest::newRow("name") << "STOK_ADI"
                              << "Zeytin Siyah" << Row{"Zeytin Siyah", "Z1", "Zeytin"};
    }
    void typedCellIsCommittedAtOnce()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(Row, listed);
        auto w = openWindow();
        find(*w, QStringLiteral("Z1"));
        w->productGrid->setCurrentField(field);
        // Types into the current cell and leaves it, which is when the value is written.
        QVERIFY(testsupport::typeIntoCell(w->productGrid, typed));
        QVERIFY(prompts->isEmpty());
        // this-> picks the listed helper over the fetched variable of the same name.
        QCOMPARE(this->listed(listed.barcode), QList<Row>({listed}));
        const auto rest = f->inst.rows(
            Database::Data,
            QStringLiteral("select birim, kdv, alis_fiyat, satis_fiyat from stok where id = 3"));
        QCOMPARE(rest.first().value(0).toString(), QStringLiteral("Kilo"));
        // value(1) is kdv, still 8, and value(3) is satis_fiyat, still 120.5, which Decimal's
        // toString gives with six decimals.
        QVERIFY(rest.first().value(1).value<core::Decimal>() == core::Decimal::fromInt(8));
        QCOMPARE(rest.first().value(3).value<core::Decimal>().toString(),
                 QStringLiteral("120.500000"));
    }

    void categoryDropDownWritesTheKey()
    {
        auto w = openWindow();
        find(*w, QStringLiteral("Z1"));
        QVERIFY(chooseCategory(*w, QStringLiteral("Ayakkabı")));
        // Ayakkabı is kategori_id 3.
        QCOMPARE(product(QStringLiteral("Z1")).value(2).toLongLong(), 3);
        // The grid shows the new category's name, read back with the row.
        QCOMPARE(w->productGrid->text(0, QStringLiteral("KATEGORI")), QStringLiteral("Ayakkabı"));
        QCOMPARE(listed(QStringLiteral("Z1")), QList<Row>({Row{"Siyah Zeytin", "Z1", "Ayakkabı"}}));
        // The empty entry takes the category away.
        QVERIFY(chooseCategory(*w, QString()));
        // Written as NULL, not as an empty key.
        QVERIFY(product(QStringLiteral("Z1")).value(2).isNull());
        QCOMPARE(w->productGrid->text(0, QStringLiteral("KATEGORI")), QString());
    }

    void dropDownOffersTheCategoriesAndStartsOnTheProducts()
    {
        auto w = openWindow();
        find(*w, QStringLiteral("Z1"));
        w->productGrid->setCurrentField(QStringLiteral("KATEGORI"));
        QTableView* view = w->productGrid->centerView();
        view->setFocus();
        view->edit(view->currentIndex());
        QComboBox* box = w->categoryEditor->openEditor();
        QVERIFY(box);
        // Compared after sorting so the drop-down's own order does not matter; a blank entry is
        // offered besides the three categories.
        QCOMPARE(StockFixture::sorted(testsupport::itemsOf(box)),
                 QStringList({"", "Ayakkabı", "Zeytin", "Çay"}));
        // The editor opens on the product's current category.
        QCOMPARE(box->currentText(), QStringLiteral("Zeytin"));
        // Searching leaves the drop-down without writing a thing.
        w->search();
        // The editor is gone, and kategori_id is still 1, Zeytin.
        QVERIFY(!w->categoryEditor->openEditor());
        QCOMPARE(product(QStringLiteral("Z1")).value(2).toLongLong(), 1);
    }

    // A value the database refuses: its message, nothing committed, and the
    // row keeps what was typed until it is put right.
    void refusedCellIsShownAndNotCommitted()
    {
        auto w = openWindow();
        find(*w, QStringLiteral("Z1"));
        w->productGrid->setCurrentField(QStringLiteral("BARKOD"));
        // Sixty nines as a barcode, a value the database refuses.
        QVERIFY(testsupport::typeIntoCell(w->productGrid, QString(60, u'9')));
        QCOMPARE(prompts->count(), 1);
        QCOMPARE(prompts->last().icon, QMessageBox::Critical);
        // The row stays in edit with the typed value, while the committed row is unchanged under
        // Z1.
        QVERIFY(w->productRows.isEditing());
        QCOMPARE(product(QStringLiteral("Z1")).value(0).toString(), QStringLiteral("Siyah Zeytin"));
        // Put right, it is written with the next cell.
        w->productGrid->setCurrentField(QStringLiteral("BARKOD"));
        // The corrected barcode posts the row and commits it, so the product is now found under
        // Z9.
        QVERIFY(testsupport::typeIntoCell(w->productGrid, QStringLiteral("Z9")));
        QVERIFY(!w->productRows.isEditing());
        QCOMPARE(product(QStringLiteral("Z9")).value(0).toString(), QStringLiteral("Siyah Zeytin"));
    }

    // Escape in a cell being typed drops the typing and keeps the window;
    // the next Escape closes it, and nothing was written.
    void escapeDropsTheTypedCell()
    {
        auto w = openWindow();
        find(*w, QStringLiteral("Z1"));
        w->productGrid->setCurrentField(QStringLiteral("STOK_ADI"));
        QTableView* view = w->productGrid->centerView();
        view->setFocus();
        // A key typed into the view opens the cell editor, which takes the focus and the Y.
        QTest::keyClicks(view, QStringLiteral("Y"));
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(editor);
        QTest::keyClicks(editor, QStringLiteral("anlis"));
        // The first Escape only cancels the editor.
        QTest::keyClick(editor, Qt::Key_Escape);
        QVERIFY(w->isVisible());
        QCOMPARE(w->productGrid->text(0, QStringLiteral("STOK_ADI")),
                 QStringLiteral("Siyah Zeytin"));
        // Escape again, now on the grid, closes the window.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!w->isVisible());
        QVERIFY(prompts->isEmpty());
        QCOMPARE(product(QStringLiteral("Z1")).value(0).toString(), QStringLiteral("Siyah Zeytin"));
    }

    void oneWindowAtATime()
    {
        QWidget owner;
        // create returns the window, or null while one already exists.
        QWidget* first = QuickEditWindow::create(&owner);
        QVERIFY(first);
        QCOMPARE(QuickEditWindow::create(&owner), nullptr);
        // Deleting the window clears the static instance, so create works again.
        delete first;
        QVERIFY(!QuickEditWindow::instance);
        QWidget* second = QuickEditWindow::create(&owner);
        QVERIFY(second);
        delete second;
    }
};

QTEST_MAIN(QuickEditWindowTest)
#include "QuickEditWindowTest.moc"
