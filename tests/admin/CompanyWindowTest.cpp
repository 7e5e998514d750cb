// The company list: adding a company makes its data database safely, a
// refused or failed save leaves nothing behind, and the new company can be
// logged into and sells while the first one stays as it was.

#include "admin/CompanyWindow.h"

#include "app/LoginDialog.h"
#include "core/ProgramPaths.h"
#include "data/CompanyEditor.h"
#include "db/Error.h"
#include "sale/PaymentDialog.h"
#include "sale/SaleScreen.h"
#include "tests/support/AccessibleTree.h"
#include "tests/support/PromptRecorder.h"
#include "tests/support/TillFixture.h"
#include "tests/support/WindowInput.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>

using admin::CompanyWindow;
using Database = TillFixture::Database;
using testsupport::TestInstallation;
using testsupport::typeInto;

namespace {

// The moment the fixture's clock stands at, as a data database name.
const QString Now = QStringLiteral("2024_14_30_05");

// Reads a whole file for byte comparison. A missing or unreadable file gives an empty array, so
// comparing it with a real file fails.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class CompanyWindowTest : public QObject
{
    Q_OBJECT

private:
    // Both are rebuilt in init() for every test, so each test starts from a fresh shop. The
    // windows' prompts are recorded instead of shown, and a file question can be answered in
    // advance.
    std::unique_ptr<TillFixture> till;
    std::unique_ptr<testsupport::PromptRecorder> prompts;

    QString folder() const { return till->inst.databaseDir(); }
    QString dataFile(const QString& name) const
    {
        return core::ProgramPaths::dataDatabasePath(folder(), name);
    }
    // The files of the database folder (data databases and anything half
    // written), sorted.
    QStringList folderFiles() const { return QDir(folder()).entryList(QDir::Files, QDir::Name); }
    // Committed companies, as another workstation reads them.
    QList<QVariantList> storedCompanies()
    {
        return till->rows(
            Database::Company,
            QStringLiteral("select FIRMA_KODU, DATA_YOL from FIRMA_TANIM order by ID"));
    }
    // The steps a user takes to add a company: a new row, a code, a title made from that code, and
    // then the save that creates the data file.
    void addThroughWindow(CompanyWindow& w, const QString& code)
    {
        w.addCompany();
        typeInto(w.codeBox, code);
        typeInto(w.titleBox, QStringLiteral("Şube ") + code);
        w.save();
    }

private slots:
    void init()
    {
        // A new company's database is a copy of the template file, made on
        // the computer that holds the files; through a server it is refused.
        if (!TestInstallation::serverHost().isEmpty())
            QSKIP("the databases are on a server");
        // A fresh shop, logged in, holding a single company whose code is 01 and whose data name
        // is DATA01.
        till = std::make_unique<TillFixture>(TillFixture::Shop::Fresh);
        QVERIFY2(till->isValid(), qPrintable(till->error()));
        till->login();
        prompts = std::make_unique<testsupport::PromptRecorder>();
    }
    void cleanup()
    {
        // Released in the reverse order of their creation.
        prompts.reset();
        till.reset();
    }

    void addMakesTheDataDatabase()
    {
        CompanyWindow w;
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("Firma Bilgisi"));
        QCOMPARE(w.companies.folder(), folder());
        const QStringList before = folderFiles();
        addThroughWindow(w, QStringLiteral("02"));
        // On failure the message prints the last prompt's text, which tells why the save was
        // refused.
        QVERIFY2(prompts->isEmpty(), qPrintable(prompts->last().text));
        QVERIFY(!w.isEditing());
        // After a good save the editor is left: save and cancel are disabled and the first page is
        // shown.
        QVERIFY(!w.saveButton->isEnabled() && !w.cancelButton->isEnabled());
        QCOMPARE(w.pages->currentIndex(), 0);
        // One new file, the login's spelling, a byte copy of the template;
        // nothing half written stays.
        QStringList expected = QStringList(before) << Now + QStringLiteral(".Fdb");
        // The expected list is the old listing plus exactly one new .Fdb file, sorted the way
        // folderFiles sorts. A leftover temporary file would make the comparison fail.
        expected.sort();
        QCOMPARE(folderFiles(), expected);
        QCOMPARE(fileBytes(dataFile(Now)), fileBytes(till->inst.templateDatabasePath()));
        QCOMPARE(storedCompanies().size(), 2);
        // The second stored row holds the typed code and the new data name, and the grid and the
        // name box show that same name.
        QCOMPARE(storedCompanies().at(1), (QVariantList{QStringLiteral("02"), Now}));
        QCOMPARE(w.companyGrid->text(1, QStringLiteral("DATA_YOL")), Now);
        QCOMPARE(w.dataNameBox->text(), Now);
    }

