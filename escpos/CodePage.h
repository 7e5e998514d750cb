#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

namespace escpos {

// The character sets a receipt's text is sent in, and the pairs of a code
// page command number (ESC t n) and character set that thermal printers of
// different makers use for Turkish. The number differs from maker to maker
// for the same set: a wrong pair prints ş ğ ı İ as other letters or "?",
// which the Turkish test receipt lets a person see for each pair.
enum class Charset
{
    Pc857,  // IBM code page 857 (DOS Turkish), also called CP857
    Cp1254, // Windows-1254 (Turkish)
    Raster  // no code page: text is printed as a picture
};

struct CodePage
{
    int command = 0; // n of ESC t n; -1 for raster
    Charset charset = Charset::Pc857;
    QString name; // "PC857", "CP1254", ...: as printer manuals call it

    bool operator==(const CodePage&) const = default;

    // The pairs the program offers, in the order the test receipt numbers
    // them (1, 2, ...), raster last.
    static const QList<CodePage>& offered();
    // What the settings file calls a character set, and back.
    static QString charsetKey(Charset charset);
    static bool charsetFromKey(const QString& key, Charset* charset);
    // "13 - PC857", "Raster (resim olarak)": as a person picks it.
    QString caption() const;

    // The text in the character set; a character the set lacks becomes "?".
    // Raster has no bytes of its own and encodes as PC857.
    static QByteArray encode(QStringView text, Charset charset);
    // Bytes of the set back into text (0x20-0x7E as ASCII).
    static QString decode(QByteArrayView bytes, Charset charset);
    // Whether the set has the character.
    static bool canEncode(QChar c, Charset charset);
};

} // namespace escpos
