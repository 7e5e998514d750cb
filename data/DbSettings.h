#pragma once

#include <QString>

namespace data {

// What Ayarlar/Db_Ayar.ini says about the databases. Only the folder is
// written by the installation; the server account is a setting with the
// engine's usual defaults so that a shop on a server can give its own
// password without a new program.
//
//   [DB_YOL]
//   Veri Tabani Yol=/srv/vantiro/Veri
//   Kullanici=SYSDBA        (optional)
//   Sifre=...               (optional)
//   [KASA]
//   Kasa No=2               (optional, default 1)
//
// The till number tells the tills of one shop apart when they share a
// database on a server: each keeps its own open sale.
struct DbSettings
{
    static constexpr const char* DefaultUser = "SYSDBA";
    static constexpr const char* DefaultPassword = "quoblenst";

    bool fileFound = false;
    QString folder; // Veri_Klasoru, used unchanged as the start of file names
    QString user = QString::fromLatin1(DefaultUser);
    QString password = QString::fromLatin1(DefaultPassword);
    static constexpr int MaxTill = 999;
    int till = 1;
    QString tillText; // as written, for the message when it is not a number

    // The Turkish sentence for a database folder that is not set or does not
    // exist; empty when it is there, and for a folder on a server
    // ("host:/path"), which only the server can check.
    QString folderProblem() const;
    // The Turkish sentence for a till number that is not 1 to MaxTill;
    // empty when it is good or not given.
    QString tillProblem() const;

    // Reads the file beside the program (core::ProgramPaths::dbIniPath()).
    static DbSettings load();
    static DbSettings load(const QString& path);
};

} // namespace data