    void twoInOneSecondGetTwoFiles()
    {
        CompanyWindow w;
        w.show();
        // A file of that name lies there already: it is never written over.
        {
            // A foreign file takes the first candidate name, so the two saves must pass over it
            // and take the _2 and _3 suffixes.
            QFile f(dataFile(Now));
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("başka bir dosya");
        }
        addThroughWindow(w, QStringLiteral("02"));
        addThroughWindow(w, QStringLiteral("03"));
        QVERIFY2(prompts->isEmpty(), qPrintable(prompts->last().text));
        const auto stored = storedCompanies();
        QCOMPARE(stored.size(), 3);
        QCOMPARE(stored.at(1).at(1).toString(), Now + QStringLiteral("_2"));
        QCOMPARE(stored.at(2).at(1).toString(), Now + QStringLiteral("_3"));
        // The foreign file keeps its own bytes, which shows that nothing was copied over it.
        QCOMPARE(fileBytes(dataFile(Now)), QByteArray("başka bir dosya"));
        for (const QString& name : {Now + QStringLiteral("_2"), Now + QStringLiteral("_3")})
            QCOMPARE(fileBytes(dataFile(name)), fileBytes(till->inst.templateDatabasePath()));
    }

    // A name a company records is not given again, even when its file is
    // gone: the new company would open the old one's data.
    void recordedNameIsNotReused()
    {
        // Records the name in the company table without creating any file for it.
        till->exec(Database::Company,
                   QStringLiteral("insert into FIRMA_TANIM (ID, FIRMA_KODU, DATA_YOL) values "
                                  "(next value for GEN_FIRMA_TANIM_ID, 'ESKI', :N)"),
                   {{QStringLiteral("N"), Now}});
        // freeName is given the recorded names and skips Now even though no such file exists,
        // which yields the _2 suffix.
        QCOMPARE(data::CompanyEditor::freeName(
                     folder(), QDateTime(QDate(2024, 3, 15), QTime(14, 30, 5)), {Now}),
                 Now + QStringLiteral("_2"));
        CompanyWindow w;
        w.show();
        addThroughWindow(w, QStringLiteral("02"));
        QCOMPARE(storedCompanies().last().at(1).toString(), Now + QStringLiteral("_2"));
    }

    void missingTemplateRecordsNothing()
    {
        // Without the template file, the copy that a new company needs cannot start.
        QVERIFY(QFile::remove(till->inst.templateDatabasePath()));
        CompanyWindow w;
        w.show();
        const QStringList before = folderFiles();
        w.addCompany();
        typeInto(w.codeBox, QStringLiteral("02"));
        // save() must throw db::Error rather than return. Reaching QFAIL means it returned
        // normally.
        try {
            w.save();
            QFAIL("the save went through without a template");
        } catch (const db::Error& e) {
            QVERIFY2(e.message().startsWith(
                         QStringLiteral("Yeni firmanın veri tabanı oluşturulamadı: şablon veri "
                                        "tabanı bulunamadı")),
                     qPrintable(e.message()));
        }
        // Still in the editor, with what was typed; no row, no file.
        QVERIFY(w.isEditing());
        QCOMPARE(w.codeBox->text(), QStringLiteral("02"));
        QCOMPARE(folderFiles(), before);
        QCOMPARE(storedCompanies().size(), 1);
        // The pending row's data name is still null, because no file was made for it.
        QVERIFY(w.companies.rows().field(QStringLiteral("DATA_YOL")).isNull());
        w.discard();
        // After discard, only the first company remains in the grid and in the table.
        QCOMPARE(w.companyGrid->rowCount(), 1);
        QCOMPARE(storedCompanies().size(), 1);
    }

    void copyFailureLeavesNoFile()
    {
        // A folder where the copy cannot be renamed to its name: a folder of
        // that name is in the way.
        QVERIFY(QDir(folder()).mkdir(Now + QStringLiteral(".Fdb")));
        // createDataFile is called directly. It must throw, remove its .tmp copy and leave the
        // blocking folder where it was.
        QVERIFY_THROWS_EXCEPTION(db::Error, data::CompanyEditor::createDataFile(folder(), Now));
        QVERIFY(!QFile::exists(dataFile(Now) + QStringLiteral(".tmp")));
        QVERIFY(QFileInfo(dataFile(Now)).isDir());
        // A server's folder cannot be copied into from here.
        try {
            // A path with a host prefix is a server path, so it is refused with a message that
            // mentions the server.
            data::CompanyEditor::createDataFile(QStringLiteral("kasa1:/srv/veri"), Now);
            QFAIL("copied onto a server path");
        } catch (const db::Error& e) {
            QVERIFY2(e.message().contains(QStringLiteral("sunucuda")), qPrintable(e.message()));
        }
    }

