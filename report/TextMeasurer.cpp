/*
 * Turns font specs into QFonts sized in micrometres and caches one QFont and QFontMetricsF per
 * spec, so every measurement uses outline advances that do not depend on a device. width,
 * lineHeight, fits and breakLines all get their metrics through entry.
 */
#include "report/TextMeasurer.h"

#include <QTextLayout>
#include <cmath>

namespace report {

size_t TextMeasurer::SpecHash::operator()(const FontSpec& f) const noexcept
{
    // Equal specs give equal hashes; colliding specs are told apart by the map's equality test.
    return qHash(f.family) ^ std::hash<double>()(f.size) ^ (f.bold ? 1u : 0u) ^
           (f.italic ? 2u : 0u) ^ (f.underline ? 4u : 0u);
}

QFont TextMeasurer::font(const FontSpec& spec)
{
    QFont f(spec.family.isEmpty() ? QStringLiteral("DejaVu Sans") : spec.family);
    // Points to micrometres: 1 pt = 25400 / 72 um.
    f.setPixelSize(std::max(1, int(std::lround(spec.size * 25400.0 / 72.0))));
    f.setBold(spec.bold);
    f.setItalic(spec.italic);
    f.setUnderline(spec.underline);
    // No hinting and outline glyphs keep advances the same on screen and paper.
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::PreferOutline);
    f.setKerning(true);
    return f;
}

const TextMeasurer::Entry& TextMeasurer::entry(const FontSpec& spec)
{
    auto it = m_cache.find(spec);
    if (it == m_cache.end()) {
        const QFont f = font(spec);
        // unordered_map nodes do not move on rehash, so the returned reference stays valid while
        // the cache lives.
        it = m_cache.emplace(spec, Entry{f, QFontMetricsF(f)}).first;
    }
    return it->second;
}

double TextMeasurer::lineHeight(const FontSpec& spec)
{
    return entry(spec).metrics.lineSpacing();
}

double TextMeasurer::width(const QString& text, const FontSpec& spec)
{
    return entry(spec).metrics.horizontalAdvance(text);
}

bool TextMeasurer::fits(const QString& text, const FontSpec& spec, int width, int height, bool wrap)
{
    const Entry& e = entry(spec);
    QString plain = text;
    // Dropping CR makes CRLF text split into the same paragraphs as LF text.
    plain.remove(u'\r');
    for (const QString& paragraph : plain.split(u'\n')) {
        if (wrap) {
            // With wrap a paragraph may be wider than the box; it fails only if one
            // space-separated word alone is wider.
            for (const QString& word : paragraph.split(u' ', Qt::SkipEmptyParts))
                if (e.metrics.horizontalAdvance(word) > width)
                    return false;
        } else if (e.metrics.horizontalAdvance(paragraph) > width) {
            return false;
        }
    }
    // A height of zero or less means no height limit.
    if (height <= 0)
        return true;
    const Lines lines = breakLines(text, spec, width, wrap);
    // One micrometre of slack: three lines of 4000 still fit a height of 11999.
    return lines.lines.size() * lines.lineHeight <= height + 1;
}

TextMeasurer::Lines TextMeasurer::breakLines(const QString& input, const FontSpec& spec, int width,
                                             bool wrap)
{
    const Entry& e = entry(spec);
    Lines out;
    out.lineHeight = e.metrics.lineSpacing();
    QString text = input;
    text.remove(u'\r');
    const QStringList paragraphs = text.split(u'\n');
    for (const QString& paragraph : paragraphs) {
        // Most texts fit on one line; only those that do not go through the
        // line breaker.
        if (!wrap || paragraph.isEmpty() || e.metrics.horizontalAdvance(paragraph) <= width) {
            out.lines << paragraph;
            continue;
        }
        QTextLayout layout(paragraph, e.font);
        QTextOption option;
        // A word wider than the line is broken inside the word rather than overflowing.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        layout.setTextOption(option);
        layout.beginLayout();
        for (;;) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(width);
            QString part = paragraph.mid(line.textStart(), line.textLength());
            // Trailing spaces where a line broke are dropped from the line's text.
            while (!part.isEmpty() && part.back().isSpace())
                part.chop(1);
            out.lines << part;
        }
        layout.endLayout();
    }
    return out;
}

} // namespace report
