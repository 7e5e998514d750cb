/*
 * Drives the sale screen through the keyboard, scanned barcodes, its dialogs and its command
 * ribbon, and checks what it shows against the basket rows stored in TMP_SATIS. Each test function
 * gets a fresh TillFixture and PromptRecorder from init(). Each then logs in, opens the sale
 * screen and acts on it. Prompts the screen raises are recorded rather than shown, and questions
 * take the answer queued with answerQuestion. Expected texts assume the Turkish formats set in
 * main: a decimal comma, a dot between thousands and a trailing blank.
 */
#include "sale/SaleScreen.h"

#include "app/Application.h"
#include "core/Clock.h"
#include "data/DataModules.h"
#include "sale/CommandRibbon.h"
#include "sale/PriceCheckDialog.h"
#include "sale/QuantityDialog.h"
#include "tests/support/PromptRecorder.h"
#include "tests/support/TillFixture.h"
#include "ui/GridView.h"
#include "ui/NumberEdit.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using Database = TillFixture::Database;

namespace {

using namespace fixture;

} // namespace

// Test object run by QTest::qExec. Its private slots are run as test functions in declaration
// order, with init() and cleanup() around each one; a slot ending in _data supplies the rows for
// the slot of the same name.
class SaleScreenTest : public QObject
{
    Q_OBJECT

private:
    // Recreated for every test function, so each one starts from the fixture's own database and a
    // fresh sale screen.
    std::unique_ptr<TillFixture> till;
    // Records the message boxes and questions the screen raises, and answers questions with the
    // value queued by answerQuestion; tests read count(), last() and isEmpty() from it.
    std::unique_ptr<testsupport::PromptRecorder> prompts;

    // Valid only after till->openSaleScreen() has been called in the current test.
    sale::SaleScreen& screen() { return till->screen(); }

    // Goes through the fixture, which enters the code on the sale screen's scan box.
    void scan(const QString& code) { till->scan(code); }
    // Sends the key to the scan box, so the F-key shortcuts are tested from the widget the screen
    // keeps focus on between scans.
    void key(Qt::Key k) { QTest::keyClick(screen().scanBox, k); }
    QString total() { return screen().totalBox->text(); }

    // Snapshot of the command states, taken at one moment so that a whole state can be checked in
    // one expression.
    struct Buttons
    {
        // Every field except bitir is a button's enabled state; bitir comes from
        // finishSaleAllowed(), which can be true while the finish button itself is disabled.
        bool iade, miktar, fiyat, removeLine, cancelSale, bitir;
    };
    // Reads the five buttons and finishSaleAllowed() in the order of the Buttons fields.
    Buttons buttons()
    {
        auto& s = screen();
        return {s.returnButton->isEnabled(),     s.quantityButton->isEnabled(),
                s.priceButton->isEnabled(),      s.removeLineButton->isEnabled(),
                s.cancelSaleButton->isEnabled(), s.finishSaleAllowed()};
    }

private slots:
    // Fails the test at once with the fixture's own error text when its setup did not succeed,
    // before any screen is touched.
    void init()
    {
        till = std::make_unique<TillFixture>();
        QVERIFY2(till->isValid(), qPrintable(till->error()));
        prompts = std::make_unique<testsupport::PromptRecorder>();
    }
    // Drops the fixture, and with it the screen, before the recorder, so prompts raised while the
    // screen closes still have a recorder.
    void cleanup()
    {
        till.reset();
        prompts.reset();
    }

    // A basket line is written before login, so the screen must find it when it opens. Stock 1 at
    // quantity 2 and price 3.25 gives 6,50, and adding Elma at 2,50 gives 9,00.
    void showingFillsLabelsAndTotal()
    {
        // GIRIS_CIKIS 2 matches activeDirection 2, the normal sale direction checked below.
        till->exec(Database::Data,
                   QStringLiteral("INSERT INTO TMP_SATIS (ID, STOK_ID, MIKTAR, FIYAT, "
                                  "GIRIS_CIKIS) VALUES (NEXT VALUE FOR GEN_TMP_SATIS_ID, 1, 2, "
                                  "3.25, 2)"));
        till->login();
        auto& s = till->openSaleScreen();
        QCOMPARE(s.dateLabel->text(), QStringLiteral("15.03.2024"));
        QCOMPARE(s.timeLabel->text(), QStringLiteral("14:30:05"));
        QCOMPARE(s.receiptNumberLabel->text(), QStringLiteral("000001"));
        QCOMPARE(s.userLabel->text(), QStringLiteral("admin"));
        // Direction 2 is sale, 1 is return (buttonStatesAndReturnMode) and 0 is closed (closing).
        QCOMPARE(s.activeDirection, 2);
        // A sale left by an earlier run is on the screen at once, ready to
        // be finished or cancelled.
        QCOMPARE(total(), QStringLiteral("6,50 "));
        QCOMPARE(s.grid()->rowCount(), 1);
        QVERIFY(s.finishSaleAllowed());
        QVERIFY(s.cancelSaleButton->isEnabled());
        QVERIFY(!s.returnButton->isEnabled());
        QVERIFY(!s.pickProductButton->isEnabled()); // no picker plugged in here
        // A scan appends a row after the stored one instead of replacing the view; it becomes row
        // 1.
        scan(Elma);
        QCOMPARE(s.grid()->rowCount(), 2);
        QCOMPARE(s.grid()->text(1, QStringLiteral("STOK_ADI")), QStringLiteral("Elma"));
        QCOMPARE(total(), QStringLiteral("9,00 "));
    }

