/*
 * Exercises the data layer against a throwaway installation built anew for each test: the shop,
 * company and report modules, the database settings ini file, the decimal formats read from
 * TANIMLAR, the receipt counter, the admin flag and password checking. init creates a
 * TestInstallation and a DataModules, and cleanup destroys the modules before the installation.
 * openData and openCompany connect a module with the installation's SYSDBA password and open the
 * datasets the checks rely on, so they can only be called once init has run.
 */
#include "data/DataModules.h"

#include "core/PasswordHash.h"
#include "core/ProgramPaths.h"
#include "data/DbSettings.h"
#include "tests/support/TestInstallation.h"

#include <QTest>

using testsupport::TestInstallation;
using Database = TestInstallation::Database;

class DataModulesTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestInstallation> inst;
    // Reset before inst in cleanup, so the modules let go of their connections while the
    // installation still exists.
    std::unique_ptr<data::DataModules> modules;

    // Connects, starts the module's transactions and only then opens settings, which the format
    // and receipt number checks read from.
    data::ShopData& openData()
    {
        auto& dm = modules->shop();
        dm.connectTo(inst->dataDatabasePath(), QStringLiteral("SYSDBA"),
                     TestInstallation::dbPassword());
        dm.startTransactions();
        dm.settings.open();
        return dm;
    }
    // Opens the users dataset and moves to the row of the given user; isAdministrator and
    // checkPassword are checked right after this.
    data::CompanyData& openCompany(const QString& user)
    {
        auto& f = modules->company();
        f.connectTo(inst->companyDatabasePath(), QStringLiteral("SYSDBA"),
                    TestInstallation::dbPassword());
        f.users.open();
        f.users.locate(QStringLiteral("KULLANICI_ADI"), user);
        return f;
    }

