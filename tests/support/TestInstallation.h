#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <QVariantMap>
#include <memory>

namespace db {
class Connection;
}

namespace testsupport {

// A fresh installation for one test, in a temporary folder that is removed
// with the object. It is a copy of an installation that vantiro-setup made
// once at build time, so no test pays for creating databases:
//   Kind::Empty  one company "01" ("Merkez Mağaza", DATA_YOL "DATA01") and
//                the administrator admin / admin; empty data database.
//   Kind::Demo   the demo shop of "vantiro-setup --demo": administrator
//                demo / demo, cashier kasiyer / kasiyer (not an
//                administrator), about fifty products, movements, sales,
//                cash lines and two labels in the queue.
// Ayarlar/Db_Ayar.ini of the copy points at the copy's own database folder.
//
// With VANTIRO_TEST_SERVER set to a host ("localhost"), the databases are
// opened through the Firebird server there instead of the embedded engine:
// the database paths and the ini's folder become "host:/path", and the
// account is SYSDBA with the password in VANTIRO_TEST_DB_PASSWORD.
class TestInstallation
{
public:
    enum class Kind
    {
        Empty,
        Demo
    };
    enum class Database
    {
        Company,
        Data,
        Template
    };

    explicit TestInstallation(Kind kind = Kind::Empty);
    ~TestInstallation();
    TestInstallation(const TestInstallation&) = delete;
    TestInstallation& operator=(const TestInstallation&) = delete;

    // False when the prebuilt installation is missing or could not be
    // copied; errorString() then says why. Check it with QVERIFY2 first.
    bool isValid() const { return m_error.isEmpty(); }
    const QString& errorString() const { return m_error; }

    QString rootDir() const;              // the program folder (Ayarlar, Rapor, Veri)
    QString databaseDir() const;          // rootDir()/Veri, as Db_Ayar.ini says
    QString companyDatabasePath() const;  // databaseDir()/FIRMA.FDB
    QString dataDatabasePath() const;     // databaseDir()/DATA01.Fdb (the first company's)
    QString templateDatabasePath() const; // databaseDir()/Bos_Data/DATA.FDB
    QString dbIniPath() const;            // rootDir()/Ayarlar/Db_Ayar.ini
    QString path(Database which) const;

    // The server the databases are opened through, empty for the embedded
    // engine, and the password of the account the tests use.
    static QString serverHost();
    static QString dbPassword();
    // A database file as the engine is to be given it: "host:" + file with
    // a server, the file itself without.
    static QString location(const QString& file);

    static QString companyCode() { return QStringLiteral("01"); }
    static QString dataYol() { return QStringLiteral("DATA01"); }
    QString adminUser() const;
    QString adminPassword() const;

    // An open connection to one of the installation's databases (user
    // SYSDBA). The caller owns it; close or destroy it before the test ends.
    std::unique_ptr<db::Connection> connect(Database which) const;

    // One-shot helpers: each opens its own connection, runs in one
    // transaction, commits and closes. Errors throw db::Error.
    qint64 exec(Database which, const QString& sql, const QVariantMap& params = {}) const;
    void execAll(Database which, const QStringList& statements) const;
    QVariant scalar(Database which, const QString& sql, const QVariantMap& params = {}) const;
    QList<QVariantList> rows(Database which, const QString& sql,
                             const QVariantMap& params = {}) const;

    // The same for any database file, e.g. of an installation that a test
    // made itself.
    static std::unique_ptr<db::Connection> connectTo(const QString& databasePath);
    static qint64 execIn(const QString& databasePath, const QString& sql,
                         const QVariantMap& params = {});
    static QList<QVariantList> rowsIn(const QString& databasePath, const QString& sql,
                                      const QVariantMap& params = {});

    // Makes this installation the program folder (core::ProgramPaths), as if
    // the program had been started from it; undone by the destructor.
    void useAsProgramDir();

    // Where the prebuilt installations lie: $VANTIRO_BIN_DIR/test-templates,
    // or the build's own bin folder.
    static QString templatesDir();
    // The installation tool of this build.
    static QString setupProgram();

private:
    Kind m_kind;
    QTemporaryDir m_tmp;
    QString m_root;
    QString m_error;
    bool m_programDirSet = false;
};

} // namespace testsupport
