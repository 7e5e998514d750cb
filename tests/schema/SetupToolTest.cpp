// vantiro-setup, run as the user runs it: refusals, the installation it
// makes, and the demo shop.

#include "core/IniFile.h"
#include "core/PasswordHash.h"
#include "db/Value.h"
#include "tests/support/TestInstallation.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using testsupport::TestInstallation;

namespace {

// Outcome of one run of the setup program: its exit code, and its standard output and error
// decoded as UTF-8.
struct Run
{
    // Stays -1 when the run timed out or did not exit normally, so checks for a positive or a zero
    // code both fail in those cases.
    int exitCode = -1;
    QString out;
    QString err;
};

// Starts the setup program with the given arguments and waits up to 120000 ms (two minutes) for it
// to finish. An empty environment leaves the child with the test's own environment. Only a
// non-empty one is set, which lets lockFolder pass a changed copy of the system environment.
Run runSetup(const QStringList& args, const QProcessEnvironment& env = {})
{
    QProcess p;
    if (!env.isEmpty())
        p.setProcessEnvironment(env);
    p.start(TestInstallation::setupProgram(), args);
    Run r;
    // On timeout or a failed start the output is not read; err carries the process error text
    // instead.
    if (!p.waitForFinished(120000)) {
        r.err = QStringLiteral("did not finish: ") + p.errorString();
        return r;
    }
    // A crash gives -1 rather than whatever exitCode() holds, keeping crashes apart from the
    // positive codes a refusal returns.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Turns one column value of a query row into a QString through db::Value; all text comparisons
// against database rows below go through it.
QString text(const QVariant& v)
{
    return db::Value(v).asString();
}

// Relative path -> SHA-1 of every file under a folder.
QMap<QString, QByteArray> filesUnder(const QString& dir)
{
    // Keys are relative to dir, so two trees in different places compare equal when they hold the
    // same files with the same contents. Files that cannot be opened are left out of the map.
    QMap<QString, QByteArray> out;
    QDirIterator it(dir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            out.insert(QDir(dir).relativeFilePath(path),
                       QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1));
    }
    return out;
}

// Whole file contents, or an empty array when the file cannot be opened, which callers test with
// isEmpty.
QByteArray fileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// EAN-13 check. Digits at even positions weigh 1 and at odd positions 3; the check digit lifts the
// sum to a multiple of ten. For 869000000000x the sum is 8 + 6*3 + 9 = 35, so x must be (10 - 5) %
// 10 = 5. The outer % 10 turns a sum ending in 0 into check digit 0 rather than 10.
bool validEan13(const QString& code)
{
    static const QRegularExpression digits(QStringLiteral("^\\d{13}$"));
    if (!digits.match(code).hasMatch())
        return false;
    int sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += code[i].digitValue() * (i % 2 ? 3 : 1);
    return (10 - sum % 10) % 10 == code[12].digitValue();
}

} // namespace

// Each slot runs the setup program as a child process against a folder of its own and then checks
// the files, permissions and database rows it left.
class SetupToolTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void refusals_data();
    void refusals();
    void installation();
    void demo();
    void program();
    void reports();
    void databaseAccount_data();
    void databaseAccount();
    void lockFolder_data();
    void lockFolder();

private:
    // One temporary root for the whole test case, removed with the object. Each test works in a
    // subfolder named after the test or its data tag, so no two runs share a folder.
    QTemporaryDir m_tmp;
};

// Runs once before all tests and prints the expected program path when it is missing, since every
// later test depends on it.
void SetupToolTest::initTestCase()
{
    QVERIFY(m_tmp.isValid());
    QVERIFY2(QFileInfo::exists(TestInstallation::setupProgram()),
             qPrintable(TestInstallation::setupProgram()));
}

