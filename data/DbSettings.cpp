#include "data/DbSettings.h"

#include "core/IniFile.h"
#include "core/ProgramPaths.h"

namespace data {

namespace {

const QString Section = QStringLiteral("DB_YOL");

} // namespace

DbSettings DbSettings::load()
{
    return load(core::ProgramPaths::dbIniPath());
}

DbSettings DbSettings::load(const QString& path)
{
    DbSettings s;
    core::IniFile ini;
    s.fileFound = ini.load(path);
    s.folder = ini.value(Section, QStringLiteral("Veri Tabani Yol"));
    s.user = ini.value(Section, QStringLiteral("Kullanici"), s.user);
    s.password = ini.value(Section, QStringLiteral("Sifre"), s.password);
    if (s.user.isEmpty())
        s.user = QString::fromLatin1(DefaultUser);
    return s;
}

} // namespace data
