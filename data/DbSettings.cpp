/*
 * Reads the database and till settings from an INI file into a DbSettings value, and turns a bad
 * folder or till into a user-facing message. Missing keys keep the struct's defaults, and an empty
 * user falls back to DefaultUser. A till given as text that is not a number from 1 to MaxTill
 * becomes 0, so that tillProblem reports it.
 */
#include "data/DbSettings.h"

#include "core/IniFile.h"
#include "core/ProgramPaths.h"

#include <QDir>
#include <QFileInfo>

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
    // The keys below are read whether or not the file was found; fileFound only records the
    // outcome.
    s.fileFound = ini.load(path);
    s.folder = ini.value(Section, QStringLiteral("Veri Tabani Yol"));
    s.user = ini.value(Section, QStringLiteral("Kullanici"), s.user);
    s.password = ini.value(Section, QStringLiteral("Sifre"), s.password);
    if (s.user.isEmpty())
        s.user = QString::fromLatin1(DefaultUser);
    s.tillText = ini.value(QStringLiteral("KASA"), QStringLiteral("Kasa No")).trimmed();
    if (!s.tillText.isEmpty()) {
        bool ok = false;
        const int till = s.tillText.toInt(&ok);
        // Example: "2" gives 2, while "abc" or "1000" gives 0, which tillProblem then rejects,
        // quoting the text as written.
        s.till = ok && till >= 1 && till <= MaxTill ? till : 0;
    }
    return s;
}

QString DbSettings::folderProblem() const
{
    // "host:/path" or "host/port:/path" is on a server.
    const qsizetype colon = folder.indexOf(u':');
    // colon > 1 keeps a drive letter local: "C:/Veri" has its colon at 1 and is checked on disk,
    // while "srv:/data" has it at 3 with no leading slash and is taken as a server path.
    if (colon > 1 && !folder.left(colon).startsWith(u'/'))
        return {};
    // A blank value never counts as found, whatever QFileInfo would make of it.
    if (!folder.trimmed().isEmpty() && QFileInfo(folder).isDir())
        return {};
    return QStringLiteral("Veri tabanı klasörü bulunamadı: %1. Ayarlar/Db_Ayar.ini dosyasındaki "
                          "'Veri Tabani Yol' değerini kontrol edin.")
        .arg(folder.trimmed().isEmpty() ? QStringLiteral("(boş)")
                                        : QDir::toNativeSeparators(folder));
}

QString DbSettings::tillProblem() const
{
    if (till >= 1 && till <= MaxTill)
        return {};
    return QStringLiteral("Ayarlar/Db_Ayar.ini dosyasındaki 'Kasa No' değeri (%1) 1 ile %2 "
                          "arasında bir sayı olmalıdır.")
        .arg(tillText)
        .arg(MaxTill);
}

} // namespace data
