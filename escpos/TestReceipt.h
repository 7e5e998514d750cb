#pragma once

#include "escpos/PrinterProfile.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace escpos {

// "Türkçe Test Fişi": one numbered line per offered code page, each with
// the Turkish letters and an amount, so that a person sees which pair of
// command number and character set this printer prints right and picks
// that number in the profile; and last a line drawn as a picture (raster),
// which every printer prints right. The explanations are plain ASCII, which
// every code page shares.
class TestReceipt
{
public:
    // "ŞşĞğİıÖöÜüÇç 1.234,50 TL"
    static QString sample();
    // The job for the profile's paper width and cut.
    static QByteArray job(const PrinterProfile& profile);
    // A line of text drawn black on white, as wide as `dots`.
    static QImage drawLine(const QString& text, int dots);
};

} // namespace escpos