    // The quantity box feeds every later scan. An emptied box counts as 1, and a comma is read as
    // the decimal separator, so "1,5" is stored as 1.5000.
    void scanUsesQuantityBox_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("three") << "3"
                               << "3.0000";
        QTest::newRow("emptied") << ""
                                 << "1.0000";
        QTest::newRow("decimal comma") << "1,5"
                                       << "1.5000";
    }
    // Each row types a quantity, then scans two products. Both stored lines must carry that
    // quantity together with the sale direction, receipt number, user and the fixture's clock
    // time.
    void scanUsesQuantityBox()
    {
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        till->login();
        auto& s = till->openSaleScreen();
        QCOMPARE(s.quantityBox->text(), QStringLiteral("1 "));
        // F6 moves focus from the scan box to the quantity box and F5 moves it back; each move is
        // checked through focusWidget.
        key(Qt::Key_F6);
        QCOMPARE(QApplication::focusWidget(), s.quantityBox);
        // Select and erase first, so the typed text replaces the shown "1 " instead of being added
        // to it.
        s.quantityBox->selectAll();
        QTest::keyClick(s.quantityBox, Qt::Key_Backspace);
        QTest::keyClicks(s.quantityBox, typed);
        key(Qt::Key_F5);
        QCOMPARE(QApplication::focusWidget(), s.scanBox);
        scan(Elma);
        scan(Sut);
        // Ordered by ID, so rows come in scan order. MIKTAR is read as text, which shows the
        // column's four places, for example "3.0000".
        const auto rows = till->rows(
            Database::Data, QStringLiteral("SELECT MIKTAR, GIRIS_CIKIS, EVRAK_NO, KULLANICI, "
                                           "TARIH, SAAT FROM TMP_SATIS ORDER BY ID"));
        QCOMPARE(rows.size(), 2);
        for (const auto& r : rows) {
            QCOMPARE(r[0].toString(), expected);
            QCOMPARE(r[1].toInt(), 2);
            QCOMPARE(r[2].toString(), QStringLiteral("000001"));
            QCOMPARE(r[3].toString(), QStringLiteral("Yönetici"));
            QCOMPARE(r[4].toDate(), QDate(2024, 3, 15));
            QCOMPARE(r[5].toTime(), QTime(14, 30, 5));
        }
        QVERIFY(s.scanBox->text().isEmpty());
        QCOMPARE(QApplication::focusWidget(), s.scanBox);
        QCOMPARE(s.grid()->rowCount(), 2);
        QCOMPARE(s.grid()->text(1, QStringLiteral("STOK_ADI")), QStringLiteral("Süt"));
        QVERIFY(prompts->isEmpty());
    }

    // Return on an empty scan box does nothing and prompts nothing. An unknown code raises exactly
    // one warning and leaves the basket alone.
    void unknownAndEmptyBarcode()
    {
        till->login();
        auto& s = till->openSaleScreen();
        // Enter pressed with nothing typed.
        key(Qt::Key_Return);
        QVERIFY(prompts->isEmpty());
        QCOMPARE(till->basketRows(), 0);
        // "999" stands for any code with no matching product.
        scan(QStringLiteral("999"));
        QCOMPARE(prompts->count(), 1);
        QCOMPARE(prompts->last().title, QStringLiteral("Uyarı"));
        QCOMPARE(prompts->last().text, QStringLiteral("Ürün Bulunamadı !"));
        QCOMPARE(prompts->last().icon, QMessageBox::Warning);
        QCOMPARE(s.scanBox->text(), QStringLiteral("999"));
        QCOMPARE(till->basketRows(), 0);
        // The unknown code stays readable but selected: the next scan
        // replaces it instead of being appended to it.
        QCOMPARE(s.scanBox->selectedText(), QStringLiteral("999"));
        // No second prompt, so the earlier warning left no state that blocks the next scan.
        scan(Elma);
        QCOMPARE(prompts->count(), 1);
        QCOMPARE(till->basketRows(), 1);
    }

    // The grid must follow scan order, which is ID order, not the order the engine returns rows
    // when no order is asked for. Ekmek, the line left from the fill, has the smallest remaining
    // ID and so comes first.
    void basketKeepsScanOrder()
    {
        // Earlier baskets fill the table's first pages; their lines go, all
        // but the last one, which an earlier run left. The engine puts new
        // rows into the free room at the front, before the old line.
        QStringList fill;
        // Four hundred wide rows; the 90-character KULLANICI value makes them fill several pages.
        for (int i = 0; i < 400; ++i)
            fill << QStringLiteral("INSERT INTO TMP_SATIS (ID, STOK_ID, MIKTAR, FIYAT, "
                                   "GIRIS_CIKIS, KULLANICI) VALUES (NEXT VALUE FOR "
                                   "GEN_TMP_SATIS_ID, 3, 1, 5, 2, '%1')")
                        .arg(QString(90, u'x'));
        // Sent in one batch through the fixture's instance, without going through the screen.
        till->inst.execAll(Database::Data, fill);
        till->exec(Database::Data, QStringLiteral("DELETE FROM TMP_SATIS WHERE ID < (SELECT "
                                                  "MAX(ID) FROM TMP_SATIS)"));
        QCOMPARE(till->basketRows(), 1); // reading clears the deleted versions away
        till->login();
        auto& s = till->openSaleScreen();
        // Sut twice: a repeated product gets a second line, not a larger quantity on the first.
        for (const QString& code : {Sut, Elma, Peynir, Sut})
            scan(code);
        QStringList shown;
        for (int row = 0; row < s.grid()->rowCount(); ++row)
            shown << s.grid()->text(row, QStringLiteral("STOK_ADI"));
        QCOMPARE(shown, QStringList({QStringLiteral("Ekmek"), QStringLiteral("Süt"),
                                     QStringLiteral("Elma"), QStringLiteral("Peynir"),
                                     QStringLiteral("Süt")}));
    }

    // A scan shows the basket as the database holds it for this till, also
    // when something else changed it since the last read: the grid after
    // the scan matches a basket read afresh, and the new line is current.
    void scanShowsTheStoredBasket_data()
    {
        QTest::addColumn<QString>("change"); // run on another connection
        QTest::addColumn<QString>("code");   // then scanned
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("total");
        // Subqueries find the stock ID from the barcode, so the rows do not depend on the IDs the
        // fixture gave each product.
        const QString elmaId =
            QStringLiteral("(SELECT ID FROM STOK WHERE BARKOD = '%1')").arg(Elma);
        const QString sutId = QStringLiteral("(SELECT ID FROM STOK WHERE BARKOD = '%1')").arg(Sut);
        // Elma's stored quantity becomes 3: 3 × 2,50 + 12,75 (Süt) + 5,00 (Ekmek) = 25,25.
        QTest::newRow("quantity changed elsewhere")
            << QStringLiteral("UPDATE TMP_SATIS SET MIKTAR = 3 WHERE STOK_ID = %1").arg(elmaId)
            << Ekmek
            << QStringList{QStringLiteral("Elma"), QStringLiteral("Süt"), QStringLiteral("Ekmek")}
            << QStringLiteral("25,25 ");
        // Süt's line is gone, so only Elma 2,50 + Ekmek 5,00 = 7,50 remain.
        QTest::newRow("line deleted elsewhere")
            << QStringLiteral("DELETE FROM TMP_SATIS WHERE STOK_ID = %1").arg(sutId) << Ekmek
            << QStringList{QStringLiteral("Elma"), QStringLiteral("Ekmek")}
            << QStringLiteral("7,50 ");
        QTest::newRow("product renamed in the office")
            << QStringLiteral("UPDATE STOK SET STOK_ADI = 'Yeşil Elma' WHERE BARKOD = '%1'")
                   .arg(Elma)
            << Ekmek
            << QStringList{QStringLiteral("Yeşil Elma"), QStringLiteral("Süt"),
                           QStringLiteral("Ekmek")}
            << QStringLiteral("20,25 ");
        // The line already in the basket keeps the price it was stored with, and only the new Elma
        // line gets 3: 2,50 + 12,75 + 3,00 = 18,25.
        QTest::newRow("price changed in the office")
            << QStringLiteral("UPDATE STOK SET SATIS_FIYAT = 3 WHERE BARKOD = '%1'").arg(Elma)
            << Elma
            << QStringList{QStringLiteral("Elma"), QStringLiteral("Süt"), QStringLiteral("Elma")}
            << QStringLiteral("18,25 ");
        // A line stored with KASA_NO 2 is not in this screen's basket, so the total stays 2,50 +
        // 12,75 + 5,00 = 20,25.
        QTest::newRow("line of another till")
            << QStringLiteral("INSERT INTO TMP_SATIS (ID, STOK_ID, MIKTAR, FIYAT, GIRIS_CIKIS, "
                              "KASA_NO) VALUES (NEXT VALUE FOR GEN_TMP_SATIS_ID, %1, 1, 2.5, 2, 2)")
                   .arg(elmaId)
            << Ekmek
            << QStringList{QStringLiteral("Elma"), QStringLiteral("Süt"), QStringLiteral("Ekmek")}
            << QStringLiteral("20,25 ");
    }
    // Scans two lines and applies the row's change from another connection. After one more scan,
    // the screen must show the rows the row expects, with the last one current in both the grid
    // and the basket. That view must also match a fresh reopen.
    void scanShowsTheStoredBasket()
    {
        QFETCH(QString, change);
        QFETCH(QString, code);
        QFETCH(QStringList, names);
        QFETCH(QString, total);
        till->login();
        auto& s = till->openSaleScreen();
        // Captures name, quantity, price and amount of every grid row as one joined string per
        // row, so two views can be compared in one step.
        auto shown = [&s] {
            QStringList rows;
            for (int row = 0; row < s.grid()->rowCount(); ++row) {
                QStringList cells;
                for (const char* field : {"STOK_ADI", "MIKTAR", "FIYAT", "TUTAR"})
                    cells << s.grid()->text(row, QLatin1String(field));
                rows << cells.join(u'|');
            }
            return rows;
        };
        scan(Elma);
        scan(Sut);
        // Runs on the fixture's own connection, not through the screen, so the screen learns of it
        // only by reading the database again.
        till->exec(Database::Data, change);
        scan(code);

        const QStringList afterScan = shown();
        QCOMPARE(afterScan.size(), names.size());
        for (int row = 0; row < names.size(); ++row)
            QCOMPARE(s.grid()->text(row, QStringLiteral("STOK_ADI")), names[row]);
        QCOMPARE(this->total(), total);
        // The new line is the last row and is current in both the grid and the basket data set.
        QCOMPARE(s.grid()->currentRow(), names.size() - 1);
        QCOMPARE(s.basket.currentIndex(), names.size() - 1);
        QCOMPARE(QApplication::focusWidget(), s.scanBox);
        // Closing and reopening reads the basket afresh; the grid after the scan must already
        // equal that view.
        s.basket.close();
        s.basket.open();
        QCOMPARE(shown(), afterScan);
    }

    // Characters outside the allowed set are named in the message, and only the first one is
    // named: "А" for "АБВ". Long codes and SQL text are simply not found.
    void hostileCodes_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        const QString notFound = QStringLiteral("Ürün Bulunamadı !");
        QTest::newRow("emoji") << QStringLiteral("8690\U0001F600")
                               << QStringLiteral(
                                      "Barkodda kullanılamayan bir karakter var: \U0001F600");
        QTest::newRow("Cyrillic") << QStringLiteral("АБВ")
                                  << QStringLiteral("Barkodda kullanılamayan bir karakter var: А");
        // 50 and 51 sevens get the same answer, so the length of a code does not change the
        // outcome here.
        QTest::newRow("50 characters") << QString(50, u'7') << notFound;
        QTest::newRow("51 characters") << QString(51, u'7') << notFound;
        // Looked up as a plain code; the STOK count checked below shows the statement was not run.
        QTest::newRow("a statement") << QStringLiteral("'; DELETE FROM STOK; --") << notFound;
    }
    // The text is set directly, not typed, so it reaches the screen exactly as given, and Return
    // runs the scan.
    void hostileCodes()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        till->login();
        auto& s = till->openSaleScreen();
        s.scanBox->setText(typed);
        QTest::keyClick(s.scanBox, Qt::Key_Return);
        QCOMPARE(prompts->count(), 1);
        QCOMPARE(prompts->last().text, message);
        QCOMPARE(s.scanBox->selectedText(), typed);
        QCOMPARE(till->basketRows(), 0);
        // Four products in STOK before and after every row of this test.
        QCOMPARE(till->scalar(Database::Data, QStringLiteral("SELECT COUNT(*) FROM STOK")).toInt(),
                 4);
        scan(Elma);
        QCOMPARE(prompts->count(), 1);
        QCOMPARE(till->basketRows(), 1);
    }

    // F7 toggles return mode, but only while the basket is empty. With lines in the basket every
    // command except F7 is on. The finish button stays off until a finish handler is set. After F3
    // cancels the sale, those commands go off and F2 does nothing.
    void buttonStatesAndReturnMode()
    {
        till->login();
        auto& s = till->openSaleScreen();
        // Return mode: banner shown, direction 1, and the button now offers switching back to
        // sale.
        key(Qt::Key_F7);
        QVERIFY(!s.returnBanner->isHidden());
        QCOMPARE(s.returnButton->text(), QStringLiteral("ÜRÜN SATIŞ\n(F7)"));
        QCOMPARE(s.activeDirection, 1);
        scan(Sut);
        Buttons b = buttons();
        QVERIFY(!b.iade && b.miktar && b.fiyat && b.removeLine && b.cancelSale && b.bitir);
        QVERIFY(!s.finishSaleButton->isEnabled()); // the payment dialog is not there yet
        // The stored line keeps direction 1, read from TMP_SATIS just below.
        key(Qt::Key_F7);                           // refused while the basket has lines
        QCOMPARE(s.activeDirection, 1);
        QCOMPARE(till->scalar(Database::Data, QStringLiteral("SELECT GIRIS_CIKIS FROM TMP_SATIS"))
                     .toInt(),
                 1);
        // setFinishSale installs the callback that F2 calls and enables the finish button.
        bool finished = false;
        s.setFinishSale([&] { finished = true; });
        QVERIFY(s.finishSaleButton->isEnabled());
        key(Qt::Key_F2);
        QVERIFY(finished);

        // Queued before F3 so the cancel question is answered yes.
        prompts->answerQuestion(true);
        key(Qt::Key_F3);
        b = buttons();
        QVERIFY(b.iade && !b.miktar && !b.fiyat && !b.removeLine && !b.cancelSale && !b.bitir);
        QVERIFY(!s.finishSaleButton->isEnabled());
        finished = false;
        // With the basket empty, F2 must not call the handler even though one is set.
        key(Qt::Key_F2);
        QVERIFY(!finished);
        key(Qt::Key_F7);
        QVERIFY(s.returnBanner->isHidden());
        QCOMPARE(s.returnButton->text(), QStringLiteral("ÜRÜN İADE\n(F7)"));
        QCOMPARE(s.activeDirection, 2);
    }

    // Rows for the answer given to the remove question.
    void removeLine_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("no") << false;
        QTest::newRow("yes") << true;
    }
    // F9 always asks, with Yes as the default button. Yes removes the current line, which is the
    // last scanned (Süt at 12,75), leaving Elma's 2,50; No keeps both lines and the 15,25 total.
    void removeLine()
    {
        QFETCH(bool, yes);
        till->login();
        auto& s = till->openSaleScreen();
        scan(Elma);
        scan(Sut);
        QCOMPARE(total(), QStringLiteral("15,25 "));
        // Queued before F9 so the recorder answers the question when it comes.
        prompts->answerQuestion(yes);
        key(Qt::Key_F9);
        QCOMPARE(prompts->count(), 1);
        QCOMPARE(prompts->last().kind, ui::Prompt::Kind::Question);
        QCOMPARE(prompts->last().title, QStringLiteral("Uyarı"));
        QCOMPARE(prompts->last().text,
                 QStringLiteral("Seçili Ürünü İptal Etmek İstiyor musunuz ?"));
        QCOMPARE(prompts->last().icon, QMessageBox::Warning);
        QVERIFY(prompts->last().defaultYes);
        // Both the database and the grid are checked, so the line cannot be removed in one but not
        // the other.
        QCOMPARE(till->basketRows(), yes ? 1 : 2);
        QCOMPARE(total(), yes ? QStringLiteral("2,50 ") : QStringLiteral("15,25 "));
        QCOMPARE(s.grid()->rowCount(), yes ? 1 : 2);
        QCOMPARE(QApplication::focusWidget(), s.scanBox);
    }

    // Rows for the answer given to the cancel question.
    void cancelSale_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("no") << false;
        QTest::newRow("yes") << true;
    }
    // F3 on an empty basket asks nothing. With two Elma lines (2 × 2,50 = 5,00), Yes empties the
    // basket and No keeps it. Either way the receipt number stays 000001.
    void cancelSale()
    {
        QFETCH(bool, yes);
        till->login();
        auto& s = till->openSaleScreen();
        // Nothing to cancel, so no question is raised.
        key(Qt::Key_F3); // empty basket: no question
        QVERIFY(prompts->isEmpty());
        scan(Elma);
        scan(Elma);
        prompts->answerQuestion(yes);
        key(Qt::Key_F3);
        QCOMPARE(prompts->last().text, QStringLiteral("Satışı İptal Etmek İstiyor musunuz ?"));
        QCOMPARE(till->basketRows(), yes ? 0 : 2);
        QCOMPARE(total(), yes ? QStringLiteral("0,00 ") : QStringLiteral("5,00 "));
        QCOMPARE(s.grid()->rowCount(), yes ? 0 : 2);
        // Cancelling does not use up a receipt number.
        QCOMPARE(s.receiptNumberLabel->text(), QStringLiteral("000001"));
    }

    // F12 opens the quantity dialog and F8 the price dialog, for the one Süt line at 12,75. F2 and
    // Return accept, and F3 cancels. Quantity 2,5 gives 2,5 × 12,75 = 31,875, shown as 31,88.
    // Stored values show the columns' places: four for MIKTAR and six for FIYAT.
    void quantityAndPriceDialogs_data()
    {
        QTest::addColumn<int>("openKey");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("closeKey");
        QTest::addColumn<QString>("miktar");
        QTest::addColumn<QString>("fiyat");
        QTest::addColumn<QString>("total");
        QTest::newRow("quantity F2") << int(Qt::Key_F12) << "2,5" << int(Qt::Key_F2) << "2.5000"
                                     << "12.750000"
                                     << "31,88 ";
        QTest::newRow("quantity Enter")
            << int(Qt::Key_F12) << "4" << int(Qt::Key_Return) << "4.0000"
            << "12.750000"
            << "51,00 ";
        QTest::newRow("price F2") << int(Qt::Key_F8) << "10" << int(Qt::Key_F2) << "1.0000"
                                  << "10.000000"
                                  << "10,00 ";
        // Cancelling with F3 keeps the price at 12.750000 and the total at 12,75.
        QTest::newRow("price cancelled") << int(Qt::Key_F8) << "10" << int(Qt::Key_F3) << "1.0000"
                                         << "12.750000"
                                         << "12,75 ";
    }
    // Checks the dialog's caption, heading, product and barcode labels, and what it showed before
    // typing. Afterwards it checks what the stored line holds, that the basket is no longer in
    // edit mode and that focus is back on the scan box.
    void quantityAndPriceDialogs()
    {
        QFETCH(int, openKey);
        QFETCH(QString, typed);
        QFETCH(int, closeKey);
        QFETCH(QString, miktar);
        QFETCH(QString, fiyat);
        QFETCH(QString, total);
        till->login();
        auto& s = till->openSaleScreen();
        scan(Sut);
        QString shownBefore, caption, heading;
        // withModal runs the first function and hands the modal window it opened to the second. It
        // reports whether a modal window appeared; dialogsNeedLines relies on a false result.
        const bool opened =
            withModal([&] { key(Qt::Key(openKey)); },
                      [&](QWidget* w) {
                          auto* d = qobject_cast<sale::LineValueDialog*>(w);
                          QVERIFY(d);
                          caption = d->windowTitle();
                          heading = d->headingLabel->text();
                          QCOMPARE(QApplication::focusWidget(), d->valueBox);
                          QCOMPARE(d->productNameLabel->text(), QStringLiteral("Süt"));
                          QCOMPARE(d->barcodeLabel->text(), Sut);
                          shownBefore = d->valueBox->text();
                          d->valueBox->selectAll();
                          QTest::keyClicks(d->valueBox, typed);
                          QTest::keyClick(d->valueBox, Qt::Key(closeKey));
                      });
        QVERIFY(opened);
        if (openKey == Qt::Key_F12) {
            QCOMPARE(caption, QStringLiteral("Miktar Giriş"));
            QCOMPARE(heading, QStringLiteral(" YENİ MİKTAR GİRİŞ"));
            // The quantity is shown with the money format's two places, so 1 appears as "1,00 ".
            QCOMPARE(shownBefore, QStringLiteral("1,00 ")); // the money format's places
        } else {
            QCOMPARE(caption, QStringLiteral("Fiyat Giriş"));
            QCOMPARE(heading, QStringLiteral(" YENİ FİYAT GİRİŞ"));
            QCOMPARE(shownBefore, QStringLiteral("12,75 "));
        }
        const auto r =
            till->rows(Database::Data, QStringLiteral("SELECT MIKTAR, FIYAT FROM TMP_SATIS"));
        QCOMPARE(r.size(), 1);
        QCOMPARE(r[0][0].toString(), miktar);
        QCOMPARE(r[0][1].toString(), fiyat);
        QCOMPARE(this->total(), total);
        // The edit the dialog started on the basket must be finished or cancelled whichever key
        // closed it.
        QVERIFY(!s.basket.isEditing());
        QCOMPARE(s.focusWidget(), s.scanBox);
    }

    // A value that is not a number keeps the dialog open with a prompt. So does one whose line
    // amount gets too large: a 13-digit barcode typed as a quantity, or a 14-digit price. F3 then
    // closes the dialog, and the stored line must still hold 1 × 2,50.
    void unfinishedNumbersAreRefused_data()
    {
        QTest::addColumn<int>("dialogKey");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        const QString notANumber = QStringLiteral("Geçerli bir sayı giriniz.");
        const QString tooLarge =
            QStringLiteral("Satır tutarı çok büyük: miktarı ve fiyatı kontrol edin.");
        QTest::newRow("quantity, a sign") << int(Qt::Key_F12) << "-" << notANumber;
        QTest::newRow("quantity, emptied") << int(Qt::Key_F12) << "" << notANumber;
        QTest::newRow("quantity, a barcode") << int(Qt::Key_F12) << "8690000000011" << tooLarge;
        QTest::newRow("price, emptied") << int(Qt::Key_F8) << "" << notANumber;
        QTest::newRow("price, too large") << int(Qt::Key_F8) << "99999999999999" << tooLarge;
    }
    // First checks the same refusal from the quantity box, then opens the row's dialog on the one
    // Elma line.
    void unfinishedNumbersAreRefused()
    {
        QFETCH(int, dialogKey);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        till->login();
        auto& s = till->openSaleScreen();
        // A lone "-" in the quantity box makes the next scan fail with its own message, and the
        // typed code stays in the scan box.
        key(Qt::Key_F6);
        s.quantityBox->selectAll();
        QTest::keyClicks(s.quantityBox, QStringLiteral("-"));
        scan(Elma);
        QCOMPARE(prompts->last().text, QStringLiteral("Miktar geçerli bir sayı değil."));
        QCOMPARE(till->basketRows(), 0);
        QCOMPARE(s.scanBox->text(), Elma); // nothing is lost
        s.quantityBox->setValue(1);
        s.scanBox->clear();
        scan(Elma);
        QCOMPARE(till->basketRows(), 1);
        bool stayed = false;
        // Return with the bad value must leave the dialog visible; F3 then closes it without a
        // change.
        QVERIFY(withModal([&] { key(Qt::Key(dialogKey)); },
                          [&](QWidget* w) {
                              auto* d = qobject_cast<sale::LineValueDialog*>(w);
                              d->valueBox->selectAll();
                              QTest::keyClick(d->valueBox, Qt::Key_Backspace);
                              QTest::keyClicks(d->valueBox, typed);
                              QTest::keyClick(d->valueBox, Qt::Key_Return);
                              // Read right after Return, while the dialog may still be open.
                              stayed = d->isVisible();
                              QTest::keyClick(d->valueBox, Qt::Key_F3);
                          }));
        QVERIFY(stayed);
        QCOMPARE(prompts->last().text, message);
        const auto rows = till->rows(Database::Data,
                                     QStringLiteral("SELECT MIKTAR, FIYAT, TUTAR FROM TMP_SATIS"));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0][0].toString(), QStringLiteral("1.0000"));
        QCOMPARE(rows[0][1].toString(), QStringLiteral("2.500000"));
        QCOMPARE(rows[0][2].toString(), QStringLiteral("2.500000"));
    }

    // Two failures must leave no row and no open edit behind. The first is a line refused by the
    // screen, a barcode in the quantity box. The second is a line refused by a database trigger,
    // Peynir at 1.234,50 against the trigger's limit of 1000. Afterwards Elma 2,50 + Süt 12,75 =
    // 15,25.
    void refusedAndFailedLinesLeaveNothingBehind()
    {
        // The database refuses any line dearer than 1000.
        till->exec(Database::Data, QStringLiteral("CREATE EXCEPTION TEST_ARIZASI 'TEST ARIZASI'"));
        till->exec(Database::Data,
                   QStringLiteral("CREATE TRIGGER TEST_ARIZASI_BI FOR TMP_SATIS BEFORE INSERT "
                                  "AS BEGIN IF (NEW.FIYAT > 1000) THEN EXCEPTION TEST_ARIZASI; "
                                  "END"));
        // A barcode typed into the quantity box by mistake.
        till->login();
        auto& s = till->openSaleScreen();
        // The value is set directly, as a scanner would put it in the wrong box.
        s.quantityBox->setValue(QStringLiteral("8690000000011"));
        scan(Elma);
        QCOMPARE(prompts->last().text,
                 QStringLiteral("Satır tutarı çok büyük: miktarı ve fiyatı kontrol edin."));
        QCOMPARE(till->basketRows(), 0);
        s.quantityBox->setValue(1);
        s.scanBox->clear();
        scan(Elma);
        QCOMPARE(till->basketRows(), 1);

        // A line the database refuses: the half-made row goes, and the next
        // scan works as if nothing had happened.
        prompts->clear();
        // The trigger's exception text reaches the prompt; the grid keeps only the Elma row.
        scan(Peynir);
        QCOMPARE(prompts->count(), 1);
        QVERIFY2(prompts->last().text.contains(QStringLiteral("TEST ARIZASI")),
                 qPrintable(prompts->last().text));
        QVERIFY(!s.basket.isEditing());
        QCOMPARE(s.grid()->rowCount(), 1);
        s.scanBox->clear();
        scan(Sut);
        QCOMPARE(prompts->count(), 1);
        QCOMPARE(till->basketRows(), 2);
        QCOMPARE(s.grid()->rowCount(), 2);
        QCOMPARE(total(), QStringLiteral("15,25 "));
    }

    // With an empty basket neither the quantity nor the price dialog opens, so withModal reports
    // false and its second function never runs.
    void dialogsNeedLines()
    {
        till->login();
        auto& s = till->openSaleScreen();
        QVERIFY(!withModal([&] { s.editQuantity(); }, [](QWidget* w) { w->close(); }));
        QVERIFY(!withModal([&] { s.editPrice(); }, [](QWidget* w) { w->close(); }));
    }

    // F11 opens the price check dialog. An "abc" code shows Ekmek at 5,00 and clears its box.
    // Escape closes the dialog and leaves the basket's one line untouched.
    void priceCheckLeavesBasket()
    {
        till->login();
        auto& s = till->openSaleScreen();
        scan(Elma);
        QString name, price, left;
        const bool opened = withModal([&] { key(Qt::Key_F11); },
                                      [&](QWidget* w) {
                                          auto* f = qobject_cast<sale::PriceCheckDialog*>(w);
                                          QVERIFY(f);
                                          // Typed into the dialog's own box, not the scan box, so
                                          // the basket gets no line.
                                          QTest::keyClicks(f->barcodeBox, QStringLiteral("abc"));
                                          QTest::keyClick(f->barcodeBox, Qt::Key_Return);
                                          name = f->productNameLabel->text();
                                          price = f->priceBox->text();
                                          left = f->barcodeBox->text();
                                          QTest::keyClick(f->barcodeBox, Qt::Key_Escape);
                                      });
        QVERIFY(opened);
        QCOMPARE(name, QStringLiteral("Ekmek"));
        QCOMPARE(price, QStringLiteral("5,00 "));
        QVERIFY(left.isEmpty());
        // The dialog keeps a static instance pointer, which must be cleared once it is closed.
        QVERIFY(!sale::PriceCheckDialog::instance);
        QCOMPARE(s.focusWidget(), s.scanBox);
        QCOMPARE(till->basketRows(), 1);
    }

    // Money and quantity places come from the PARA_ONDALIK and MIKTAR_ONDALIK settings and reach
    // the grid once the apply calls run. The total box keeps two places and is not changed by the
    // setting.
    void formatsFollowSettings()
    {
        till->login();
        auto& s = till->openSaleScreen();
        scan(Peynir);
        QCOMPARE(s.grid()->text(0, QStringLiteral("FIYAT")), QStringLiteral("1.234,50 "));
        QCOMPARE(s.grid()->text(0, QStringLiteral("MIKTAR")), QStringLiteral("1 "));
        // The line amount and its sum are money, as every money column.
        QCOMPARE(s.grid()->text(0, QStringLiteral("TUTAR")), QStringLiteral("1.234,50 "));
        QCOMPARE(s.grid()->footerText(QStringLiteral("TUTAR")), QStringLiteral("1.234,50 "));
        QCOMPARE(total(), QStringLiteral("1.234,50 "));
        auto& dm = data::shop();
        // The settings row is posted before applying, so the apply calls read the new values.
        dm.settings.field(QStringLiteral("PARA_ONDALIK")).setValue(3);
        dm.settings.field(QStringLiteral("MIKTAR_ONDALIK")).setValue(1);
        dm.settings.post();
        // Applying reformats the columns already on the screen; no new scan is needed for the grid
        // to change.
        dm.applyMoneyDecimals();
        dm.applyQuantityDecimals();
        QCOMPARE(s.grid()->text(0, QStringLiteral("FIYAT")), QStringLiteral("1.234,500 "));
        QCOMPARE(s.grid()->text(0, QStringLiteral("MIKTAR")), QStringLiteral("1,0 "));
        QCOMPARE(s.grid()->text(0, QStringLiteral("TUTAR")), QStringLiteral("1.234,500 "));
        QCOMPARE(total(), QStringLiteral("1.234,50 ")); // the total keeps two places
        QCOMPARE(s.grid()->footerText(QStringLiteral("STOK_ADI")), QStringLiteral("Satır : 1"));
    }

    // Rows for a basket line that was scanned in this run and one that only came from the
    // database.
    void closing_data()
    {
        QTest::addColumn<bool>("scanned");
        QTest::newRow("scanned here") << true;
        QTest::newRow("left by an earlier run") << false;
    }
    // Closing the window emits closed once, sets the direction to 0 and deletes the basket rows,
    // including one stored before login, without a question.
    void closing()
    {
        QFETCH(bool, scanned);
        till->exec(Database::Data,
                   QStringLiteral("INSERT INTO TMP_SATIS (ID, STOK_ID, MIKTAR, FIYAT, "
                                  "GIRIS_CIKIS) VALUES (NEXT VALUE FOR GEN_TMP_SATIS_ID, 1, 1, "
                                  "2.5, 2)"));
        till->login();
        auto& s = till->openSaleScreen();
        QSignalSpy closed(&s, &sale::SaleScreen::closed);
        if (scanned)
            scan(Elma);
        s.close();
        QCOMPARE(closed.count(), 1);
        // Direction 0 marks that no sale is running.
        QCOMPARE(s.activeDirection, 0);
        // Closing the window empties the basket on it without a question,
        // also lines an earlier run left (they were on the screen). Only
        // "Programdan Çıkış" keeps them for the next run.
        QCOMPARE(till->basketRows(), 0);
        QVERIFY(prompts->isEmpty());
    }

    // Rows for the answer given to the exit question.
    void exitThroughRibbon_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("no") << false;
        QTest::newRow("yes") << true;
    }
    // The ribbon's exit command asks an information question. Yes emits closed and closes the shop
    // connection, and the two lines are kept. A new DataModules and login then finds them with the
    // same 15,25 total. No leaves the screen open with the connection still open.
    void exitThroughRibbon()
    {
        QFETCH(bool, yes);
        till->login();
        auto& s = till->openSaleScreen();
        QSignalSpy closed(&s, &sale::SaleScreen::closed);
        scan(Elma);
        scan(Sut);
        prompts->answerQuestion(yes);
        // Triggered through the ribbon's action, the same way its button would.
        s.ribbon()->action(QStringLiteral("exit"))->trigger();
        QCOMPARE(prompts->last().title, QStringLiteral("Bilgi"));
        QCOMPARE(prompts->last().text, QStringLiteral("Programdan çıkmak istiyor musunuz?"));
        QCOMPARE(prompts->last().icon, QMessageBox::Information);
        QCOMPARE(closed.count(), yes ? 1 : 0);
        // The connection stays open only when the answer is no.
        QCOMPARE(data::shop().connection.isOpen(), !yes);
        if (!yes)
            return;
        // The lines wait for the next start, where they count from the first moment.
        till->closeSaleScreen();
        // Destroying and recreating the data modules stands for a fresh program start in the same
        // test.
        till->modules.reset();
        till->modules = std::make_unique<data::DataModules>();
        till->login();
        auto& again = till->openSaleScreen();
        QCOMPARE(till->basketRows(), 2);
        QCOMPARE(again.totalBox->text(), QStringLiteral("15,25 "));
    }

    // layoutCaptions lists the ribbon in order. "|" marks a separator between groups and ">" marks
    // the point after which commands follow as a drop-down menu. The Tanımlar and Ayarlar menus
    // are checked item by item, with "-" for separators in the first.
    void ribbonLayout()
    {
        till->login();
        auto& s = till->openSaleScreen();
        const QStringList expected = {QStringLiteral("Ürünler"),
                                      QStringLiteral("Kasa"),
                                      QStringLiteral("Son Fişi Yazdır"),
                                      QStringLiteral("Çekmeceyi Aç"),
                                      QStringLiteral("|"),
                                      QStringLiteral("Rapor"),
                                      QStringLiteral("|"),
                                      QStringLiteral("Ayarlar"),
                                      QStringLiteral("Tanımlar"),
                                      QStringLiteral(">"),
                                      QStringLiteral("|"),
                                      QStringLiteral("Programdan Çıkış")};
        QCOMPARE(s.ribbon()->layoutCaptions(), expected);
        // Every large button has its picture, so that the captions line up.
        for (const QString& caption : expected) {
            // Separator marks have no button to check.
            if (caption == u"|" || caption == u">")
                continue;
            QVERIFY2(!s.ribbon()->button(caption)->icon().isNull(), qPrintable(caption));
        }
        QStringList menu;
        for (QAction* a : s.ribbon()->menu(QStringLiteral("Tanımlar"))->actions())
            menu << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(menu,
                 (QStringList{QStringLiteral("Çıktı Tasarla"), QStringLiteral("-"),
                              QStringLiteral("Kullanıcı Tanımları"), QStringLiteral("Şirketim")}));
        menu.clear();
        for (QAction* a : s.ribbon()->menu(QStringLiteral("Ayarlar"))->actions())
            menu << a->text();
        QCOMPARE(menu,
                 (QStringList{QStringLiteral("Genel Ayarlar"), QStringLiteral("Fiş Yazıcısı")}));
        // Commands whose windows are not there yet are visibly disabled.
        QVERIFY(!s.ribbon()->action(QStringLiteral("products"))->isEnabled());
        // Exit works without any window set up, unlike products.
        QVERIFY(s.ribbon()->action(QStringLiteral("exit"))->isEnabled());
        QCOMPARE(s.ribbon()->action(QStringLiteral("products"))->toolTip(),
                 QStringLiteral("Ürün Tanımları"));
    }

    // Only the exact text "True" in the user's YONETICI value grants access. Other case, a
    // trailing blank, "False" and null all refuse.
    void accessRule_data()
    {
        QTest::addColumn<QVariant>("yonetici");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("True") << QVariant(QStringLiteral("True")) << true;
        QTest::newRow("true") << QVariant(QStringLiteral("true")) << false;
        QTest::newRow("True blank") << QVariant(QStringLiteral("True ")) << false;
        QTest::newRow("False") << QVariant(QStringLiteral("False")) << false;
        QTest::newRow("null") << QVariant() << false;
    }
    // A refused user gets "Yetkiniz Yok !" each time the command is triggered, two in all. An
    // allowed user gets one window for two triggers. Once that window is closed and gone, a new
    // trigger makes a second one.
    void accessRule()
    {
        QFETCH(QVariant, yonetici);
        QFETCH(bool, allowed);
        till->addUser(QStringLiteral("kasa"), yonetici);
        till->login(QStringLiteral("kasa"));
        auto& s = till->openSaleScreen();
        int made = 0;
        // A single window: opened once however often the command comes.
        s.ribbon()->setWindow(QStringLiteral("products"), [&](QWidget* parent) {
            ++made;
            auto* w = new QWidget(parent);
            w->setWindowTitle(QStringLiteral("Ürünler"));
            return w;
        });
        QAction* command = s.ribbon()->action(QStringLiteral("products"));
        QVERIFY(command->isEnabled());
        // Triggered twice to show that an open window is reused rather than made again.
        command->trigger();
        command->trigger();
        if (!allowed) {
            QCOMPARE(made, 0);
            QCOMPARE(prompts->count(), 2);
            QCOMPARE(prompts->last().title, QStringLiteral("Uyarı"));
            QCOMPARE(prompts->last().text, QStringLiteral("Yetkiniz Yok !"));
            QCOMPARE(prompts->last().icon, QMessageBox::Warning);
            return;
        }
        QCOMPARE(made, 1);
        QVERIFY(prompts->isEmpty());
        QWidget* open = s.ribbon()->windows().instance(QStringLiteral("products"));
        QVERIFY(open);
        open->close();
        // QTRY_VERIFY keeps running the event loop until the instance is gone or the check times
        // out, so the entry may be cleared after close() returns.
        QTRY_VERIFY(!s.ribbon()->windows().instance(QStringLiteral("products")));
        command->trigger();
        QCOMPARE(made, 2);
    }

    // The admin's rights are taken away in the company database after login. After a refresh the
    // next command is refused, so the right is read at each command rather than once at login.
    void accessRuleReadAtEachCommand()
    {
        till->login();
        auto& s = till->openSaleScreen();
        s.ribbon()->setWindow(QStringLiteral("settings"),
                              [](QWidget* parent) { return new QDialog(parent); });
        // Changed through the fixture's connection, not the screen.
        till->exec(Database::Company,
                   QStringLiteral("UPDATE KULLANICI SET YONETICI = 'False' WHERE "
                                  "KULLANICI_ADI = 'admin'"));
        // The users data set is refreshed so it holds the new YONETICI value.
        data::company().users.fullRefresh();
        s.ribbon()->trigger(QStringLiteral("settings"));
        QCOMPARE(prompts->last().text, QStringLiteral("Yetkiniz Yok !"));
    }
};

// Builds the application object before the test runs, since widgets need one.
int main(int argc, char** argv)
{
    app::Application application(argc, argv);
    // Sets the Turkish formats, with a comma for decimals and a dot between thousands, which every
    // expected amount and quantity text in the tests assumes.
    app::Application::setTurkishFormats();
    SaleScreenTest test;
    // Hands the command-line arguments to QTest, so single test functions or data rows can be
    // chosen from the command line.
    return QTest::qExec(&test, argc, argv);
}

#include "SaleScreenTest.moc"
