/*
 * A Qt Test suite that drives the product card dialog against a fixture database, with a fresh
 * StockFixture built for each test and checked empty of cards afterwards. The helpers prepare the
 * shared products dataset the way the product list does, either on one row by key or on a new
 * posted row, before a ProductCard is constructed on it. Each test shows the card, feeds it
 * simulated keys, clicks and choices, and ends it through save, discard or its buttons. It then
 * reads the stok table back directly and compares it. PromptRecorder captures message boxes so
 * questions can be answered and counted, and the last test calls BarcodeOwner::find inside the
 * shop's stock transaction.
 */
#include "stock/ProductCard.h"

#include "core/Ean13.h"
#include "data/BarcodeOwner.h"
#include "stock/CategoryWindow.h"
#include "stock/UnitWindow.h"
#include "tests/stock/StockFixture.h"
#include "tests/support/AccessibleTree.h"
#include "tests/support/PromptRecorder.h"
#include "tests/support/WindowInput.h"
#include "ui/GridView.h"
#include "ui/NumberEdit.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTimer>

using stock::ProductCard;
using Mode = stock::ProductCard::Mode;

namespace {

using namespace testsupport;

// The products as they are committed: name, barcode, unit, category,
// prices and limits, one line each, in key order.
QStringList committedProducts(StockFixture& f)
{
    QStringList out;
    // Rows are ordered by id, so rows the card appends come last, which several tests rely on
    // through last().
    const auto rows = f.inst.rows(
        StockFixture::Database::Data,
        QStringLiteral("select stok_adi, barkod, birim, kategori_id, alis_fiyat, satis_fiyat, "
                       "\"MINIMUM\", maksimum from stok order by id"));
    for (const QVariantList& row : rows) {
        QStringList cells;
        for (const QVariant& v : row)
            cells << (v.isNull() ? QStringLiteral("-") : v.toString());
        out << cells.join(u'|');
    }
    return out;
}

} // namespace

// Each private slot is a test or its _data table; QTest runs init before and cleanup after every
// row of every test.
class ProductCardTest : public QObject
{
    Q_OBJECT

private:
    // Rebuilt in init and destroyed in cleanup, so no test sees another's changes.
    std::unique_ptr<StockFixture> f;

    // The dataset the card edits; the helpers below reconfigure it before each card is
    // constructed.
    db::Dataset& products() { return f->shop().products; }

    // "Düzenle" of the product list: the product by its key.
    void prepareExisting(const QString& name)
    {
        // If no product has the name, the empty result gives an invalid QVariant and the id
        // becomes 0.
        const qlonglong id =
            f->inst
                .rows(StockFixture::Database::Data,
                      QStringLiteral("select id from stok where stok_adi = '%1'").arg(name))
                .value(0)
                .value(0)
                .toLongLong();
        // The dataset is closed before its SQL and parameter change, so reopening yields just that
        // one row.
        products().close();
        products().setSelectSql(QStringLiteral("Select * from stok where  ID = :ID"));
        products().setParam(QStringLiteral("ID"), id);
        products().open();
    }
    // "Yeni" of the product list or the picker: an empty row, posted.
    void prepareNew()
    {
        // The row is appended and posted before the card opens, so the card starts on an existing
        // but uncommitted row, which is committed even if nothing is typed into it.
        products().close();
        products().setSelectSql(QStringLiteral("Select * from stok "));
        products().open();
        products().append();
        products().post();
    }
    // A barcode given to a product and committed.
    void giveBarcode(const QString& name, const QString& barcode)
    {
        // Runs straight on the Data database outside the card, to set up a committed barcode for
        // conflict checks.
        f->inst.exec(StockFixture::Database::Data,
                     QStringLiteral("update stok set barkod = '%1' where stok_adi = '%2'")
                         .arg(barcode, name));
    }

private slots:
    void init()
    {
        f = std::make_unique<StockFixture>();
        // A fixture that failed to build stops the test with its own error text.
        QVERIFY2(f->isValid(), qPrintable(f->error()));
    }
    void cleanup()
    {
        // Every test must let its card end before returning, so the singleton pointer is clear
        // before the fixture goes.
        QCOMPARE(ProductCard::instance, nullptr);
        f.reset();
    }

