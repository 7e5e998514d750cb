/*
 * Tests the product picker opened over the sale screen. It checks searching by barcode, name and
 * category with a chosen sort, clearing choices with Delete, and how quotes, wildcards and foreign
 * characters are treated. It also checks the keys and clicks that pick a product into the basket,
 * the quantity rules, opening from the sale screen, the new-product permission and accessible
 * names. Each test gets a new till fixture and prompt recorder from init, which also adds two
 * categories: Elma is filed under one, Süt and Peynir under the other, and Ekmek under none.
 * Results are read back from the picker's grid as Row values, and the basket straight from the
 * TMP_SATIS table through the fixture.
 */
#include "sale/ProductPicker.h"

#include "app/Application.h"
#include "data/DataModules.h"
#include "sale/SaleScreen.h"
#include "tests/support/AccessibleTree.h"
#include "tests/support/PromptRecorder.h"
#include "tests/support/TillFixture.h"
#include "ui/GridView.h"
#include "ui/NumberEdit.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

using Database = TillFixture::Database;

namespace {

// A product as the result grid shows it.
struct Row
{
    QString barcode;
    QString name;
    QString category;
    // The defaulted equality compares all three texts, so QCOMPARE on a QList<Row> checks every
    // field of every row in order.
    friend bool operator==(const Row&, const Row&) = default;
};

// Reads every grid row in the grid's own order, taking each value by its column name rather than
// its position.
QList<Row> rowsOf(const sale::ProductPicker& picker)
{
    QList<Row> rows;
    for (int row = 0; row < picker.resultGrid->rowCount(); ++row)
        rows.append({picker.resultGrid->value(row, QStringLiteral("BARKOD")).toString(),
                     picker.resultGrid->value(row, QStringLiteral("STOK_ADI")).toString(),
                     picker.resultGrid->value(row, QStringLiteral("KATEGORI")).toString()});
    return rows;
}

// Only the barcodes, for the tests where the order or the other columns do not matter.
QStringList barcodesOf(const sale::ProductPicker& picker)
{
    QStringList codes;
    for (const Row& r : rowsOf(picker))
        codes << r.barcode;
    return codes;
}

} // namespace

namespace QTest {
// Gives QCOMPARE a readable form of a Row for its failure messages; the text is copied with
// qstrdup because QTest frees the returned string itself.
template <> char* toString(const Row& row)
{
    return qstrdup(
        qPrintable(QStringLiteral("(%1, %2, %3)").arg(row.barcode, row.name, row.category)));
}
} // namespace QTest

// Registers Row with the meta-type system, so that a QList<Row> can serve as a data column in
// search_data.
Q_DECLARE_METATYPE(Row)

class ProductPickerTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TillFixture> till;
    std::unique_ptr<testsupport::PromptRecorder> prompts;

    sale::SaleScreen& screen() { return till->screen(); }

    // The picker is built on the sale screen, shown and made the active window so that the focus
    // and key checks reach it. The caller owns it, so resetting the pointer destroys the picker,
    // and opening() relies on this to see the static instance cleared.
    std::unique_ptr<sale::ProductPicker> openPicker()
    {
        auto picker = std::make_unique<sale::ProductPicker>(screen());
        picker->show();
        QApplication::setActiveWindow(picker.get());
        return picker;
    }

    // The basket as stored: product, quantity, direction, amount.
    QList<QVariantList> basket()
    {
        // Ordered by ID, so the lines come back in the order they were added.
        return till->rows(Database::Data,
                          QStringLiteral("SELECT STOK_ID, MIKTAR, GIRIS_CIKIS, TUTAR FROM "
                                         "TMP_SATIS ORDER BY ID"));
    }

    // The ID of the product carrying this barcode, compared with the STOK_ID of basket lines.
    qint64 productId(const QString& barcode)
    {
        return till
            ->scalar(Database::Data, QStringLiteral("SELECT ID FROM STOK WHERE BARKOD = :B"),
                     {{QStringLiteral("B"), barcode}})
            .toLongLong();
    }

    // Searches the barcode and leaves the grid on the first row found.
    void find(sale::ProductPicker& picker, const QString& barcode)
    {
        picker.barcodeBox->setText(barcode);
        picker.search();
        QVERIFY(!picker.results.isEmpty());
    }

