/*
 * Drives the product list window through its own widgets against a freshly seeded StockFixture
 * database. It checks the search filters and sort orders, the card commands, deletion, export,
 * closing and the one-window rule. init gives every test slot a new fixture and a PromptRecorder,
 * and cleanup destroys both and then requires ProductList::instance to be null, so every test must
 * have destroyed the window it opened. Card commands are watched by handing setProductCard a
 * lambda that stands in for the card and plays its save on f->shop().products. Message boxes and
 * file dialogs are caught by the PromptRecorder, which records each one and hands back the answers
 * queued with answerQuestion or answerFile.
 */
#include "stock/ProductList.h"

#include "sale/WindowRegistry.h"
#include "sheet/SheetReader.h"
#include "stock/ProductCard.h"
#include "tests/stock/StockFixture.h"
#include "tests/support/AccessibleTree.h"
#include "tests/support/Modal.h"
#include "tests/support/ProductRows.h"
#include "tests/support/PromptRecorder.h"
#include "ui/GridView.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>

using stock::ProductList;
using CardMode = stock::ProductList::CardMode;
using Database = StockFixture::Database;

namespace {

using testsupport::rowsOf;
using Row = testsupport::ProductRow;

// Collects the grid's barcodes in the order rowsOf returns the rows, for tests that only compare
// barcodes.
QStringList barcodesOf(const ProductList& list)
{
    QStringList codes;
    for (const Row& r : rowsOf(list))
        codes << r.barcode;
    return codes;
}

// The fixture's products, with barcodes and prices of this test's own:
//
//   name           barcode         category
//   Kalem          KLM-1           Çay
//   Defter         DFT-1           Çay
//   Siyah Zeytin   8690000000011   Zeytin
//   Yeşil Zeytin   8690000000028   Zeytin
//   Rize Çayı      CAY01           Çay
//   Terlik         abc-12          Ayakkabı
//   Kibrit         8690000000035   (none)
const Row Kalem{QStringLiteral("Kalem"), QStringLiteral("KLM-1"), QStringLiteral("Çay")};
const Row Defter{QStringLiteral("Defter"), QStringLiteral("DFT-1"), QStringLiteral("Çay")};
const Row SiyahZeytin{QStringLiteral("Siyah Zeytin"), QStringLiteral("8690000000011"),
                      QStringLiteral("Zeytin")};
const Row YesilZeytin{QStringLiteral("Yeşil Zeytin"), QStringLiteral("8690000000028"),
                      QStringLiteral("Zeytin")};
const Row RizeCayi{QStringLiteral("Rize Çayı"), QStringLiteral("CAY01"), QStringLiteral("Çay")};
const Row Terlik{QStringLiteral("Terlik"), QStringLiteral("abc-12"), QStringLiteral("Ayakkabı")};
// An empty QString stands for no category: init inserts Kibrit without a kategori_id.
const Row Kibrit{QStringLiteral("Kibrit"), QStringLiteral("8690000000035"), QString()};

} // namespace

// Each private slot is one test case, and a slot named x_data feeds its rows to slot x through
// QFETCH.
class ProductListTest : public QObject
{
    Q_OBJECT

private:
    // Recreated by init for every test, so rows that one test inserts never reach the next.
    std::unique_ptr<StockFixture> f;
    // Created after the fixture and destroyed before it in cleanup.
    std::unique_ptr<testsupport::PromptRecorder> prompts;

    // Shows and activates the window so the focusWidget checks hold; the unique_ptr destroys it at
    // the end of the test, which clears ProductList::instance before cleanup checks it.
    std::unique_ptr<ProductList> openList()
    {
        auto list = std::make_unique<ProductList>();
        showActive(*list);
        return list;
    }

    // Reads the key through the fixture's own connection with a bound parameter, so it sees only
    // what has been committed.
    qint64 productId(const QString& barcode)
    {
        return f->inst
            .scalar(Database::Data, QStringLiteral("SELECT ID FROM STOK WHERE BARKOD = :B"),
                    {{QStringLiteral("B"), barcode}})
            .toLongLong();
    }

    // Searches one barcode and leaves the list on the product.
    void find(ProductList& list, const QString& barcode)
    {
        list.barcodeBox->setText(barcode);
        list.search();
        QCOMPARE(list.productGrid->rowCount(), 1);
    }

