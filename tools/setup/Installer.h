#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace db {
class Connection;
}

namespace setup {

struct InstallOptions
{
    QString dir; // the installation folder; empty or not yet there
    QString companyCode = QStringLiteral("01");
    QString companyTitle = QStringLiteral("Merkez Mağaza");
    std::optional<QString> adminUser;     // not given: "admin", or "demo" with demo
    std::optional<QString> adminPassword; // may be left out only with demo ("demo" then)
    bool demo = false;
    // The database account. One that is given is also written into
    // Db_Ayar.ini (Kullanici, Sifre), so that the program logs in with it;
    // one left out is not written, and the program takes the same default.
    std::optional<QString> dbUser;     // not given: SYSDBA
    std::optional<QString> dbPassword; // not given: the engine's usual one
    bool copyProgram = true;
    // Where the program file to copy is; empty: "vantiro" beside this tool.
    QString programFile;
};

// Builds a complete installation in a folder:
//   Ayarlar/Db_Ayar.ini        [DB_YOL] "Veri Tabani Yol" = <dir>/Veri
//   Veri/FIRMA.FDB             the first company and its administrator
//   Veri/Bos_Data/DATA.FDB     the template data database
//   Veri/DATA01.Fdb            the first company's data database, a byte copy
//                              of the template (with the demo shop in it
//                              when asked for)
//   Rapor/, Rapor/Kasa/, Rapor/Barkod/  the report definitions
//   vantiro                    the program, when it is found
//   Kilit/                     the embedded engine's lock folder, owner-only
//                              (unless FIREBIRD_LOCK names another)
// The schema comes from the scripts built into the tool. Db_Ayar.ini is
// readable by its owner only when it holds a password.
class Installer
{
public:
    static constexpr const char* DatabaseFolder = "Veri";
    static constexpr const char* FirstDataYol = "DATA01";
    static constexpr const char* DemoUser = "demo";
    static constexpr const char* DemoPassword = "demo";
    static constexpr const char* DemoCashier = "kasiyer";
    static constexpr const char* DemoCashierPassword = "kasiyer";
    static constexpr const char* DefaultDbUser = "SYSDBA";
    static constexpr const char* DefaultDbPassword = "quoblenst";

    explicit Installer(InstallOptions options);

    // Checks the options and the folder, then builds the installation.
    // Throws SetupError with a Turkish message; whatever it had made by
    // then is removed again, so a failure never leaves half an installation.
    void run();

    // Things worth telling after success (a step skipped, demo logins).
    const QStringList& notes() const { return m_notes; }
    const InstallOptions& options() const { return m_options; }

private:
    void checkOptions();
    void prepareFolder();
    void build();
    void removeCreated();
    void writeDbIni();
    void createDatabase(const QString& path, const QString& script);
    void openDatabase(db::Connection& connection, const QString& path) const;
    QString dbUser() const;
    QString dbPassword() const;
    void fillCompanyDatabase(const QString& path, const QString& adminName);
    void copyTemplate(const QString& from, const QString& to);
    void copyReports();
    void copyProgram();

    InstallOptions m_options;
    QString m_root;
    QString m_dbDir;
    bool m_createdRoot = false;
    bool m_touched = false;
    bool m_showPassword = false;
    QStringList m_notes;
};

} // namespace setup
