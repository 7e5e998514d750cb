// The settings of the open company: decimal places that every open list
// follows at once, a receipt number that the till takes at once, and typed
// values outside the lists refused before they reach the database.

#include "admin/SettingsWindow.h"

#include "data/ShopSettings.h"
#include "sale/PaymentDialog.h"
#include "sale/SaleScreen.h"
#include "stock/ProductList.h"
#include "tests/support/AccessibleTree.h"
#include "tests/support/PromptRecorder.h"
#include "tests/support/TillFixture.h"
#include "tests/support/WindowInput.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

using admin::SettingsWindow;
using data::ShopSettings;
using Database = TillFixture::Database;

class SettingsWindowTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TillFixture> till;
    std::unique_ptr<testsupport::PromptRecorder> prompts;

    // Returns the first row of TANIMLAR as [PARA_ONDALIK, MIKTAR_ONDALIK, FIS_NO], in that order.
    // QList::value(0) yields an empty list if the table has no row. The untouched row compares
    // equal to {2, 0, "000000"}.
    QVariantList storedSettings()
    {
        return till
            ->rows(Database::Data,
                   QStringLiteral("select PARA_ONDALIK, MIKTAR_ONDALIK, FIS_NO from TANIMLAR"))
            .value(0);
    }
    // Replaces the whole text of the combo box's line edit instead of picking an item, so values
    // outside the list can be entered. Focus is set first so that a later focus move counts as
    // leaving the box.
    void typeDecimals(QComboBox* box, const QString& text)
    {
        box->setFocus();
        box->lineEdit()->selectAll();
        box->lineEdit()->insert(text);
    }
    // The QPointer turns null if the dialog deletes itself during complete(). Deleting a null
    // pointer does nothing, so the delete is harmless either way.
    void completeSale(sale::SaleScreen& screen)
    {
        QPointer<sale::PaymentDialog> pay = sale::PaymentDialog::create(screen, &screen);
        pay->complete();
        delete pay;
    }

