#pragma once

#include <QString>

class QPainter;

namespace data {

// How one printer misplaces labels, and the correction: every label print
// on that printer is moved by x and y millimetres and scaled by a percent
// around the paper's corner. Kept per printer in Ayarlar/Etiket_Ayar.ini,
// outside the label templates, so one set of templates serves every
// printer of the shop; other reports are never moved.
//
//   [Etiket_Kalibrasyon]
//   <printer name, percent-encoded>\X=1.5
//   <printer name, percent-encoded>\Y=-0.5
//   <printer name, percent-encoded>\Olcek=100
struct LabelCalibration
{
    static constexpr double MaxOffset = 50; // mm either way
    static constexpr double MinScale = 80;  // percent
    static constexpr double MaxScale = 120;

    double x = 0;       // mm to the right
    double y = 0;       // mm down
    double scale = 100; // percent

    bool isNeutral() const { return x == 0 && y == 0 && scale == 100; }
    bool operator==(const LabelCalibration&) const = default;

    // The file, in the program's settings folder.
    static QString filePath();
    // The printer's calibration; a printer never calibrated, or a value
    // out of range in the file, gives the neutral one.
    static LabelCalibration forPrinter(const QString& printerName);
    // Keeps the printer's calibration (a neutral one removes its entry).
    // False when the values are out of range or the file cannot be
    // written; `error` then says why, in Turkish.
    static bool save(const QString& printerName, const LabelCalibration& calibration,
                     QString* error = nullptr);

    // Moves and scales the painter, whose units are device pixels at
    // `dpi`, before a page is painted on it.
    void apply(QPainter& painter, double dpi) const;
};

} // namespace data
