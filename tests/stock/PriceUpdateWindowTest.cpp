/*
 * Tests PriceUpdateWindow on a StockFixture database extended with three olives and a shoe. A
 * search fills productGrid, and the price, method and value choices select the formula.
 * changePrices asks how many products will change, except when only one is listed, and then
 * commits every new price or none. The helpers read committed values straight from the database,
 * so the checks show what another reader sees rather than what the grid holds. Further slots cover
 * choices that do nothing, rollback on failure and on cancel, cell edits that commit at once,
 * accessible names and the one-window rule.
 */
#include "stock/PriceUpdateWindow.h"

#include "data/PriceChange.h"
#include "stock/ProductList.h"
#include "tests/stock/StockFixture.h"
#include "tests/support/AccessibleTree.h"
#include "tests/support/PromptRecorder.h"
#include "tests/support/WindowInput.h"
#include "ui/GridView.h"
#include "ui/NumberEdit.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using stock::PriceUpdateWindow;
using Database = StockFixture::Database;
using testsupport::choose;
using testsupport::typeInto;

namespace {

// Choose is the opening status and stays after choices that do nothing or a no answer; Done
// follows a successful run.
const QString Choose = QStringLiteral(" Güncelleme İşlemi Seçiniz :");
const QString Done = QStringLiteral(" Fiyat güncellemesi tamamlandı.");

} // namespace

class PriceUpdateWindowTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<StockFixture> f;
    std::unique_ptr<testsupport::PromptRecorder> prompts;

    // Returns an owning pointer, so the window is destroyed when a slot ends, even one that fails
    // early.
    std::unique_ptr<PriceUpdateWindow> openWindow()
    {
        auto w = std::make_unique<PriceUpdateWindow>();
        showActive(*w);
        return w;
    }

    // Committed prices by product name, as another till reads them.
    QString committed(const QString& name, const QString& column = QStringLiteral("SATIS_FIYAT"))
    {
        // The column name is put into the SQL text by arg, so callers pass only fixed column
        // names; the product name is bound as a parameter. A NULL price reads as "null" and any
        // other value as a six-decimal string such as "10.000000".
        const QVariant v = f->inst.scalar(
            Database::Data, QStringLiteral("select %1 from stok where stok_adi = :N").arg(column),
            {{QStringLiteral("N"), name}});
        return v.isNull() ? QStringLiteral("null") : v.value<core::Decimal>().toString();
    }
    QStringList committedPrices(const QString& column = QStringLiteral("SATIS_FIYAT"))
    {
        QStringList out;
        // Ordering by id keeps the list in insertion order, so two snapshots compare row by row.
        const auto rows = f->inst.rows(
            Database::Data, QStringLiteral("select %1 from stok order by id").arg(column));
        for (const QVariantList& row : rows)
            out << (row.value(0).isNull() ? QStringLiteral("null")
                                          : row.value(0).value<core::Decimal>().toString());
        return out;
    }

    void searchCategory(PriceUpdateWindow& w, const QString& category)
    {
        choose(w.categoryBox, category);
        w.search();
    }

    // An empty price or method leaves that box as it opened, with nothing chosen; the value is
    // typed even when it is empty.
    void setUp(PriceUpdateWindow& w, const QString& price, const QString& method,
               const QString& value)
    {
        if (!price.isEmpty())
            choose(w.priceBox, price);
        if (!method.isEmpty())
            choose(w.methodBox, method);
        typeInto(w.valueBox, value);
    }