// The folder kind decides what is prepared before the run: "new" leaves the target absent, "file"
// makes it a plain file, and the rest make a folder. The message must appear on standard error.
void SetupToolTest::refusals_data()
{
    QTest::addColumn<QString>("folder"); // new, empty, full, installed, file
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");

    QTest::newRow("no password") << "new" << QStringList{} << "Yönetici şifresi verilmedi";
    QTest::newRow("empty password")
        << "new" << QStringList{"--admin-password", ""} << "şifresi boş olamaz";
    QTest::newRow("empty user name")
        << "new" << QStringList{"--admin-user=", "--admin-password", "x"}
        << "kullanıcı adı boş olamaz";
    QTest::newRow("unknown option")
        << "new" << QStringList{"--sifre", "x"} << "Bilinmeyen seçenek: --sifre";
    QTest::newRow("option without value")
        << "new" << QStringList{"--admin-password"} << "bir değer ister";
    QTest::newRow("non-empty folder")
        << "full" << QStringList{"--admin-password", "x"} << "boş değil";
    QTest::newRow("existing installation")
        << "installed" << QStringList{"--demo"} << "zaten bir kurulum var";
    QTest::newRow("a file") << "file" << QStringList{"--admin-password", "x"} << "bir klasör değil";
    // The company row is refused after both data databases were made: the
    // tool must take back everything.
    QTest::newRow("failure half way, new folder")
        << "new" << QStringList{"--admin-password", "x", "--company-code", QString(51, u'K')}
        << "Kurulum yapılmadı";
    // Same half-way failure, but the target folder exists beforehand; it must be left behind,
    // still empty.
    QTest::newRow("failure half way, empty folder")
        << "empty" << QStringList{"--admin-password", "x", "--company-code", QString(51, u'K')}
        << "Kurulum yapılmadı";
}

