// The ini reader, on the settings files a user may edit by hand or copy
// from another machine: any bytes must load, and saving must keep every
// value that was read while changing the one that was set.
#include "core/IniFile.h"
#include "fuzz/FuzzTargets.h"
#include "fuzz/InputFile.h"
#include "fuzz/Require.h"

#include <QHash>
#include <QPair>

namespace fuzz {

int iniFile(const std::uint8_t* data, std::size_t size)
{
    static InputFile input(QStringLiteral(".ini"));
    static InputFile saved(QStringLiteral(".ini"));

    core::IniFile ini;
    require(ini.load(input.write(data, size)), "an existing file loads");

    // What the program reads: the value of each key of each section.
    QHash<QPair<QString, QString>, QString> values;
    for (const QString& section : ini.sections())
        for (const QString& key : ini.keys(section))
            values.insert(qMakePair(section, key), ini.value(section, key));

    // What the login does after a successful login.
    const QString section = QStringLiteral("ACILIS");
    const QString key = QStringLiteral("SIFRE");
    const QString value = QStringLiteral("pkceEK-8j");
    ini.setValue(section, key, value);
    require(ini.value(section, key) == value, "a value reads back as set");
    require(ini.save(saved.path()), "the file saves");

    core::IniFile again;
    require(again.load(saved.path()), "the saved file loads");
    require(again.value(section, key) == value, "the value set is saved");
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (it.key().first.compare(section, Qt::CaseInsensitive) == 0 &&
            it.key().second.compare(key, Qt::CaseInsensitive) == 0)
            continue;
        require(again.value(it.key().first, it.key().second) == it.value(),
                "saving keeps every other value");
    }
    return 0;
}

} // namespace fuzz
