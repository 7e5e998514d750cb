// The till's thermal receipt printer end to end: a completed sale sends its
// booked receipt to a printer on loopback, which a reader turns back into
// text; a printer that is off or a device that refuses writing gives one
// message within the time limit while the sale stays booked once, and
// "Son Fişi Yazdır" prints it when the printer is back; the drawer and its
// log; the report receipt of a booked sale on a till without a thermal
// printer; the "Fiş Yazıcısı" window and its Turkish test receipt.

#include "admin/ReceiptPrinterWindow.h"
#include "app/Application.h"
#include "app/SaleScreenWiring.h"
#include "core/ProgramPaths.h"
#include "data/DataModules.h"
#include "escpos/PrinterLink.h"
#include "escpos/PrinterProfile.h"
#include "report/Engine.h"
#include "sale/CommandRibbon.h"
#include "sale/PaymentDialog.h"
#include "sale/SaleScreen.h"
#include "tests/faults_disk/MountedFolder.h"
#include "tests/support/EscPosReader.h"
#include "tests/support/PromptRecorder.h"
#include "tests/support/TestPrinter.h"
#include "tests/support/TillFixture.h"
#include "ui/NumberEdit.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <unistd.h>

using Database = TillFixture::Database;
using escpos::PrinterProfile;
using namespace fixture;