void SetupToolTest::refusals()
{
    QFETCH(QString, folder);
    QFETCH(QStringList, args);
    QFETCH(QString, message);

    // One folder per row, named from the data tag with spaces turned into underscores, e.g. "no
    // password" becomes "no_password".
    const QString dir =
        m_tmp.filePath(QString::fromLatin1(QTest::currentDataTag()).replace(u' ', u'_'));
    if (folder == QLatin1String("empty") || folder == QLatin1String("full") ||
        folder == QLatin1String("installed"))
        QVERIFY(QDir().mkpath(dir));
    if (folder == QLatin1String("full")) {
        QFile f(dir + QStringLiteral("/not.txt"));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // Fakes an earlier installation with nothing but a settings file. The row expects a refusal
    // even with --demo, which needs no password.
    if (folder == QLatin1String("installed")) {
        QVERIFY(QDir(dir).mkpath(QStringLiteral("Ayarlar")));
        QFile f(dir + QStringLiteral("/Ayarlar/Db_Ayar.ini"));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[DB_YOL]\nVeri Tabani Yol=/somewhere\n");
    }
    if (folder == QLatin1String("file")) {
        QFile f(dir);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // Snapshot of relative paths and hashes, used afterwards to show that a refused run changed no
    // file.
    const auto before = filesUnder(dir);

    const Run r = runSetup(QStringList{dir} + args);
    // A refusal must be a positive exit code. The -1 that runSetup gives for a timeout or crash
    // fails here too.
    QVERIFY2(r.exitCode > 0, qPrintable(r.out + r.err));
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    // Refusals write only to standard error.
    QVERIFY(r.out.isEmpty());

    // Nothing was added, nothing removed.
    if (folder == QLatin1String("new"))
        QVERIFY(!QFileInfo::exists(dir));
    else if (folder != QLatin1String("file"))
        QCOMPARE(QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(),
                 folder == QLatin1String("empty") ? 0 : 1);
    // The entry count above catches added or removed top-level entries. This map also catches
    // changed or added files in subfolders.
    if (folder != QLatin1String("new"))
        QCOMPARE(filesUnder(dir), before);
}

// Spaces and non-ASCII letters in the folder name, password and title exercise path and text
// encoding. --no-program keeps the program binary out of the result.
void SetupToolTest::installation()
{
    const QString dir = m_tmp.filePath(QStringLiteral("Mağaza kurulumu"));
    const QString password = QStringLiteral("Gizli Şifre 1");
    const Run r =
        runSetup({dir, "--admin-password", password, "--company-code", "MRK", "--company-title",
                  "Çarşı Şubesi", "--admin-user", "patron", "--no-program"});
    QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
    // Makes sure the admin password is not echoed on standard output.
    QVERIFY2(!r.out.contains(password), "the password is not echoed");

    // The database folder, absolute and unescaped, under the exact key.
    const QString dbDir = QDir::cleanPath(QDir(dir).absolutePath()) + QStringLiteral("/Veri");
    const QString ini = QString::fromUtf8(fileBytes(dir + QStringLiteral("/Ayarlar/Db_Ayar.ini")));
    QVERIFY2(ini.contains(QStringLiteral("[DB_YOL]")), qPrintable(ini));
    // The raw text must hold the key, '=' with no spaces, and the path written as is, with its
    // space and ğ unquoted. The file is then also parsed back with core::IniFile.
    QVERIFY2(ini.contains(QStringLiteral("\nVeri Tabani Yol=") + dbDir + u'\n'), qPrintable(ini));
    core::IniFile parsed;
    QVERIFY(parsed.load(dir + QStringLiteral("/Ayarlar/Db_Ayar.ini")));
    QCOMPARE(parsed.value(QStringLiteral("DB_YOL"), QStringLiteral("Veri Tabani Yol")), dbDir);

    // Both report folders must exist as directories.
    for (const char* sub : {"Rapor/Kasa", "Rapor/Barkod"})
        QVERIFY(QFileInfo(dir + u'/' + QLatin1String(sub)).isDir());
    // The program binary must be absent because of --no-program.
    QVERIFY(!QFileInfo::exists(dir + QStringLiteral("/vantiro")));

    // The first company's data database is a byte copy of the template.
    const QByteArray templ = fileBytes(dbDir + QStringLiteral("/Bos_Data/DATA.FDB"));
    QVERIFY(!templ.isEmpty());
    // Compares whole files, so the first company database must match the template byte for byte.
    QVERIFY(templ == fileBytes(dbDir + QStringLiteral("/DATA01.Fdb")));

    const QString firma = dbDir + QStringLiteral("/FIRMA.FDB");
    // Exactly one company row. DATA_YOL holds the bare name DATA01, without folder or extension,
    // while the file on disk is DATA01.Fdb.
    const auto companies = TestInstallation::rowsIn(
        firma, QStringLiteral("SELECT FIRMA_KODU, UNVANI, DATA_YOL FROM FIRMA_TANIM"));
    QCOMPARE(companies.size(), 1);
    QCOMPARE(text(companies[0][0]), QStringLiteral("MRK"));
    QCOMPARE(text(companies[0][1]), QStringLiteral("Çarşı Şubesi"));
    QCOMPARE(text(companies[0][2]), QStringLiteral("DATA01"));

    const auto users = TestInstallation::rowsIn(
        firma, QStringLiteral("SELECT KULLANICI_ADI, SIFRE, EKLE, SIL, DEGISTIR, INCELE, YONETICI, "
                              "ADI_SOYADI FROM KULLANICI"));
    QCOMPARE(users.size(), 1);
    QCOMPARE(text(users[0][0]), QStringLiteral("patron"));
    // The stored value must be a recognised hash, not the password itself. It must verify against
    // the exact password and fail for the same text in lower case, so verification is
    // case-sensitive.
    const QString stored = text(users[0][1]);
    QVERIFY(stored != password);
    QVERIFY2(core::PasswordHash::isPasswordHash(stored), qPrintable(stored));
    QVERIFY(core::PasswordHash::verifyPassword(stored, password));
    QVERIFY(!core::PasswordHash::verifyPassword(stored, QStringLiteral("gizli şifre 1")));
    // Columns 2 to 6 are the user's flags and must all read "True". The full-name column must be
    // filled although no name was passed.
    for (int c = 2; c <= 6; ++c)
        QCOMPARE(text(users[0][c]), QStringLiteral("True"));
    QVERIFY(!text(users[0][7]).isEmpty());
}

// --demo needs no admin password. Output must name the demo login, and users come back ordered by
// ID: first the admin "demo" with a hashed password, then a non-admin "kasiyer".
void SetupToolTest::demo()
{
    const QString dir = m_tmp.filePath(QStringLiteral("demo"));
    const Run r = runSetup({dir, "--demo", "--no-program"});
    QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
    QVERIFY2(r.out.contains(QStringLiteral("\"demo\", şifre \"demo\"")), qPrintable(r.out));

    const QString dbDir = dir + QStringLiteral("/Veri");
    const QString firma = dbDir + QStringLiteral("/FIRMA.FDB");
    const auto users = TestInstallation::rowsIn(
        firma, QStringLiteral("SELECT KULLANICI_ADI, SIFRE, YONETICI FROM KULLANICI ORDER BY ID"));
    QCOMPARE(users.size(), 2);
    QCOMPARE(text(users[0][0]), QStringLiteral("demo"));
    QVERIFY(core::PasswordHash::verifyPassword(text(users[0][1]), QStringLiteral("demo")));
    QVERIFY(text(users[0][1]) != QLatin1String("demo"));
    QCOMPARE(text(users[0][2]), QStringLiteral("True"));
    QCOMPARE(text(users[1][0]), QStringLiteral("kasiyer"));
    QCOMPARE(text(users[1][2]), QStringLiteral("False"));

    const QString data = dbDir + QStringLiteral("/DATA01.Fdb");
    const QString templ = dbDir + QStringLiteral("/Bos_Data/DATA.FDB");
    // Same schema as the template, which itself stays empty.
    const QString shape =
        QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) || '.' || TRIM(RDB$FIELD_NAME) || ':' || "
                       "RDB$FIELD_POSITION "
                       "FROM RDB$RELATION_FIELDS WHERE RDB$SYSTEM_FLAG = 0 ORDER BY 1");
    QCOMPARE(TestInstallation::rowsIn(data, shape), TestInstallation::rowsIn(templ, shape));
    // The template's STOK table must still have no rows, so demo data went only into the copy.
    QCOMPARE(
        TestInstallation::rowsIn(templ, QStringLiteral("SELECT COUNT(*) FROM STOK"))[0][0].toInt(),
        0);

    const auto products = TestInstallation::rowsIn(
        data, QStringLiteral("SELECT BARKOD, STOK_ADI, ALIS_FIYAT, SATIS_FIYAT, "
                             "BIRIM, KATEGORI_ID FROM STOK"));
    // At least 45 products. Each needs a valid EAN-13 barcode starting with 869, a sale price
    // above its purchase price, a unit and a category.
    QVERIFY(products.size() >= 45);
    QSet<QString> barcodes;
    int turkish = 0;
    // The pattern is static so it is compiled once; at least 10 product names must contain one of
    // these letters.
    static const QRegularExpression letters(QStringLiteral("[çğıİöşüÇĞÖŞÜ]"));
    for (const auto& p : products) {
        QVERIFY2(validEan13(text(p[0])), qPrintable(text(p[0])));
        QVERIFY(text(p[0]).startsWith(QLatin1String("869")));
        barcodes.insert(text(p[0]));
        if (letters.match(text(p[1])).hasMatch())
            ++turkish;
        QVERIFY(db::Value(p[3]).asDecimal() > db::Value(p[2]).asDecimal());
        QVERIFY(!text(p[4]).isEmpty());
        QVERIFY(!p[5].isNull());
    }
    // A repeated barcode would make the set smaller than the row count.
    QCOMPARE(barcodes.size(), products.size());
    QVERIFY(turkish >= 10);

    // Sales went through the basket: nothing left there, their movements
    // carry origin 2 and the derived out side.
    QCOMPARE(TestInstallation::rowsIn(data, QStringLiteral("SELECT COUNT(*) FROM TMP_SATIS"))[0][0]
                 .toInt(),
             0);
    // Rows with origin 2 and direction 2 are counted. Their CIKIS - MIKTAR and CIKIS_TUTAR - TUTAR
    // differences must each sum to zero.
    const auto sold = TestInstallation::rowsIn(
        data,
        QStringLiteral(
            "SELECT COUNT(*), SUM(CIKIS - MIKTAR), SUM(CIKIS_TUTAR - TUTAR) FROM STOK_HAREKET "
            "WHERE ISLEM_YERI = 2 AND GIRIS_CIKIS = 2"));
    QVERIFY(sold[0][0].toInt() > 0);
    QVERIFY(db::Value(sold[0][1]).asDecimal().isZero());
    QVERIFY(db::Value(sold[0][2]).asDecimal().isZero());
    // Movements with origin 1 must exist as well.
    QVERIFY(
        TestInstallation::rowsIn(
            data, QStringLiteral("SELECT COUNT(*) FROM STOK_HAREKET WHERE ISLEM_YERI = 1"))[0][0]
            .toInt() > 0);
    // Each sale's cash line equals its movements.
    const auto cash = TestInstallation::rowsIn(
        data, QStringLiteral("SELECT K.EVRAK_NO, COALESCE(K.GELIR, 0) - COALESCE(K.GIDER, 0), "
                             "(SELECT SUM(H.CIKIS_TUTAR - H.GIRIS_TUTAR) FROM STOK_HAREKET H WHERE "
                             "H.EVRAK_NO = K.EVRAK_NO "
                             "AND H.ISLEM_YERI = 2) FROM KASA_HAREKET K WHERE K.ISLEM_YERI = 2"));
    QVERIFY(!cash.isEmpty());
    for (const auto& c : cash)
        QVERIFY2(db::Value(c[1]).asDecimal() == db::Value(c[2]).asDecimal(),
                 qPrintable(text(c[0])));
    // The FIS_NO counter in the first TANIMLAR row must equal the highest sale document number,
    // compared as text.
    QCOMPARE(
        text(TestInstallation::rowsIn(data, QStringLiteral("SELECT FIS_NO FROM TANIMLAR"))[0][0]),
        text(TestInstallation::rowsIn(data, QStringLiteral("SELECT MAX(EVRAK_NO) FROM KASA_HAREKET "
                                                           "WHERE ISLEM_YERI = 2"))[0][0]));
    // Cash lines with origin 1 must exist too.
    QVERIFY(
        TestInstallation::rowsIn(
            data, QStringLiteral("SELECT COUNT(*) FROM KASA_HAREKET WHERE ISLEM_YERI = 1"))[0][0]
            .toInt() > 0);
}