    void emptyCodeMakesNoFile()
    {
        CompanyWindow w;
        w.show();
        const QStringList before = folderFiles();
        w.addCompany();
        // A save with no code typed gives exactly one information prompt and keeps the editor
        // open. No file is made.
        w.save();
        QCOMPARE(prompts->count(), 1);
        QCOMPARE(prompts->last().title, QStringLiteral("Bilgi"));
        QCOMPARE(prompts->last().text,
                 QStringLiteral("Firma kodu boş bırakılamaz. Lütfen firma kodu giriniz."));
        QVERIFY(w.isEditing());
        QCOMPARE(folderFiles(), before);
        w.discard();
        QVERIFY(!w.isEditing());
        QCOMPARE(w.companyGrid->rowCount(), 1);
        QCOMPARE(folderFiles(), before);
        QCOMPARE(storedCompanies().size(), 1);
    }

    void changeCopiesNothing()
    {
        CompanyWindow w;
        w.show();
        const QStringList before = folderFiles();
        // Changing the existing company edits only its row: the folder listing and the data name
        // stay the same.
        w.changeCompany();
        QVERIFY(w.isEditing());
        QCOMPARE(w.codeBox->text(), QStringLiteral("01"));
        typeInto(w.titleBox, QStringLiteral("Yeni Ünvan"));
        w.save();
        QVERIFY(prompts->isEmpty());
        QCOMPARE(folderFiles(), before);
        QCOMPARE(till->scalar(Database::Company, QStringLiteral("select UNVANI from FIRMA_TANIM"))
                     .toString(),
                 QStringLiteral("Yeni Ünvan"));
        QCOMPARE(storedCompanies().at(0),
                 (QVariantList{QStringLiteral("01"), QStringLiteral("DATA01")}));
    }

