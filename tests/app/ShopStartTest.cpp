// A shop's first day, through the real windows: on an installation just
// made (no demo data), the administrator reaches the product list from the
// sale screen's ribbon, makes the categories and units from the product
// card, creates, copies, edits, views and deletes products, finds them,
// sells two of them (one scanned, one picked) and exports the list to a
// spreadsheet that other programs read.

#include "app/Application.h"
#include "app/SaleScreenWiring.h"
#include "core/Ean13.h"
#include "sale/CommandRibbon.h"
#include "sale/PaymentDialog.h"
#include "sale/ProductPicker.h"
#include "sale/SaleScreen.h"
#include "sheet/SheetReader.h"
#include "stock/CategoryWindow.h"
#include "stock/ProductCard.h"
#include "stock/ProductList.h"
#include "stock/UnitWindow.h"
#include "tests/sheet/SheetTool.h"
#include "tests/support/PromptRecorder.h"
#include "tests/support/ProductRows.h"
#include "tests/support/TillFixture.h"
#include "tests/support/WindowInput.h"
#include "ui/GridView.h"
#include "ui/NumberEdit.h"

#include <QAction>
#include <QComboBox>
#include <QJsonArray>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>

using Database = TillFixture::Database;
using stock::ProductCard;
using stock::ProductList;

namespace {

using namespace testsupport;
using Row = testsupport::ProductRow;

// Gathers the names in the order rowsOf gives them, so a QCOMPARE against a QStringList checks the
// order as well as the contents.
QStringList namesOf(const ProductList& list)
{
    QStringList names;
    for (const Row& r : rowsOf(list))
        names << r.name;
    return names;
}

// Puts the list's cursor on the product of that name, as a click does.
bool focusProduct(ProductList& list, const QString& name)
{
    // Walks the grid by its "STOK_ADI" column and stops at the first match, so with duplicate
    // names the earliest row is taken.
    for (int row = 0; row < list.productGrid->rowCount(); ++row) {
        if (list.productGrid->value(row, QStringLiteral("STOK_ADI")).toString() == name) {
            // The list's commands act on productRows rather than on the grid, so the check below
            // returns true only when moving the grid's row also moved the record under productRows
            // to the same product.
            list.productGrid->setCurrentRow(row);
            return list.productRows.field(QStringLiteral("STOK_ADI")).asString() == name;
        }
    }
    // No row has that name: the caller's QVERIFY fails here instead of a later command acting on
    // whatever row was current.
    return false;
}

// A program other than ours that reads spreadsheets for people: the
// office suite's command, when it is installed.
QString officeProgram()
{
    // The names are tried in this order and the first one found on the PATH wins.
    for (const char* name : {"soffice", "libreoffice", "localc"}) {
        const QString found = QStandardPaths::findExecutable(QString::fromLatin1(name));
        if (!found.isEmpty())
            return found;
    }
    // An empty path makes firstDay skip the office check, after the two readers have already
    // passed.
    return {};
}

// A line of CSV as the office suite writes it: comma-separated, fields with
// a comma or a quote in double quotes.
QStringList splitCsvLine(const QString& line)
{
    // Splits one line with a small state machine; `quoted` flips on each lone double quote, and
    // commas split fields only outside quotes.
    QStringList fields;
    QString field;
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const QChar c = line.at(i);
        if (quoted) {
            // Inside quotes a doubled quote is one literal quote and the second is skipped; e.g.
            // `"a,""b""",c` yields `a,"b"` and `c`.
            if (c == u'"' && i + 1 < line.size() && line.at(i + 1) == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            fields << field;
            field.clear();
        } else {
            field += c;
        }
    }
    // The last field is appended after the loop, so an empty line gives one empty field and a
    // trailing comma gives an empty last field.
    fields << field;
    return fields;
}

// The products of the day, as the person types them.
const QString Categories[] = {QStringLiteral("Gıda"), QStringLiteral("Temizlik")};
const QString Units[] = {QStringLiteral("Adet"), QStringLiteral("Paket")};
const QString OilName = QStringLiteral("Zeytinyağı 1 L");
// OilBarcode and CopyBarcode share "2345", so the barcode search further down finds only the oil
// because the copy has been deleted by then.
const QString OilBarcode = QStringLiteral("1234567");
const QString SoapName = QStringLiteral("Deterjan");
const QString CopyName = QStringLiteral("Zeytinyağı 2 L");
const QString CopyBarcode = QStringLiteral("1234568");

} // namespace