// The program is copied when the build has it, and skipped with a note when
// it has not.
void SetupToolTest::program()
{
    const QString dir = m_tmp.filePath(QStringLiteral("program"));
    // No --no-program here, so the tool attempts the copy.
    const Run r = runSetup({dir, "--admin-password", "x"});
    QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
    // The program is looked for next to the setup program. Its copy is compared by size only, and
    // it must be executable.
    const QString built =
        QFileInfo(TestInstallation::setupProgram()).absolutePath() + QStringLiteral("/vantiro");
    const QFileInfo copy(dir + QStringLiteral("/vantiro"));
    if (QFileInfo::exists(built)) {
        QVERIFY(copy.isFile());
        QVERIFY(copy.isExecutable());
        QCOMPARE(copy.size(), QFileInfo(built).size());
    } else {
        QVERIFY(!copy.exists());
        // Without a built program the run still succeeds and prints this note on standard output.
        QVERIFY2(r.out.contains(QStringLiteral("Program dosyası bulunamadı")), qPrintable(r.out));
    }
}

// The report definitions of the source tree land under Rapor unchanged.
void SetupToolTest::reports()
{
    const QString dir = m_tmp.filePath(QStringLiteral("reports"));
    const Run r = runSetup({dir, "--admin-password", "x", "--no-program"});
    QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
    // The source tree is located through VANTIRO_SOURCE_DIR. Comparing path-to-SHA-1 maps fails on
    // any missing, extra or changed file.
    const auto source = filesUnder(qEnvironmentVariable("VANTIRO_SOURCE_DIR") +
                                   QStringLiteral("/report/templates"));
    QCOMPARE(filesUnder(dir + QStringLiteral("/Rapor")), source);
}