private slots:
    void init()
    {
        till = std::make_unique<TillFixture>();
        // Stops the test with the fixture's own error text before login() is tried on a broken
        // fixture.
        QVERIFY2(till->isValid(), qPrintable(till->error()));
        till->login();
        // The recorder is created after the fixture and is reset before it in cleanup, so teardown
        // runs in reverse order of creation.
        prompts = std::make_unique<testsupport::PromptRecorder>();
    }
    void cleanup()
    {
        prompts.reset();
        till.reset();
    }

    // The default row is money 2, quantity 0 and receipt "000000". The money box lists 0 to 6 and
    // the quantity box 0 to 4, the same ranges the refusal messages name.
    void showsTheRowAsItStands()
    {
        till->openSaleScreen();
        SettingsWindow w;
        QCOMPARE(w.windowTitle(), QStringLiteral("Ayarlar"));
        QVERIFY(!(w.windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(testsupport::itemsOf(w.moneyBox),
                 (QStringList{"0", "1", "2", "3", "4", "5", "6"}));
        QCOMPARE(testsupport::itemsOf(w.quantityBox), (QStringList{"0", "1", "2", "3", "4"}));
        QCOMPARE(w.moneyBox->currentText(), QStringLiteral("2"));
        QCOMPARE(w.quantityBox->currentText(), QStringLiteral("0"));
        QCOMPARE(w.receiptNumberBox->text(), QStringLiteral("000000"));
    }

    // Three money decimals: the open basket, the open product list and the
    // sale screen's quantity box all follow at once.
    void decimalsChangeEveryOpenGrid()
    {
        auto& screen = till->openSaleScreen();
        // Scanning one product puts a single line at basket row 0, which is the row read below.
        till->scan(fixture::Peynir);
        auto list = std::make_unique<stock::ProductList>();
        list->show();
        list->search();
        // Finds the Peynir row by name rather than by position. It returns an empty string when no
        // row matches, so the comparisons then fail.
        auto listPrice = [&list] {
            for (int r = 0; r < list->productGrid->rowCount(); ++r)
                if (list->productGrid->text(r, QStringLiteral("STOK_ADI")) == u"Peynir")
                    return list->productGrid->text(r, QStringLiteral("SATIS_FIYAT"));
            return QString();
        };
        const QString basketPrice = QStringLiteral("FIYAT");
        // With two money decimals the price reads "1.234,50 ": dot grouping, comma decimal
        // separator and a trailing blank.
        QCOMPARE(screen.grid()->text(0, basketPrice), QStringLiteral("1.234,50 "));
        QCOMPARE(listPrice(), QStringLiteral("1.234,50 "));

        SettingsWindow w;
        w.show();
        // Here items are picked from the lists, unlike typeDecimals, which types free text.
        testsupport::choose(w.moneyBox, QStringLiteral("3"));
        testsupport::choose(w.quantityBox, QStringLiteral("2"));
        w.save();
        QVERIFY(prompts->isEmpty());
        QCOMPARE(w.result(), int(QDialog::Accepted));
        // mid(0, 2) compares only the two decimal columns and leaves FIS_NO out.
        QCOMPARE(storedSettings().mid(0, 2), (QVariantList{3, 2}));
        // The basket and the list both go from "1.234,50 " to "1.234,500 " without being reopened
        // or searched again.
        QCOMPARE(screen.grid()->text(0, basketPrice), QStringLiteral("1.234,500 "));
        QCOMPARE(listPrice(), QStringLiteral("1.234,500 "));
        // Quantity decimals went from 0 to 2, so a quantity of 1 now reads "1,00 ".
        QCOMPARE(screen.grid()->text(0, QStringLiteral("MIKTAR")), QStringLiteral("1,00 "));
    }

    void cancelChangesNothing()
    {
        auto& screen = till->openSaleScreen();
        SettingsWindow w;
        w.show();
        testsupport::choose(w.moneyBox, QStringLiteral("5"));
        testsupport::typeInto(w.receiptNumberBox, QStringLiteral("000900"));
        w.discard();
        QCOMPARE(w.result(), int(QDialog::Rejected));
        // After discard, both changed values are absent from the table, from the in-memory money
        // format and from the screen. The label still shows "000001", the successor of the stored
        // "000000".
        QCOMPARE(storedSettings(), (QVariantList{2, 0, QStringLiteral("000000")}));
        QCOMPARE(data::shop().moneyFormat.decimals(), 2);
        QCOMPARE(screen.receiptNumberLabel->text(), QStringLiteral("000001"));
    }

    // The saved number counts at once: the screen shows its successor, a
    // line already in the basket carries it, and the sale books it.
    void receiptNumberCountsAtOnce_data()
    {
        // Both rows check the same outcome: it must not matter whether the basket held a line when
        // the number was saved.
        QTest::addColumn<bool>("lineBefore");
        QTest::newRow("empty basket") << false;
        QTest::newRow("line in the basket") << true;
    }
    void receiptNumberCountsAtOnce()
    {
        QFETCH(bool, lineBefore);
        auto& screen = till->openSaleScreen();
        QCOMPARE(screen.receiptNumberLabel->text(), QStringLiteral("000001"));
        // With lineBefore set, Elma is already in TMP_SATIS under the old number. The count of 2
        // below then shows that this line moved to 000501 along with the new one.
        if (lineBefore)
            till->scan(fixture::Elma);
        SettingsWindow w;
        w.show();
        testsupport::typeInto(w.receiptNumberBox, QStringLiteral("000500"));
        w.save();
        // Saving "000500" makes the screen show one more, "000501".
        QCOMPARE(screen.receiptNumberLabel->text(), QStringLiteral("000501"));
        if (!lineBefore)
            till->scan(fixture::Elma);
        till->scan(fixture::Sut);
        QCOMPARE(till->scalar(Database::Data,
                              QStringLiteral("select count(*) from TMP_SATIS where EVRAK_NO = "
                                             "'000501'"))
                     .toInt(),
                 2);
        completeSale(screen);
        // After the sale, FIS_NO holds "000501", the number just used, while the label moves on to
        // "000502".
        QCOMPARE(storedSettings().value(2).toString(), QStringLiteral("000501"));
        QCOMPARE(till->scalar(Database::Data,
                              QStringLiteral("select count(*) from STOK_HAREKET where EVRAK_NO = "
                                             "'000501'"))
                     .toInt(),
                 2);
        QCOMPARE(till->scalar(Database::Data, QStringLiteral("select EVRAK_NO from KASA_HAREKET"))
                     .toString(),
                 QStringLiteral("000501"));
        QCOMPARE(screen.receiptNumberLabel->text(), QStringLiteral("000502"));
    }

    // The cases cover values above the range (7, 10), text that is not a whole number (x, 2.5), a
    // negative value and an empty box. Each one expects the message that names its own box's
    // range.
    void typedDecimalsRefused_data()
    {
        QTest::addColumn<bool>("money");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        const QString money =
            QStringLiteral("Fiyat Ondalık Hane 0 ile 6 arasında bir sayı olmalıdır !");
        const QString quantity =
            QStringLiteral("Miktar Ondalık Hane 0 ile 4 arasında bir sayı olmalıdır !");
        QTest::newRow("money 7") << true << "7" << money;
        QTest::newRow("money x") << true << "x" << money;
        QTest::newRow("money -1") << true << "-1" << money;
        QTest::newRow("money 10") << true << "10" << money;
        QTest::newRow("money empty") << true << "" << money;
        QTest::newRow("quantity 5") << false << "5" << quantity;
        QTest::newRow("quantity 2.5") << false << "2.5" << quantity;
    }
    // Refused when the box is left and again on "Kaydet", which then
    // writes nothing.
    void typedDecimalsRefused()
    {
        QFETCH(bool, money);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        till->openSaleScreen();
        SettingsWindow w;
        w.show();
        // Focus changes in the test rely on a really active window. The test fails here if
        // activation does not happen in time.
        QVERIFY(showActive(w));
        QComboBox* box = money ? w.moneyBox : w.quantityBox;
        typeDecimals(box, typed);
        // Moving focus to the receipt box is what leaves the decimals box and runs the check,
        // raising exactly one "Uyarı".
        w.receiptNumberBox->setFocus();
        QCOMPARE(prompts->count(), 1);
        QCOMPARE(prompts->last().title, QStringLiteral("Uyarı"));
        QCOMPARE(prompts->last().text, message);
        // The box has the stored value back.
        QCOMPARE(box->currentText(), money ? QStringLiteral("2") : QStringLiteral("0"));
        // The bad value is typed again and saved without leaving the box first. The count is only
        // required to be at least two, so whether the leave check fires again during save is left
        // open.
        typeDecimals(box, typed);
        w.save();
        QVERIFY(prompts->count() >= 2);
        QCOMPARE(prompts->last().text, message);
        QVERIFY(w.isVisible());
        // The refused save keeps the window open and leaves every column of the row as it was.
        QCOMPARE(storedSettings(), (QVariantList{2, 0, QStringLiteral("000000")}));
    }

    // Every control reads out as the caption beside it.
    void readsOutEveryControl()
    {
        SettingsWindow w;
        w.show();
        till->openSaleScreen();
        const auto nodes = accessible::nodesOf(&w);
        const QStringList unnamed = accessible::unnamed(nodes);
        // A failure prints each offending entry on its own line.
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u'\n')));
        const QStringList wrong = accessible::buddiesNamedOtherwise(&w);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
        // Each caption must appear on exactly one push button.
        for (const char* caption : {"Kaydet", "İptal"})
            QCOMPARE(
                accessible::countNamed(nodes, QAccessible::PushButton, QString::fromUtf8(caption)),
                1);
    }
    // A max value is inclusive: 6 with max 6 and 4 with max 4 are accepted. Surrounding blanks are
    // trimmed (" 3 " gives 3). A leading zero, a sign and a non-ASCII digit are refused.
    void parseDecimals_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("max");
        QTest::addColumn<int>("expected"); // -1: refused
        QTest::newRow("0") << "0" << 6 << 0;
        QTest::newRow("6") << "6" << 6 << 6;
        QTest::newRow("blanks") << " 3 " << 6 << 3;
        QTest::newRow("7 money") << "7" << 6 << -1;
        QTest::newRow("5 quantity") << "5" << 4 << -1;
        QTest::newRow("4 quantity") << "4" << 4 << 4;
        QTest::newRow("letter") << "x" << 6 << -1;
        QTest::newRow("leading zero") << "03" << 6 << -1;
        QTest::newRow("sign") << "+1" << 6 << -1;
        QTest::newRow("arabic digit") << QStringLiteral("\u0663") << 6 << -1;
    }
    void parseDecimals()
    {
        QFETCH(QString, text);
        QFETCH(int, max);
        QFETCH(int, expected);
        // value_or(-1) turns a refusal into -1. No accepted value can be -1, since every accepted
        // value in the table is 0 or more.
        QCOMPARE(ShopSettings::parseDecimals(text, max).value_or(-1), expected);
    }

private:
    // Returns false if the window does not become active before qWaitForWindowActive times out, so
    // callers wrap the call in QVERIFY.
    static bool showActive(QWidget& w)
    {
        w.show();
        QApplication::setActiveWindow(&w);
        return QTest::qWaitForWindowActive(&w);
    }
};

QTEST_MAIN(SettingsWindowTest)
#include "SettingsWindowTest.moc"