    // The same test runs once per mode.
    void showsThePreparedRow_data()
    {
        QTest::addColumn<Mode>("mode");
        QTest::newRow("Düzenle") << Mode::Edit;
        QTest::newRow("İncele") << Mode::View;
    }
    void showsThePreparedRow()
    {
        QFETCH(Mode, mode);
        // Every shown column gets a value so each box can be compared against it.
        f->inst.exec(StockFixture::Database::Data,
                     QStringLiteral("update stok set barkod = '8690000000050', alis_fiyat = 1.5, "
                                    "satis_fiyat = 2.25, \"MINIMUM\" = 3, maksimum = 40 "
                                    "where stok_adi = 'Defter'"));
        prepareExisting(QStringLiteral("Defter"));
        if (mode == Mode::View)
            products().setReadOnly(true); // as the list withdraws it
        testsupport::PromptRecorder prompts;
        {
            // Scoped so the card is destroyed before the dataset state after it is checked.
            ProductCard card(mode);
            QVERIFY(showActive(card));
            QCOMPARE(ProductCard::instance, &card);
            QCOMPARE(card.windowTitle(), QStringLiteral("Ürün Kartı"));
            QVERIFY(!(card.windowFlags() & Qt::WindowCloseButtonHint));
            QCOMPARE(card.barcodeBox->text(), QStringLiteral("8690000000050"));
            QCOMPARE(card.nameBox->text(), QStringLiteral("Defter"));
            QCOMPARE(card.categoryBox->currentText(), QStringLiteral("Çay"));
            QCOMPARE(card.unitBox->currentText(), QStringLiteral("Paket"));
            // Decimal values are compared against parsed text, not floating literals.
            QVERIFY(card.purchasePriceBox->value() == core::Decimal::parse(QStringLiteral("1.5")));
            QVERIFY(card.salePriceBox->value() == core::Decimal::parse(QStringLiteral("2.25")));
            QVERIFY(card.minimumBox->value() == core::Decimal::parse(QStringLiteral("3")));
            QVERIFY(card.maximumBox->value() == core::Decimal::parse(QStringLiteral("40")));
            // Only in Edit mode are New and Save usable and the boxes writable; Cancel works in
            // both modes.
            const bool editing = mode == Mode::Edit;
            QCOMPARE(card.newButton->isEnabled(), editing);
            QCOMPARE(card.saveButton->isEnabled(), editing);
            QVERIFY(card.cancelButton->isEnabled());
            QCOMPARE(card.barcodeBox->isReadOnly(), !editing);
            QCOMPARE(card.maximumBox->isReadOnly(), !editing);
            if (editing)
                QCOMPARE(QApplication::focusWidget(), card.barcodeBox);
            // Escape goes nowhere; only the buttons close the card.
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &card,
                            Qt::Key_Escape);
            QVERIFY(card.isVisible());
            // close() is refused just like Escape; the card stays visible.
            card.close();
            QVERIFY(card.isVisible());
            // Cancel is what hides it.
            QTest::mouseClick(card.cancelButton, Qt::LeftButton);
            QVERIFY(!card.isVisible());
        }
        QVERIFY(prompts.isEmpty());
        // The card gave the dataset back its permission: "Düzenle" after
        // "İncele" changes the product.
        QVERIFY(!products().isReadOnly());
        // Ending the card also leaves the dataset closed.
        QVERIFY(!products().isActive());
        prepareExisting(QStringLiteral("Defter"));
        // A second card in Edit mode on the same row must be able to save the rename.
        ProductCard card(Mode::Edit);
        QVERIFY(showActive(card));
        typeInto(card.nameBox, QStringLiteral("Defter 80 yaprak"));
        card.save();
        QCOMPARE(f->names(QStringLiteral("stok"), QStringLiteral("stok_adi")),
                 (QStringList{"Kalem", "Defter 80 yaprak"}));
    }

    // The committed lists are in committedProducts form. For "Düzenle, Kaydet", Defter becomes
    // "Uzun Kalem" with unit Adet and keeps category 2, and the two "Yeni" clicks add two all-NULL
    // rows. For "Yeni, Kaydet", the posted row gets the name Silgi plus two empty rows, five rows
    // in all. The İptal rows leave only the two fixture products.
    void newTwiceThenEnd_data()
    {
        QTest::addColumn<bool>("fromExisting");
        QTest::addColumn<bool>("save");
        QTest::addColumn<QStringList>("committed");
        QTest::newRow("Düzenle, Kaydet")
            << true << true
            << QStringList{"Kalem|-|Adet|2|-|-|-|-", "Uzun Kalem|-|Adet|2|-|-|-|-",
                           "-|-|-|-|-|-|-|-", "-|-|-|-|-|-|-|-"};
        QTest::newRow("Düzenle, İptal")
            << true << false << QStringList{"Kalem|-|Adet|2|-|-|-|-", "Defter|-|Paket|2|-|-|-|-"};
        QTest::newRow("Yeni, Kaydet")
            << false << true
            << QStringList{"Kalem|-|Adet|2|-|-|-|-", "Defter|-|Paket|2|-|-|-|-",
                           "Silgi|-|-|-|-|-|-|-", "-|-|-|-|-|-|-|-", "-|-|-|-|-|-|-|-"};
        QTest::newRow("Yeni, İptal")
            << false << false << QStringList{"Kalem|-|Adet|2|-|-|-|-", "Defter|-|Paket|2|-|-|-|-"};
    }
    // The caller's row, the change and two more new products are committed
    // together on "Kaydet" and all undone on "İptal"; an open list hears of
    // the save only.
    void newTwiceThenEnd()
    {
        QFETCH(bool, fromExisting);
        QFETCH(bool, save);
        QFETCH(QStringList, committed);
        // The spy stands in for an open product list listening to the card's notifier.
        QSignalSpy saved(&ProductCard::notifier(), &stock::ProductCardNotifier::saved);
        if (fromExisting)
            prepareExisting(QStringLiteral("Defter"));
        else
            prepareNew();
        testsupport::PromptRecorder prompts;
        ProductCard card(Mode::Edit);
        QVERIFY(showActive(card));
        typeInto(card.nameBox,
                 fromExisting ? QStringLiteral("Uzun Kalem") : QStringLiteral("Silgi"));
        if (fromExisting)
            choose(card.unitBox, QStringLiteral("Adet"));
        // Each click starts a new row: the boxes empty and focus returns to the barcode box.
        QTest::mouseClick(card.newButton, Qt::LeftButton);
        QCOMPARE(card.nameBox->text(), QString());
        QCOMPARE(QApplication::focusWidget(), card.barcodeBox);
        QTest::mouseClick(card.newButton, Qt::LeftButton);
        QCOMPARE(card.nameBox->text(), QString());
        // Nothing is committed before the card ends.
        QCOMPARE(f->names(QStringLiteral("stok"), QStringLiteral("stok_adi")),
                 (QStringList{"Kalem", "Defter"}));
        // Save ends the card as Accepted and Cancel as Rejected; either way the card is hidden.
        QTest::mouseClick(save ? card.saveButton : card.cancelButton, Qt::LeftButton);
        QVERIFY(!card.isVisible());
        QCOMPARE(card.result(), save ? int(QDialog::Accepted) : int(QDialog::Rejected));
        QCOMPARE(committedProducts(*f), committed);
        // One save of three rows emits saved once.
        QCOMPARE(saved.count(), save ? 1 : 0);
        QVERIFY(prompts.isEmpty());
        QVERIFY(!products().isActive());
    }

    // What is typed and chosen is what is stored; Delete empties a lookup.
    void storesWhatIsEntered()
    {
        // Worked example: "12,5" is stored as 12.500000 and "1.234,75" as 1234.750000, so a comma
        // is the decimal mark and a dot groups thousands. The later category choice wins, stored
        // as key 3. Kilo is cleared again by Delete and stored as NULL.
        prepareNew();
        ProductCard card(Mode::Edit);
        QVERIFY(showActive(card));
        typeInto(card.barcodeBox, QStringLiteral("4006381333931"));
        typeInto(card.nameBox, QStringLiteral("Çaydanlık"));
        choose(card.categoryBox, QStringLiteral("Zeytin"));
        choose(card.categoryBox, QStringLiteral("Ayakkabı"));
        choose(card.unitBox, QStringLiteral("Kilo"));
        typeInto(card.purchasePriceBox, QStringLiteral("12,5"));
        typeInto(card.salePriceBox, QStringLiteral("1.234,75"));
        typeInto(card.minimumBox, QStringLiteral("2"));
        typeInto(card.maximumBox, QStringLiteral("10"));
        card.unitBox->setFocus();
        QTest::keyClick(card.unitBox, Qt::Key_Delete);
        QCOMPARE(card.unitBox->currentIndex(), -1);
        card.save();
        QCOMPARE(
            committedProducts(*f).last(),
            QStringLiteral("Çaydanlık|4006381333931|-|3|12.500000|1234.750000|2.0000|10.0000"));
    }

    // Enter moves on like Tab, from box to box in the card's order; the
    // buttons are not on the way.
    void enterMovesToTheNextBox()
    {
        prepareNew();
        ProductCard card(Mode::Edit);
        QVERIFY(showActive(card));
        // The barcode box is listed twice because Enter from the maximum box wraps back to it.
        const QList<QWidget*> order{card.barcodeBox, card.nameBox,          card.categoryBox,
                                    card.unitBox,    card.purchasePriceBox, card.salePriceBox,
                                    card.minimumBox, card.maximumBox,       card.barcodeBox};
        QCOMPARE(QApplication::focusWidget(), order.first());
        for (int i = 1; i < order.size(); ++i) {
            // Return and Enter alternate (odd and even i), so both keys are checked at every other
            // step.
            QTest::keyClick(QApplication::focusWidget(), i % 2 ? Qt::Key_Return : Qt::Key_Enter);
            QCOMPARE(QApplication::focusWidget(), order[i]);
        }
        QVERIFY(card.isVisible());
        // The card is discarded so cleanup's instance check passes.
        card.discard();
    }

    void generatedBarcode()
    {
        prepareExisting(QStringLiteral("Kalem"));
        ProductCard card(Mode::Edit);
        QVERIFY(showActive(card));
        typeInto(card.nameBox, QStringLiteral("Kurşun Kalem"));
        // The generated code goes into both the box and the dataset's BARKOD field, and must pass
        // the Ean13 check with the prefix tested below.
        QTest::mouseClick(card.generateBarcodeButton, Qt::LeftButton);
        const QString code = card.barcodeBox->text();
        QVERIFY2(code.startsWith(QLatin1String("869")) && core::Ean13::isValid(code),
                 qPrintable(code));
        QCOMPARE(products().field(QStringLiteral("BARKOD")).asString(), code);
        // What was typed before stays.
        QCOMPARE(card.nameBox->text(), QStringLiteral("Kurşun Kalem"));
        card.save();
        // Kalem has the lowest id, so its row is first.
        QCOMPARE(committedProducts(*f).first(),
                 QStringLiteral("Kurşun Kalem|%1|Adet|2|-|-|-|-").arg(code));
    }

    void barcodeOfAnotherProduct_data()
    {
        QTest::addColumn<bool>("onNew"); // asked on "Yeni" rather than "Kaydet"
        QTest::addColumn<bool>("answer");
        QTest::newRow("Kaydet, Yes") << false << true;
        QTest::newRow("Kaydet, No") << false << false;
        QTest::newRow("Yeni, Yes") << true << true;
        QTest::newRow("Yeni, No") << true << false;
    }
    void barcodeOfAnotherProduct()
    {
        QFETCH(bool, onNew);
        QFETCH(bool, answer);
        // Kalem already owns the barcode that the new row will type.
        giveBarcode(QStringLiteral("Kalem"), QStringLiteral("8690000000050"));
        prepareNew();
        testsupport::PromptRecorder prompts;
        // The answer is set before the click that raises the question.
        prompts.answerQuestion(answer);
        ProductCard card(Mode::Edit);
        QVERIFY(showActive(card));
        typeInto(card.barcodeBox, QStringLiteral("8690000000050"));
        typeInto(card.nameBox, QStringLiteral("Kalem kutusu"));
        QTest::mouseClick(onNew ? card.newButton : card.saveButton, Qt::LeftButton);
        QCOMPARE(prompts.count(), 1);
        QCOMPARE(prompts.last().kind, ui::Prompt::Kind::Question);
        QCOMPARE(prompts.last().title, QStringLiteral("Uyarı"));
        QCOMPARE(prompts.last().text,
                 QStringLiteral("Bu barkod başka bir üründe kullanılıyor: Kalem. Yine de "
                                "kaydedilsin mi?"));
        QCOMPARE(prompts.last().icon, QMessageBox::Warning);
        // On No, the card stays on the same row with the barcode selected for retyping, and the
        // stok table still has only its two products.
        if (!answer) {
            // Back in the barcode box, on the same row, nothing committed.
            QVERIFY(card.isVisible());
            QCOMPARE(QApplication::focusWidget(), card.barcodeBox);
            QCOMPARE(card.barcodeBox->selectedText(), QStringLiteral("8690000000050"));
            QCOMPARE(card.nameBox->text(), QStringLiteral("Kalem kutusu"));
            QCOMPARE(f->names(QStringLiteral("stok"), QStringLiteral("stok_adi")).size(), 2);
            // A barcode of its own is saved without a question.
            typeInto(card.barcodeBox, QStringLiteral("8690000000012"));
            // The single prompt count shows that a unique barcode is not questioned.
            card.save();
            QCOMPARE(prompts.count(), 1);
            QCOMPARE(committedProducts(*f).last(),
                     QStringLiteral("Kalem kutusu|8690000000012|-|-|-|-|-|-"));
            return;
        }
        // On Yes at "Yeni", the row is kept and a new empty row starts; save then commits both.
        if (onNew) {
            QVERIFY(card.isVisible());
            QCOMPARE(card.nameBox->text(), QString());
            card.save(); // the new, empty row has no barcode to ask about
            QCOMPARE(prompts.count(), 1);
        }
        // After Yes, both paths end the card, and two committed rows share the barcode.
        QVERIFY(!card.isVisible());
        QCOMPARE(f->names(QStringLiteral("stok"), QStringLiteral("barkod"))
                     .count(QStringLiteral("8690000000050")),
                 2);
    }

    void databaseErrorKeepsEverythingTyped_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        // Each row puts one value into one box that the database refuses on save.
        QTest::newRow("name longer than its column") << "nameBox" << QString(251, u'A');
        QTest::newRow("barcode longer than its column") << "barcodeBox" << QString(51, u'1');
        QTest::newRow("price out of range") << "salePriceBox"
                                            << "99999999999999";
    }
    void databaseErrorKeepsEverythingTyped()
    {
        QFETCH(QString, box);
        QFETCH(QString, text);
        prepareNew();
        testsupport::PromptRecorder prompts;
        ProductCard card(Mode::Edit);
        QVERIFY(showActive(card));
        typeInto(card.nameBox, QStringLiteral("Boya"));
        typeInto(card.purchasePriceBox, QStringLiteral("4,5"));
        choose(card.categoryBox, QStringLiteral("Zeytin"));
        // Boxes are found by object name, so the data strings must match the card's child names.
        auto* faulty = card.findChild<QLineEdit*>(box);
        QVERIFY(faulty);
        typeInto(faulty, text);
        // The text is read back after typing because the box may reformat it.
        const QString shown = faulty->text();
        // The data layer's refusal reaches the program's error box.
        QVERIFY_THROWS_EXCEPTION(std::exception, card.save());
        QVERIFY(card.isVisible());
        QCOMPARE(faulty->text(), shown);
        if (faulty != card.nameBox)
            QCOMPARE(card.nameBox->text(), QStringLiteral("Boya"));
        QCOMPARE(card.categoryBox->currentText(), QStringLiteral("Zeytin"));
        QCOMPARE(f->names(QStringLiteral("stok"), QStringLiteral("stok_adi")).size(), 2);
        QVERIFY(prompts.isEmpty());
        // Corrected, it saves.
        typeInto(faulty, faulty == card.salePriceBox ? QStringLiteral("7") : QStringLiteral("X"));
        card.save();
        QVERIFY(!card.isVisible());
        QCOMPARE(f->names(QStringLiteral("stok"), QStringLiteral("stok_adi")).size(), 3);
    }

    void lookupsOfferAdditionsAtOnce_data()
    {
        QTest::addColumn<bool>("categories");
        QTest::addColumn<bool>("keep");
        QTest::newRow("category, Kaydet") << true << true;
        QTest::newRow("category, Vazgeç") << true << false;
        QTest::newRow("unit, Kaydet") << false << true;
        QTest::newRow("unit, İptal") << false << false;
    }
    void lookupsOfferAdditionsAtOnce()
    {
        QFETCH(bool, categories);
        QFETCH(bool, keep);
        prepareNew();
        ProductCard card(Mode::Edit);
        QVERIFY(showActive(card));
        QComboBox* lookup = categories ? card.categoryBox : card.unitBox;
        const QStringList before = itemsOf(lookup);
        const QString added = categories ? QStringLiteral("Kırtasiye") : QStringLiteral("Koli");
        bool typed = false;
        // The click returns only after the lookup window ends, so its input is queued on a zero
        // timer before the click and runs inside the window's event loop.
        QTimer::singleShot(0, [&] {
            if (categories) {
                stock::CategoryWindow* w = stock::CategoryWindow::instance;
                // A failed QVERIFY here returns from the lambda only, leaving typed false so the
                // check after the click fails.
                QVERIFY(w && showActive(*w));
                w->addCategory();
                auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                QVERIFY(editor);
                editor->insert(added);
                QTest::keyClick(editor, Qt::Key_Return);
                // Pending events are processed so the edited cell is stored before save or
                // discard.
                QCoreApplication::processEvents();
                typed = true;
                keep ? w->save() : w->discard();
            } else {
                stock::UnitWindow* w = stock::UnitWindow::instance;
                QVERIFY(w && showActive(*w));
                w->addUnit();
                QTableView* view = w->unitGrid->centerView();
                // In the unit grid the first letter opens the cell editor, and the rest is typed
                // into that editor.
                QTest::keyClicks(view, added.left(1));
                auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
                QVERIFY(editor);
                QTest::keyClicks(editor, added.mid(1));
                QTest::keyClick(editor, Qt::Key_Return);
                QCoreApplication::processEvents();
                typed = true;
                keep ? w->save() : w->discard();
            }
        });
        QTest::mouseClick(categories ? card.categoriesButton : card.unitsButton, Qt::LeftButton);
        QVERIFY(typed);
        QStringList expected = before;
        if (keep)
            expected << added;
        // The card's list updates as soon as the window ends: the addition is appended when kept
        // and absent when discarded.
        QCOMPARE(itemsOf(lookup), expected);
        if (keep) {
            choose(lookup, added);
            card.save();
            // The new category is stored by its key, 4 here; the new unit is stored as its text.
            QCOMPARE(committedProducts(*f).last(), categories
                                                       ? QStringLiteral("-|-|-|4|-|-|-|-")
                                                       : QStringLiteral("-|-|Koli|-|-|-|-|-"));
        } else {
            card.discard();
        }
    }

    void readOutByCaptions()
    {
        prepareNew();
        ProductCard card(Mode::Edit);
        QVERIFY(showActive(card));
        // Every accessible node must have a name, and each labelled box must be named by its
        // label.
        const auto nodes = accessible::nodesOf(&card);
        const QStringList unnamed = accessible::unnamed(nodes);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u'\n')));
        const QStringList wrong = accessible::buddiesNamedOtherwise(&card);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
        // Each caption names exactly one control of its role; "Kategori" is matched without a
        // colon.
        for (const char* caption : {"Yeni", "Kaydet", "İptal", "Otomatik Barkod Oluştur",
                                    "Kategori - İşlemler", "Birim Tanımları"})
            QCOMPARE(
                accessible::countNamed(nodes, QAccessible::PushButton, QString::fromUtf8(caption)),
                1);
        for (const char* caption : {"Barkod Kodu :", "Ürün Adı :", "Alış Fiyatı :",
                                    "Satış Fiyatı :", "Minimum Miktar :", "Maksimum Miktar :"})
            QCOMPARE(accessible::countNamed(nodes, QAccessible::EditableText,
                                            QString::fromUtf8(caption)),
                     1);
        for (const char* caption : {"Kategori", "Birim :"})
            QCOMPARE(
                accessible::countNamed(nodes, QAccessible::ComboBox, QString::fromUtf8(caption)),
                1);
        card.discard();
    }

    // The rows cover another product's barcode, the asker's own, a row without a key, an
    // uncommitted insert, and no match. The empty, overlong and unstorable values must all report
    // no owner.
    void barcodeOwner_data()
    {
        QTest::addColumn<QString>("barcode");
        QTest::addColumn<QString>("asking"); // the product asking, "" for a row without a key
        QTest::addColumn<QString>("owner");  // "" for none
        QTest::newRow("another product's") << "8690000000050"
                                           << "Defter"
                                           << "Kalem";
        QTest::newRow("its own") << "8690000000050"
                                 << "Kalem"
                                 << "";
        QTest::newRow("a row without a key yet") << "8690000000050"
                                                 << ""
                                                 << "Kalem";
        QTest::newRow("a posted, uncommitted product's") << "4006381333931"
                                                         << "Kalem"
                                                         << "Silgi";
        QTest::newRow("nobody's") << "4006381333932"
                                  << "Defter"
                                  << "";
        QTest::newRow("empty") << ""
                               << "Defter"
                               << "";
        QTest::newRow("longer than the column") << QString(51, u'8') << "Defter"
                                                << "";
        QTest::newRow("a character the column cannot hold") << "869\u4e2d"
                                                            << "Defter"
                                                            << "";
    }
    void barcodeOwner()
    {
        QFETCH(QString, barcode);
        QFETCH(QString, asking);
        QFETCH(QString, owner);
        giveBarcode(QStringLiteral("Kalem"), QStringLiteral("8690000000050"));
        giveBarcode(QStringLiteral("Defter"), QString());
        db::Transaction& tr = f->shop().stockTransaction;
        // Silgi is inserted inside the shop's stock transaction and not committed, so only lookups
        // through tr can see it.
        db::execSql(tr, QStringLiteral("insert into stok (id, stok_adi, barkod) values "
                                       "(next value for gen_stok_id, 'Silgi', '4006381333931')"));
        QVariant id;
        // For an empty asker, id stays a null QVariant, as for a row without a key.
        if (!asking.isEmpty())
            id = db::queryValue(tr, QStringLiteral("select id from stok where stok_adi = :N"),
                                {{QStringLiteral("N"), asking}});
        const auto found = data::BarcodeOwner::find(tr, barcode, id);
        // A missing result compares as an empty name; a found one must also carry the owner's own
        // id.
        QCOMPARE(found ? found->name : QString(), owner);
        if (found)
            QCOMPARE(found->id, db::queryValue(tr,
                                               QStringLiteral("select id from stok where "
                                                              "stok_adi = :N"),
                                               {{QStringLiteral("N"), owner}})
                                    .toLongLong());
        // The insert is rolled back while the transaction is kept open for the fixture.
        tr.rollbackRetaining();
    }
};

// QTEST_MAIN builds the application object the widgets need; the moc include is needed because
// Q_OBJECT is declared in this .cpp.
QTEST_MAIN(ProductCardTest)
#include "ProductCardTest.moc"