// Each test starts from a new till fixture, prompt recorder and loopback printer made in init and
// dropped in cleanup, and drives the sale screen, the payment dialog or the printer window against
// them.
class ReceiptPrinterTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TillFixture> till;
    std::unique_ptr<testsupport::PromptRecorder> prompts;
    std::unique_ptr<TestPrinter> printer;
    // Held as a QPointer so the delete in cleanup does nothing once the dialog has already been
    // destroyed, for example by a restart inside a test.
    QPointer<sale::PaymentDialog> dialog;
    // Count of report previews and the laid-out dump of the last one, filled by the handler that
    // start installs in place of a preview window.
    int previews = 0;
    QString previewDump;

    // Logs in, replaces the report preview with a handler that counts runs and keeps the layout
    // dump, then opens the sale screen and passes it through app::wireSaleScreen before returning
    // it; the default user is admin.
    sale::SaleScreen& start(const QString& user = QStringLiteral("admin"))
    {
        till->login(user);
        data::reports().setPreviewHandler([this](report::Engine& engine) {
            ++previews;
            previewDump = engine.prepare().list.dump();
            return true;
        });
        auto& s = till->openSaleScreen();
        app::wireSaleScreen(s);
        return s;
    }
    // Points the profile at the loopback TestPrinter's host and port with 32 columns and 384 dots;
    // tests change its fields before saving it with useProfile.
    PrinterProfile networkProfile()
    {
        PrinterProfile p;
        p.link = PrinterProfile::Link::Network;
        p.host = printer->host();
        p.port = printer->port();
        p.columns = 32;
        p.dots = 384;
        return p;
    }
    void useProfile(const PrinterProfile& p)
    {
        QString error;
        // QVERIFY2 returns only from this helper, so a failed save marks the test failed and
        // prints the error, but the calling test goes on.
        QVERIFY2(p.save(data::shop().till, &error), qPrintable(error));
    }
    // Elma, Süt and Ekmek, paid with 50 through the payment dialog.
    void sell(const QString& received = QStringLiteral("50"))
    {
        till->scan(Elma);
        till->scan(Sut);
        till->scan(Ekmek);
        // The dialog is parented to the screen and kept in the member so cleanup can delete it;
        // complete() is called directly, with no modal loop.
        dialog = sale::PaymentDialog::create(till->screen(), &till->screen());
        dialog->show();
        // An empty amount skips typing and leaves the received box untouched.
        if (!received.isEmpty())
            QTest::keyClicks(dialog->receivedBox, received);
        dialog->complete();
    }
    int count(const QString& table)
    {
        // The table name is pasted into the SQL text, so only fixed names from these tests are
        // passed.
        return till->scalar(Database::Data, QStringLiteral("SELECT COUNT(*) FROM ") + table)
            .toInt();
    }
    QList<QVariantList> drawerLog()
    {
        // Columns in order: till number, user, time, receipt number; ordered by ID so the first
        // row is the oldest opening.
        return till->rows(Database::Data,
                          QStringLiteral("SELECT KASA_NO, KULLANICI, TARIH, "
                                         "EVRAK_NO FROM CEKMECE_ACILIS ORDER BY ID"));
    }
    static QString line(const QString& left, const QString& right, int columns = 32)
    {
        // Fills the gap with spaces so the result is exactly columns wide, provided both parts
        // fit: "TOPLAM" (6) and "20,25 TL" (8) get 32 - 14 = 18 spaces between them.
        return left + QString(columns - left.size() - right.size(), u' ') + right;
    }
    // What the printer was told to do, without the status questions
    // around the job.
    static QStringList printed(const EscPosReader& read)
    {
        QStringList trail = read.trail;
        // removeAll drops every "status" entry, not only the first, so the trail holds only the
        // job's own steps.
        trail.removeAll(QStringLiteral("status"));
        return trail;
    }
    // The receipt of the fixture's sale, as the printer read it.
    void checkReceipt(const QByteArray& job, bool withPayment, bool drawer)
    {
        // The reader parses the raw ESC/POS bytes; a parse error fails the check with the reader's
        // message before any text is compared.
        const EscPosReader read(job);
        QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
        const QStringList t = read.texts();
        QVERIFY(t.contains(QStringLiteral("SATIŞ FİŞİ")));
        QVERIFY(t.contains(
            line(QStringLiteral("Fiş No: 000001"), QStringLiteral("Tarih: 15.03.2024"))));
        QVERIFY(t.contains(line({}, QStringLiteral("Saat: 14:30:05"))));
        for (const QString& name :
             {QStringLiteral("Elma"), QStringLiteral("Süt"), QStringLiteral("Ekmek")})
            QVERIFY2(t.contains(name), qPrintable(name));
        QVERIFY(t.contains(line(QStringLiteral("TOPLAM"), QStringLiteral("20,25 TL"))));
        QVERIFY(t.contains(line(QStringLiteral("Nakit"), QStringLiteral("20,25 TL"))));
        // Alınan and Para Üstü appear only when the amount handed over is known: 50 received on a
        // total of 20,25 gives 29,75 change.
        QCOMPARE(t.contains(line(QStringLiteral("Alınan"), QStringLiteral("50,00 TL"))),
                 withPayment);
        QCOMPARE(t.contains(line(QStringLiteral("Para Üstü"), QStringLiteral("29,75 TL"))),
                 withPayment);
        QVERIFY(t.contains(QStringLiteral("Kasiyer: ") + data::company().userFullName()));
        QVERIFY(t.contains(QStringLiteral("Teşekkür ederiz")));
        // Süt holds a non-ASCII letter, so its line is the one checked for the code page the
        // reader recorded with it.
        QCOMPARE(read.lines.at(int(t.indexOf(QStringLiteral("Süt")))).codePage, 13);
        // It ends with the drawer's pulse (a cash sale) and the cut.
        const QStringList end = drawer ? QStringList{QStringLiteral("pulse"),
                                                     QStringLiteral("feed"), QStringLiteral("cut")}
                                       : QStringList{QStringLiteral("feed"), QStringLiteral("cut")};
        // Compares the tail of the trail: with the drawer the last three steps must be pulse,
        // feed, cut; without it the last two are feed, cut, and the pulse count below must then be
        // zero.
        QCOMPARE(printed(read).mid(printed(read).size() - end.size()), end);
        QCOMPARE(read.pulses.size(), drawer ? 1 : 0);
    }