private slots:
    void init()
    {
        inst = std::make_unique<TestInstallation>();
        QVERIFY2(inst->isValid(), qPrintable(inst->errorString()));
        modules = std::make_unique<data::DataModules>();
    }
    void cleanup()
    {
        modules.reset();
        inst.reset();
    }

    void modulesAreReachable()
    {
        // The free accessors must hand back the very objects this DataModules owns.
        QCOMPARE(&data::company(), &modules->company());
        QCOMPARE(&data::shop(), &modules->shop());
        QCOMPARE(&data::reports(), &modules->reports());
        // Constructing the modules does not connect to anything.
        QVERIFY(!modules->shop().connection.isOpen());
        QVERIFY(!modules->company().connection.isOpen());
    }

    void dbSettings_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        // When Kullanici and Sifre are absent, user and password fall back to the same defaults as
        // in the "no key" row.
        QTest::newRow("folder only") << "[DB_YOL]\nVeri Tabani Yol=/srv/veri\n"
                                     << "/srv/veri"
                                     << "SYSDBA"
                                     << "quoblenst";
        QTest::newRow("account") << "[DB_YOL]\nVeri Tabani Yol=x:/d\nKullanici=KASA\nSifre=s3\n"
                                 << "x:/d"
                                 << "KASA"
                                 << "s3";
        // A file with only the section header is still found; the folder is then empty.
        QTest::newRow("no key") << "[DB_YOL]\n"
                                << ""
                                << "SYSDBA"
                                << "quoblenst";
    }
    void dbSettings()
    {
        QFETCH(QString, content);
        QFETCH(QString, folder);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Db_Ayar.ini"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content.toUtf8());
        f.close();
        const auto s = data::DbSettings::load(path);
        QVERIFY(s.fileFound);
        QCOMPARE(s.folder, folder);
        QCOMPARE(s.user, user);
        QCOMPARE(s.password, password);
        // A missing file is reported through fileFound, apart from a file that merely lacks keys.
        QVERIFY(!data::DbSettings::load(dir.filePath(QStringLiteral("yok.ini"))).fileFound);
    }

    // The till number: missing means till 1; anything but 1 to 999 is
    // refused with a sentence naming the key and what was written.
    void tillNumber_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<int>("till");
        QTest::addColumn<bool>("refused");
        QTest::newRow("not given") << "[DB_YOL]\nVeri Tabani Yol=/v\n" << 1 << false;
        // An empty value counts as not given, so till 1; " 12 " shows blanks are trimmed; refused
        // rows leave till at 0.
        QTest::newRow("empty") << "[KASA]\nKasa No=\n" << 1 << false;
        QTest::newRow("two") << "[KASA]\nKasa No=2\n" << 2 << false;
        QTest::newRow("blanks") << "[KASA]\nKasa No= 12 \n" << 12 << false;
        QTest::newRow("largest") << "[KASA]\nKasa No=999\n" << 999 << false;
        QTest::newRow("zero") << "[KASA]\nKasa No=0\n" << 0 << true;
        QTest::newRow("too large") << "[KASA]\nKasa No=1000\n" << 0 << true;
        QTest::newRow("negative") << "[KASA]\nKasa No=-1\n" << 0 << true;
        QTest::newRow("a word") << "[KASA]\nKasa No=iki\n" << 0 << true;
    }
    void tillNumber()
    {
        QFETCH(QString, content);
        QFETCH(int, till);
        QFETCH(bool, refused);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Db_Ayar.ini"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content.toUtf8());
        f.close();
        const auto s = data::DbSettings::load(path);
        QCOMPARE(s.till, till);
        // tillProblem is non-empty exactly when the value is refused, and it quotes both the key
        // and the raw text, for example "iki".
        QCOMPARE(!s.tillProblem().isEmpty(), refused);
        if (refused)
            QVERIFY2(s.tillProblem().contains(QStringLiteral("'Kasa No'")) &&
                         s.tillProblem().contains(s.tillText),
                     qPrintable(s.tillProblem()));
    }

    void formats_data()
    {
        QTest::addColumn<QVariant>("para");
        QTest::addColumn<QVariant>("miktar");
        QTest::addColumn<QString>("money");    // 1234.5 in the money format
        QTest::addColumn<QString>("quantity"); // 3 in the quantity format
        QTest::addColumn<QString>("quantityEdit");
        // With 2 places 1234.5 shows as "1.234,50 ", with dot grouping, comma decimals and a
        // trailing blank; with 0 quantity places the edit text drops that blank.
        QTest::newRow("2 and 0") << QVariant(2) << QVariant(0) << "1.234,50 "
                                 << "3 "
                                 << "3";
        QTest::newRow("6 and 4") << QVariant(6) << QVariant(4) << "1.234,500000 "
                                 << "3,0000 "
                                 << "3,0000 ";
        // NULL columns give 0 places for both, so 1234.5 shows rounded up to "1.235 ".
        QTest::newRow("null") << QVariant() << QVariant() << "1.235 "
                              << "3 "
                              << "3";
        // Out of range: the formats stay as they were (3 and 0 places at design).
        QTest::newRow("7 and 5") << QVariant(7) << QVariant(5) << "1.234,500 "
                                 << "3 "
                                 << "3";
        // Negative place counts are out of range too and leave the design formats.
        QTest::newRow("negative") << QVariant(-1) << QVariant(-1) << "1.234,500 "
                                  << "3 "
                                  << "3";
    }
    void formats()
    {
        QFETCH(QVariant, para);
        QFETCH(QVariant, miktar);
        QFETCH(QString, money);
        QFETCH(QString, quantity);
        QFETCH(QString, quantityEdit);
        // No WHERE clause: every TANIMLAR row gets the values before the module connects and reads
        // them.
        inst->exec(Database::Data,
                   QStringLiteral("UPDATE TANIMLAR SET PARA_ONDALIK = :P, MIKTAR_ONDALIK = :M"),
                   {{QStringLiteral("P"), para}, {QStringLiteral("M"), miktar}});
        auto& dm = openData();
        // The formats are applied by explicit calls after the settings are open.
        dm.applyMoneyDecimals();
        dm.applyQuantityDecimals();
        QCOMPARE(dm.moneyFormat.format(QVariant::fromValue(core::Decimal(12345, 1))), money);
        QCOMPARE(dm.quantityFormat.format(3), quantity);
        QCOMPARE(dm.quantityFormat.formatForEdit(3), quantityEdit);
    }

    void fisNo_data()
    {
        QTest::addColumn<QString>("setup"); // statement run before
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("stored"); // FIS_NO afterwards
        QTest::newRow("template") << ""
                                  << "000001"
                                  << "000000";
        // A NULL FIS_NO or a missing row is taken as "000000": its successor is shown and "000000"
        // is what gets stored.
        QTest::newRow("null") << "UPDATE TANIMLAR SET FIS_NO = NULL"
                              << "000001"
                              << "000000";
        QTest::newRow("no row") << "DELETE FROM TANIMLAR"
                                << "000001"
                                << "000000";
        // The stored value stays at the old number; only the shown successor moves on.
        QTest::newRow("carry") << "UPDATE TANIMLAR SET FIS_NO = '000099'"
                               << "000100"
                               << "000099";
        QTest::newRow("letters") << "UPDATE TANIMLAR SET FIS_NO = 'AB-99'"
                                 << "AC-00"
                                 << "AB-99";
        // An empty number has an empty successor, as in the ReceiptNumber test.
        QTest::newRow("empty text") << "UPDATE TANIMLAR SET FIS_NO = ''"
                                    << ""
                                    << "";
    }
    void fisNo()
    {
        QFETCH(QString, setup);
        QFETCH(QString, shown);
        QFETCH(QString, stored);
        if (!setup.isEmpty())
            inst->exec(Database::Data, setup);
        auto& dm = openData();
        QCOMPARE(dm.nextReceiptNumber(), shown);
        // The number shown is also kept as the pending one.
        QCOMPARE(dm.pendingReceiptNumber, shown);
        // Posted, and committed only by the next commit of its transaction.
        dm.settingsTransaction.commitRetaining();
        QCOMPARE(
            inst->scalar(Database::Data, QStringLiteral("SELECT FIS_NO FROM TANIMLAR")).toString(),
            stored);
        // There is exactly one TANIMLAR row afterwards: the "no row" case adds one, and the others
        // add none.
        QCOMPARE(
            inst->scalar(Database::Data, QStringLiteral("SELECT COUNT(*) FROM TANIMLAR")).toInt(),
            1);
    }

    void accessRule_data()
    {
        QTest::addColumn<QVariant>("yonetici");
        QTest::addColumn<bool>("admin");
        // Only the exact text "True" makes an administrator: no case folding, no trimming, and
        // empty or NULL is false.
        QTest::newRow("True") << QVariant(QStringLiteral("True")) << true;
        QTest::newRow("true") << QVariant(QStringLiteral("true")) << false;
        QTest::newRow("True blank") << QVariant(QStringLiteral("True ")) << false;
        QTest::newRow("empty") << QVariant(QString()) << false;
        QTest::newRow("null") << QVariant() << false;
    }
    void accessRule()
    {
        QFETCH(QVariant, yonetici);
        QFETCH(bool, admin);
        // Written before openCompany, so the located admin row already carries the value.
        inst->exec(Database::Company,
                   QStringLiteral("UPDATE KULLANICI SET YONETICI = :Y WHERE KULLANICI_ADI = "
                                  "'admin'"),
                   {{QStringLiteral("Y"), yonetici}});
        openCompany(QStringLiteral("admin"));
        QCOMPARE(data::isAdministrator(), admin);
    }

    void passwordCheck_data()
    {
        QTest::addColumn<QString>("stored"); // "" keeps the installation's hash
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("hashedAfter");
        QTest::newRow("hash right") << ""
                                    << "admin" << true << true;
        QTest::newRow("hash wrong") << ""
                                    << "Admin" << false << true;
        // A correct plain-text password is replaced by a hash in the database, while a wrong one
        // leaves the plain value in place.
        QTest::newRow("clear right") << "gizli"
                                     << "gizli" << true << true;
        QTest::newRow("clear wrong") << "gizli"
                                     << "GIZLI" << false << false;
    }
    void passwordCheck()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(bool, ok);
        QFETCH(bool, hashedAfter);
        if (!stored.isEmpty())
            inst->exec(Database::Company,
                       QStringLiteral("UPDATE KULLANICI SET SIFRE = :S WHERE KULLANICI_ADI = "
                                      "'admin'"),
                       {{QStringLiteral("S"), stored}});
        auto& f = openCompany(QStringLiteral("admin"));
        QCOMPARE(f.checkPassword(typed), ok);
        const QString now =
            inst->scalar(Database::Company, QStringLiteral("SELECT SIFRE FROM KULLANICI WHERE "
                                                           "KULLANICI_ADI = 'admin'"))
                .toString();
        // Hash rows stay hashed whether the typed password was right or wrong.
        QCOMPARE(core::PasswordHash::isPasswordHash(now), hashedAfter);
        // Writing the new hash must not move the users dataset off the user.
        QCOMPARE(f.userName(), QStringLiteral("admin")); // still on the same user
    }

    void sharedDatasetsFitTheSchema()
    {
        auto& dm = openData();
        // Every shared dataset with a select opens against the real schema.
        for (db::Dataset* ds :
             {&dm.units, &dm.categories, &dm.products, &dm.movements, &dm.labelQueue, &dm.cashLines,
              &dm.incomeList, &dm.expenseList, &dm.cashMovementList})
            ds->open();
        // And the generated statements write: a product, with its quoted column.
        dm.products.append();
        // The key is filled in on append, before anything is posted.
        QVERIFY(!dm.products.field(QStringLiteral("ID")).isNull());
        dm.products.field(QStringLiteral("STOK_ADI")).setValue(QStringLiteral("Çay"));
        dm.products.field(QStringLiteral("MINIMUM")).setValue(4);
        // The first post inserts the row and the second writes the later MAKSIMUM change to that
        // same row, so both generated statements are exercised.
        dm.products.post();
        dm.products.field(QStringLiteral("MAKSIMUM")).setValue(40);
        dm.products.post();
        // The product is checked through the installation's own query only after this commit.
        dm.stockTransaction.commitRetaining();
        const auto rows =
            inst->rows(Database::Data, QStringLiteral("SELECT STOK_ADI, \"MINIMUM\", MAKSIMUM FROM "
                                                      "STOK"));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0][0].toString(), QStringLiteral("Çay"));
        QCOMPARE(rows[0][1].toDouble(), 4.0);
        QCOMPARE(rows[0][2].toDouble(), 40.0);
        auto& f = openCompany(QStringLiteral("admin"));
        for (db::Dataset* ds : {&f.companyRows, &f.userRows, &f.companies})
            ds->open();
        // The template company database holds a company with code "01".
        QVERIFY(f.companies.locate(QStringLiteral("FIRMA_KODU"), QStringLiteral("01")));
    }
};

QTEST_GUILESS_MAIN(DataModulesTest)
#include "DataModulesTest.moc"
