#pragma once

#include <QString>

namespace core {

// Where the program's own files are: everything lies beside the program
// file, settings in "Ayarlar", report definitions in "Rapor".
//
// Database paths are plain text joins of the configured folder and the file
// name, with nothing normalised: the folder may also be a server path such
// as "host:/data", which the database client understands.
class ProgramPaths
{
public:
    // The folder of the running program, unless set otherwise.
    static QString programDir();
    // Points the program folder elsewhere (tests, tools); an empty text
    // returns to the program's own folder.
    static void setProgramDir(const QString& dir);

    static QString settingsDir();  // <program>/Ayarlar
    static QString dbIniPath();    // <program>/Ayarlar/Db_Ayar.ini
    static QString loginIniPath(); // <program>/Ayarlar/Acilis.ini
    static QString reportDir();    // <program>/Rapor/ (with the trailing separator)

    // folder + "/FIRMA.FDB"
    static QString companyDatabasePath(const QString& folder);
    // folder + "/" + dataYol + ".Fdb"
    static QString dataDatabasePath(const QString& folder, const QString& dataYol);
};

} // namespace core
