/*
 * Tests the payment dialog and the booking it makes when a sale or return completes, on a fresh
 * TillFixture in every test. init builds the fixture and a prompt recorder; start logs in, swaps
 * the report preview for a handler that records how often it ran, the window it would open over
 * and the laid-out dump, then opens the sale screen. openDialog creates the payment dialog without
 * a modal loop so keys and clicks drive it directly, while finishSaleOpensTheDialog covers the
 * modal path behind F2. Bookings are checked by reading KASA_HAREKET, STOK_HAREKET, TANIMLAR and
 * the basket table back through the fixture.
 */
#include "app/Application.h"
#include "core/Clock.h"
#include "data/DataModules.h"
#include "report/Engine.h"
#include "sale/PaymentDialog.h"
#include "sale/SaleScreen.h"
#include "tests/support/PromptRecorder.h"
#include "tests/support/TillFixture.h"
#include "ui/GridView.h"
#include "ui/NumberEdit.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

using Database = TillFixture::Database;

namespace {

using namespace fixture;

// The trigger in failedStepWritesNothing raises an exception with this text, and the same text is
// looked for in the error prompt.
const QString FailureText = QStringLiteral("TEST ARIZASI STOK_HAREKET");

} // namespace

class SaleCompletionTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TillFixture> till;
    std::unique_ptr<testsupport::PromptRecorder> prompts;
    // A QPointer, so cleanup deletes the dialog only if it still exists; the modal test's dialog
    // frees itself.
    QPointer<sale::PaymentDialog> dialog;
    // What the receipt's preview was given.
    int previews = 0;
    QString previewDump;
    // The window the preview would have opened over, found the same way the program's preview
    // finds it.
    QWidget* previewParent = nullptr;

    sale::SaleScreen& screen() { return till->screen(); }

    sale::SaleScreen& start()
    {
        till->login();
        data::reports().setPreviewHandler([this](report::Engine& engine) {
            ++previews;
            // As the program's preview does: over the modal window, or
            // else the active one.
            previewParent = QApplication::activeModalWidget();
            if (!previewParent)
                previewParent = QApplication::activeWindow();
            // Lays the report out, so the dump holds the texts the receipt would show.
            const report::LayoutResult r = engine.prepare();
            previewDump = r.list.dump();
            return true;
        });
        return till->openSaleScreen();
    }
    void scan(const QString& code) { till->scan(code); }
    // The dialog as "SATIŞI BİTİR" makes it, shown without a modal loop.
    sale::PaymentDialog& openDialog()
    {
        // Parented to the screen and kept in the member for cleanup.
        dialog = sale::PaymentDialog::create(screen(), &screen());
        dialog->show();
        // Made the active window so the focus checks and press() reach the dialog's widgets.
        QApplication::setActiveWindow(dialog);
        return *dialog;
    }
    // Sends the key to whichever widget has the focus, as a keyboard would.
    void press(Qt::Key k) { QTest::keyClick(QApplication::focusWidget(), k); }
    QString fisNo()
    {
        // TANIMLAR's FIS_NO holds the last booked receipt number: 000000 before any sale, 000001
        // after the first.
        return till->scalar(Database::Data, QStringLiteral("SELECT FIS_NO FROM TANIMLAR"))
            .toString();
    }
    int count(const QString& table)
    {
        // The table name is pasted into the SQL text, so only fixed names from these tests are
        // passed.
        return till->scalar(Database::Data, QStringLiteral("SELECT COUNT(*) FROM ") + table)
            .toInt();
    }

