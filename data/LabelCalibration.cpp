/*
 * Reads, checks, stores and applies one printer's label offset and scale. forPrinter and save
 * share one INI file, with each printer in its own percent-encoded subgroup under a common group,
 * and both reject values outside the struct's limits. save copies the printer's stored keys before
 * it writes anything, and puts them back if the file cannot be synced, so the file keeps its last
 * good values. apply turns a calibration into a translate and a scale on a painter that works in
 * device pixels.
 */
#include "data/LabelCalibration.h"

#include "core/ProgramPaths.h"

#include <QDir>
#include <QList>
#include <QPainter>
#include <QSettings>
#include <QUrl>
#include <cmath>
#include <utility>

namespace data {

namespace {

// Top-level group of the INI file; each printer is a subgroup below it, so keys read as
// Etiket_Kalibrasyon/<encoded name>/X.
const QString Group = QStringLiteral("Etiket_Kalibrasyon");

// A printer's name may hold '/', which QSettings reads as a group.
QString keyOf(const QString& printerName)
{
    // Spaces and non-ASCII letters are encoded too, so the result is plain ASCII and fromLatin1
    // loses nothing: "HP/Label 1" becomes "HP%2FLabel%201".
    return QString::fromLatin1(QUrl::toPercentEncoding(printerName));
}

bool inRange(const LabelCalibration& c)
{
    return std::isfinite(c.x) && std::isfinite(c.y) && std::isfinite(c.scale) &&
           std::abs(c.x) <= LabelCalibration::MaxOffset &&
           std::abs(c.y) <= LabelCalibration::MaxOffset && c.scale >= LabelCalibration::MinScale &&
           c.scale <= LabelCalibration::MaxScale;
}

} // namespace

QString LabelCalibration::filePath()
{
    return core::ProgramPaths::settingsDir() + QStringLiteral("/Etiket_Ayar.ini");
}

LabelCalibration LabelCalibration::forPrinter(const QString& printerName)
{
    // An empty name has no entry, so it gives the neutral 0, 0, 100% without opening the file.
    if (printerName.isEmpty())
        return {};
    QSettings ini(filePath(), QSettings::IniFormat);
    ini.beginGroup(Group);
    ini.beginGroup(keyOf(printerName));
    bool okX = false;
    bool okY = false;
    bool okScale = false;
    LabelCalibration c;
    // Missing keys fall back to 0, 0 and 100; a key holding text that is not a number clears its
    // ok flag.
    c.x = ini.value(QStringLiteral("X"), 0).toDouble(&okX);
    c.y = ini.value(QStringLiteral("Y"), 0).toDouble(&okY);
    c.scale = ini.value(QStringLiteral("Olcek"), 100).toDouble(&okScale);
    // One bad value discards the whole entry: with X=3 and Olcek=200 in the file, the printer
    // prints neutral, not shifted by 3 mm.
    if (!okX || !okY || !okScale || !inRange(c))
        return {};
    return c;
}

bool LabelCalibration::save(const QString& printerName, const LabelCalibration& calibration,
                            QString* error)
{
    // Sets the message only when the caller passed a pointer, and always yields false, so each
    // check can return through it.
    auto fail = [error](const QString& why) {
        if (error)
            *error = why;
        return false;
    };
    if (printerName.isEmpty())
        return fail(QStringLiteral("Yazıcı seçiniz !"));
    if (!inRange(calibration))
        return fail(QStringLiteral("Kaydırma en çok %1 mm, ölçek %%2 ile %%3 arasında olmalı.")
                        .arg(MaxOffset)
                        .arg(MinScale)
                        .arg(MaxScale));
    // Creates the settings folder first, so the sync below has a folder to write the file into.
    QDir().mkpath(core::ProgramPaths::settingsDir());
    QSettings ini(filePath(), QSettings::IniFormat);
    ini.beginGroup(Group);
    // What the file holds, to put back when it cannot be written: the
    // values set stay in memory for the whole program, which would go on
    // printing with a calibration the user has been told is not saved.
    ini.beginGroup(keyOf(printerName));
    // The copy is taken before any change and includes every key of the entry, not only X, Y and
    // Olcek, so the restore below puts back exactly what was there.
    QList<std::pair<QString, QVariant>> stored;
    for (const QString& key : ini.childKeys())
        stored.append({key, ini.value(key)});
    ini.endGroup();
    // A neutral calibration deletes the whole subgroup instead of writing 0, 0, 100; forPrinter
    // reads a missing entry as the same values through its defaults.
    if (calibration.isNeutral()) {
        ini.remove(keyOf(printerName));
    } else {
        ini.beginGroup(keyOf(printerName));
        ini.setValue(QStringLiteral("X"), calibration.x);
        ini.setValue(QStringLiteral("Y"), calibration.y);
        ini.setValue(QStringLiteral("Olcek"), calibration.scale);
        ini.endGroup();
    }
    // Writes to disk now, so that status() below reports whether the file could be written.
    ini.sync();
    if (ini.status() != QSettings::NoError) {
        // Clears whatever the entry now holds, then writes the copy back; an entry that did not
        // exist before stays removed.
        ini.remove(keyOf(printerName));
        ini.beginGroup(keyOf(printerName));
        for (const auto& [key, value] : stored)
            ini.setValue(key, value);
        ini.endGroup();
        return fail(QStringLiteral("Ayar dosyası yazılamadı: %1").arg(filePath()));
    }
    // Leaves the top-level group that was entered before the copy was taken.
    ini.endGroup();
    return true;
}

void LabelCalibration::apply(QPainter& painter, double dpi) const
{
    if (isNeutral())
        return;
    // Millimetres to device pixels: at 203 dpi one mm is 203 / 25.4 ≈ 7.99 px, so x = 1.5 moves
    // the page by about 12 px.
    const double perMm = dpi / 25.4;
    // The translation comes first, so the offset is in unscaled millimetres and the scale works
    // around the moved corner. At scale 110, a point 10 mm from the corner lands 11 mm from it,
    // plus the offset.
    painter.translate(x * perMm, y * perMm);
    painter.scale(scale / 100.0, scale / 100.0);
}

} // namespace data
