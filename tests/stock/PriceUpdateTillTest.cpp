// The two update windows as the till reaches them: from the ribbon, for
// administrators only, one window each; a change made there is what the
// next scan at the till sells.

#include "app/SaleScreenWiring.h"
#include "sale/CommandRibbon.h"
#include "sale/SaleScreen.h"
#include "stock/PriceUpdateWindow.h"
#include "stock/QuickEditWindow.h"
#include "tests/support/PromptRecorder.h"
#include "tests/support/TillFixture.h"
#include "tests/support/WindowInput.h"
#include "ui/GridView.h"
#include "ui/NumberEdit.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>

using Database = TillFixture::Database;
using testsupport::choose;

class PriceUpdateTillTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TillFixture> till;
    // Kept for the whole slot, so every prompt, including those raised from the ribbon, is
    // recorded and can be answered.
    std::unique_ptr<testsupport::PromptRecorder> prompts;

    // Logs in as user, admin by default, opens the sale screen and applies wireSaleScreen to it
    // before returning; the tests then reach both windows only through the ribbon.
    sale::SaleScreen& start(const QString& user = QStringLiteral("admin"))
    {
        till->login(user);
        sale::SaleScreen& screen = till->openSaleScreen();
        app::wireSaleScreen(screen);
        return screen;
    }

    // The price of the basket's last line, as the till stored it.
    QString lastLinePrice()
    {
        const auto rows =
            till->rows(Database::Data, QStringLiteral("SELECT FIYAT FROM TMP_SATIS ORDER BY ID"));
        // Ordering by ID makes the last row the most recently scanned line; an empty basket gives
        // an empty string.
        return rows.isEmpty() ? QString() : rows.last().value(0).value<core::Decimal>().toString();
    }

private slots:
    void init()
    {
        till = std::make_unique<TillFixture>();
        QVERIFY2(till->isValid(), qPrintable(till->error()));
        prompts = std::make_unique<testsupport::PromptRecorder>();
    }
    void cleanup()
    {
        // Both windows outlive the slot, so they are deleted here before the fixture; deleting a
        // null instance does nothing.
        delete stock::PriceUpdateWindow::instance;
        delete stock::QuickEditWindow::instance;
        prompts.reset();
        till.reset();
    }

    void raisedPricesAreSoldAtOnce()
    {
        sale::SaleScreen& screen = start();
        screen.ribbon()->trigger(QStringLiteral("priceUpdate"));
        auto* w = stock::PriceUpdateWindow::instance;
        QVERIFY(w);
        QVERIFY(w->isVisible());
        // A second click leaves the one window alone.
        screen.ribbon()->trigger(QStringLiteral("priceUpdate"));
        QCOMPARE(stock::PriceUpdateWindow::instance, w);

        // With no filter the search lists every product, and the question below counts four.
        w->search(); // every product
        choose(w->priceBox, QStringLiteral("Satış Fiyatı"));
        choose(w->methodBox, QStringLiteral("Yüzde Artır (+)"));
        testsupport::typeInto(w->valueBox, QStringLiteral("12,5"));
        prompts->answerQuestion(true);
        w->changePrices();
        QCOMPARE(prompts->last().text,
                 QStringLiteral("4 ürünün Satış fiyatı değiştirilecek. Devam edilsin mi?"));

        // 12.75 / 100 * 12.5 = 1.59375, which added to 12.75 gives 14.34375, stored with six
        // decimals.
        till->scan(fixture::Sut); // 12.75 + 12.5 %
        QCOMPARE(lastLinePrice(), QStringLiteral("14.343750"));
        // 1234.50 / 100 * 12.5 = 154.3125, which added gives 1388.8125.
        till->scan(fixture::Peynir); // 1234.50 + 12.5 %
        QCOMPARE(lastLinePrice(), QStringLiteral("1388.812500"));
    }

    void quickEditIsFoundByTheTillAtOnce()
    {
        sale::SaleScreen& screen = start();
        screen.ribbon()->trigger(QStringLiteral("quickEdit"));
        auto* w = stock::QuickEditWindow::instance;
        QVERIFY(w);
        QApplication::setActiveWindow(w);
        w->barcodeBox->setText(fixture::Ekmek);
        w->search();
        QCOMPARE(w->productGrid->rowCount(), 1);
        w->productGrid->setCurrentRow(0);
        w->productGrid->setCurrentField(QStringLiteral("BARKOD"));
        // The barcode cell is committed as soon as it is typed: the till finds EKMEK2 while the
        // window is still open.
        QVERIFY(testsupport::typeIntoCell(w->productGrid, QStringLiteral("EKMEK2")));
        QCOMPARE(till->basketRows(), 0);
        till->scan(QStringLiteral("EKMEK2"));
        QCOMPARE(till->basketRows(), 1);
        QCOMPARE(lastLinePrice(), QStringLiteral("5.000000"));
    }

    void cashierIsRefused_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("price update") << "priceUpdate";
        QTest::newRow("quick edit") << "quickEdit";
    }
    void cashierIsRefused()
    {
        QFETCH(QString, command);
        till->addUser(QStringLiteral("kasiyer"), QStringLiteral("False"));
        sale::SaleScreen& screen = start(QStringLiteral("kasiyer"));
        // A user added with "False" gets exactly one "Yetkiniz Yok !" prompt, and neither window
        // is created for either command.
        screen.ribbon()->trigger(command);
        QCOMPARE(prompts->count(), 1);
        QCOMPARE(prompts->last().text, QStringLiteral("Yetkiniz Yok !"));
        QVERIFY(!stock::PriceUpdateWindow::instance);
        QVERIFY(!stock::QuickEditWindow::instance);
    }
};

QTEST_MAIN(PriceUpdateTillTest)
#include "PriceUpdateTillTest.moc"