// Drives the real windows against a fresh shop; each test gets its own TillFixture and
// PromptRecorder, and cleanup drops the product list before the till.
class ShopStartTest : public QObject
{
    Q_OBJECT

private:
    // Built fresh in init for every test and reset in cleanup, so no state carries over from one
    // test to the next.
    std::unique_ptr<TillFixture> till;
    // Records each prompt the windows raise and plays back queued answers; an empty recorder after
    // a step means no message or dialog appeared.
    std::unique_ptr<testsupport::PromptRecorder> prompts;

    // The committed products, as another till reads them: name, barcode,
    // category, unit, purchase and sale price.
    QStringList committedProducts()
    {
        // Reads the data database directly instead of the windows, so only what was committed
        // shows; the left join keeps a product with no category, and its NULL becomes "-".
        QStringList out;
        // Casting to numeric(18, 2) makes prices read back with two decimals ("149.90"), and
        // ordering by id keeps creation order, so value(1) is the second product made.
        const auto rows =
            till->rows(Database::Data,
                       QStringLiteral("select s.stok_adi, s.barkod, k.kategori, s.birim, "
                                      "cast(s.alis_fiyat as numeric(18, 2)), "
                                      "cast(s.satis_fiyat as numeric(18, 2)) from stok s left "
                                      "join kategori k on k.id = s.kategori_id order by s.id"));
        for (const QVariantList& row : rows) {
            QStringList cells;
            for (const QVariant& v : row)
                cells << (v.isNull() ? QStringLiteral("-") : v.toString());
            out << cells.join(u'|');
        }
        return out;
    }

    // Table and column are pasted into the SQL text; every caller here passes fixed literals. Rows
    // come in id order and only the first column is kept.
    QStringList committed(const QString& table, const QString& column)
    {
        QStringList out;
        const auto rows = till->rows(
            Database::Data, QStringLiteral("select %1 from %2 order by id").arg(column, table));
        for (const QVariantList& row : rows)
            out << row.value(0).toString();
        return out;
    }

    // The ribbon's "Ürünler" > "Ürün Tanımları", as a click in its menu.
    ProductList* openProductList()
    {
        // Each failing step returns nullptr, so the caller's QVERIFY(list) fails instead of the
        // test going on without a window.
        sale::CommandRibbon* ribbon = till->screen().ribbon();
        QMenu* menu = ribbon->menu(QStringLiteral("Ürünler"));
        if (!menu)
            return nullptr;
        QAction* command = nullptr;
        // The whole menu is scanned, so if two actions had this text the last one would be used.
        for (QAction* a : menu->actions())
            if (a->text() == QStringLiteral("Ürün Tanımları"))
                command = a;
        if (!command || !command->isEnabled())
            return nullptr;
        // The list is then looked up through ProductList::instance and must already be visible
        // once trigger() returns.
        command->trigger();
        ProductList* list = ProductList::instance;
        if (!list || !list->isVisible())
            return nullptr;
        // The list is made the active window so that typing and clicks reach it as they would for
        // the user.
        QApplication::setActiveWindow(list);
        return list;
    }

    // Runs a command of the list that opens the product card, and fills
    // the card with `onCard`; returns false when no card appeared.
    bool withCard(QPushButton* command, const std::function<void(ProductCard&)>& onCard)
    {
        // withModal clicks the command and hands the dialog that opens to the second lambda; the
        // result of withModal is what withCard returns.
        return withModal([&] { QTest::mouseClick(command, Qt::LeftButton); },
                         [&](QWidget* w) {
                             // A dialog that is not a product card is closed, so it does not stay
                             // open and leave onCard unrun.
                             auto* card = qobject_cast<ProductCard*>(w);
                             if (!card) {
                                 w->close();
                                 return;
                             }
                             onCard(*card);
                             // A failed check above leaves the card open.
                             if (card->isVisible())
                                 card->discard();
                         });
    }

private slots:
    // Every test starts from a newly made installation with no demo data.
    void init()
    {
        till = std::make_unique<TillFixture>(TillFixture::Shop::Fresh);
        // A fixture that failed to build stops the test here, with the fixture's error as the
        // message.
        QVERIFY2(till->isValid(), qPrintable(till->error()));
        prompts = std::make_unique<testsupport::PromptRecorder>();
    }
    void cleanup()
    {
        // The list may still be open if a test failed before closing it; deleting a null pointer
        // does nothing when it was closed.
        delete ProductList::instance;
        till.reset();
        prompts.reset();
    }

