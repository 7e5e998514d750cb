#pragma once

#include "report/Definition.h"

#include <QFont>
#include <QFontMetricsF>
#include <QStringList>
#include <unordered_map>

namespace report {

// Measures and breaks text at the engine's one fixed resolution: a font's
// pixel size is given in micrometres, and the painter scales micrometres to
// the device. Widths are then those of the font's outlines, the same for
// screen, printer, PDF and PNG, so lines break alike everywhere.
class TextMeasurer
{
public:
    static QFont font(const FontSpec& spec);

    struct Lines
    {
        QStringList lines;
        double lineHeight = 0; // micrometres
    };
    // `width` in micrometres. Without wrap the text breaks only at its own
    // line breaks.
    Lines breakLines(const QString& text, const FontSpec& spec, int width, bool wrap);
    double lineHeight(const FontSpec& spec);
    // The advance of a text on one line, in micrometres.
    double width(const QString& text, const FontSpec& spec);
    // Whether the text fits a box of `width` x `height` micrometres
    // (height 0: any height), broken at spaces only when `wrap`: no word
    // wider than the box, no more lines than its height holds.
    bool fits(const QString& text, const FontSpec& spec, int width, int height, bool wrap);

private:
    struct Entry
    {
        QFont font;
        QFontMetricsF metrics;
    };
    const Entry& entry(const FontSpec& spec);

    struct SpecHash
    {
        size_t operator()(const FontSpec& f) const noexcept;
    };
    std::unordered_map<FontSpec, Entry, SpecHash> m_cache;
};

} // namespace report
