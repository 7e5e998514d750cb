// The till on a disk that runs full: the shop's databases lie on a small
// file system whose last byte a filler file has taken, and the data
// database has used up the free room inside its own file, so the next
// write that needs a new page fails. The cashier gets one plain Turkish
// message, nothing is half written, and once room is made again the same
// screen goes on without a restart.
#include "MountedFolder.h"
#include "app/Application.h"
#include "core/Decimal.h"
#include "data/DataModules.h"
#include "db/Connection.h"
#include "db/Error.h"
#include "db/ErrorText.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "sale/PaymentDialog.h"
#include "sale/SaleScreen.h"
#include "tests/support/PromptRecorder.h"
#include "tests/support/TillFixture.h"
#include "ui/GridView.h"
#include "ui/NumberEdit.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <cerrno>
#include <ibase.h>

using Database = TillFixture::Database;
using Cause = db::ErrorText::Cause;
using namespace fixture;

namespace {

// Room for the installation's databases and a little more: what is left
// the filler takes.
constexpr qint64 DiskSize = 16 * 1024 * 1024;
// The till whose basket lines fill the database's free pages; this test's
// till (1) never sees them.
constexpr int FillerTill = 99;

const char* const MouseNotAccepted =
    "Mouse event \"MouseRelease\" not accepted by receiving widget";

} // namespace

class DiskFullTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TillFixture> till;
    std::unique_ptr<MountedFolder> disk;
    std::unique_ptr<testsupport::PromptRecorder> prompts;
    QPointer<sale::PaymentDialog> dialog;
    int fillerLines = 0;

    sale::SaleScreen& screen() { return till->screen(); }

    // The databases' folder on a file system of its own.
    bool mountDatabases()
    {
        if (const QString why = MountedFolder::skipReason(); !why.isEmpty()) {
            QTest::qSkip(qPrintable(why), __FILE__, __LINE__);
            return false;
        }
        if (!disk->mount(till->inst.databaseDir(), DiskSize)) {
            QTest::qSkip(qPrintable(QStringLiteral("No small file system can be mounted here (") +
                                    disk->errorString() + u')'),
                         __FILE__, __LINE__);
            return false;
        }
        return true;
    }

    // Fills the disk, then the free pages inside the data database with
    // another till's basket lines, one line a transaction, until the
    // engine has to grow the file and cannot. (Lines of a bigger
    // transaction rolled back would leave room behind once the engine has
    // cleared them away.) A refused line can leave the engine holding a
    // page it could not write, so the filling stops after a few refusals
    // in a row.
    void makeDiskFull()
    {
        QVERIFY2(disk->fill(), qPrintable(disk->errorString()));
        auto connection = till->inst.connect(Database::Data);
        for (int refusals = 0; refusals < 3;) {
            db::Transaction tr(*connection);
            tr.start();
            try {
                db::execSql(
                    tr,
                    QStringLiteral("INSERT INTO TMP_SATIS (ID, STOK_ID, TARIH, SAAT, MIKTAR, "
                                   "FIYAT, TUTAR, EVRAK_NO, GIRIS_CIKIS, ISLEM_YERI, "
                                   "KULLANICI, KASA_NO) VALUES (NEXT VALUE FOR "
                                   "GEN_TMP_SATIS_ID, 1, CURRENT_DATE, CURRENT_TIME, 1, 1, "
                                   "1, '000001', 2, 2, 'Dolgu', :KASA_NO)"),
                    {{QStringLiteral("KASA_NO"), FillerTill}});
                tr.commit();
                ++fillerLines;
                refusals = 0;
            } catch (const db::Error& e) {
                tr.rollback();
                QVERIFY2(db::errorText(e).cause == Cause::DiskFull, qPrintable(e.fullText()));
                ++refusals;
            }
        }
    }

    sale::SaleScreen& start()
    {
        till->login();
        return till->openSaleScreen();
    }
    void scan(const QString& code) { till->scan(code); }
    // A scan that the database refuses: the error stops the key's handling.
    void refusedScan(const QString& code)
    {
        QTest::ignoreMessage(QtWarningMsg, "Keyboard event not accepted by receiving widget");
        till->scan(code);
    }
    sale::PaymentDialog& openPayment()
    {
        dialog = sale::PaymentDialog::create(screen(), &screen());
        dialog->show();
        QApplication::setActiveWindow(dialog);
        return *dialog;
    }

    QString fullDiskSentence() const
    {
        return till->inst.dataDatabasePath() +
               QStringLiteral(" dosyasının bulunduğu diskte yer kalmadı; veri tabanına "
                              "yazılamadı. Diskte yer açıp tekrar deneyin.");
    }
    void checkFullDiskPrompt()
    {
        QCOMPARE(prompts->count(), 1);
        QCOMPARE(prompts->last().icon, QMessageBox::Critical);
        QCOMPARE(prompts->last().title, QString::fromUtf8(app::Application::Title));
        QVERIFY2(prompts->last().text.startsWith(fullDiskSentence()),
                 qPrintable(prompts->last().text));
    }

    // What the data database holds, read through a connection of its own.
    QVariant value(const QString& sql) { return till->scalar(Database::Data, sql); }
    int ownLines()
    {
        return value(QStringLiteral("SELECT COUNT(*) FROM TMP_SATIS WHERE KASA_NO = 1")).toInt();
    }
    int count(const QString& table)
    {
        return value(QStringLiteral("SELECT COUNT(*) FROM ") + table).toInt();
    }
    int otherTillLines()
    {
        return value(QStringLiteral("SELECT COUNT(*) FROM TMP_SATIS WHERE KASA_NO = %1")
                         .arg(FillerTill))
            .toInt();
    }
    QString receiptNumber()
    {
        return value(QStringLiteral("SELECT FIS_NO FROM TANIMLAR")).toString();
    }

    // Ends the program: the screen closes (emptying this till's basket, as
    // it does) and every connection goes, so that what is read next comes
    // from the file, not from the engine's memory.
    void stopProgram()
    {
        delete dialog;
        till->closeSaleScreen();
        till->modules.reset();
    }