    // One long scenario: each step builds on what the steps before it saved, so the steps cannot
    // be reordered or run alone.
    void firstDay()
    {
        // A fresh shop: nothing to sell, nothing to choose from.
        QCOMPARE(till->scalar(Database::Data, QStringLiteral("select count(*) from stok")).toInt(),
                 0);
        QVERIFY(committed(QStringLiteral("kategori"), QStringLiteral("kategori")).isEmpty());
        QVERIFY(committed(QStringLiteral("birim"), QStringLiteral("birim")).isEmpty());
        // The administrator is used so that all the ribbon commands and list buttons are
        // available.
        till->login(till->inst.adminUser());
        sale::SaleScreen& screen = till->openSaleScreen();
        app::wireSaleScreen(screen);

        // ---- The product list from the ribbon -----------------------------
        ProductList* list = openProductList();
        QVERIFY(list);
        // The list opens as a child of the sale screen and not as a window of its own.
        QCOMPARE(list->parentWidget(), &screen);
        QCOMPARE(list->categoryBox->count(), 0);
        // All commands are enabled even though the list is empty and no product is selected.
        for (QPushButton* b : {list->newButton, list->copyButton, list->editButton,
                               list->viewButton, list->deleteButton, list->exportButton})
            QVERIFY2(b->isEnabled(), qPrintable(b->objectName()));

        // ---- "Yeni": categories, units and a product typed in ---------------
        QVERIFY(withCard(list->newButton, [&](ProductCard& card) {
            // A new card opens in Edit mode with empty category and unit boxes, since the shop has
            // none yet.
            QCOMPARE(card.mode(), ProductCard::Mode::Edit);
            QCOMPARE(card.categoryBox->count(), 0);
            QCOMPARE(card.unitBox->count(), 0);
            // Categories are created from the card's own button; each use of addCategoryAction
            // adds a row, and its name is typed into the editor.
            QVERIFY(withModal([&] { QTest::mouseClick(card.categoriesButton, Qt::LeftButton); },
                              [&](QWidget* w) {
                                  auto* window = qobject_cast<stock::CategoryWindow*>(w);
                                  QVERIFY(window);
                                  QVERIFY(window->categoryMenu->actions().contains(
                                      window->addCategoryAction));
                                  for (const QString& name : Categories) {
                                      window->addCategoryAction->trigger();
                                      QVERIFY(typeIntoEditor(name));
                                  }
                                  QTest::mouseClick(window->saveButton, Qt::LeftButton);
                                  QVERIFY(!window->isVisible());
                              }));
            // After the category window is saved, the card's box holds the new categories in the
            // order they were typed.
            QCOMPARE(itemsOf(card.categoryBox), (QStringList{Categories[0], Categories[1]}));
            QVERIFY(withModal([&] { QTest::mouseClick(card.unitsButton, Qt::LeftButton); },
                              [&](QWidget* w) {
                                  // Units are added through the grid: each click of addButton
                                  // gives a cell to type the unit name into.
                                  auto* window = qobject_cast<stock::UnitWindow*>(w);
                                  QVERIFY(window);
                                  for (const QString& name : Units) {
                                      QTest::mouseClick(window->addButton, Qt::LeftButton);
                                      QVERIFY(typeIntoCell(window->unitGrid, name));
                                  }
                                  QTest::mouseClick(window->saveButton, Qt::LeftButton);
                                  QVERIFY(!window->isVisible());
                              }));
            QCOMPARE(itemsOf(card.unitBox), (QStringList{Units[0], Units[1]}));

            typeInto(card.barcodeBox, OilBarcode);
            typeInto(card.nameBox, OilName);
            choose(card.categoryBox, Categories[0]);
            choose(card.unitBox, Units[0]);
            typeInto(card.purchasePriceBox, QStringLiteral("120"));
            // Prices use a decimal comma because main sets Turkish formats; "149,90" is committed
            // as 149.90.
            typeInto(card.salePriceBox, QStringLiteral("149,90"));
            QTest::mouseClick(card.saveButton, Qt::LeftButton);
            QVERIFY(!card.isVisible());
        }));
        // Saving raised no prompt, so there was no warning and no confirmation.
        QVERIFY(prompts->isEmpty());
        QCOMPARE(committed(QStringLiteral("kategori"), QStringLiteral("kategori")),
                 (QStringList{Categories[0], Categories[1]}));
        QCOMPARE(committed(QStringLiteral("birim"), QStringLiteral("birim")),
                 (QStringList{Units[0], Units[1]}));
        QCOMPARE(committedProducts(),
                 QStringList{OilName + "|" + OilBarcode + "|Gıda|Adet|120.00|149.90"});
        // The list shows what was saved.
        QCOMPARE(rowsOf(*list), (QList<Row>{{OilName, OilBarcode, Categories[0]}}));

        // ---- "Yeni" with a generated barcode --------------------------------
        QString generated;
        // The second product's barcode is left empty so the card's generator fills it.
        QVERIFY(withCard(list->newButton, [&](ProductCard& card) {
            QVERIFY(card.barcodeBox->text().isEmpty());
            QTest::mouseClick(card.generateBarcodeButton, Qt::LeftButton);
            generated = card.barcodeBox->text();
            typeInto(card.nameBox, SoapName);
            choose(card.categoryBox, Categories[1]);
            choose(card.unitBox, Units[1]);
            typeInto(card.purchasePriceBox, QStringLiteral("30"));
            // "45,5" with one decimal is committed as 45.50, as the numeric(18, 2) cast shows.
            typeInto(card.salePriceBox, QStringLiteral("45,5"));
            QTest::mouseClick(card.saveButton, Qt::LeftButton);
            QVERIFY(!card.isVisible());
        }));
        QVERIFY(prompts->isEmpty());
        // The generated barcode must pass the EAN-13 check, and the next line checks its first
        // three digits.
        QVERIFY2(core::Ean13::isValid(generated), qPrintable(generated));
        QVERIFY(generated.startsWith(QStringLiteral("869")));
        QCOMPARE(committedProducts().value(1),
                 SoapName + "|" + generated + "|Temizlik|Paket|30.00|45.50");

        // ---- "Kopyala": a second size of the oil ----------------------------
        QVERIFY(focusProduct(*list, OilName));
        // The copy is taken from the oil that focusProduct just selected.
        QVERIFY(withCard(list->copyButton, [&](ProductCard& card) {
            // The copy carries everything, the barcode too.
            QCOMPARE(card.barcodeBox->text(), OilBarcode);
            QCOMPARE(card.nameBox->text(), OilName);
            QCOMPARE(card.categoryBox->currentText(), Categories[0]);
            QCOMPARE(card.unitBox->currentText(), Units[0]);
            // A new barcode and name are typed in; the prices carried over from the oil remain,
            // which the check below expects.
            typeInto(card.barcodeBox, CopyBarcode);
            typeInto(card.nameBox, CopyName);
            QTest::mouseClick(card.saveButton, Qt::LeftButton);
            QVERIFY(!card.isVisible());
        }));
        QVERIFY(prompts->isEmpty());
        QCOMPARE(committedProducts().value(2),
                 CopyName + "|" + CopyBarcode + "|Gıda|Adet|120.00|149.90");

        // ---- "Düzenle": the copy's price ------------------------------------
        QVERIFY(focusProduct(*list, CopyName));
        QVERIFY(withCard(list->editButton, [&](ProductCard& card) {
            QCOMPARE(card.nameBox->text(), CopyName);
            // Only the sale price changes: "279,9" is committed as 279.90, and the purchase price
            // keeps 120.00.
            typeInto(card.salePriceBox, QStringLiteral("279,9"));
            QTest::mouseClick(card.saveButton, Qt::LeftButton);
            QVERIFY(!card.isVisible());
        }));
        QVERIFY(prompts->isEmpty());
        QCOMPARE(committedProducts().value(2),
                 CopyName + "|" + CopyBarcode + "|Gıda|Adet|120.00|279.90");
        // After saving, the list's cursor is still on the edited product.
        QCOMPARE(list->productRows.field(QStringLiteral("STOK_ADI")).asString(), CopyName);

        // ---- "İncele": read-only --------------------------------------------
        QVERIFY(focusProduct(*list, SoapName));
        // View mode shows the selected product with a read-only name and a disabled save; cancel
        // closes it.
        QVERIFY(withCard(list->viewButton, [&](ProductCard& card) {
            QCOMPARE(card.mode(), ProductCard::Mode::View);
            QCOMPARE(card.barcodeBox->text(), generated);
            QCOMPARE(card.nameBox->text(), SoapName);
            QCOMPARE(card.categoryBox->currentText(), Categories[1]);
            QCOMPARE(card.unitBox->currentText(), Units[1]);
            QVERIFY(card.nameBox->isReadOnly());
            QVERIFY(!card.saveButton->isEnabled());
            QTest::mouseClick(card.cancelButton, Qt::LeftButton);
            QVERIFY(!card.isVisible());
        }));
        QVERIFY(prompts->isEmpty());
        // Still three products: viewing wrote nothing.
        QCOMPARE(committedProducts().size(), 3);

        // ---- "Sil": the copy goes -------------------------------------------
        QVERIFY(focusProduct(*list, CopyName));
        // The answer is queued before the click, because the confirmation is raised during the
        // click and answered from this queue.
        prompts->answerQuestion(true);
        QTest::mouseClick(list->deleteButton, Qt::LeftButton);
        QCOMPARE(prompts->count(), 1);
        QCOMPARE(prompts->last().text, QStringLiteral("Seçili kaydı silmek istiyor musunuz ?"));
        // Cleared so that the later isEmpty checks count only the prompts raised after this point.
        prompts->clear();
        QCOMPARE(committedProducts().size(), 2);
        QVERIFY(!namesOf(*list).contains(CopyName));

        // ---- "Sorgula": by barcode part, name part and category -------------
        const auto search = [&](const QString& barcode, const QString& name,
                                const QString& category) {
            // Fills the filter boxes and clicks search; an empty category sets index -1, which
            // leaves the category unselected.
            list->barcodeBox->setText(barcode);
            list->nameBox->setText(name);
            list->categoryBox->setCurrentIndex(
                category.isEmpty() ? -1 : list->categoryBox->findText(category));
            QTest::mouseClick(list->searchButton, Qt::LeftButton);
            return namesOf(*list);
        };
        QCOMPARE(itemsOf(list->categoryBox), (QStringList{Categories[0], Categories[1]}));
        // "2345" matches inside "1234567"; the deleted copy's "1234568" would also have matched.
        QCOMPARE(search(QStringLiteral("2345"), {}, {}), QStringList{OilName});
        // Six digits taken from inside the generated barcode find only the soap.
        QCOMPARE(search(generated.mid(3, 6), {}, {}), QStringList{SoapName});
        // Name searches match any part of the name, with no regard to case: "zeytin" and "TERJ"
        // both find their products.
        QCOMPARE(search({}, QStringLiteral("zeytin"), {}), QStringList{OilName});
        QCOMPARE(search({}, QStringLiteral("TERJ"), {}), QStringList{SoapName});
        QCOMPARE(search({}, {}, Categories[1]), QStringList{SoapName});
        QCOMPARE(search({}, {}, Categories[0]), QStringList{OilName});
        // The filters combine: the oil's barcode with the soap's category gives no rows.
        QCOMPARE(search(QStringLiteral("2345"), {}, Categories[1]), QStringList{});
        // With no filters both remaining products are listed, in the list's own order.
        QCOMPARE(search({}, {}, {}), (QStringList{OilName, SoapName}));
        QVERIFY(prompts->isEmpty());
        QTest::mouseClick(list->closeButton, Qt::LeftButton);
        // The pointer is polled because it does not have to be cleared by the time the click
        // returns.
        QTRY_VERIFY(!ProductList::instance);

        // ---- Selling: the new barcode scanned, the oil picked ----------------
        QApplication::setActiveWindow(&screen);
        // The generated barcode, scanned at the till, finds the soap and adds one basket row.
        till->scan(generated);
        QVERIFY(prompts->isEmpty());
        QCOMPARE(till->basketRows(), 1);
        QVERIFY(screen.pickProductButton->isEnabled());
        QVERIFY(withModal([&] { QTest::mouseClick(screen.pickProductButton, Qt::LeftButton); },
                          [&](QWidget* w) {
                              auto* picker = qobject_cast<sale::ProductPicker*>(w);
                              QVERIFY(picker);
                              // The picker's name search likewise ignores case; "ZEYT" finds only
                              // the oil now that the copy is gone.
                              picker->nameBox->setText(QStringLiteral("ZEYT"));
                              QTest::mouseClick(picker->searchButton, Qt::LeftButton);
                              QCOMPARE(picker->resultGrid->rowCount(), 1);
                              QCOMPARE(picker->resultGrid->text(0, QStringLiteral("STOK_ADI")),
                                       OilName);
                              QTest::mouseClick(picker->pickButton, Qt::LeftButton);
                              QTest::mouseClick(picker->closeButton, Qt::LeftButton);
                          }));
        QVERIFY(prompts->isEmpty());
        QCOMPARE(till->basketRows(), 2);
        // 45.50 for the soap plus 149.90 for the oil gives 195.40.
        QCOMPARE(screen.total(), core::Decimal::parse(QStringLiteral("195.40")));
        QVERIFY(screen.finishSaleButton->isEnabled());
        QString change;
        QVERIFY(withModal([&] { QTest::mouseClick(screen.finishSaleButton, Qt::LeftButton); },
                          [&](QWidget* w) {
                              auto* payment = qobject_cast<sale::PaymentDialog*>(w);
                              QVERIFY(payment);
                              // 200 is paid, so the change is 200 − 195.40 = 4.60, which is shown
                              // as "4,60" in Turkish format.
                              QTest::mouseClick(payment->lira200Button, Qt::LeftButton);
                              change = payment->changeBox->text();
                              QTest::mouseClick(payment->okButton, Qt::LeftButton);
                          }));
        QVERIFY(prompts->isEmpty());
        // Trimmed, because only the value of the box's text is compared.
        QCOMPARE(change.trimmed(), QStringLiteral("4,60"));
        // Finishing the payment empties the basket.
        QCOMPARE(till->basketRows(), 0);
        // Each product went out once, at its price.
        const auto moved = till->rows(
            Database::Data,
            QStringLiteral("select s.stok_adi, cast(h.miktar as integer), cast(h.tutar as "
                           "numeric(18, 2)) from stok_hareket h "
                           "join stok s on s.id = h.stok_id order by s.stok_adi"));
        // The rows are ordered by name and "Deterjan" sorts before "Zeytinyağı", so the soap is
        // row 0.
        QCOMPARE(moved.size(), 2);
        QCOMPARE(moved[0][0].toString(), SoapName);
        QCOMPARE(moved[0][1].toString(), QStringLiteral("1"));
        QCOMPARE(moved[0][2].toString(), QStringLiteral("45.50"));
        QCOMPARE(moved[1][0].toString(), OilName);
        QCOMPARE(moved[1][2].toString(), QStringLiteral("149.90"));

        // ---- "Excel'e Aktar >>" -------------------------------------------------
        list = openProductList();
        QVERIFY(list);
        // Searching with the empty filters left by the last search lists both products before the
        // export.
        QTest::mouseClick(list->searchButton, Qt::LeftButton);
        QCOMPARE(namesOf(*list), (QStringList{OilName, SoapName}));
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("urunler.xls"));
        // The file path is queued as the answer to the save dialog the export is expected to
        // raise.
        prompts->answerFile(path);
        QTest::mouseClick(list->exportButton, Qt::LeftButton);
        QCOMPARE(prompts->count(), 1);
        QCOMPARE(prompts->last().kind, ui::Prompt::Kind::SaveFile);
        // No queued answer is left, so the export used the path given above.
        QCOMPARE(prompts->unanswered(), 0);