private slots:
    void init()
    {
        till = std::make_unique<TillFixture>();
        QVERIFY2(till->isValid(), qPrintable(till->error()));
        prompts = std::make_unique<testsupport::PromptRecorder>();
        // Category IDs 1 and 2 are given explicitly so that the updates below can refer to them.
        till->exec(Database::Data,
                   QStringLiteral("INSERT INTO KATEGORI (ID, KATEGORI) VALUES (1, 'Meyve')"));
        till->exec(Database::Data, QStringLiteral("INSERT INTO KATEGORI (ID, KATEGORI) VALUES "
                                                  "(2, 'Süt Ürünleri')"));
        till->exec(Database::Data,
                   QStringLiteral("UPDATE STOK SET KATEGORI_ID = 1 WHERE BARKOD = '%1'")
                       .arg(fixture::Elma));
        till->exec(Database::Data,
                   QStringLiteral("UPDATE STOK SET KATEGORI_ID = 2 WHERE BARKOD IN ('%1', '%2')")
                       .arg(fixture::Sut, fixture::Peynir));
    }
    void cleanup()
    {
        till.reset();
        prompts.reset();
    }

    // The state on opening: focus in the barcode box, sort by barcode (button id 1), no category
    // chosen, two categories listed and a quantity of 1.
    void opening()
    {
        till->login();
        till->openSaleScreen();
        auto picker = openPicker();
        QCOMPARE(picker->windowTitle(), QStringLiteral("Ürünler"));
        QCOMPARE(sale::ProductPicker::instance, picker.get());
        QCOMPARE(QApplication::focusWidget(), picker->barcodeBox);
        QCOMPARE(picker->sortGroup->checkedId(), 1);
        QCOMPARE(picker->categoryBox->currentIndex(), -1);
        QCOMPARE(picker->categoryBox->count(), 2);
        // Index 1 is the category holding Süt and Peynir; search_data uses this same index.
        QCOMPARE(picker->categoryBox->itemText(1), QStringLiteral("Süt Ürünleri"));
        QCOMPARE(picker->quantityBox->value(), core::Decimal::fromInt(1));
        // The grid is empty until the first search.
        QVERIFY(!picker->results.isActive());
        QCOMPARE(picker->resultGrid->rowCount(), 0);
        // Destroying the picker clears the static instance.
        picker.reset();
        QVERIFY(!sale::ProductPicker::instance);
    }

    void search_data()
    {
        QTest::addColumn<QString>("barcode");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("category"); // index in the list, -1 none
        QTest::addColumn<int>("sort");     // 0: cleared with Delete
        QTest::addColumn<QList<Row>>("rows");
        const Row elma{fixture::Elma, QStringLiteral("Elma"), QStringLiteral("Meyve")};
        const Row sut{fixture::Sut, QStringLiteral("Süt"), QStringLiteral("Süt Ürünleri")};
        const Row ekmek{fixture::Ekmek, QStringLiteral("Ekmek"), QString()};
        const Row peynir{fixture::Peynir, QStringLiteral("Peynir"), QStringLiteral("Süt Ürünleri")};
        // With no criteria, all four products are found; only the sort choice changes their order.
        QTest::newRow("no criteria, by barcode")
            << ""
            << "" << -1 << 1 << QList<Row>{elma, sut, peynir, ekmek};
        QTest::newRow("no criteria, by name")
            << ""
            << "" << -1 << 2 << QList<Row>{ekmek, elma, peynir, sut};
        // Both criteria must hold at once: "86" in the barcode and "e" in the name leave Elma and
        // Peynir, while Süt has no "e" and Ekmek's barcode lacks "86".
        QTest::newRow("part of the barcode and of the name")
            << "86"
            << "e" << -1 << 1 << QList<Row>{elma, peynir};
        // Lower-case letters in the barcode are upper-cased before the search, so "abc" finds
        // Ekmek.
        QTest::newRow("lower-case barcode") << "abc"
                                            << "" << -1 << 1 << QList<Row>{ekmek};
        // Only a to z are upper-cased: "i" becomes "I", not the Turkish "İ".
        QTest::newRow("dotted i upper-cased as I") << ""
                                                   << "nir" << -1 << 1 << QList<Row>{peynir};
        // Category index 1 sorted by name gives Peynir before Süt.
        QTest::newRow("category, by name") << ""
                                           << "" << 1 << 2 << QList<Row>{peynir, sut};
        // "SÜ" typed in capitals matches Süt inside that category.
        QTest::newRow("category and name in capitals") << ""
                                                       << "SÜ" << 1 << 1 << QList<Row>{sut};
        // A typed "ü" stays as it is, and the database upper-cases the name.
        QTest::newRow("category and name with a small ü") << ""
                                                          << "sü" << 1 << 1 << QList<Row>{};
        // An unknown barcode leaves the grid empty and raises no prompt.
        QTest::newRow("not found") << "XYZ"
                                   << "" << -1 << 1 << QList<Row>{};
    }
    // Each data row sets every criterion before one search. Sort 2 checks the by-name button, and
    // any other value leaves the default by-barcode choice checked.
    void search()
    {
        QFETCH(QString, barcode);
        QFETCH(QString, name);
        QFETCH(int, category);
        QFETCH(int, sort);
        QFETCH(QList<Row>, rows);
        till->login();
        till->openSaleScreen();
        auto picker = openPicker();
        picker->barcodeBox->setText(barcode);
        picker->nameBox->setText(name);
        picker->categoryBox->setCurrentIndex(category);
        if (sort == 2)
            picker->byNameButton->setChecked(true);
        picker->search();
        if (sort == 0) {
            // Delete on the sort order clears it: the database's own order.
            picker->byBarcodeButton->setFocus();
            QTest::keyClick(picker->byBarcodeButton, Qt::Key_Delete);
            QCOMPARE(picker->sortGroup->checkedId(), -1);
        }
        QCOMPARE(rowsOf(*picker), rows);
        QVERIFY(prompts->isEmpty());
    }

    // Delete on the category box sets it to no category, and Delete on a focused sort button
    // unchecks the whole group. The later search uses category 1, chosen again, with no sort, so
    // the barcodes are sorted before they are compared.
    void categoryAndSortClearedWithDelete()
    {
        till->login();
        till->openSaleScreen();
        auto picker = openPicker();
        picker->categoryBox->setCurrentIndex(1);
        picker->categoryBox->setFocus();
        QTest::keyClick(picker->categoryBox, Qt::Key_Delete);
        QCOMPARE(picker->categoryBox->currentIndex(), -1);
        picker->categoryBox->setCurrentIndex(1);
        picker->byNameButton->setChecked(true);
        picker->byNameButton->setFocus();
        QTest::keyClick(picker->byNameButton, Qt::Key_Delete);
        QCOMPARE(picker->sortGroup->checkedId(), -1);
        picker->search();
        QStringList found = barcodesOf(*picker);
        found.sort();
        QCOMPARE(found, (QStringList{fixture::Sut, fixture::Peynir}));
    }

    // What the cashier types is searched for as it stands: an apostrophe
    // cannot end the text early, "%" and "_" are no wildcards.
    void typedCharactersMatchThemselves_data()
    {
        QTest::addColumn<QString>("barcode");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("found");
        // "Q'" matches the barcode Q'1, so the quote is searched for as a character.
        QTest::newRow("apostrophe in the barcode") << "Q'"
                                                   << "" << QStringList{"Q'1"};
        QTest::newRow("apostrophe in the name") << ""
                                                << "ali'n" << QStringList{"Q'1"};
        // The injection text is compared as plain text and matches nothing.
        QTest::newRow("injection") << "1' or '1'='1"
                                   << "" << QStringList{};
        // "K%" finds K%5 but not K15, so the percent sign is taken literally.
        QTest::newRow("percent in the barcode") << "K%"
                                                << "" << QStringList{"K%5"};
        QTest::newRow("percent in the name") << ""
                                             << "%5" << QStringList{"K%5"};
        // "A_" finds A_B but not AXB, so the underscore does not stand for any character.
        QTest::newRow("underscore in the barcode") << "A_"
                                                   << "" << QStringList{"A_B"};
        QTest::newRow("underscore in the name") << ""
                                                << "_" << QStringList{"A_B"};
        // A backslash matches the product B\1.
        QTest::newRow("backslash") << "\\"
                                   << "" << QStringList{"B\\1"};
        // Nothing is found here, so the typed backslash does not turn the percent sign after it
        // into an escaped one: the search looks for the two characters together.
        QTest::newRow("backslash and percent") << "\\%"
                                               << "" << QStringList{};
        // The longest texts the boxes take, each character escaped.
        QTest::newRow("full barcode box of percent") << QString(50, u'%') << "" << QStringList{};
        QTest::newRow("full name box of underscores") << "" << QString(250, u'_') << QStringList{};
    }
    // Six products are inserted in one statement, each SELECT from the one-row RDB$DATABASE table
    // giving one product with an ID from GEN_STOK_ID. The pairs K%5 and K15, and A_B and AXB,
    // differ only where a wildcard would match, so a wildcard match would show up as an extra
    // barcode.
    void typedCharactersMatchThemselves()
    {
        QFETCH(QString, barcode);
        QFETCH(QString, name);
        QFETCH(QStringList, found);
        till->exec(Database::Data,
                   QStringLiteral("INSERT INTO STOK (ID, STOK_ADI, BARKOD, SATIS_FIYAT) "
                                  "SELECT NEXT VALUE FOR GEN_STOK_ID, N, B, 1 FROM (SELECT "
                                  "CAST('Ali''nin' AS VARCHAR(20)) N, CAST('Q''1' AS "
                                  "VARCHAR(20)) B FROM RDB$DATABASE UNION ALL "
                                  "SELECT 'Kek %50', 'K%5' FROM RDB$DATABASE UNION ALL "
                                  "SELECT 'Kek 150', 'K15' FROM RDB$DATABASE UNION ALL "
                                  "SELECT 'A_B', 'A_B' FROM RDB$DATABASE UNION ALL "
                                  "SELECT 'AXB', 'AXB' FROM RDB$DATABASE UNION ALL "
                                  "SELECT 'Ters', 'B\\1' FROM RDB$DATABASE)"));
        till->login();
        till->openSaleScreen();
        auto picker = openPicker();
        picker->barcodeBox->setText(barcode);
        picker->nameBox->setText(name);
        picker->search();
        // The barcodes are sorted, because the order of the grid does not matter here.
        QStringList codes = barcodesOf(*picker);
        codes.sort();
        QCOMPARE(codes, found);
        QVERIFY(prompts->isEmpty());
    }

    // A character the name box may not hold raises one warning that names the box and the
    // character, the search does not run and the picker stays open.
    void foreignCharactersAreRefused()
    {
        till->login();
        till->openSaleScreen();
        auto picker = openPicker();
        // The message names the box the character is in.
        picker->nameBox->setText(QStringLiteral("Süt\U0001F600"));
        picker->search();
        QCOMPARE(prompts->count(), 1);
        QCOMPARE(prompts->last().title, QStringLiteral("Uyarı"));
        QCOMPARE(prompts->last().text,
                 QStringLiteral("Ürün adında kullanılamayan bir karakter var: \U0001F600"));
        QVERIFY(!picker->results.isActive());
        QVERIFY(picker->isVisible());
    }

    void keys_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("F10") << "F10";
        QTest::newRow("Enter in the grid") << "Enter";
        QTest::newRow("double click") << "double click";
        QTest::newRow("button") << "button";
    }
    // F5 in the barcode box searches and moves the focus to the grid. Each data row then picks the
    // single Süt row in one way, and Escape in the grid closes the picker.
    void keys()
    {
        QFETCH(QString, how);
        till->login();
        till->openSaleScreen();
        auto picker = openPicker();
        // F5 searches from any box; the grid then has the focus.
        QTest::keyClicks(picker->barcodeBox, fixture::Sut);
        QTest::keyClick(picker->barcodeBox, Qt::Key_F5);
        QCOMPARE(picker->resultGrid->rowCount(), 1);
        // The grid's inner table view, the widget that takes the focus and the keys.
        QTableView* grid = picker->resultGrid->centerView();
        QCOMPARE(QApplication::focusWidget(), grid);
        if (how == u"F10") {
            // F10 is pressed in the quantity box rather than in the grid, so it works from a box
            // other than the grid.
            QTest::keyClick(picker->quantityBox, Qt::Key_F10);
        } else if (how == u"Enter") {
            QTest::keyClick(grid, Qt::Key_Return);
        } else if (how == u"double click") {
            // The cell in column 1 of the first row; it is pressed and released before the double
            // click.
            const QRect cell = grid->visualRect(grid->model()->index(0, 1));
            QTest::mousePress(grid->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseRelease(grid->viewport(), Qt::LeftButton, {}, cell.center());
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
        } else {
            QTest::mouseClick(picker->pickButton, Qt::LeftButton);
        }
        // One line, and the picker stays open for the next pick.
        const QList<QVariantList> lines = basket();
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines[0][0].toLongLong(), productId(fixture::Sut));
        QVERIFY(picker->isVisible());
        QVERIFY(prompts->isEmpty());
        QTest::keyClick(grid, Qt::Key_Escape);
        QVERIFY(!picker->isVisible());
    }

    // An empty quantity box counts as zero: one line is stored with quantity 0.0000 and the screen
    // total stays zero, with no prompt.
    void emptyQuantityBoxAddsZero()
    {
        till->login();
        till->openSaleScreen();
        auto picker = openPicker();
        find(*picker, fixture::Sut);
        picker->quantityBox->setFocus();
        picker->quantityBox->selectAll();
        QTest::keyClick(picker->quantityBox, Qt::Key_Backspace);
        QVERIFY(picker->quantityBox->text().isEmpty());
        picker->pick();
        QCOMPARE(till->basketRows(), 1);
        QCOMPARE(
            till->scalar(Database::Data, QStringLiteral("SELECT MIKTAR FROM TMP_SATIS")).toString(),
            QStringLiteral("0.0000"));
        QCOMPARE(screen().total(), core::Decimal());
        QVERIFY(prompts->isEmpty());
    }

    // A quantity as large as a barcode raises one warning, adds nothing and leaves the picker
    // open.
    void badQuantityIsRefused()
    {
        till->login();
        till->openSaleScreen();
        auto picker = openPicker();
        find(*picker, fixture::Peynir);
        // A barcode scanned into the quantity box by mistake.
        picker->quantityBox->setValue(QVariant::fromValue(core::Decimal::fromInt(8690000000042)));
        picker->pick();
        QCOMPARE(prompts->count(), 1);
        QCOMPARE(prompts->last().title, QStringLiteral("Uyarı"));
        QCOMPARE(till->basketRows(), 0);
        QVERIFY(picker->isVisible());
    }

    void picksLandInTheBasket_data()
    {
        QTest::addColumn<bool>("returnMode");
        QTest::addColumn<int>("direction");
        QTest::addColumn<QString>("total");
        // Süt 12.75 × 3 twice, then Elma 2.50 × 3.
        QTest::newRow("sale") << false << 2 << "84,00 ";
        // The total shows the same in return mode: 12.75 × 3 = 38.25 twice makes 76.50, plus 2.50
        // × 3 = 7.50 makes 84.00. Only the stored direction changes, 2 for a sale and 1 for a
        // return.
        QTest::newRow("return") << true << 1 << "84,00 ";
    }
    void picksLandInTheBasket()
    {
        QFETCH(bool, returnMode);
        QFETCH(int, direction);
        QFETCH(QString, total);
        till->login();
        auto& s = till->openSaleScreen();
        if (returnMode)
            s.toggleReturnMode();
        QCOMPARE(s.isReturnMode(), returnMode);
        auto picker = openPicker();
        // The quantity is set before the search, and searching does not reset it.
        picker->quantityBox->setValue(3);
        find(*picker, fixture::Sut);
        picker->pick();
        // The box keeps its value; the same product twice is two lines.
        picker->pick();
        find(*picker, fixture::Elma);
        picker->pick();
        const QList<QVariantList> lines = basket();
        QCOMPARE(lines.size(), 3);
        const QList<qint64> products{productId(fixture::Sut), productId(fixture::Sut),
                                     productId(fixture::Elma)};
        for (int i = 0; i < lines.size(); ++i) {
            QCOMPARE(lines[i][0].toLongLong(), products[i]);
            // Quantities are stored with four decimals.
            QCOMPARE(lines[i][1].toString(), QStringLiteral("3.0000"));
            QCOMPARE(lines[i][2].toInt(), direction);
        }
        QCOMPARE(s.totalBox->text(), total);
        QCOMPARE(s.grid()->rowCount(), 3);
        QCOMPARE(s.grid()->text(2, QStringLiteral("STOK_ADI")), QStringLiteral("Elma"));
        // The stamps of the sale screen: its date, time, receipt number and user.
        const QList<QVariantList> stamps = till->rows(
            Database::Data, QStringLiteral("SELECT DISTINCT TARIH, SAAT, EVRAK_NO, KULLANICI "
                                           "FROM TMP_SATIS"));
        QCOMPARE(stamps.size(), 1);
        QCOMPARE(stamps[0][0].toDate(), QDate(2024, 3, 15));
        QCOMPARE(stamps[0][1].toTime(), QTime(14, 30, 5));
        // The receipt number stored equals the one on the sale screen's label.
        QCOMPARE(stamps[0][2].toString(), s.receiptNumberLabel->text());
        // The stored user is the full name of the logged-in user.
        QCOMPARE(stamps[0][3].toString(), data::company().userFullName());
    }

    // A pick before any search, and one after a search that found nothing, both add no line and
    // raise no prompt.
    void pickWithoutResultsDoesNothing()
    {
        till->login();
        till->openSaleScreen();
        auto picker = openPicker();
        picker->pick();
        picker->barcodeBox->setText(QStringLiteral("XYZ"));
        picker->search();
        picker->pick();
        QCOMPARE(till->basketRows(), 0);
        QVERIFY(prompts->isEmpty());
    }

    // The pick button stays disabled until the sale screen is given a function that opens the
    // picker. F10 in the scan box calls that function, and the second lambda checks the modal
    // window it opens. Calling pickProduct again while the picker is open runs the function a
    // second time, so opened reaches 2, yet only one picker stays among the top-level windows.
    // After Return picks Elma and Escape closes, the basket has one line at 2,50 and the focus is
    // back in the scan box.
    void openedOnceFromTheSaleScreen()
    {
        till->login();
        auto& s = till->openSaleScreen();
        QVERIFY(!s.pickProductButton->isEnabled());
        int opened = 0;
        s.setProductPicker([&s, &opened] {
            ++opened;
            sale::ProductPicker::open(s);
        });
        QVERIFY(s.pickProductButton->isEnabled());
        bool seen = withModal([&] { QTest::keyClick(s.scanBox, Qt::Key_F10); },
                              [&](QWidget* w) {
                                  auto* picker = qobject_cast<sale::ProductPicker*>(w);
                                  QVERIFY(picker);
                                  QCOMPARE(sale::ProductPicker::instance, picker);
                                  // The command again while it is open: nothing new.
                                  s.pickProduct();
                                  int pickers = 0;
                                  for (QWidget* top : QApplication::topLevelWidgets())
                                      pickers += qobject_cast<sale::ProductPicker*>(top) ? 1 : 0;
                                  QCOMPARE(pickers, 1);
                                  find(*picker, fixture::Elma);
                                  QTest::keyClick(picker->resultGrid->centerView(), Qt::Key_Return);
                                  QTest::keyClick(picker->barcodeBox, Qt::Key_Escape);
                              });
        QVERIFY(seen);
        QCOMPARE(opened, 2);
        QVERIFY(!sale::ProductPicker::instance);
        QCOMPARE(till->basketRows(), 1);
        QCOMPARE(s.totalBox->text(), QStringLiteral("2,50 "));
        QCOMPARE(s.focusWidget(), s.scanBox);
    }

    // Only the exact text "True" grants the right; lower-case "true" and an unset value do not.
    void newProduct_data()
    {
        QTest::addColumn<QVariant>("yonetici");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("administrator") << QVariant(QStringLiteral("True")) << true;
        QTest::newRow("lower case") << QVariant(QStringLiteral("true")) << false;
        QTest::newRow("not set") << QVariant() << false;
    }
    // Until a product-card function is set, "Yeni" is disabled and carries a tooltip; once one is
    // set, the button is enabled and the tooltip is empty. Without the right, a click raises one
    // "Yetkiniz Yok !" warning and does not call the card function. With it, the card function is
    // called once, on a new row with an empty barcode.
    void newProduct()
    {
        QFETCH(QVariant, yonetici);
        QFETCH(bool, allowed);
        till->addUser(QStringLiteral("kasa"), yonetici);
        till->login(QStringLiteral("kasa"));
        till->openSaleScreen();
        auto picker = openPicker();
        // The product card is not there yet: "Yeni" says so and does nothing.
        QVERIFY(!picker->newProductButton->isEnabled());
        QVERIFY(!picker->newProductButton->toolTip().isEmpty());
        int cards = 0;
        qint64 shownOn = 0;
        picker->setProductCard([&] {
            ++cards;
            shownOn = data::shop().products.field(QStringLiteral("ID")).asInt64();
        });
        QVERIFY(picker->newProductButton->isEnabled());
        QVERIFY(picker->newProductButton->toolTip().isEmpty());
        const int before =
            till->scalar(Database::Data, QStringLiteral("SELECT COUNT(*) FROM STOK")).toInt();
        QTest::mouseClick(picker->newProductButton, Qt::LeftButton);
        if (!allowed) {
            QCOMPARE(cards, 0);
            QCOMPARE(prompts->count(), 1);
            QCOMPARE(prompts->last().title, QStringLiteral("Uyarı"));
            QCOMPARE(prompts->last().text, QStringLiteral("Yetkiniz Yok !"));
            QCOMPARE(prompts->last().icon, QMessageBox::Warning);
            return;
        }
        QVERIFY(prompts->isEmpty());
        QCOMPARE(cards, 1);
        // The card is shown on an empty product row that is already posted.
        QVERIFY(data::shop().products.field(QStringLiteral("BARKOD")).isNull());
        // Committed, keeping the transaction open, before the table is read through the fixture.
        data::shop().stockTransaction.commitRetaining();
        const QVariant newest =
            till->scalar(Database::Data, QStringLiteral("SELECT MAX(ID) FROM STOK"));
        // The row the card was shown on has the highest ID, and STOK has grown by exactly one row.
        QCOMPARE(shownOn, newest.toLongLong());
        QCOMPARE(till->scalar(Database::Data, QStringLiteral("SELECT COUNT(*) FROM STOK")).toInt(),
                 before + 1);
    }

    // Every accessible node must have a name, no label may name its buddy differently, and each
    // button and radio caption must appear exactly once.
    void readOutByCaptions()
    {
        till->login();
        till->openSaleScreen();
        auto picker = openPicker();
        find(*picker, fixture::Elma);
        const auto nodes = accessible::nodesOf(picker.get());
        QVERIFY2(accessible::unnamed(nodes).isEmpty(),
                 qPrintable(accessible::unnamed(nodes).join(u'\n')));
        QCOMPARE(accessible::buddiesNamedOtherwise(picker.get()), QStringList());
        for (const char* caption : {"Yeni", "Kapat", "Ürün Seç (F10)", "Sorgula"})
            QCOMPARE(
                accessible::countNamed(nodes, QAccessible::PushButton, QString::fromUtf8(caption)),
                1);
        for (const char* caption : {"Barkod Koduna Göre", "Ürün Adına Göre"})
            QCOMPARE(
                accessible::countNamed(nodes, QAccessible::RadioButton, QString::fromUtf8(caption)),
                1);
    }
};

// The application is built first and set to Turkish formats before the tests run, so amounts
// compare as texts such as "2,50 ".
int main(int argc, char** argv)
{
    app::Application application(argc, argv);
    app::Application::setTurkishFormats();
    ProductPickerTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ProductPickerTest.moc"