    // The chosen logo is stored as a small PNG and prints at the head of
    // the receipt; without one the receipt is as before.
    void logoPrintsOnTheReceipt()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("logo.jpg"));
        // A large picture twice as wide as tall, so the stored logo must be scaled to
        // LogoMaxPixels by LogoMaxPixels / 2, keeping the same 2:1 ratio.
        QImage big(1600, 800, QImage::Format_RGB32);
        big.fill(Qt::darkBlue);
        QVERIFY(big.save(file, "JPG"));
        QString dump;
        // Report previews are replaced by a handler that keeps the prepared page list as text, so
        // the receipt's layout can be inspected without being shown.
        data::reports().setPreviewHandler([&dump](report::Engine& engine) {
            dump = engine.prepare().list.dump();
            return true;
        });
        auto& screen = till->openSaleScreen();
        // One sale of the product, printed up to the receipt, then the payment is cancelled and
        // the dialog freed. Each call overwrites dump.
        auto receipt = [&] {
            till->scan(fixture::Elma);
            QPointer<sale::PaymentDialog> pay = sale::PaymentDialog::create(screen, &screen);
            pay->printReceipt();
            pay->cancel();
            delete pay;
        };
        // The product is inserted before the first receipt, so the scan finds it.
        till->exec(Database::Data,
                   QStringLiteral("insert into STOK (ID, STOK_ADI, BARKOD, SATIS_FIYAT) values "
                                  "(next value for GEN_STOK_ID, 'Elma', :B, 2.5)"),
                   {{QStringLiteral("B"), fixture::Elma}});
        receipt();
        const QString without = dump;
        // The receipt made before any logo was chosen must hold no image item.
        QVERIFY(!without.contains(QStringLiteral(" image ")));

        {
            CompanyWindow w;
            w.show();
            w.changeCompany();
            // The file question is answered in advance with the JPEG's path, so chooseLogo picks
            // it without a dialog.
            prompts->answerFile(file);
            w.chooseLogo();
            QVERIFY(!w.logo().isEmpty());
            w.save();
            QVERIFY2(prompts->count() == 1, qPrintable(prompts->last().text));
        }
        const QImage stored = QImage::fromData(
            till->scalar(Database::Company, QStringLiteral("select FIRMA_LOGO from FIRMA_TANIM"))
                .toByteArray(),
            "PNG");
        QCOMPARE(stored.size(),
                 QSize(CompanyWindow::LogoMaxPixels, CompanyWindow::LogoMaxPixels / 2));
        receipt();
        QVERIFY2(dump.contains(QStringLiteral(" image ")), qPrintable(dump));
        // The company's title moves down under the picture.
        auto titleTop = [](const QString& d) {
            for (const QString& line : d.split(u'\n'))
                if (line.endsWith(QStringLiteral(" Merkez Mağaza")))
                    return line.section(u' ', 3, 3).toInt();
            return -1;
        };
        QVERIFY2(titleTop(without) > 0, qPrintable(without));
        // Once the logo prints above it, the title must sit at least 140 units lower than it did
        // without one.
        QVERIFY2(titleTop(dump) >= titleTop(without) + 140, qPrintable(without + dump));
    }

    void notAnImageIsRefused()
    {
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("logo.png"));
        {
            QFile f(file);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // A .png name over bytes that are no image: chooseLogo must warn and keep the logo
            // empty.
            f.write("not a picture");
        }
        CompanyWindow w;
        w.show();
        w.changeCompany();
        prompts->answerFile(file);
        w.chooseLogo();
        QCOMPARE(prompts->last().title, QStringLiteral("Uyarı"));
        QVERIFY(w.logo().isEmpty());
    }

    // Every control reads out as the caption beside it.
    void readsOutEveryControl()
    {
        CompanyWindow w;
        w.show();
        w.changeCompany();
        // The open editor's accessibility tree. Every node needs a name, each buddy label must
        // match its control, and each listed button caption must occur exactly once.
        const auto nodes = accessible::nodesOf(&w);
        const QStringList unnamed = accessible::unnamed(nodes);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u'\n')));
        const QStringList wrong = accessible::buddiesNamedOtherwise(&w);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
        for (const char* caption : {"Kaydet", "Vazgeç", "Kapat", "Logo Seç...", "Logoyu Kaldır"})
            QCOMPARE(
                accessible::countNamed(nodes, QAccessible::PushButton, QString::fromUtf8(caption)),
                1);
    }
    // The new company can be chosen at the login and sells there; the
    // first company's data stays as it was.
    void newCompanyLogsInAndSells()
    {
        {
            CompanyWindow w;
            w.show();
            addThroughWindow(w, QStringLiteral("02"));
            // Closed through the window's own command inside the block, before the data modules
            // are rebuilt.
            w.closeWindow();
        }
        QVERIFY(prompts->isEmpty());
        // A product goes straight into the new company's data file, so the sale there has
        // something to scan.
        TestInstallation::execIn(dataFile(Now),
                                 QStringLiteral("insert into STOK (ID, STOK_ADI, BARKOD, "
                                                "SATIS_FIYAT) values (next value for GEN_STOK_ID, "
                                                "'Çay', '111', 7.5)"));
        till->modules.reset();
        // The data modules are torn down and built again, so the login below makes its own
        // connections.
        till->modules = std::make_unique<data::DataModules>();
        app::LoginDialog login;
        login.setMainFormFactory([] { return new sale::SaleScreen; });
        login.show();
        // The new code must be offered at the login. It is then entered and the login run without
        // being remembered.
        QVERIFY(testsupport::itemsOf(login.companyBox).contains(QStringLiteral("02")));
        login.companyBox->setEditText(QStringLiteral("02"));
        login.userBox->setText(QStringLiteral("admin"));
        login.passwordBox->setText(QStringLiteral("admin"));
        login.rememberBox->setChecked(false);
        QTest::mouseClick(login.okButton, Qt::LeftButton);
        QVERIFY2(prompts->isEmpty(), qPrintable(prompts->last().text));
        std::unique_ptr<QWidget> main(login.takeMainForm());
        auto* screen = qobject_cast<sale::SaleScreen*>(main.get());
        QVERIFY(screen);
        // The session's data connection must point at the new company's file.
        QCOMPARE(data::shop().connection.databaseName(), dataFile(Now));
        screen->scanBox->setFocus();
        QTest::keyClicks(screen->scanBox, QStringLiteral("111"));
        QTest::keyClick(screen->scanBox, Qt::Key_Return);
        QPointer<sale::PaymentDialog> pay = sale::PaymentDialog::create(*screen, screen);
        // Completing the payment records the sale in the new company's database.
        pay->complete();
        delete pay;
        main.reset();
        till->modules.reset();
        // Read from the new file after the modules are released: exactly one movement, with
        // document number 000001.
        const auto sold = TestInstallation::rowsIn(
            dataFile(Now), QStringLiteral("select EVRAK_NO, CIKIS_TUTAR from STOK_HAREKET"));
        QCOMPARE(sold.size(), 1);
        QCOMPARE(sold.at(0).at(0).toString(), QStringLiteral("000001"));
        // The first company's data must have no stock or till movements, which shows the sale
        // reached only the new company.
        QCOMPARE(till->scalar(Database::Data, QStringLiteral("select count(*) from STOK_HAREKET"))
                     .toInt(),
                 0);
        QCOMPARE(till->scalar(Database::Data, QStringLiteral("select count(*) from KASA_HAREKET"))
                     .toInt(),
                 0);
    }
};

QTEST_MAIN(CompanyWindowTest)
#include "CompanyWindowTest.moc"