private slots:
    void init()
    {
        till = std::make_unique<TillFixture>();
        QVERIFY2(till->isValid(), qPrintable(till->error()));
        prompts = std::make_unique<testsupport::PromptRecorder>();
        previews = 0;
        previewDump.clear();
        previewParent = nullptr;
    }
    void cleanup()
    {
        delete dialog;
        till.reset();
        prompts.reset();
    }

    // Amounts show with a comma and a trailing space; change never drops below 0,00, and a zero
    // total leaves the change box empty.
    void showsTotalAndChange_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("change");
        QTest::newRow("more than the total") << "37.25"
                                             << "50"
                                             << "37,25 "
                                             << "12,75 ";
        QTest::newRow("less than the total") << "37.25"
                                             << "30"
                                             << "37,25 "
                                             << "0,00 ";
        QTest::newRow("exactly the total") << "37.25"
                                           << "37,25"
                                           << "37,25 "
                                           << "0,00 ";
        // 100,01 - 37,25 = 62,76.
        QTest::newRow("cents") << "37.25"
                               << "100,01"
                               << "37,25 "
                               << "62,76 ";
        // With nothing to pay the change box is left alone.
        QTest::newRow("zero total") << "0"
                                    << "50"
                                    << "0,00 "
                                    << "";
    }
    void showsTotalAndChange()
    {
        QFETCH(QString, price);
        QFETCH(QString, typed);
        QFETCH(QString, total);
        QFETCH(QString, change);
        // The basket line is inserted straight into TMP_SATIS before login, so the dialog's total
        // comes from the database; the price goes into the SQL with a dot decimal.
        till->exec(Database::Data,
                   QStringLiteral("INSERT INTO TMP_SATIS (ID, STOK_ID, MIKTAR, FIYAT, GIRIS_CIKIS) "
                                  "VALUES (NEXT VALUE FOR GEN_TMP_SATIS_ID, 2, 1, ") +
                       price + QStringLiteral(", 2)"));
        start();
        auto& d = openDialog();
        QCOMPARE(d.windowTitle(), QStringLiteral("Ödeme Al"));
        QCOMPARE(d.totalBox->text(), total);
        QVERIFY(d.totalBox->isReadOnly());
        QVERIFY(d.changeBox->isReadOnly());
        // The received box has the focus as soon as the dialog opens.
        QCOMPARE(QApplication::focusWidget(), d.receivedBox);
        QTest::keyClicks(d.receivedBox, typed);
        QCOMPARE(d.changeBox->text(), change);
        QVERIFY(prompts->isEmpty());
    }

    void quickAmountsAddExactly()
    {
        till->exec(Database::Data,
                   QStringLiteral("INSERT INTO TMP_SATIS (ID, STOK_ID, MIKTAR, FIYAT, GIRIS_CIKIS) "
                                  "VALUES (NEXT VALUE FOR GEN_TMP_SATIS_ID, 2, 1, 1.25, 2)"));
        start();
        auto& d = openDialog();
        // Two 50 kuruş and one lira make 2,00 received against 1,25, so 0,75 change.
        QTest::mouseClick(d.kurus50Button, Qt::LeftButton); // 50 Kr
        QTest::mouseClick(d.kurus50Button, Qt::LeftButton);
        QTest::mouseClick(d.lira1Button, Qt::LeftButton); // 1 TL
        QVERIFY(d.receivedBox->value().has_value());
        QCOMPARE(*d.receivedBox->value(), core::Decimal(200, 2));
        QCOMPARE(d.receivedBox->text(), QStringLiteral("2,00 "));
        QCOMPARE(d.changeBox->text(), QStringLiteral("0,75 "));
        // Every button adds its own amount: 0.01 + 0.05 + ... + 200 = 385.41.
        for (QPushButton* b :
             {d.kurus1Button, d.kurus5Button, d.kurus10Button, d.kurus25Button, d.lira5Button,
              d.lira10Button, d.lira20Button, d.lira50Button, d.lira100Button, d.lira200Button})
            QTest::mouseClick(b, Qt::LeftButton);
        // The 2,00 already there plus 385,41 gives 387,41; change 387,41 - 1,25 = 386,16.
        QCOMPARE(*d.receivedBox->value(), core::Decimal(38741, 2));
        QCOMPARE(d.changeBox->text(), QStringLiteral("386,16 "));
        // Clearing sets the amount to zero rather than to no value, and the change follows to
        // 0,00.
        QTest::mouseClick(d.clearAmountButton, Qt::LeftButton); // 0,00
        QCOMPARE(d.receivedBox->text(), QStringLiteral("0,00 "));
        QCOMPARE(*d.receivedBox->value(), core::Decimal());
        QCOMPARE(d.changeBox->text(), QStringLiteral("0,00 "));
        // GİRİŞ puts the focus back into the received box.
        d.totalBox->setFocus();
        QTest::mouseClick(d.enterAmountButton, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), d.receivedBox);
        // Each button text carries its shortcut key on a second line.
        QCOMPARE(d.okButton->text(), QStringLiteral("Tamam\n(F2)"));
        QCOMPARE(d.cancelButton->text(), QStringLiteral("İptal\n(F3)"));
        QCOMPARE(d.printButton->text(), QStringLiteral("Yazdır\n(F5)"));
    }

    void completion_data()
    {
        QTest::addColumn<bool>("ret");
        QTest::newRow("sale") << false;
        QTest::newRow("return") << true;
    }
    void completion()
    {
        QFETCH(bool, ret);
        auto& s = start();
        // F7 in the barcode box switches to return mode before anything is scanned.
        if (ret)
            QTest::keyClick(s.scanBox, Qt::Key_F7);
        scan(Elma);
        scan(Sut);
        scan(Ekmek);
        // Elma 2,50 + Süt 12,75 + Ekmek 5,00 = 20,25 on receipt 000001.
        QCOMPARE(s.receiptNumberLabel->text(), QStringLiteral("000001"));
        QCOMPARE(s.totalBox->text(), QStringLiteral("20,25 "));
        auto& d = openDialog();
        // Nothing typed into the received box: the sale completes anyway.
        press(Qt::Key_F2);
        QVERIFY(prompts->isEmpty());
        QVERIFY(!d.isVisible());
        QCOMPARE(d.result(), int(QDialog::Accepted));

        const auto kasa = till->rows(
            Database::Data,
            QStringLiteral("SELECT GELIR_GIDER, GELIR, GIDER, ACIKLAMA, ISLEM_YERI, TARIH, "
                           "EVRAK_NO, GIRIS_USER, GIRIS_TARIH, GUNCELEME_USER, "
                           "GUNCELLEME_TARIH, NOTLAR FROM KASA_HAREKET"));
        QCOMPARE(kasa.size(), 1);
        const QVariantList& k = kasa.first();
        // 20,25 as the database returns it, with six decimals.
        const QVariant amount = QVariant::fromValue(core::Decimal(20250000, 6));
        // A sale books GELIR_GIDER 1 with the amount in GELIR; a return books 2 with it in GIDER,
        // and the other column stays null.
        QCOMPARE(k[0].toInt(), ret ? 2 : 1);
        QCOMPARE(k[ret ? 2 : 1], amount);
        QVERIFY(k[ret ? 1 : 2].isNull());
        QCOMPARE(k[3].toString(),
                 ret ? QStringLiteral("VANTIRO (İADE)") : QStringLiteral("VANTIRO"));
        QCOMPARE(k[4].toInt(), 2);
        QCOMPARE(k[5].toDate(), QDate(2024, 3, 15));
        QCOMPARE(k[6].toString(), QStringLiteral("000001"));
        QCOMPARE(k[7].toString(), QStringLiteral("Yönetici"));
        QCOMPARE(k[8].toDateTime(), QDateTime(QDate(2024, 3, 15), QTime(14, 30, 5)));
        // Only the entry user and time are filled; the update columns and notes stay null.
        QVERIFY(k[9].isNull() && k[10].isNull() && k[11].isNull());

        const auto moves = till->rows(
            Database::Data,
            QStringLiteral("SELECT S.STOK_ADI, H.GIRIS_CIKIS, H.ISLEM_YERI, H.MIKTAR, H.GIRIS, "
                           "H.CIKIS, H.TUTAR, H.GIRIS_TUTAR, H.CIKIS_TUTAR, H.EVRAK_NO, "
                           "H.KULLANICI, H.TARIH, H.SAAT FROM STOK_HAREKET H JOIN STOK S ON "
                           "S.ID = H.STOK_ID ORDER BY H.ID"));
        QCOMPARE(moves.size(), 3);
        const QStringList names = {QStringLiteral("Elma"), QStringLiteral("Süt"),
                                   QStringLiteral("Ekmek")};
        const QStringList amounts = {QStringLiteral("2.500000"), QStringLiteral("12.750000"),
                                     QStringLiteral("5.000000")};
        for (int i = 0; i < 3; ++i) {
            const QVariantList& m = moves[i];
            QCOMPARE(m[0].toString(), names[i]);
            // Each move is kind 2 for a sale and 1 for a return; the quantity of 1 goes to CIKIS
            // for a sale and GIRIS for a return, the amount likewise to CIKIS_TUTAR or
            // GIRIS_TUTAR, and the other side is zero.
            QCOMPARE(m[1].toInt(), ret ? 1 : 2);
            QCOMPARE(m[2].toInt(), 2);
            QCOMPARE(m[3].toString(), QStringLiteral("1.0000"));
            QCOMPARE(m[ret ? 4 : 5].toString(), QStringLiteral("1.0000"));
            QCOMPARE(m[ret ? 5 : 4].toString(), QStringLiteral("0.0000"));
            QCOMPARE(m[6].toString(), amounts[i]);
            QCOMPARE(m[ret ? 7 : 8].toString(), amounts[i]);
            QCOMPARE(m[ret ? 8 : 7].toString(), QStringLiteral("0.000000"));
            QCOMPARE(m[9].toString(), QStringLiteral("000001"));
            QCOMPARE(m[10].toString(), QStringLiteral("Yönetici"));
            QCOMPARE(m[11].toDate(), QDate(2024, 3, 15));
            QCOMPARE(m[12].toTime(), QTime(14, 30, 5));
        }

        // After completion the basket table is empty, TANIMLAR keeps the booked number and the
        // screen shows the next one.
        QCOMPARE(till->basketRows(), 0);
        QCOMPARE(fisNo(), QStringLiteral("000001"));
        QCOMPARE(s.receiptNumberLabel->text(), QStringLiteral("000002"));
        QCOMPARE(s.totalBox->text(), QStringLiteral("0,00 "));
        QVERIFY(s.basket.isActive());
        QCOMPARE(s.grid()->rowCount(), 0);
        QVERIFY(s.returnButton->isEnabled());
        // With an empty basket only the return button stays enabled among these, and finishing is
        // not allowed.
        for (QPushButton* b :
             {s.cancelSaleButton, s.removeLineButton, s.quantityButton, s.priceButton})
            QVERIFY(!b->isEnabled());
        QVERIFY(!s.finishSaleAllowed());
        QCOMPARE(s.focusWidget(), s.scanBox);
        // Return mode stays on for the next basket.
        QCOMPARE(s.isReturnMode(), ret);
        QCOMPARE(s.returnBanner->isHidden(), !ret);

        // The next basket carries the next number.
        scan(Sut);
        openDialog();
        press(Qt::Key_F2);
        // One more cash entry and one more stock move: 1 + 1 = 2 and 3 + 1 = 4.
        QCOMPARE(count(QStringLiteral("KASA_HAREKET")), 2);
        QCOMPARE(count(QStringLiteral("STOK_HAREKET")), 4);
        QCOMPARE(till->scalar(Database::Data,
                              QStringLiteral("SELECT EVRAK_NO FROM KASA_HAREKET ORDER BY ID DESC "
                                             "ROWS 1"))
                     .toString(),
                 QStringLiteral("000002"));
        QCOMPARE(fisNo(), QStringLiteral("000002"));
        QCOMPARE(s.receiptNumberLabel->text(), QStringLiteral("000003"));
    }

    void failedStepWritesNothing()
    {
        // A fault that only this test's database has: every insert into
        // STOK_HAREKET fails.
        till->exec(Database::Data,
                   QStringLiteral("CREATE EXCEPTION E_TEST_ARIZA '") + FailureText + u'\'');
        // The trigger fires before each insert into STOK_HAREKET, so the booking fails after it
        // has begun.
        till->exec(Database::Data,
                   QStringLiteral("CREATE TRIGGER TEST_STOK_HAREKET_ARIZA FOR STOK_HAREKET "
                                  "ACTIVE BEFORE INSERT POSITION 10 AS BEGIN EXCEPTION "
                                  "E_TEST_ARIZA; END"));
        auto& s = start();
        scan(Elma);
        scan(Sut);
        scan(Ekmek);
        // The current row is moved to the second line to check that a failure leaves it there.
        s.basket.moveTo(1);
        auto& d = openDialog();
        QTest::keyClicks(d.receivedBox, QStringLiteral("50"));
        // The error stops the key's handling.
        QTest::ignoreMessage(QtWarningMsg, "Keyboard event not accepted by receiving widget");
        // The failure shows a critical prompt with the application title and the database's text.
        press(Qt::Key_F2);

        QCOMPARE(prompts->count(), 1);
        QCOMPARE(prompts->last().icon, QMessageBox::Critical);
        QCOMPARE(prompts->last().title, QString::fromUtf8(app::Application::Title));
        QVERIFY2(prompts->last().text.contains(FailureText), qPrintable(prompts->last().text));
        // The dialog stays open with its change; receipt number, cash entries and stock moves are
        // all as before the attempt, so no part of the booking remained.
        QVERIFY(d.isVisible());
        QCOMPARE(d.changeBox->text(), QStringLiteral("29,75 "));
        QCOMPARE(fisNo(), QStringLiteral("000000"));
        QCOMPARE(count(QStringLiteral("KASA_HAREKET")), 0);
        QCOMPARE(count(QStringLiteral("STOK_HAREKET")), 0);
        QCOMPARE(till->basketRows(), 3);
        QCOMPARE(s.grid()->rowCount(), 3);
        QCOMPARE(s.basket.currentIndex(), 1);
        QCOMPARE(s.receiptNumberLabel->text(), QStringLiteral("000001"));
        QCOMPARE(s.totalBox->text(), QStringLiteral("20,25 "));
        QVERIFY(s.finishSaleAllowed());

        // The fault is gone: the same dialog completes the sale, once.
        till->exec(Database::Data, QStringLiteral("DROP TRIGGER TEST_STOK_HAREKET_ARIZA"));
        // OK on the same open dialog retries the whole booking once; no new prompt appears.
        QTest::mouseClick(d.okButton, Qt::LeftButton);
        QCOMPARE(prompts->count(), 1);
        QVERIFY(!d.isVisible());
        QCOMPARE(fisNo(), QStringLiteral("000001"));
        QCOMPARE(count(QStringLiteral("KASA_HAREKET")), 1);
        // The cash entry carries the sale total, 20,25, not the 50 received.
        QCOMPARE(till->scalar(Database::Data, QStringLiteral("SELECT GELIR FROM KASA_HAREKET")),
                 QVariant::fromValue(core::Decimal(20250000, 6)));
        QCOMPARE(count(QStringLiteral("STOK_HAREKET")), 3);
        QCOMPARE(till->basketRows(), 0);
        QCOMPARE(s.receiptNumberLabel->text(), QStringLiteral("000002"));
    }

    void cancelWritesNothing_data()
    {
        QTest::addColumn<QString>("how");
        // Three ways to cancel: F3, the İptal button, and closing the window.
        QTest::newRow("F3") << "F3";
        QTest::newRow("button") << "button";
        QTest::newRow("title bar") << "close";
    }
    void cancelWritesNothing()
    {
        QFETCH(QString, how);
        auto& s = start();
        scan(Elma);
        scan(Sut);
        s.basket.moveTo(0);
        auto& d = openDialog();
        QTest::keyClicks(d.receivedBox, QStringLiteral("20"));
        // F5 shows the preview first and the dialog stays open, so cancelling comes after a print.
        press(Qt::Key_F5);
        QCOMPARE(previews, 1);
        QVERIFY(d.isVisible());
        if (how == u"F3")
            press(Qt::Key_F3);
        else if (how == u"button")
            QTest::mouseClick(d.cancelButton, Qt::LeftButton);
        else
            d.close();
        QVERIFY(!d.isVisible());
        // Each way ends Rejected and leaves the basket, its current row and the receipt number as
        // they were, with nothing booked.
        QCOMPARE(d.result(), int(QDialog::Rejected));
        QCOMPARE(till->basketRows(), 2);
        QCOMPARE(s.grid()->rowCount(), 2);
        QCOMPARE(s.basket.currentIndex(), 0);
        QCOMPARE(fisNo(), QStringLiteral("000000"));
        QCOMPARE(s.receiptNumberLabel->text(), QStringLiteral("000001"));
        QCOMPARE(count(QStringLiteral("KASA_HAREKET")), 0);
        QCOMPARE(count(QStringLiteral("STOK_HAREKET")), 0);
        QVERIFY(prompts->isEmpty());
    }

    void printShowsTheReceipt()
    {
        // A line another cashier scanned before a restart: the receipt
        // still names whoever is logged in now.
        till->exec(Database::Data,
                   QStringLiteral("INSERT INTO TMP_SATIS (ID, STOK_ID, TARIH, SAAT, MIKTAR, FIYAT, "
                                  "EVRAK_NO, GIRIS_CIKIS, KULLANICI) VALUES (NEXT VALUE FOR "
                                  "GEN_TMP_SATIS_ID, 3, '2024-03-15', '14:00:00', 1, 5, "
                                  "'000001', 2, 'Başka Kasiyer')"));
        auto& s = start();
        scan(Elma);
        scan(Sut);
        s.basket.moveTo(0);
        auto& d = openDialog();
        QTest::mouseClick(d.printButton, Qt::LeftButton);
        QCOMPARE(previews, 1);
        // The preview opens over the payment dialog, found as the active modal or active window.
        QCOMPARE(previewParent, &d);
        auto& rapor = data::reports();
        auto& firma = data::company();
        // The report's Fr_Rapor dataset is bound to the screen's basket and Fr_Firma to the
        // company list.
        QCOMPARE(rapor.boundDataset(QStringLiteral("Fr_Rapor")), &s.basket);
        QCOMPARE(rapor.boundDataset(QStringLiteral("Fr_Firma")), &firma.companies);
        // The receipt laid out from the basket and the logged-in company.
        for (const char* expected :
             {"Merkez Mağaza", "SATIŞ FİŞİ", "Fiş No: 000001", "Tarih: 15.03.2024", "Elma",
              "x 2,50", "Süt", "x 12,75", "TOPLAM", "20,25", "Kasiyer: Yönetici"})
            QVERIFY2(previewDump.contains(QString::fromUtf8(expected)), expected);
        // Nothing received yet: no lines for it, and no empty ones.
        QVERIFY(!previewDump.contains(QStringLiteral("Alınan")));
        QVERIFY(!previewDump.contains(QStringLiteral("Başka Kasiyer")));
        QVERIFY(!previewDump.contains(QRegularExpression(QStringLiteral(" text [0-9 ]+$"),
                                                         QRegularExpression::MultilineOption)));
        // The basket and the company list stay where they were.
        QVERIFY(s.basket.isActive());
        QCOMPARE(s.basket.currentIndex(), 0);
        // The company list's current row is still code 01 after the report ran.
        QCOMPARE(firma.companies.field(QStringLiteral("FIRMA_KODU")).asString(),
                 QStringLiteral("01"));
        QVERIFY(d.isVisible());
        QCOMPARE(till->basketRows(), 3);
        // F5 does the same, also with the focus in the received box; an
        // amount received prints with its change.
        QCOMPARE(QApplication::focusWidget(), d.receivedBox);
        QTest::keyClicks(d.receivedBox, QStringLiteral("50"));
        // F5 with the focus in the received box still prints, now with the received amount and its
        // change.
        press(Qt::Key_F5);
        QCOMPARE(previews, 2);
        for (const char* expected : {"Alınan", "50,00", "Para Üstü", "29,75"})
            QVERIFY2(previewDump.contains(QString::fromUtf8(expected)), expected);
        QVERIFY(prompts->isEmpty());
    }

    void missingReceiptShowsAnEmptyReport()
    {
        // With the receipt layout file removed, printing still opens a preview, one without the
        // basket's lines, and shows no prompt.
        QVERIFY(QFile::remove(till->inst.rootDir() + QStringLiteral("/Rapor/Satis_Fisi.fr3")));
        auto& s = start();
        scan(Elma);
        auto& d = openDialog();
        press(Qt::Key_F5);
        QCOMPARE(previews, 1);
        QVERIFY(prompts->isEmpty());
        QVERIFY(!previewDump.contains(QStringLiteral("Elma")));
        QVERIFY(d.isVisible());
        QCOMPARE(till->basketRows(), 1);
        QVERIFY(s.basket.isActive());
    }

    void finishSaleOpensTheDialog_data()
    {
        QTest::addColumn<bool>("complete");
        QTest::newRow("İptal") << false;
        QTest::newRow("Tamam") << true;
    }
    void finishSaleOpensTheDialog()
    {
        QFETCH(bool, complete);
        auto& s = start();
        // Sets the finish action to PaymentDialog::run, the modal path.
        s.setFinishSale([&s] { sale::PaymentDialog::run(s); });
        scan(Ekmek);
        QPointer<sale::PaymentDialog> seen;
        bool modal = false;
        QString total;
        // withModal presses F2 and hands the modal widget that opens to the second function; any
        // widget other than the payment dialog is closed so the loop ends and the checks below
        // fail.
        const bool opened = withModal(
            [&] { QTest::keyClick(s.scanBox, Qt::Key_F2); },
            [&](QWidget* w) {
                seen = qobject_cast<sale::PaymentDialog*>(w);
                modal = w->isModal();
                if (!seen) {
                    w->close();
                    return;
                }
                total = seen->totalBox->text();
                // Tamam or İptal ends the modal run from inside it.
                QTest::mouseClick(complete ? seen->okButton : seen->cancelButton, Qt::LeftButton);
            });
        QVERIFY(opened);
        QVERIFY(modal);
        QCOMPARE(total, QStringLiteral("5,00 "));
        // Freed when it closed; the focus is back in the barcode box.
        QVERIFY(!seen);
        QCOMPARE(s.focusWidget(), s.scanBox);
        // Completing empties the basket and moves to 000002; cancelling keeps the one line and
        // 000001, with finishing still enabled.
        QCOMPARE(till->basketRows(), complete ? 0 : 1);
        QCOMPARE(s.receiptNumberLabel->text(),
                 complete ? QStringLiteral("000002") : QStringLiteral("000001"));
        QCOMPARE(s.finishSaleButton->isEnabled(), !complete);
        QVERIFY(prompts->isEmpty());
    }
};

int main(int argc, char** argv)
{
    app::Application application(argc, argv);
    // Turkish formats give the comma decimals that the expected amounts use.
    app::Application::setTurkishFormats();
    SaleCompletionTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "SaleCompletionTest.moc"
