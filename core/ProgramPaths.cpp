/*
 * Builds the program's file paths by plain string joins on one base folder, programDir(). Nothing
 * is cached: every call reads the current base, so setProgramDir changes all paths asked for
 * afterwards.
 */
#include "core/ProgramPaths.h"

#include <QCoreApplication>

namespace core {

namespace {

QString g_programDir; // empty: the program's own folder

} // namespace

QString ProgramPaths::programDir()
{
    if (!g_programDir.isEmpty())
        return g_programDir;
    // Without an override this relies on QCoreApplication's application folder.
    return QCoreApplication::applicationDirPath();
}

void ProgramPaths::setProgramDir(const QString& dir)
{
    g_programDir = dir;
}

QString ProgramPaths::settingsDir()
{
    return programDir() + QStringLiteral("/Ayarlar");
}

QString ProgramPaths::dbIniPath()
{
    return settingsDir() + QStringLiteral("/Db_Ayar.ini");
}

QString ProgramPaths::loginIniPath()
{
    return settingsDir() + QStringLiteral("/Acilis.ini");
}

QString ProgramPaths::reportDir()
{
    return programDir() + QStringLiteral("/Rapor/");
}

QString ProgramPaths::companyDatabasePath(const QString& folder)
{
    return folder + QStringLiteral("/FIRMA.FDB");
}

QString ProgramPaths::dataDatabasePath(const QString& folder, const QString& dataYol)
{
    // Example: folder "host:/data" and dataYol "DATA" give "host:/data/DATA.Fdb".
    return folder + u'/' + dataYol + QStringLiteral(".Fdb");
}

} // namespace core