    // findText gives -1 for an unknown name, and setting index -1 leaves the box with no category.
    int categoryIndex(const ProductList& list, const QString& name)
    {
        return list.categoryBox->findText(name);
    }

private slots:
    void init()
    {
        // A fresh database for each test; QVERIFY2 stops the test with the fixture's error when
        // setup failed.
        f = std::make_unique<StockFixture>();
        QVERIFY2(f->isValid(), qPrintable(f->error()));
        // Gives Kalem and Defter the barcodes in the table above and adds five products;
        // kategori_id 1, 2 and 3 are that table's Zeytin, Çay and Ayakkabı, and Kibrit gets none.
        f->inst.execAll(
            Database::Data,
            {QStringLiteral("update stok set barkod = 'KLM-1' where stok_adi = 'Kalem'"),
             QStringLiteral("update stok set barkod = 'DFT-1' where stok_adi = 'Defter'"),
             QStringLiteral("insert into stok (id, stok_adi, barkod, kategori_id, alis_fiyat, "
                            "satis_fiyat) values (next value for gen_stok_id, 'Siyah Zeytin', "
                            "'8690000000011', 1, 80, 120.5)"),
             QStringLiteral("insert into stok (id, stok_adi, barkod, kategori_id) values "
                            "(next value for gen_stok_id, 'Yeşil Zeytin', '8690000000028', 1)"),
             QStringLiteral("insert into stok (id, stok_adi, barkod, kategori_id) values "
                            "(next value for gen_stok_id, 'Rize Çayı', 'CAY01', 2)"),
             QStringLiteral("insert into stok (id, stok_adi, barkod, kategori_id) values "
                            "(next value for gen_stok_id, 'Terlik', 'abc-12', 3)"),
             QStringLiteral("insert into stok (id, stok_adi, barkod) values "
                            "(next value for gen_stok_id, 'Kibrit', '8690000000035')")});
        prompts = std::make_unique<testsupport::PromptRecorder>();
    }
    void cleanup()
    {
        // Torn down in the reverse order of init.
        prompts.reset();
        f.reset();
        // Each test must have destroyed its window by now, or the static instance would still be
        // set for the next test.
        QVERIFY(!ProductList::instance);
    }