        // The header has no unit column. Prices are written as numbers, so 149.90 reads back as
        // "149.9" and 120 as "120".
        const QStringList header{"Ürün Adı", "Barkod", "Kategori", "Alış Fiyatı", "Satış Fiyatı"};
        const QList<QStringList> expected{
            header,
            {OilName, OilBarcode, Categories[0], "120", "149.9"},
            {SoapName, generated, Categories[1], "30", "45.5"},
        };
        // Our own reader.
        QString error;
        const auto book = sheet::SheetReader::openFile(path, &error);
        QVERIFY2(book, qPrintable(error));
        // One header row and the two products.
        QCOMPARE(book->rowCount(), 3);
        QCOMPARE(book->columnCount(), 5);
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 5; ++c)
                QCOMPARE(book->cell(r, c).toString(), expected[r][c]);
        // Barcodes stay text: a long number would lose digits.
        QCOMPARE(book->cell(2, 1).typeId(), QMetaType::QString);
        // An independent reader.
        const QJsonObject dump = dumpWorkbook(path, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const QJsonObject sheet = dump.value(QStringLiteral("sheets")).toArray().at(0).toObject();
        QCOMPARE(sheet.value(QStringLiteral("nrows")).toInt(), 3);
        const QJsonObject rows = sheet.value(QStringLiteral("rows")).toObject();
        for (int r = 0; r < 3; ++r) {
            const QJsonArray cells = rows.value(QString::number(r)).toArray();
            QCOMPARE(cells.size(), 5);
            for (int c = 0; c < 5; ++c) {
                const QJsonObject cell = cells.at(c).toObject();
                // A cell with "s" is text; any other cell is read as its "n" number, and
                // QString::number formats 149.9 as "149.9" and 120 as "120".
                const QString text =
                    cell.contains(QStringLiteral("s"))
                        ? cell.value(QStringLiteral("s")).toString()
                        : QString::number(cell.value(QStringLiteral("n")).toDouble());
                QCOMPARE(text, expected[r][c]);
            }
        }

        // The office suite opens it: converted to CSV, the same cells.
        const QString office = officeProgram();
        // Skipping here still leaves all the earlier checks of the test counted.
        if (office.isEmpty())
            QSKIP("No office suite (soffice, libreoffice) is installed here, so the exported "
                  "file was checked with our own reader and xlrd only.");
        // A profile of its own: no office window the user has open is
        // reused, and the first start's set-up stays in the temporary folder.
        QTemporaryDir profile;
        QProcess convert;
        // With --outdir set to the same folder, the CSV is written next to the exported file,
        // under its base name.
        convert.setWorkingDirectory(dir.path());
        convert.start(office,
                      {QStringLiteral("-env:UserInstallation=") +
                           QUrl::fromLocalFile(profile.path()).toString(QUrl::FullyEncoded),
                       QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                       // Comma, double quote, UTF-8, from line 1; values, not as shown.
                       QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,false,true,"
                                      "false"),
                       QStringLiteral("--outdir"), dir.path(), path});
        // Waits up to 120 s; when the conversion fails, the suite's error output becomes the
        // failure message.
        QVERIFY2(convert.waitForFinished(120'000) && convert.exitCode() == 0,
                 qPrintable(QString::fromUtf8(convert.readAllStandardError())));
        QFile csv(dir.filePath(QStringLiteral("urunler.csv")));
        QVERIFY2(csv.open(QIODevice::ReadOnly),
                 qPrintable(QString::fromUtf8(convert.readAllStandardOutput())));
        // Empty lines are dropped; the trim on each line below also removes a carriage return
        // before the newline.
        const QStringList lines = QString::fromUtf8(csv.readAll()).split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 3);
        for (int r = 0; r < 3; ++r) {
            const QStringList cells = splitCsvLine(lines[r].trimmed());
            QCOMPARE(cells.size(), 5);
            for (int c = 0; c < 5; ++c) {
                bool number = false;
                const double value = cells[c].toDouble(&number);
                QCOMPARE(number && r > 0 && c > 2 ? QString::number(value) : cells[c],
                         expected[r][c]);
            }
        }
    }
};

// The application object is made by hand so that setTurkishFormats applies before the test runs;
// the decimal-comma input and the "4,60" change depend on it.
int main(int argc, char** argv)
{
    app::Application application(argc, argv);
    app::Application::setTurkishFormats();
    ShopStartTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ShopStartTest.moc"