// A database account given to the tool is the one the program logs in with:
// it lands in Db_Ayar.ini under the keys the program reads, and a file that
// holds a password is for its owner's eyes only.
void SetupToolTest::databaseAccount_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("user");     // expected Kullanici; empty: not written
    QTest::addColumn<QString>("password"); // expected Sifre; empty: not written
    QTest::addColumn<QString>("owner");    // of the tables made

    // Without --db-user the tables belong to SYSDBA. The last row uses the --db-password=s3 form,
    // so both the "=value" and the separate-argument syntax are run.
    QTest::newRow("none given") << QStringList{} << ""
                                << ""
                                << "SYSDBA";
    QTest::newRow("user") << QStringList{"--db-user", "KASA"} << "KASA"
                          << ""
                          << "KASA";
    QTest::newRow("user and password")
        << QStringList{"--db-user", "KASA", "--db-password", "Gizli 1"} << "KASA"
        << "Gizli 1"
        << "KASA";
    QTest::newRow("password") << QStringList{"--db-password=s3"} << ""
                              << "s3"
                              << "SYSDBA";
}

void SetupToolTest::databaseAccount()
{
    QFETCH(QStringList, args);
    QFETCH(QString, user);
    QFETCH(QString, password);
    QFETCH(QString, owner);

    // The folder name includes the data tag, spaces and all, so each row installs into its own
    // folder.
    const QString dir = m_tmp.filePath(QStringLiteral("account ") + QTest::currentDataTag());
    const Run r = runSetup(QStringList{dir, "--admin-password", "x", "--no-program"} + args);
    QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
    // The echo check is skipped for an empty password, since every output contains the empty
    // string.
    QVERIFY2(password.isEmpty() || !r.out.contains(password), "the password is not echoed");

    const QString iniPath = dir + QStringLiteral("/Ayarlar/Db_Ayar.ini");
    core::IniFile ini;
    QVERIFY(ini.load(iniPath));
    const QString section = QStringLiteral("DB_YOL");
    // Both contains and value are checked, so a key that is absent must not exist and must also
    // read back empty.
    QCOMPARE(ini.contains(section, QStringLiteral("Kullanici")), !user.isEmpty());
    QCOMPARE(ini.value(section, QStringLiteral("Kullanici")), user);
    QCOMPARE(ini.contains(section, QStringLiteral("Sifre")), !password.isEmpty());
    QCOMPARE(ini.value(section, QStringLiteral("Sifre")), password);
    // All group and other bits, whose presence this test checks.
    const QFile::Permissions others = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                      QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    const QFile::Permissions permissions = QFileInfo(iniPath).permissions();
    // With a password no group or other bit may remain. Without one the file must stay readable by
    // others, so tightening permissions unconditionally also fails.
    if (!password.isEmpty())
        QCOMPARE(permissions & others, QFile::Permissions());
    else
        QVERIFY(permissions & QFile::ReadOther);

    // The databases were made with the same account.
    const auto owners = TestInstallation::rowsIn(
        dir + QStringLiteral("/Veri/FIRMA.FDB"),
        QStringLiteral("SELECT TRIM(RDB$OWNER_NAME) FROM RDB$RELATIONS WHERE "
                       "RDB$RELATION_NAME = 'KULLANICI'"));
    QCOMPARE(text(owners.value(0).value(0)), owner);
}