private slots:
    void init()
    {
        f = std::make_unique<StockFixture>();
        // Each added product takes the next gen_stok_id value and so follows the fixture's
        // products in id order; the olives share kategori_id 1 and the shoe has 3.
        QVERIFY2(f->isValid(), qPrintable(f->error()));
        // Kalem and Defter (Çay) have no prices; three olives and a shoe.
        f->inst.execAll(
            Database::Data,
            {QStringLiteral("insert into stok (id, stok_adi, barkod, kategori_id, alis_fiyat, "
                            "satis_fiyat) values (next value for gen_stok_id, 'Siyah Zeytin', "
                            "'Z1', 1, 80, 120.5)"),
             QStringLiteral("insert into stok (id, stok_adi, barkod, kategori_id, alis_fiyat, "
                            "satis_fiyat) values (next value for gen_stok_id, 'Yeşil Zeytin', "
                            "'Z2', 1, 8, 10)"),
             QStringLiteral("insert into stok (id, stok_adi, barkod, kategori_id, alis_fiyat, "
                            "satis_fiyat) values (next value for gen_stok_id, 'Kırma Zeytin', "
                            "'Z3', 1, 30.4, 39.9)"),
             QStringLiteral("insert into stok (id, stok_adi, barkod, kategori_id, alis_fiyat, "
                            "satis_fiyat) values (next value for gen_stok_id, 'Terlik', "
                            "'T1', 3, 100, 150)")});
        prompts = std::make_unique<testsupport::PromptRecorder>();
    }
    void cleanup()
    {
        prompts.reset();
        f.reset();
    }

    void opensReadyToChoose()
    {
        auto w = openWindow();
        QCOMPARE(w->windowTitle(), QStringLiteral("Hızlı Fiyat Değişiklik"));
        QCOMPARE(w->headerLabel->text(), QStringLiteral("HIZLI FİYAT DEĞİŞİKLİK"));
        QCOMPARE(w->statusLabel->text(), Choose);
        QCOMPARE(w->formulaLabel->text(), QString());
        // -1 in both boxes means no price and no method are chosen when the window opens.
        QCOMPARE(w->priceBox->currentIndex(), -1);
        QCOMPARE(w->methodBox->currentIndex(), -1);
        QCOMPARE(testsupport::itemsOf(w->priceBox), QStringList({"Satış Fiyatı", "Alış Fiyatı"}));
        QCOMPARE(w->productGrid->rowCount(), 0);
    }

    void choosingAMethodShowsItsFormula()
    {
        auto w = openWindow();
        // Choosing a method fills formulaLabel at once; neither a search nor a value is needed.
        choose(w->methodBox, QStringLiteral("Matematiksel (/)"));
        QCOMPARE(w->formulaLabel->text(),
                 QStringLiteral("YeniFiyat=Fiyat/Değer Olarak Değiştirir."));
        choose(w->methodBox, QStringLiteral("Yüzde Artır (+)"));
        QCOMPARE(w->formulaLabel->text(),
                 QStringLiteral("YeniFiyat=Fiyat+((Fiyat/100)*Değer) Olarak Değiştirir."));
    }

    // Nothing is changed and nothing is said: the status stays.
    void incompleteChoicesDoNothing_data()
    {
        QTest::addColumn<bool>("searched");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("method");
        QTest::addColumn<QString>("value");
        // Each row leaves exactly one condition unmet: no search, an empty result, no price, no
        // method, a zero value, a value that rounds to zero, or no value.
        QTest::newRow("before a search") << false << ""
                                         << "Satış Fiyatı"
                                         << "Sabit"
                                         << "5";
        QTest::newRow("empty list") << true << "Ayakkabı"
                                    << "Satış Fiyatı"
                                    << "Sabit"
                                    << "5";
        QTest::newRow("no price") << true << ""
                                  << ""
                                  << "Sabit"
                                  << "5";
        QTest::newRow("no method") << true << ""
                                   << "Satış Fiyatı"
                                   << ""
                                   << "5";
        QTest::newRow("value 0") << true << ""
                                 << "Satış Fiyatı"
                                 << "Sabit"
                                 << "0";
        QTest::newRow("value 0,00001 is 0 in four places") << true << ""
                                                           << "Satış Fiyatı"
                                                           << "Matematiksel (-)"
                                                           << "0,00001";
        QTest::newRow("no value") << true << ""
                                  << "Alış Fiyatı"
                                  << "Sabit"
                                  << "";
    }
    void incompleteChoicesDoNothing()
    {
        QFETCH(bool, searched);
        QFETCH(QString, category);
        QFETCH(QString, price);
        QFETCH(QString, method);
        QFETCH(QString, value);
        // Deleting the shoe before the snapshots leaves the Ayakkabı category empty, so its search
        // lists nothing.
        if (category == u"Ayakkabı") // the shoe leaves: no product in the category
            f->inst.exec(Database::Data, QStringLiteral("delete from stok where barkod = 'T1'"));
        // Both price columns are snapshotted, so a change to either one fails the comparisons.
        const QStringList sale = committedPrices();
        const QStringList purchase = committedPrices(QStringLiteral("ALIS_FIYAT"));
        auto w = openWindow();
        if (searched) {
            if (!category.isEmpty())
                choose(w->categoryBox, category);
            w->search();
        }
        setUp(*w, price, method, value);
        // With any condition unmet, changePrices neither asks, nor changes the status, nor
        // commits.
        w->changePrices();
        QCOMPARE(w->statusLabel->text(), Choose);
        QVERIFY(prompts->isEmpty());
        QCOMPARE(committedPrices(), sale);
        QCOMPARE(committedPrices(QStringLiteral("ALIS_FIYAT")), purchase);
    }

    void categoryRaisedAfterTheQuestion()
    {
        auto w = openWindow();
        searchCategory(*w, QStringLiteral("Zeytin"));
        setUp(*w, QStringLiteral("Satış Fiyatı"), QStringLiteral("Yüzde Artır (+)"),
              QStringLiteral("12,5"));
        prompts->answerQuestion(true);
        w->changePrices();
        // The question counts only the three olives the category search found.
        QCOMPARE(prompts->count(), 1);
        QCOMPARE(prompts->last().text,
                 QStringLiteral("3 ürünün Satış fiyatı değiştirilecek. Devam edilsin mi?"));
        QCOMPARE(w->statusLabel->text(), Done);
        // Exact, committed, and shown in the grid at once.
        QCOMPARE(committed(QStringLiteral("Siyah Zeytin")), QStringLiteral("135.562500"));
        QCOMPARE(committed(QStringLiteral("Yeşil Zeytin")), QStringLiteral("11.250000"));
        QCOMPARE(committed(QStringLiteral("Kırma Zeytin")), QStringLiteral("44.887500"));
        // The shoe lies outside the searched category, and purchase prices were not chosen, so
        // both keep their inserted values.
        QCOMPARE(committed(QStringLiteral("Terlik")), QStringLiteral("150.000000"));
        QCOMPARE(committed(QStringLiteral("Siyah Zeytin"), QStringLiteral("ALIS_FIYAT")),
                 QStringLiteral("80.000000"));
        QStringList shown;
        for (int row = 0; row < w->productGrid->rowCount(); ++row)
            shown << w->productGrid->value(row, QStringLiteral("SATIS_FIYAT"))
                         .value<core::Decimal>()
                         .toString();
        // Sorted, because only the set of values is checked, not the grid's row order.
        shown.sort();
        QCOMPARE(shown, QStringList({"11.250000", "135.562500", "44.887500"}));

        // The product list finds the new prices with its next search.
        stock::ProductList list;
        // A separate ProductList window that searches for Z1 gets the committed 135.5625.
        list.barcodeBox->setText(QStringLiteral("Z1"));
        list.search();
        QCOMPARE(list.productGrid->value(0, QStringLiteral("SATIS_FIYAT"))
                     .value<core::Decimal>()
                     .toString(),
                 QStringLiteral("135.562500"));

        // The choices stay: a second run applies the formula again.
        prompts->answerQuestion(true);
        w->changePrices();
        // 11.25 + 11.25 / 100 * 12.5 = 11.25 + 1.40625 = 12.65625.
        QCOMPARE(committed(QStringLiteral("Yeşil Zeytin")), QStringLiteral("12.656250"));
    }

    void answeringNoChangesNothing()
    {
        const QStringList before = committedPrices();
        auto w = openWindow();
        w->search();
        setUp(*w, QStringLiteral("Satış Fiyatı"), QStringLiteral("Sabit"), QStringLiteral("1"));
        prompts->answerQuestion(false);
        w->changePrices();
        // Six products in all, the two fixture products plus the four from init, since no filter
        // was set.
        QCOMPARE(prompts->last().text,
                 QStringLiteral("6 ürünün Satış fiyatı değiştirilecek. Devam edilsin mi?"));
        QCOMPARE(committedPrices(), before);
        QCOMPARE(w->statusLabel->text(), Choose);
    }

    void oneProductIsChangedWithoutAQuestion()
    {
        auto w = openWindow();
        w->barcodeBox->setText(QStringLiteral("Z2"));
        w->search();
        setUp(*w, QStringLiteral("Alış Fiyatı"), QStringLiteral("Sabit"), QStringLiteral("5"));
        // A single listed product is changed without a question; only ALIS_FIYAT takes the fixed
        // 5, and SATIS_FIYAT keeps 10.
        w->changePrices();
        QVERIFY(prompts->isEmpty());
        QCOMPARE(committed(QStringLiteral("Yeşil Zeytin"), QStringLiteral("ALIS_FIYAT")),
                 QStringLiteral("5.000000"));
        QCOMPARE(committed(QStringLiteral("Yeşil Zeytin")), QStringLiteral("10.000000"));
        QCOMPARE(w->statusLabel->text(), Done);
    }

    // A failing product rolls back the ones changed before it; the
    // engine's message is shown and the status says nothing changed.
    void failureChangesNothing()
    {
        f->inst.exec(Database::Data,
                     QStringLiteral("CREATE EXCEPTION E_TEST_ARIZA 'TEST ARIZASI'"));
        // The trigger raises E_TEST_ARIZA on any update of the Z3 row, so the run fails after the
        // other olives have been updated.
        f->inst.exec(Database::Data,
                     QStringLiteral("CREATE TRIGGER TEST_STOK_ARIZA FOR STOK ACTIVE BEFORE UPDATE "
                                    "POSITION 10 AS BEGIN IF (NEW.BARKOD = 'Z3') THEN EXCEPTION "
                                    "E_TEST_ARIZA; END"));
        const QStringList before = committedPrices();
        auto w = openWindow();
        searchCategory(*w, QStringLiteral("Zeytin")); // by barcode: the failing one last
        setUp(*w, QStringLiteral("Satış Fiyatı"), QStringLiteral("Matematiksel (+)"),
              QStringLiteral("1"));
        prompts->answerQuestion(true);
        w->changePrices();
        // Two prompts: the confirming question, then a critical message carrying the engine's
        // text.
        QCOMPARE(prompts->count(), 2);
        QCOMPARE(prompts->last().icon, QMessageBox::Critical);
        QVERIFY2(prompts->last().text.contains(QStringLiteral("TEST ARIZASI")),
                 qPrintable(prompts->last().text));
        QCOMPARE(w->statusLabel->text(),
                 QStringLiteral(" Fiyat güncellemesi yapılamadı, hiçbir fiyat değişmedi."));
        QCOMPARE(committedPrices(), before);
        // A cell typed afterwards commits only itself.
        w->productGrid->setCurrentRow(0);
        w->productGrid->setCurrentField(QStringLiteral("ALIS_FIYAT"));
        QVERIFY(testsupport::typeIntoCell(w->productGrid, QStringLiteral("81")));
        QCOMPARE(committedPrices(), before);
    }

    void cancelChangesNothing()
    {
        // Adds 1200 products in kategori_id 2 priced 10; with the fixture's two Çay products the
        // question counts 1202.
        f->inst.exec(Database::Data,
                     QStringLiteral(
                         "execute block as declare i integer = 1; begin while (i <= 1200) do "
                         "begin insert into stok (id, stok_adi, barkod, kategori_id, satis_fiyat) "
                         "values (next value for gen_stok_id, 'Çay ' || :i, 'C' || :i, 2, 10); "
                         "i = i + 1; end end"));
        const QStringList before = committedPrices();
        auto w = openWindow();
        // A zero delay shows the progress dialog from the start of the run.
        w->progressDelay = 0;
        searchCategory(*w, QStringLiteral("Çay"));
        setUp(*w, QStringLiteral("Satış Fiyatı"), QStringLiteral("Yüzde Azalt (-)"),
              QStringLiteral("10"));
        prompts->answerQuestion(true);
        // "İptal" as soon as the progress shows.
        QTimer cancel;
        bool shown = false;
        // The zero-interval timer fires whenever events are processed during changePrices; once
        // the dialog named priceProgress is visible, it cancels the dialog and records that it was
        // seen.
        connect(&cancel, &QTimer::timeout, w.get(), [&] {
            if (auto* p = w->findChild<QProgressDialog*>(QStringLiteral("priceProgress"));
                p && p->isVisible()) {
                shown = true;
                p->cancel();
            }
        });
        cancel.start(0);
        w->changePrices();
        // Stopped before the checks so the lambda no longer reaches into the window.
        cancel.stop();
        QVERIFY(shown);
        QCOMPARE(prompts->last().text,
                 QStringLiteral("1202 ürünün Satış fiyatı değiştirilecek. Devam edilsin mi?"));
        // Cancelling rolls back every row already changed, so all sale prices stay as before.
        QCOMPARE(w->statusLabel->text(),
                 QStringLiteral(" Fiyat güncellemesi iptal edildi, hiçbir fiyat değişmedi."));
        QCOMPARE(committedPrices(), before);
    }

    // A price typed into a cell is committed when the cell is left.
    void typedPriceIsCommittedAtOnce()
    {
        auto w = openWindow();
        w->barcodeBox->setText(QStringLiteral("Z"));
        w->byBarcodeButton->setChecked(true);
        w->search();
        // A barcode search for Z lists the three olives and not T1.
        QCOMPARE(w->productGrid->rowCount(), 3);
        w->productGrid->setCurrentRow(1);
        w->productGrid->setCurrentField(QStringLiteral("SATIS_FIYAT"));
        QVERIFY(testsupport::typeIntoCell(w->productGrid, QStringLiteral("12,75")));
        // Committed as soon as the cell is left, with no call to changePrices.
        QCOMPARE(committed(QStringLiteral("Yeşil Zeytin")), QStringLiteral("12.750000"));
        w->close();
        // Closing and destroying the window leave the committed value as it is.
        w.reset();
        QCOMPARE(committed(QStringLiteral("Yeşil Zeytin")), QStringLiteral("12.750000"));
    }

    void readOutByCaptions()
    {
        auto w = openWindow();
        // Rows with every cell filled: an empty cell has no text to be read by.
        choose(w->categoryBox, QStringLiteral("Zeytin"));
        w->search();
        choose(w->priceBox, QStringLiteral("Satış Fiyatı"));
        choose(w->methodBox, QStringLiteral("Sabit"));
        const auto nodes = accessible::nodesOf(w.get());
        QVERIFY2(accessible::unnamed(nodes).isEmpty(),
                 qPrintable(accessible::unnamed(nodes).join(u'\n')));
        QCOMPARE(accessible::buddiesNamedOtherwise(w.get()), QStringList());
        // Each caption must name exactly one push button; QVERIFY2 reports the caption that fails.
        for (const char* caption : {"KAPAT", "Sorgula", "Excel'e Aktar >>", "Fiyat Değiştir"})
            QVERIFY2(accessible::countNamed(nodes, QAccessible::PushButton,
                                            QString::fromUtf8(caption)) == 1,
                     caption);
        // Each combo box and the value edit must be named by their caption.
        for (const char* caption : {"Fiyat Seçiniz :", "İşlem Şekli :", "Kategori"})
            QVERIFY2(accessible::countNamed(nodes, QAccessible::ComboBox,
                                            QString::fromUtf8(caption)) == 1,
                     caption);
        QCOMPARE(accessible::countNamed(nodes, QAccessible::EditableText,
                                        QStringLiteral("Değer/Oran :")),
                 1);
    }

    void oneWindowAtATime()
    {
        QWidget owner;
        QWidget* first = PriceUpdateWindow::create(&owner);
        QVERIFY(first);
        // create returns nullptr while a window exists; deleting that window clears instance, and
        // a later create succeeds again.
        QCOMPARE(PriceUpdateWindow::create(&owner), nullptr);
        delete first;
        QVERIFY(!PriceUpdateWindow::instance);
        QWidget* second = PriceUpdateWindow::create(&owner);
        QVERIFY(second);
        delete second;
    }
};

QTEST_MAIN(PriceUpdateWindowTest)
#include "PriceUpdateWindowTest.moc"