private slots:
    void init()
    {
        till = std::make_unique<TillFixture>();
        QVERIFY2(till->isValid(), qPrintable(till->error()));
        disk = std::make_unique<MountedFolder>();
        prompts = std::make_unique<testsupport::PromptRecorder>();
        fillerLines = 0;
    }
    void cleanup()
    {
        // The databases are closed before their file system goes.
        stopProgram();
        disk.reset();
        till.reset();
        prompts.reset();
    }

    // The engine's words for a full disk, as the embedded engine gives them
    // (with the system's error number) and as a server does (its text only).
    void sentenceForAFullDisk_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("osError");
        const QString write = QStringLiteral("I/O error during \"write\" operation for file "
                                             "\"/srv/Veri/DATA01.Fdb\"\n-Error while trying to "
                                             "write to file\n-");
        QTest::newRow("embedded") << write + QStringLiteral("No space left on device")
                                  << int(ENOSPC);
        QTest::newRow("through a server") << write + QStringLiteral("No space left on device") << 0;
        QTest::newRow("quota") << write + QStringLiteral("Disk quota exceeded") << int(EDQUOT);
    }
    void sentenceForAFullDisk()
    {
        QFETCH(QString, message);
        QFETCH(int, osError);
        db::Error e(message);
        e.setStatusCodes({isc_io_error, isc_io_write_err}, osError);
        const db::ErrorText text = db::errorText(e);
        QCOMPARE(text.cause, Cause::DiskFull);
        QCOMPARE(text.sentence,
                 QStringLiteral("/srv/Veri/DATA01.Fdb dosyasının bulunduğu diskte yer kalmadı; "
                                "veri tabanına yazılamadı. Diskte yer açıp tekrar deneyin."));
        QCOMPARE(text.detail, e.fullText());
    }

    void scanOnAFullDisk()
    {
        if (!mountDatabases())
            return;
        makeDiskFull();
        if (QTest::currentTestFailed())
            return;
        auto& s = start();
        refusedScan(Elma);
        checkFullDiskPrompt();
        // No line on screen or in the table; the code stays in the box,
        // selected, so that the next scan replaces it.
        QCOMPARE(s.scanBox->selectedText(), Elma);
        QCOMPARE(QApplication::focusWidget(), s.scanBox);
        QCOMPARE(s.grid()->rowCount(), 0);
        QCOMPARE(ownLines(), 0);
        QCOMPARE(s.totalBox->text(), QStringLiteral("0,00 "));
        QVERIFY(!s.finishSaleAllowed());

        // Room again: the same screen goes on, and the sale completes.
        QVERIFY(disk->freeSpace());
        scan(Elma);
        scan(Sut);
        QCOMPARE(prompts->count(), 1);
        QCOMPARE(s.grid()->rowCount(), 2);
        QCOMPARE(ownLines(), 2);
        QCOMPARE(s.totalBox->text(), QStringLiteral("15,25 "));
        auto& d = openPayment();
        QTest::mouseClick(d.okButton, Qt::LeftButton);
        QCOMPARE(prompts->count(), 1);
        QCOMPARE(receiptNumber(), QStringLiteral("000001"));

        stopProgram();
        QCOMPARE(receiptNumber(), QStringLiteral("000001"));
        QCOMPARE(count(QStringLiteral("STOK_HAREKET")), 2);
        QCOMPARE(count(QStringLiteral("KASA_HAREKET")), 1);
        QCOMPARE(otherTillLines(), fillerLines);
    }

    void completionOnAFullDisk()
    {
        if (!mountDatabases())
            return;
        auto& s = start();
        scan(Elma);
        scan(Sut);
        scan(Ekmek);
        QCOMPARE(ownLines(), 3);
        makeDiskFull();
        if (QTest::currentTestFailed())
            return;

        auto& d = openPayment();
        QTest::keyClicks(d.receivedBox, QStringLiteral("50"));
        // The error stops the click's handling.
        QTest::ignoreMessage(QtWarningMsg, MouseNotAccepted);
        QTest::mouseClick(d.okButton, Qt::LeftButton);
        checkFullDiskPrompt();
        // Nothing of the sale is stored, the receipt number is not used up,
        // and the basket is as it was, on screen and in the table.
        QVERIFY(d.isVisible());
        QCOMPARE(receiptNumber(), QStringLiteral("000000"));
        QCOMPARE(count(QStringLiteral("KASA_HAREKET")), 0);
        QCOMPARE(count(QStringLiteral("STOK_HAREKET")), 0);
        QCOMPARE(ownLines(), 3);
        QCOMPARE(s.grid()->rowCount(), 3);
        QCOMPARE(s.receiptNumberLabel->text(), QStringLiteral("000001"));
        QCOMPARE(s.totalBox->text(), QStringLiteral("20,25 "));

        // Room again: the same dialog completes the sale, once.
        QVERIFY(disk->freeSpace());
        QTest::mouseClick(d.okButton, Qt::LeftButton);
        QCOMPARE(prompts->count(), 1);
        QVERIFY(!d.isVisible());
        QCOMPARE(s.grid()->rowCount(), 0);
        QCOMPARE(s.receiptNumberLabel->text(), QStringLiteral("000002"));
        scan(Peynir);
        QCOMPARE(s.grid()->rowCount(), 1);
        QCOMPARE(ownLines(), 1);

        stopProgram();
        QCOMPARE(receiptNumber(), QStringLiteral("000001"));
        QCOMPARE(count(QStringLiteral("KASA_HAREKET")), 1);
        QCOMPARE(value(QStringLiteral("SELECT GELIR FROM KASA_HAREKET")),
                 QVariant::fromValue(core::Decimal(20250000, 6)));
        QCOMPARE(
            value(QStringLiteral("SELECT COUNT(*) FROM STOK_HAREKET WHERE EVRAK_NO = '000001'"))
                .toInt(),
            3);
        QCOMPARE(otherTillLines(), fillerLines);
    }
};

int main(int argc, char** argv)
{
    MountedFolder::keepMountsPrivate();
    app::Application application(argc, argv);
    app::Application::setTurkishFormats();
    DiskFullTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "DiskFullTest.moc"