// The engine's lock folder is one of the installation unless FIREBIRD_LOCK
// names one: owner-only, and the engine worked in it.
void SetupToolTest::lockFolder_data()
{
    // One row runs with FIREBIRD_LOCK set, the other without it.
    QTest::addColumn<bool>("variableSet");
    QTest::newRow("FIREBIRD_LOCK not set") << false;
    QTest::newRow("FIREBIRD_LOCK set") << true;
}

void SetupToolTest::lockFolder()
{
    QFETCH(bool, variableSet);
    const QString dir = m_tmp.filePath(QStringLiteral("lock ") + QTest::currentDataTag());
    // When the variable is set, the lock folder is this temporary one, removed at the end of the
    // test.
    QTemporaryDir own;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // An inherited FIREBIRD_LOCK is dropped first, so the "not set" row does not depend on the
    // caller's environment.
    env.remove(QStringLiteral("FIREBIRD_LOCK"));
    if (variableSet)
        env.insert(QStringLiteral("FIREBIRD_LOCK"), own.path());
    const Run r = runSetup({dir, "--admin-password", "x", "--no-program"}, env);
    QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));

    const QString folder = dir + QStringLiteral("/Kilit");
    const QString used = variableSet ? own.path() : folder;
    // Kilit is made only when the variable is unset.
    QCOMPARE(QFileInfo(folder).isDir(), !variableSet);
    // The engine's fb_init file in the folder shows the engine worked there. On failure the
    // folder's entries are printed.
    QVERIFY2(QFileInfo::exists(used + QStringLiteral("/fb_init")),
             qPrintable(QDir(used).entryList().join(u' ')));
    // User bits describe the running user and are masked out. What remains must be exactly owner
    // read, write and execute, so any group or other bit fails.
    if (!variableSet)
        QCOMPARE(QFileInfo(folder).permissions() &
                     ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// Builds main on QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(SetupToolTest)
#include "SetupToolTest.moc"