    void opening()
    {
        auto list = openList();
        QCOMPARE(list->windowTitle(), QStringLiteral("Ürünler"));
        QCOMPARE(list->headerLabel->text(), QStringLiteral("STOK KARTLARI"));
        QCOMPARE(ProductList::instance, list.get());
        QVERIFY(list->windowFlags() & Qt::WindowStaysOnTopHint);
        QVERIFY(!(list->windowFlags() & Qt::WindowMaximizeButtonHint));
        // Equal minimum and maximum sizes mean the window cannot be resized.
        QCOMPARE(list->minimumSize(), list->maximumSize());
        // The barcode box takes the focus when the window opens.
        QCOMPARE(QApplication::focusWidget(), list->barcodeBox);
        // A new window: empty texts, no category, sort by barcode.
        QVERIFY(list->barcodeBox->text().isEmpty());
        QVERIFY(list->nameBox->text().isEmpty());
        QCOMPARE(list->categoryBox->currentIndex(), -1);
        // The fixture's three categories, with no blank entry in this box.
        QCOMPARE(list->categoryBox->count(), 3);
        // Button id 1 is by barcode and 2 by name, the same ids the search rows use.
        QCOMPARE(list->sortGroup->checkedId(), 1);
        // Empty until the first search.
        QVERIFY(!list->productRows.isActive());
        QCOMPARE(list->productGrid->rowCount(), 0);
        // The card commands wait for the card; the imports come later.
        // Each says why it is off.
        for (QPushButton* b : {list->newButton, list->copyButton, list->editButton,
                               list->viewButton, list->importButton, list->movementImportButton}) {
            // The object name in the failure message tells which button failed.
            QVERIFY2(!b->isEnabled(), qPrintable(b->objectName()));
            QVERIFY2(!b->toolTip().isEmpty(), qPrintable(b->objectName()));
        }
        // These commands do not depend on a product card.
        for (QPushButton* b : {list->searchButton, list->deleteButton, list->exportButton,
                               list->stockInButton, list->stockOutButton, list->closeButton})
            QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));
        // Any callable turns the four card commands on and clears their tooltips; the import
        // buttons are not in this loop.
        list->setProductCard([](CardMode) {});
        for (QPushButton* b :
             {list->newButton, list->copyButton, list->editButton, list->viewButton}) {
            QVERIFY(b->isEnabled());
            QVERIFY(b->toolTip().isEmpty());
        }
    }

    // The listed cases and a few more, as the rows they bring.
    void search_data()
    {
        QTest::addColumn<QString>("barcode");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("category"); // empty: none
        QTest::addColumn<int>("sort");         // 1 barcode, 2 name, 0 cleared with Delete
        QTest::addColumn<QList<Row>>("rows");  // in order; sorted by barcode for sort 0

        // The expected barcode order puts abc-12 before CAY01, so it is not plain code order of
        // the stored text, in which capitals come before small letters.
        QTest::newRow("all empty, by barcode")
            << ""
            << ""
            << "" << 1
            << QList<Row>{SiyahZeytin, YesilZeytin, Kibrit, Terlik, RizeCayi, Defter, Kalem};
        QTest::newRow("all empty, by name")
            << ""
            << ""
            << "" << 2
            << QList<Row>{Defter, Kalem, Kibrit, RizeCayi, SiyahZeytin, Terlik, YesilZeytin};
        // Kalem and Defter come from the fixture in Çay, besides Rize Çayı.
        QTest::newRow("only a category, by name")
            << ""
            << ""
            << "Çay" << 2 << QList<Row>{Defter, Kalem, RizeCayi};
        QTest::newRow("only a category, by barcode")
            << ""
            << ""
            << "Çay" << 1 << QList<Row>{RizeCayi, Defter, Kalem};
        QTest::newRow("barcode and name") << "869"
                                          << "zeytin"
                                          << "" << 1 << QList<Row>{SiyahZeytin, YesilZeytin};
        QTest::newRow("barcode and name narrow each other") << "0011"
                                                            << "zeytin"
                                                            << "" << 1 << QList<Row>{SiyahZeytin};
        // Worked case: -1 matches DFT-1 and KLM-1, e matches Defter and Kalem, and Çay keeps both;
        // Rize Çayı drops out because CAY01 has no -1.
        QTest::newRow("all three") << "-1"
                                   << "e"
                                   << "Çay" << 2 << QList<Row>{Defter, Kalem};
        // Matches anywhere in the barcode: all three 869… barcodes hold 00000.
        QTest::newRow("a part inside the barcode")
            << "00000"
            << ""
            << "" << 1 << QList<Row>{SiyahZeytin, YesilZeytin, Kibrit};
        QTest::newRow("lower-case barcode finds a stored lower-case one")
            << "abc"
            << ""
            << "" << 1 << QList<Row>{Terlik};
        QTest::newRow("digits and a dash find a barcode with small letters around them")
            << "-12"
            << ""
            << "" << 1 << QList<Row>{Terlik};
        // SİYAH finds nothing: only a to z are upper-cased, so the dotted İ stays a different
        // letter from I.
        QTest::newRow("a dotted capital İ is no I") << ""
                                                    << "SİYAH"
                                                    << "" << 1 << QList<Row>{};
        QTest::newRow("lower-case a-z upper-cased") << ""
                                                    << "siyah"
                                                    << "" << 1 << QList<Row>{SiyahZeytin};
        // Turkish letters go as typed: a small ç does not become Ç.
        QTest::newRow("capital Ç") << ""
                                   << "ÇAY"
                                   << "" << 1 << QList<Row>{RizeCayi};
        QTest::newRow("small ç sent unchanged") << ""
                                                << "çay"
                                                << "" << 1 << QList<Row>{};
        // Sort 0: Delete on the barcode radio button clears the sort, and the test then orders the
        // rows itself because no order was chosen.
        QTest::newRow("sort cleared") << ""
                                      << "zeytin"
                                      << "" << 0 << QList<Row>{SiyahZeytin, YesilZeytin};
        // No product's barcode contains XYZ.
        QTest::newRow("nothing found") << "XYZ"
                                       << ""
                                       << "" << 1 << QList<Row>{};
    }
    void search()
    {
        QFETCH(QString, barcode);
        QFETCH(QString, name);
        QFETCH(QString, category);
        QFETCH(int, sort);
        QFETCH(QList<Row>, rows);
        auto list = openList();
        list->barcodeBox->setText(barcode);
        list->nameBox->setText(name);
        // An empty category leaves the box at -1, as a new window starts.
        if (!category.isEmpty())
            list->categoryBox->setCurrentIndex(categoryIndex(*list, category));
        if (sort == 2)
            list->byNameButton->setChecked(true);
        // Delete is sent to the focused radio button, as a user would press it there.
        if (sort == 0) {
            list->byBarcodeButton->setFocus();
            QTest::keyClick(list->byBarcodeButton, Qt::Key_Delete);
            QCOMPARE(list->sortGroup->checkedId(), -1);
        }
        // A mouse click rather than search(), so the button's connection is covered too.
        QTest::mouseClick(list->searchButton, Qt::LeftButton);
        QList<Row> found = rowsOf(*list);
        // Ordered here by barcode, since the window has no sort to follow.
        if (sort == 0)
            std::sort(found.begin(), found.end(),
                      [](const Row& a, const Row& b) { return a.barcode < b.barcode; });
        QCOMPARE(found, rows);
        // None of these rows may raise a warning or message.
        QVERIFY(prompts->isEmpty());
        // The texts stay for the next search.
        QCOMPARE(list->barcodeBox->text(), barcode);
        QCOMPARE(list->nameBox->text(), name);
    }

    // What the user types is searched for as it stands: an apostrophe
    // cannot end the text early, "%" and "_" are no wildcards.
    void typedCharactersMatchThemselves_data()
    {
        QTest::addColumn<QString>("barcode");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("found");
        // The test method inserts Q'1 for Ali'nin, K%5 next to K15, and A_B next to AXB, so a % or
        // _ taken as a wildcard would also bring back the neighbour.
        QTest::newRow("apostrophe in the barcode") << "Q'"
                                                   << "" << QStringList{"Q'1"};
        QTest::newRow("apostrophe in the name") << ""
                                                << "ali'n" << QStringList{"Q'1"};
        // No barcode holds two apostrophes in a row, so nothing matches.
        QTest::newRow("two apostrophes") << "''"
                                         << "" << QStringList{};
        // Taken as a barcode part, this text occurs in no barcode.
        QTest::newRow("injection") << "1' or '1'='1"
                                   << "" << QStringList{};
        QTest::newRow("percent in the barcode") << "K%"
                                                << "" << QStringList{"K%5"};
        QTest::newRow("percent in the name") << ""
                                             << "%5" << QStringList{"K%5"};
        // A lone % finds only the barcode that holds a percent sign, not every product.
        QTest::newRow("percent alone") << "%"
                                       << "" << QStringList{"K%5"};
        QTest::newRow("underscore in the barcode") << "A_"
                                                   << "" << QStringList{"A_B"};
        QTest::newRow("underscore in the name") << ""
                                                << "a_b" << QStringList{"A_B"};
        // The C++ literal is one backslash, matched as itself and finding B\1.
        QTest::newRow("backslash") << "\\"
                                   << "" << QStringList{"B\\1"};
        // Fifty percent signs or 250 underscores match no stored text, which would not hold if
        // they were wildcards.
        QTest::newRow("full barcode box of percent") << QString(50, u'%') << "" << QStringList{};
        QTest::newRow("full name box of underscores") << "" << QString(250, u'_') << QStringList{};
    }
    void typedCharactersMatchThemselves()
    {
        QFETCH(QString, barcode);
        QFETCH(QString, name);
        QFETCH(QStringList, found);
        // Doubled apostrophes are SQL escapes, so Ali'nin and Q'1 are stored; B\\1 in C++ stores
        // B\1.
        f->inst.execAll(Database::Data,
                        {QStringLiteral("insert into stok (id, stok_adi, barkod) values "
                                        "(next value for gen_stok_id, 'Ali''nin', 'Q''1')"),
                         QStringLiteral("insert into stok (id, stok_adi, barkod) values "
                                        "(next value for gen_stok_id, 'Kek %50', 'K%5')"),
                         QStringLiteral("insert into stok (id, stok_adi, barkod) values "
                                        "(next value for gen_stok_id, 'Kek 150', 'K15')"),
                         QStringLiteral("insert into stok (id, stok_adi, barkod) values "
                                        "(next value for gen_stok_id, 'A_B', 'A_B')"),
                         QStringLiteral("insert into stok (id, stok_adi, barkod) values "
                                        "(next value for gen_stok_id, 'AXB', 'AXB')"),
                         QStringLiteral("insert into stok (id, stok_adi, barkod) values "
                                        "(next value for gen_stok_id, 'Ters', 'B\\1')")});
        auto list = openList();
        list->barcodeBox->setText(barcode);
        list->nameBox->setText(name);
        list->search();
        QStringList codes = barcodesOf(*list);
        // Sorted, so the window's own order does not affect the comparison.
        codes.sort();
        QCOMPARE(codes, found);
        QVERIFY(prompts->isEmpty());
    }

    void foreignCharacterIsRefused()
    {
        auto list = openList();
        // 86 followed by a character the barcode box does not accept.
        list->barcodeBox->setText(QStringLiteral("86\U0001F600"));
        list->search();
        QCOMPARE(prompts->count(), 1);
        QCOMPARE(prompts->last().title, QStringLiteral("Uyarı"));
        // The message names the refused character.
        QCOMPARE(prompts->last().text,
                 QStringLiteral("Barkodda kullanılamayan bir karakter var: \U0001F600"));
        // No query was run, and the focus goes back to the barcode box so the text can be
        // corrected.
        QVERIFY(!list->productRows.isActive());
        QCOMPARE(QApplication::focusWidget(), list->barcodeBox);
    }

    // Delete clears the category box and the sort group when they have the focus.
    void deleteKeyClearsCategoryAndSort()
    {
        auto list = openList();
        list->categoryBox->setCurrentIndex(categoryIndex(*list, QStringLiteral("Zeytin")));
        list->categoryBox->setFocus();
        QTest::keyClick(list->categoryBox, Qt::Key_Delete);
        QCOMPARE(list->categoryBox->currentIndex(), -1);
        list->byNameButton->setChecked(true);
        list->byNameButton->setFocus();
        QTest::keyClick(list->byNameButton, Qt::Key_Delete);
        QCOMPARE(list->sortGroup->checkedId(), -1);
        // Delete in a text box is the box's own.
        list->nameBox->setText(QStringLiteral("ab"));
        list->nameBox->setFocus();
        list->nameBox->setCursorPosition(0);
        QTest::keyClick(list->nameBox, Qt::Key_Delete);
        QCOMPARE(list->nameBox->text(), QStringLiteral("b"));
        // The sort stays cleared, so Delete in the text box did not reach the window's clearing.
        QCOMPARE(list->sortGroup->checkedId(), -1);
    }

    void incrementalSearchInTheGrid()
    {
        auto list = openList();
        list->byNameButton->setChecked(true);
        list->search();
        QTableView* grid = list->productGrid->centerView();
        // A search moves the focus into the grid.
        QCOMPARE(QApplication::focusWidget(), grid);
        list->productGrid->setCurrentField(QStringLiteral("STOK_ADI"));
        // By name the rows run Defter, Kalem, Kibrit, Rize Çayı…; Kibrit contains ri, yet Rize
        // Çayı becomes current, so the typed text matches from the start of the name.
        QTest::keyClicks(grid, QStringLiteral("ri"));
        QCOMPARE(list->productRows.field(QStringLiteral("STOK_ADI")).asString(),
                 QStringLiteral("Rize Çayı"));
    }

    // Before any search the commands on the focused product do nothing;
    // with an empty list they say so.
    void commandsWithoutAProduct_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("message");
        // Each text is compared exactly as the window shows it.
        QTest::newRow("Kopyala") << "copy"
                                 << "Kayıt bulunamadı !";
        QTest::newRow("Düzenle") << "edit"
                                 << "Kayıt bulunumadı !";
        QTest::newRow("İncele") << "view"
                                << "Kayıt bulunumadı !";
        QTest::newRow("Sil") << "delete"
                             << "Kayıt bulunumadı !";
    }
    void commandsWithoutAProduct()
    {
        QFETCH(QString, command);
        QFETCH(QString, message);
        auto list = openList();
        int cards = 0;
        // Counts card openings, which must stay at zero without a product.
        list->setProductCard([&cards](CardMode) { ++cards; });
        const QHash<QString, QPushButton*> buttons{{QStringLiteral("copy"), list->copyButton},
                                                   {QStringLiteral("edit"), list->editButton},
                                                   {QStringLiteral("view"), list->viewButton},
                                                   {QStringLiteral("delete"), list->deleteButton}};
        // Before any search the list's dataset is not open, and the click raises no prompt.
        QTest::mouseClick(buttons.value(command), Qt::LeftButton);
        QVERIFY(prompts->isEmpty());
        // XYZ matches nothing, so the list is open but empty and the command has to say so.
        list->barcodeBox->setText(QStringLiteral("XYZ"));
        list->search();
        QTest::mouseClick(buttons.value(command), Qt::LeftButton);
        QCOMPARE(prompts->count(), 1);
        QCOMPARE(prompts->last().title, QStringLiteral("Bilgi"));
        QCOMPARE(prompts->last().text, message);
        QCOMPARE(prompts->last().icon, QMessageBox::Information);
        QCOMPARE(cards, 0);
    }

    // "Yeni" before any search: the card gets an empty posted row, and the
    // list then shows every product in key order, the new one last.
    void newProductBeforeAnySearch()
    {
        auto list = openList();
        QList<CardMode> modes;
        qint64 shownOn = 0;
        // Stands in for the card: it records the mode, reads the new row's key and then plays the
        // card's Kaydet.
        list->setProductCard([&](CardMode mode) {
            modes << mode;
            db::Dataset& card = f->shop().products;
            shownOn = card.field(QStringLiteral("ID")).asInt64();
            // The new row starts with no barcode.
            QVERIFY(card.field(QStringLiteral("BARKOD")).isNull());
            // The card's "Kaydet".
            card.edit();
            card.field(QStringLiteral("STOK_ADI")).setValue(QStringLiteral("Yeni Ürün"));
            card.post();
            // Commits, so the list's reread after the card sees the new product.
            f->shop().stockTransaction.commitRetaining();
        });
        QTest::mouseClick(list->newButton, Qt::LeftButton);
        QCOMPARE(modes, QList<CardMode>{CardMode::New});
        QVERIFY(prompts->isEmpty());
        // The key the card saw is the last of the table's keys, so it belonged to the new row.
        QCOMPARE(f->keys(QStringLiteral("STOK")).last(), shownOn);
        QVERIFY(list->productRows.isActive());
        QStringList names;
        for (const Row& r : rowsOf(*list))
            names << r.name;
        // With no search made, the reread shows every product in key order, as f->names lists
        // them.
        QCOMPARE(names, f->names(QStringLiteral("STOK"), QStringLiteral("STOK_ADI")));
        QCOMPARE(names.last(), QStringLiteral("Yeni Ürün"));
    }

    void copyKeepsEveryColumnButTheKey()
    {
        // Fills the optional columns so that every column of the source is non-null; a column the
        // copy left empty could otherwise compare equal as null against null.
        f->inst.exec(Database::Data,
                     QStringLiteral("update stok set birim = 'Kilo', kdv = 8, \"MINIMUM\" = 2.5, "
                                    "maksimum = 40 where barkod = '8690000000011'"));
        const qint64 source = productId(QStringLiteral("8690000000011"));
        auto list = openList();
        find(*list, QStringLiteral("8690000000011"));
        qint64 copy = 0;
        list->setProductCard([&](CardMode mode) {
            QCOMPARE(mode, CardMode::Copy);
            db::Dataset& card = f->shop().products;
            // The card opens on the new row, ready for changes.
            QCOMPARE(card.state(), db::Dataset::State::Edit);
            copy = card.field(QStringLiteral("ID")).asInt64();
            card.post();
            f->shop().stockTransaction.commitRetaining();
        });
        QTest::mouseClick(list->copyButton, Qt::LeftButton);
        QVERIFY(prompts->isEmpty());
        // The copy gets a new, larger key.
        QVERIFY(copy > source);
        // Ordered by id, so row 0 is the source and row 1 the copy, and column 0 is the key.
        const QList<QVariantList> rows = f->inst.rows(
            Database::Data, QStringLiteral("select * from stok where id in (%1, %2) order by id")
                                .arg(source)
                                .arg(copy));
        QCOMPARE(rows.size(), 2);
        QCOMPARE(rows[1][0].toLongLong(), copy);
        // Every column after the key is the same in both rows.
        QCOMPARE(rows[1].mid(1), rows[0].mid(1));
        for (const QVariant& v : rows[0])
            QVERIFY(!v.isNull());
        // The list is read again: both carry the barcode.
        QCOMPARE(barcodesOf(*list),
                 (QStringList{QStringLiteral("8690000000011"), QStringLiteral("8690000000011")}));
    }

    void editRereadsTheList()
    {
        auto list = openList();
        list->nameBox->setText(QStringLiteral("zeytin"));
        list->search();
        // Sorted by barcode, the two olive rows are 8690000000011 and then 8690000000028, so row 1
        // is Yeşil Zeytin.
        list->productGrid->setCurrentRow(1);
        const qint64 id = productId(YesilZeytin.barcode);
        list->setProductCard([&](CardMode mode) {
            QCOMPARE(mode, CardMode::Edit);
            db::Dataset& card = f->shop().products;
            // The card's dataset holds just the focused product, and it is editable.
            QCOMPARE(card.recordCount(), 1);
            QCOMPARE(card.field(QStringLiteral("ID")).asInt64(), id);
            QVERIFY(!card.isReadOnly());
            card.edit();
            card.field(QStringLiteral("STOK_ADI")).setValue(QStringLiteral("Yeşil Zeytin 1 kg"));
            card.post();
            f->shop().stockTransaction.commitRetaining();
        });
        QTest::mouseClick(list->editButton, Qt::LeftButton);
        QCOMPARE(list->productGrid->text(1, QStringLiteral("STOK_ADI")),
                 QStringLiteral("Yeşil Zeytin 1 kg"));
        // Still on the edited product.
        QCOMPARE(list->productRows.field(QStringLiteral("ID")).asInt64(), id);
    }

    // The list the ribbon makes has the real card: "Düzenle" opens it on
    // the focused product, and its "Kaydet" brings the list up to date.
    void ribbonListEditsThroughTheCard()
    {
        // create attaches the real ProductCard, which is why Yeni is enabled at once.
        std::unique_ptr<QWidget> window(ProductList::create(nullptr));
        auto* list = qobject_cast<ProductList*>(window.get());
        QVERIFY(list);
        showActive(*list);
        QVERIFY(list->newButton->isEnabled());
        list->nameBox->setText(QStringLiteral("zeytin"));
        list->search();
        list->productGrid->setCurrentRow(1);
        const qint64 id = productId(YesilZeytin.barcode);
        // withModal clicks Düzenle and, while the card is shown modally, runs the second lambda on
        // it.
        QVERIFY(withModal([&] { QTest::mouseClick(list->editButton, Qt::LeftButton); },
                          [](QWidget* w) {
                              auto* card = qobject_cast<stock::ProductCard*>(w);
                              QVERIFY(card);
                              // selectAll followed by typing replaces the whole name.
                              card->nameBox->selectAll();
                              QTest::keyClicks(card->nameBox, QStringLiteral("Yesil Zeytin 2 kg"));
                              QTest::mouseClick(card->saveButton, Qt::LeftButton);
                              // Closing the card if Kaydet left it open ends its modal loop, so
                              // withModal can return.
                              if (card->isVisible())
                                  card->close();
                          }));
        QCOMPARE(list->productGrid->text(1, QStringLiteral("STOK_ADI")),
                 QStringLiteral("Yesil Zeytin 2 kg"));
        QCOMPARE(list->productRows.field(QStringLiteral("ID")).asInt64(), id);
        // The new name reached the database, as read through the fixture's connection.
        QCOMPARE(f->inst
                     .scalar(Database::Data,
                             QStringLiteral("SELECT STOK_ADI FROM STOK WHERE ID = :I"),
                             {{QStringLiteral("I"), id}})
                     .toString(),
                 QStringLiteral("Yesil Zeytin 2 kg"));
    }

    void viewIsReadOnly()
    {
        auto list = openList();
        find(*list, QStringLiteral("CAY01"));
        bool readOnly = false;
        list->setProductCard([&](CardMode mode) {
            QCOMPARE(mode, CardMode::View);
            db::Dataset& card = f->shop().products;
            QCOMPARE(card.field(QStringLiteral("STOK_ADI")).asString(), RizeCayi.name);
            // Checked inside the callback, while the card is open.
            readOnly = card.isReadOnly();
        });
        QTest::mouseClick(list->viewButton, Qt::LeftButton);
        QVERIFY(readOnly);
        // The permission is back once the card is closed.
        QVERIFY(!f->shop().products.isReadOnly());
    }

    // movement adds a stock movement for Terlik first, answer is the reply queued for the
    // question, and deleted says whether the row must be gone.
    void deleteProduct_data()
    {
        QTest::addColumn<bool>("movement");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("with a movement") << true << true << false;
        QTest::newRow("without movements, No") << false << false << false;
        QTest::newRow("without movements, Yes") << false << true << true;
    }
    void deleteProduct()
    {
        QFETCH(bool, movement);
        QFETCH(bool, answer);
        QFETCH(bool, deleted);
        const qint64 id = productId(Terlik.barcode);
        // A stok_hareket row for the product keeps it from being deleted.
        if (movement)
            f->inst.exec(Database::Data,
                         QStringLiteral("insert into stok_hareket (id, stok_id, miktar, "
                                        "giris_cikis) values (next value for "
                                        "gen_stok_hareket_id, :ID, 1, 2)"),
                         {{QStringLiteral("ID"), id}});
        auto list = openList();
        find(*list, Terlik.barcode);
        // An answer is queued only when a question will come; with a movement the window shows a
        // plain message instead.
        if (!movement)
            prompts->answerQuestion(answer);
        QTest::mouseClick(list->deleteButton, Qt::LeftButton);
        QCOMPARE(prompts->count(), 1);
        const ui::Prompt asked = prompts->last();
        if (movement) {
            QCOMPARE(asked.kind, ui::Prompt::Kind::Message);
            QCOMPARE(asked.title, QStringLiteral("Bilgi"));
            QCOMPARE(asked.text, QStringLiteral("Hareket gören kayıt silinemez !"));
            QCOMPARE(asked.icon, QMessageBox::Information);
        } else {
            QCOMPARE(asked.kind, ui::Prompt::Kind::Question);
            QCOMPARE(asked.title, QStringLiteral("Dikkat"));
            QCOMPARE(asked.text, QStringLiteral("Seçili kaydı silmek istiyor musunuz ?"));
            QCOMPARE(asked.icon, QMessageBox::Warning);
        }
        // The queued answer, if there was one, has been used.
        QCOMPARE(prompts->unanswered(), 0);
        // Committed at once, as another till reads it.
        QCOMPARE(f->keys(QStringLiteral("STOK")).contains(id), !deleted);
        // The grid is read again, and a deleted product leaves it empty.
        QCOMPARE(list->productGrid->rowCount(), deleted ? 0 : 1);
        // The query used for the deletion is closed afterwards.
        QVERIFY(!f->shop().editQuery.isOpen());
    }

    void exportThroughTheGrid()
    {
        auto list = openList();
        list->nameBox->setText(QStringLiteral("zeytin"));
        list->search();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("urunler.xls"));
        // The recorded save dialog returns this path without asking.
        prompts->answerFile(path);
        QTest::mouseClick(list->exportButton, Qt::LeftButton);
        QCOMPARE(prompts->count(), 1);
        QCOMPARE(prompts->last().kind, ui::Prompt::Kind::SaveFile);
        QCOMPARE(prompts->last().filters.value(0),
                 QStringLiteral("Microsoft Excel Belgesi (*.xls)"));
        QCOMPARE(prompts->last().defaultSuffix, QStringLiteral("xls"));
        QString error;
        // The file that was written is read back.
        const auto book = sheet::SheetReader::openFile(path, &error);
        QVERIFY2(book, qPrintable(error));
        // A header row plus Siyah Zeytin and Yeşil Zeytin.
        QCOMPARE(book->rowCount(), 3);
        QStringList header;
        for (int c = 0; c < book->columnCount(); ++c)
            header << book->text(0, c);
        QCOMPARE(header,
                 (QStringList{"Ürün Adı", "Barkod", "Kategori", "Alış Fiyatı", "Satış Fiyatı"}));
        QCOMPARE(book->cell(1, 0).toString(), SiyahZeytin.name);
        // Barcodes stay text; prices are numbers.
        QCOMPARE(book->cell(1, 1).toString(), SiyahZeytin.barcode);
        // Siyah Zeytin's satis_fiyat from init.
        QCOMPARE(book->cell(1, 4).toDouble(), 120.5);
        QCOMPARE(book->cell(2, 0).toString(), YesilZeytin.name);
    }

    void closedByKapatAndEscape_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("KAPAT") << false;
        QTest::newRow("Escape in the grid") << true;
    }
    void closedByKapatAndEscape()
    {
        QFETCH(bool, escape);
        auto list = openList();
        // Searching first puts the focus in the grid, where Escape is tried.
        list->search();
        if (escape)
            QTest::keyClick(list->productGrid->centerView(), Qt::Key_Escape);
        else
            QTest::mouseClick(list->closeButton, Qt::LeftButton);
        // Either way the window ends up hidden.
        QVERIFY(!list->isVisible());
    }

    // The ribbon opens the list through its registry: one at a time, and
    // again once the open one is closed.
    void oneInstance()
    {
        QWidget saleScreen;
        saleScreen.resize(1024, 768);
        QVERIFY(showActive(saleScreen));
        // With Single, the registry builds the window through ProductList::create under saleScreen
        // and refuses a second while the first exists.
        sale::WindowRegistry windows;
        const QString key = QStringLiteral("products");
        QVERIFY(windows.open(sale::WindowRegistry::Opening::Single, key, &saleScreen,
                             &ProductList::create));
        QPointer<QWidget> first = windows.instance(key);
        QVERIFY(first);
        QCOMPARE(first.data(), ProductList::instance);
        QVERIFY(first->isVisible());
        QCOMPARE(first->parentWidget(), &saleScreen);
        QVERIFY(!windows.open(sale::WindowRegistry::Opening::Single, key, &saleScreen,
                              &ProductList::create));
        QCOMPARE(saleScreen.findChildren<ProductList*>().size(), 1);
        // Escape closes and frees it.
        QTest::keyClick(ProductList::instance->barcodeBox, Qt::Key_Escape);
        // QTRY_VERIFY waits, as the window may be deleted only once events are processed.
        QTRY_VERIFY(!first);
        QVERIFY(!ProductList::instance);
        QVERIFY(windows.open(sale::WindowRegistry::Opening::Single, key, &saleScreen,
                             &ProductList::create));
        QVERIFY(ProductList::instance);
        // A new window starts afresh.
        QCOMPARE(ProductList::instance->sortGroup->checkedId(), 1);
        // Deleted here so that cleanup finds no instance.
        delete ProductList::instance;
    }

    void readOutByCaptions()
    {
        auto list = openList();
        // A product with every column filled: an empty cell has no text to
        // be read by.
        find(*list, SiyahZeytin.barcode);
        const auto nodes = accessible::nodesOf(list.get());
        QVERIFY2(accessible::unnamed(nodes).isEmpty(),
                 qPrintable(accessible::unnamed(nodes).join(u'\n')));
        QCOMPARE(accessible::buddiesNamedOtherwise(list.get()), QStringList());
        // Each caption must name exactly one push button; captions are compared exactly, spaces
        // included.
        for (const char* caption : {"KAPAT", "Sorgula", "Yeni", "Kopyala", "Düzenle", "İncele",
                                    "Sil", "<< Excel'den Aktar", "Excel'e Aktar >>", "Stok Giriş",
                                    "Stok Çıkış", "Excel'den Toplu Stok Giriş"})
            QVERIFY2(accessible::countNamed(nodes, QAccessible::PushButton,
                                            QString::fromUtf8(caption)) == 1,
                     caption);
        for (const char* caption : {"Barkod Koduna  Göre", "Ürün Adına Göre"})
            QCOMPARE(
                accessible::countNamed(nodes, QAccessible::RadioButton, QString::fromUtf8(caption)),
                1);
    }
};

// Builds the QApplication that widgets need before QTest runs every private slot with the
// command-line arguments.
int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    ProductListTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ProductListTest.moc"