private slots:
    void init()
    {
        // A new fixture for every test; an invalid one stops the test with the fixture's own error
        // text.
        till = std::make_unique<TillFixture>();
        QVERIFY2(till->isValid(), qPrintable(till->error()));
        prompts = std::make_unique<testsupport::PromptRecorder>();
        printer = std::make_unique<TestPrinter>();
        // The loopback printer must be listening before any test points a profile at it.
        QVERIFY(printer->isListening());
        previews = 0;
        previewDump.clear();
    }
    void cleanup()
    {
        // The dialog is deleted first, while the fixture that holds its parent screen still
        // exists.
        delete dialog;
        till.reset();
        prompts.reset();
        printer.reset();
    }

    void completionPrintsTheBookedReceipt()
    {
        // Full path: a saved network profile, a cash sale through the dialog, then one job on the
        // printer holding the whole receipt with payment lines and a drawer pulse.
        start();
        useProfile(networkProfile());
        sell();
        QVERIFY2(prompts->isEmpty(), qPrintable(prompts->last().text));
        QVERIFY(printer->waitForJobs(1));
        checkReceipt(printer->jobs().first(), true, true);
        // The drawer opened for the sale's cash, logged under its receipt.
        const auto log = drawerLog();
        // One drawer opening, logged with till 1, the cashier's full name, the booking time and
        // receipt 000001.
        QCOMPARE(log.size(), 1);
        QCOMPARE(log[0][0].toInt(), 1);
        QCOMPARE(log[0][1].toString(), data::company().userFullName());
        QCOMPARE(log[0][2].toDateTime(), QDateTime(QDate(2024, 3, 15), QTime(14, 30, 5)));
        QCOMPARE(log[0][3].toString(), QStringLiteral("000001"));
        // The screen has moved on to the next receipt number.
        QCOMPARE(till->screen().receiptNumberLabel->text(), QStringLiteral("000002"));
    }

    void printerOffThenBack()
    {
        auto& s = start();
        useProfile(networkProfile());
        // With the printer stopped the connection is refused; the sale must still finish within
        // the link's timeout plus one second.
        printer->stop();
        QElapsedTimer clock;
        clock.start();
        sell();
        QVERIFY(clock.elapsed() < escpos::PrinterLink::Timeout + 1000);
        // Exactly one warning, naming the host and port, telling the cashier the sale is booked
        // and how to print it later.
        QCOMPARE(prompts->count(), 1);
        QCOMPARE(prompts->last().title, QStringLiteral("Uyarı"));
        QCOMPARE(prompts->last().text,
                 QStringLiteral("Fiş yazıcısına yazdırılamadı (ağ yazıcısı %1:%2): yazıcı "
                                "bağlantıyı reddetti; açık mı, port doğru mu? Satış kaydedildi; "
                                "yazıcı hazır olunca \"Son Fişi Yazdır\" ile yazdırabilirsiniz.")
                     .arg(printer->host())
                     .arg(printer->port()));
        // Booked once, whole; nothing opened the drawer.
        QCOMPARE(count(QStringLiteral("KASA_HAREKET")), 1);
        // Three stock moves, one per scanned item.
        QCOMPARE(count(QStringLiteral("STOK_HAREKET")), 3);
        QCOMPARE(till->basketRows(), 0);
        QVERIFY(drawerLog().isEmpty());
        // The dialog closed even though printing failed.
        QVERIFY(!dialog->isVisible());

        // A new basket is under way when the printer comes back.
        till->scan(Peynir);
        QVERIFY(printer->start());
        // The reprint runs with Peynir already in the new basket; the prompt count stays at one,
        // so it printed without a new message.
        s.ribbon()->trigger(QStringLiteral("reprintReceipt"));
        QCOMPARE(prompts->count(), 1);
        QVERIFY(printer->waitForJobs(1));
        // As booked, without the amount handed over, which is stored nowhere,
        // and without opening the drawer.
        checkReceipt(printer->jobs().first(), false, false);
        QCOMPARE(count(QStringLiteral("KASA_HAREKET")), 1);
        QCOMPARE(count(QStringLiteral("STOK_HAREKET")), 3);
        // The new basket's one line is left alone by the reprint.
        QCOMPARE(till->basketRows(), 1);
    }

    void deviceRefusesWriting_data()
    {
        QTest::addColumn<QString>("device");
        QTest::addColumn<QString>("reason");
        // The read-only row names no real device; the test makes the file itself. /dev/full opens
        // but fails every write with no space left.
        QTest::newRow("read-only device file") << "read-only"
                                               << "aygıt salt okunur, yazmayı reddetti";
        QTest::newRow("device that takes nothing") << "/dev/full"
                                                   << "aygıt yazmayı reddetti (yer yok)";
    }
    void deviceRefusesWriting()
    {
        QFETCH(QString, device);
        QFETCH(QString, reason);
        auto& s = start();
        // A folder under the fixture's root that serves as the device directory in the read-only
        // case.
        const QString folder = till->inst.rootDir() + QStringLiteral("/usb");
        QVERIFY(QDir().mkpath(folder));
        MountedFolder mounted;
        PrinterProfile p = networkProfile();
        p.link = PrinterProfile::Link::Device;
        p.device = device;
        // The file is first created writable so it exists, then made unwritable by one of the two
        // paths below.
        if (device == u"read-only") {
            p.device = folder + QStringLiteral("/lp0");
            QFile file(p.device);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.close();
            // As root, the expected reason stays the row's text; only the other branch swaps it
            // for the permission message.
            if (geteuid() == 0) {
                // Root writes through file permissions: a read-only file system.
                if (!mounted.mount(folder, 1 << 20) || !mounted.remountReadOnly())
                    QSKIP(qPrintable(mounted.errorString()));
            } else {
                // For a normal user an owner-read-only file refuses opening for writing, and the
                // expected reason becomes the permission text.
                QVERIFY(file.setPermissions(QFileDevice::ReadOwner));
                reason = QStringLiteral("yazma izni yok");
            }
        }
        useProfile(p);
        QElapsedTimer clock;
        clock.start();
        sell();
        // Either refusal must come back within the same bound as a stopped network printer.
        QVERIFY(clock.elapsed() < escpos::PrinterLink::Timeout + 1000);
        QCOMPARE(prompts->count(), 1);
        // The message names the device path, so the read-only case expects lp0 under the folder
        // rather than the row's device text.
        QCOMPARE(prompts->last().text,
                 QStringLiteral("Fiş yazıcısına yazdırılamadı (aygıt %1): %2. Satış kaydedildi; "
                                "yazıcı hazır olunca \"Son Fişi Yazdır\" ile yazdırabilirsiniz.")
                     .arg(p.device, reason));
        QCOMPARE(count(QStringLiteral("KASA_HAREKET")), 1);
        QCOMPARE(count(QStringLiteral("STOK_HAREKET")), 3);
        QVERIFY(drawerLog().isEmpty());

        // A printer that takes the job: the receipt, printed again.
        mounted.unmount();
        // lp1 lies outside the usb folder, so neither the mount nor the permissions apply to it.
        p.device = till->inst.rootDir() + QStringLiteral("/lp1");
        QFile back(p.device);
        QVERIFY(back.open(QIODevice::WriteOnly));
        back.close();
        useProfile(p);
        s.ribbon()->trigger(QStringLiteral("reprintReceipt"));
        QCOMPARE(prompts->count(), 1);
        // The plain file has collected the reprinted job; it is read back and checked as the
        // printer would see it, without payment lines or a pulse.
        QVERIFY(back.open(QIODevice::ReadOnly));
        checkReceipt(back.readAll(), false, false);
    }

    void rasterReceipt()
    {
        start();
        PrinterProfile p = networkProfile();
        // The last offered code page with a 576-dot profile makes the receipt arrive as a single
        // bitmap instead of text.
        p.codePage = escpos::CodePage::offered().last();
        p.dots = 576;
        useProfile(p);
        sell();
        QVERIFY2(prompts->isEmpty(), qPrintable(prompts->last().text));
        QVERIFY(printer->waitForJobs(1));
        const EscPosReader read(printer->jobs().first());
        QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
        // The report receipt as one picture across the paper, no text.
        QCOMPARE(read.pictures.size(), 1);
        // 576 dots at 8 per byte give 72 bytes per row.
        QCOMPARE(read.pictures[0].widthBytes, 72);
        QVERIFY(read.pictures[0].height > 200);
        // At least one byte is not zero, so something was drawn in the picture.
        QVERIFY(read.pictures[0].bits.count('\0') < read.pictures[0].bits.size());
        // Any lines the reader found must carry no text.
        for (const EscPosReader::Line& l : read.lines)
            QVERIFY(l.text.isEmpty());
        // After the status queries are removed, the last four steps are the picture, the drawer
        // pulse, the feed and the cut.
        QCOMPARE(printed(read).mid(printed(read).size() - 4),
                 (QStringList{QStringLiteral("picture"), QStringLiteral("pulse"),
                              QStringLiteral("feed"), QStringLiteral("cut")}));
    }

    void reportReceiptWithoutThermalPrinter()
    {
        auto& s = start();
        // No profile is saved in this test, so the till has no thermal printer.
        sell();
        // No thermal printer: nothing printed at completion.
        QVERIFY(prompts->isEmpty());
        QCOMPARE(previews, 0);
        till->scan(Peynir);
        // Without a printer the reprint goes to the report preview, which the handler from start
        // counts and dumps.
        s.ribbon()->trigger(QStringLiteral("reprintReceipt"));
        QCOMPARE(previews, 1);
        // The booked sale, not the basket under way.
        QVERIFY2(previewDump.contains(QStringLiteral("Fiş No: 000001")), qPrintable(previewDump));
        QVERIFY(previewDump.contains(QStringLiteral("Süt")));
        QVERIFY(!previewDump.contains(QStringLiteral("Peynir")));
        QVERIFY(previewDump.contains(QStringLiteral("20,25")));
    }

    void lastReceiptAfterARestart()
    {
        start();
        useProfile(networkProfile());
        printer->stop();
        // The sale is booked while the printer is stopped, so it is never printed before the
        // restart.
        sell();
        QCOMPARE(prompts->count(), 1);
        // A new run of the program: the last sale of the database.
        delete dialog;
        till->closeSaleScreen();
        till->modules.reset();
        till->modules = std::make_unique<data::DataModules>();
        // start logs in again and opens a new screen on the fresh modules.
        auto& again = start();
        QVERIFY(printer->start());
        again.ribbon()->trigger(QStringLiteral("reprintReceipt"));
        QCOMPARE(prompts->count(), 1);
        QVERIFY(printer->waitForJobs(1));
        checkReceipt(printer->jobs().first(), false, false);
    }

    void drawerCommand_data()
    {
        QTest::addColumn<bool>("administrator");
        QTest::addColumn<bool>("cashiersAllowed");
        QTest::addColumn<bool>("opens");
        // An administrator may always open the drawer; a cashier only when the profile allows it.
        QTest::newRow("administrator") << true << false << true;
        QTest::newRow("cashier") << false << false << false;
        QTest::newRow("cashier, allowed by the profile") << false << true << true;
    }
    void drawerCommand()
    {
        QFETCH(bool, administrator);
        QFETCH(bool, cashiersAllowed);
        QFETCH(bool, opens);
        QString user = QStringLiteral("admin");
        if (!administrator) {
            user = QStringLiteral("kasa");
            till->addUser(user, QStringLiteral("False"));
        }
        auto& s = start(user);
        PrinterProfile p = networkProfile();
        p.drawerPin = 5;
        p.drawerPulseMs = 120;
        p.cashiersOpenDrawer = cashiersAllowed;
        useProfile(p);
        // The action is enabled for every user; the permission check happens only when it is
        // triggered.
        QVERIFY(s.ribbon()->action(QStringLiteral("openDrawer"))->isEnabled());
        s.ribbon()->trigger(QStringLiteral("openDrawer"));
        if (!opens) {
            QCOMPARE(prompts->count(), 1);
            QCOMPARE(prompts->last().text, QStringLiteral("Yetkiniz Yok !"));
            QVERIFY(drawerLog().isEmpty());
            // No job reaches the printer within 300 ms after a refusal.
            QVERIFY(!printer->waitForJobs(1, 300));
            return;
        }
        QVERIFY2(prompts->isEmpty(), qPrintable(prompts->last().text));
        QVERIFY(printer->waitForJobs(1));
        const EscPosReader read(printer->jobs().first());
        // A bare drawer command: no text lines, one pulse on pin 5 lasting 120 ms, as the profile
        // sets them.
        QVERIFY(read.lines.isEmpty());
        QCOMPARE(read.pulses.size(), 1);
        QCOMPARE(read.pulses[0].pin, 5);
        QCOMPARE(read.pulses[0].onMs, 120);
        const auto log = drawerLog();
        QCOMPARE(log.size(), 1);
        QCOMPARE(log[0][1].toString(), data::company().userFullName());
        // Opened by hand rather than by a sale, so the log row has no receipt number.
        QVERIFY(log[0][3].isNull());
    }

    void drawerCommandWithoutDrawer()
    {
        auto& s = start();
        s.ribbon()->trigger(QStringLiteral("openDrawer"));
        QCOMPARE(prompts->last().text,
                 QStringLiteral("Bu kasa için fiş yazıcısı tanımlı değil: çekmece fiş yazıcısı "
                                "üzerinden açılır."));
        // The second refusal comes from a profile whose drawer pin is 0; neither refusal logs an
        // opening.
        PrinterProfile p = networkProfile();
        p.drawerPin = 0;
        useProfile(p);
        s.ribbon()->trigger(QStringLiteral("openDrawer"));
        QCOMPARE(prompts->last().text,
                 QStringLiteral("Bu kasanın fiş yazıcısı ayarında çekmece tanımlı değil."));
        QVERIFY(drawerLog().isEmpty());
    }

    void printerWindow()
    {
        // A cashier account exists so the refusal can be seen before the window is opened.
        till->addUser(QStringLiteral("kasa"), QStringLiteral("False"));
        auto& s = start();
        // Administrators only.
        QVERIFY(
            data::company().users.locate(QStringLiteral("KULLANICI_ADI"), QStringLiteral("kasa")));
        s.ribbon()->trigger(QStringLiteral("receiptPrinter"));
        QCOMPARE(prompts->last().text, QStringLiteral("Yetkiniz Yok !"));
        data::company().users.locate(QStringLiteral("KULLANICI_ADI"), QStringLiteral("admin"));
        prompts->clear();

        // The window is built directly rather than through the action, so its widgets can be
        // driven.
        admin::ReceiptPrinterWindow w;
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("Fiş Yazıcısı"));
        // No profile saved yet: nothing configured, and the test button disabled.
        QVERIFY(!w.profile().isConfigured());
        QVERIFY(!w.testButton->isEnabled());
        for (QWidget* c : w.findChildren<QWidget*>()) {
            // Qt's own parts of a box (a spin box's line) are named by the box.
            if (c->objectName().startsWith(QLatin1String("qt_")))
                continue;
            // Each combo, line edit, spin box and button must expose a non-empty accessible name;
            // a failure names the widget's object name.
            if (qobject_cast<QComboBox*>(c) || qobject_cast<QLineEdit*>(c) ||
                qobject_cast<QSpinBox*>(c) || qobject_cast<QAbstractButton*>(c))
                QVERIFY2(
                    !QAccessible::queryAccessibleInterface(c)->text(QAccessible::Name).isEmpty(),
                    qPrintable(c->objectName()));
        }
        QCOMPARE(w.hostBox->accessibleName(), QStringLiteral("Sunucu :"));

        w.linkBox->setCurrentIndex(2); // Ağ yazıcısı
        // Choosing the network link enables the host box and disables the device path.
        QVERIFY(w.hostBox->isEnabled());
        QVERIFY(!w.deviceBox->isEnabled());
        QTest::keyClicks(w.hostBox, printer->host());
        w.portBox->setValue(printer->port());
        w.columnsBox->setCurrentIndex(0);  // 32
        w.codePageBox->setCurrentIndex(1); // 48 - CP1254
        // The test print ends with one Bilgi prompt and one job on the printer.
        QTest::mouseClick(w.testButton, Qt::LeftButton);
        QCOMPARE(prompts->count(), 1);
        QCOMPARE(prompts->last().title, QStringLiteral("Bilgi"));
        QVERIFY(printer->waitForJobs(1));
        // Each offered code page's line reads right on a printer of its
        // family, numbered as the list numbers them.
        const EscPosReader read(printer->jobs().first());
        QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
        const QStringList t = read.texts();
        // Every entry in the code page box starts with its 1-based number; for text pages the job
        // has a heading naming the page and its ESC t value, followed by the Turkish sample line
        // read back intact.
        for (int i = 0; i < w.codePageBox->count(); ++i) {
            const escpos::CodePage cp = escpos::CodePage::offered().at(i);
            QVERIFY(w.codePageBox->itemText(i).startsWith(QStringLiteral("%1) ").arg(i + 1)));
            // The raster entry prints no text line; its sample is the single picture counted after
            // the loop.
            if (cp.charset == escpos::Charset::Raster)
                continue;
            const int at = int(t.indexOf(
                QStringLiteral("%1) %2 (ESC t %3)").arg(i + 1).arg(cp.name).arg(cp.command)));
            QVERIFY(at >= 0);
            QCOMPARE(t.at(at + 1), QStringLiteral("ŞşĞğİıÖöÜüÇç 1.234,50 TL"));
        }
        QCOMPARE(read.pictures.size(), 1);

        // Saving accepts the dialog and stores what the window shows; a second window then loads
        // the same profile back.
        QTest::mouseClick(w.saveButton, Qt::LeftButton);
        QCOMPARE(w.result(), int(QDialog::Accepted));
        const PrinterProfile saved = PrinterProfile::load(data::shop().till);
        QCOMPARE(saved, w.profile());
        QCOMPARE(saved.codePage.command, 48);
        QCOMPARE(saved.columns, 32);
        admin::ReceiptPrinterWindow again;
        QCOMPARE(again.profile(), saved);
    }

    void printerWindowRefusesWhatCannotPrint()
    {
        start();
        QFile file(PrinterProfile::filePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // An INI for till 1 asking for a network printer on port 99999, above the highest TCP
        // port, 65535.
        file.write("[Kasa 1]\nBaglanti=Ag\nSunucu=127.0.0.1\nPort=99999\n");
        file.close();
        admin::ReceiptPrinterWindow w;
        w.show();
        // Opening the window reports the bad value once.
        QCOMPARE(prompts->count(), 1);
        QVERIFY(prompts->last().text.contains(QStringLiteral("'Port' değeri (99999)")));
        w.hostBox->clear();
        // With the host cleared, saving is refused with a message and the window stays open.
        QTest::mouseClick(w.saveButton, Qt::LeftButton);
        QCOMPARE(prompts->last().text, QStringLiteral("Ağ yazıcısının adresini yazınız."));
        QVERIFY(w.isVisible());
        // The till does not print on a profile it cannot read.
        till->scan(Elma);
        // A sale completed on the unreadable profile reports the setting error and is still booked
        // once.
        dialog = sale::PaymentDialog::create(till->screen(), &till->screen());
        dialog->complete();
        QVERIFY(prompts->last().text.startsWith(
            QStringLiteral("Fiş yazıcısı ayarı hatalı: Ayarlar/Fis_Yazici.ini dosyasındaki "
                           "[Kasa 1] 'Port' değeri (99999)")));
        QCOMPARE(count(QStringLiteral("KASA_HAREKET")), 1);
    }
};

int main(int argc, char** argv)
{
    // Runs before the application object is built.
    MountedFolder::keepMountsPrivate();
    app::Application application(argc, argv);
    // Turkish formats give the comma decimals that the expected receipt texts use.
    app::Application::setTurkishFormats();
    ReceiptPrinterTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ReceiptPrinterTest.moc"
