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
struct DbSettings
{
    static constexpr const char* DefaultUser = "SYSDBA";
    static constexpr const char* DefaultPassword = "quoblenst";

    bool fileFound = false;
    QString folder; // Veri_Klasoru, used unchanged as the start of file names
    QString user = QString::fromLatin1(DefaultUser);
    QString password = QString::fromLatin1(DefaultPassword);

    // Reads the file beside the program (core::ProgramPaths::dbIniPath()).
    static DbSettings load();
    static DbSettings load(const QString& path);
};

} // namespace data
