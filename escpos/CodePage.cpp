/*
 * Converts text between Unicode and the two single-byte character sets offered for ESC/POS
 * printers, and lists the code-page choices with their numbers. Both sets share ASCII below 0x80.
 * For the upper half each set has a 128-entry table: encode searches it linearly, and decode
 * indexes it directly. A character a set lacks becomes "?" in both directions.
 */
#include "escpos/CodePage.h"

namespace escpos {

namespace {

// The characters of bytes 0x80-0xFF; 0 where the set has none.
constexpr char16_t Pc857High[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x0131, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x0130, 0x00D6, 0x00DC, 0x00F8, 0x00A3, 0x00D8, 0x015E, 0x015F, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x011E, 0x011F, 0x00BF, 0x00AE, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x00C1, 0x00C2, 0x00C0, 0x00A9, 0x2563, 0x2551, 0x2557,
    0x255D, 0x00A2, 0x00A5, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x00E3, 0x00C3,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x00A4, 0x00BA, 0x00AA, 0x00CA, 0x00CB,
    0x00C8, 0x0000, 0x00CD, 0x00CE, 0x00CF, 0x2518, 0x250C, 0x2588, 0x2584, 0x00A6, 0x00CC, 0x2580,
    0x00D3, 0x00DF, 0x00D4, 0x00D2, 0x00F5, 0x00D5, 0x00B5, 0x0000, 0x00D7, 0x00DA, 0x00DB, 0x00D9,
    0x00EC, 0x00FF, 0x00AF, 0x00B4, 0x00AD, 0x00B1, 0x0000, 0x00BE, 0x00B6, 0x00A7, 0x00F7, 0x00B8,
    0x00B0, 0x00A8, 0x00B7, 0x00B9, 0x00B3, 0x00B2, 0x25A0, 0x00A0,
};

constexpr char16_t Cp1254High[128] = {
    0x20AC, 0x0000, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160, 0x2039,
    0x0152, 0x0000, 0x0000, 0x0000, 0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x0000, 0x0000, 0x0178, 0x00A0, 0x00A1, 0x00A2, 0x00A3,
    0x00A4, 0x00A5, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x00AA, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x00AF,
    0x00B0, 0x00B1, 0x00B2, 0x00B3, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x00B9, 0x00BA, 0x00BB,
    0x00BC, 0x00BD, 0x00BE, 0x00BF, 0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7,
    0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC, 0x00CD, 0x00CE, 0x00CF, 0x011E, 0x00D1, 0x00D2, 0x00D3,
    0x00D4, 0x00D5, 0x00D6, 0x00D7, 0x00D8, 0x00D9, 0x00DA, 0x00DB, 0x00DC, 0x0130, 0x015E, 0x00DF,
    0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6, 0x00E7, 0x00E8, 0x00E9, 0x00EA, 0x00EB,
    0x00EC, 0x00ED, 0x00EE, 0x00EF, 0x011F, 0x00F1, 0x00F2, 0x00F3, 0x00F4, 0x00F5, 0x00F6, 0x00F7,
    0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x0131, 0x015F, 0x00FF,
};

const char16_t* highHalf(Charset charset)
{
    // Every charset other than Cp1254 reads through the PC857 table, Raster included.
    return charset == Charset::Cp1254 ? Cp1254High : Pc857High;
}

// The byte of a character above ASCII, 0 when the set has none.
char byteOf(char16_t c, const char16_t* high)
{
    // Bytes are found by position: a match at index 5 gives byte 0x85. Callers pass only
    // characters at or above 0x80, so the zero entries that mark gaps are never matched.
    for (int i = 0; i < 128; ++i) {
        if (high[i] == c)
            return char(0x80 + i);
    }
    return 0;
}

} // namespace

// Two entries point to each character set, so a lookup by charset alone stops at the first one.
// The Raster entry carries -1 as its number.
const QList<CodePage>& CodePage::offered()
{
    // One printer family numbers PC857 13 and CP1254 48; another numbers
    // the same sets 61 and 91.
    static const QList<CodePage> list = {
        {13, Charset::Pc857, QStringLiteral("PC857")},
        {48, Charset::Cp1254, QStringLiteral("CP1254")},
        {61, Charset::Pc857, QStringLiteral("CP857")},
        {91, Charset::Cp1254, QStringLiteral("CP1254")},
        {-1, Charset::Raster, QStringLiteral("Raster")},
    };
    return list;
}

QString CodePage::charsetKey(Charset charset)
{
    switch (charset) {
    case Charset::Pc857:
        return QStringLiteral("PC857");
    case Charset::Cp1254:
        return QStringLiteral("CP1254");
    case Charset::Raster:
        return QStringLiteral("Raster");
    }
    // Reached only for a value outside the three enumerators.
    return {};
}

bool CodePage::charsetFromKey(const QString& key, Charset* charset)
{
    // The key is trimmed and upper-cased, so " cp857 " matches. CP857 and WPC1254 are accepted as
    // aliases. On false, *charset is left untouched.
    const QString k = key.trimmed().toUpper();
    if (k == u"PC857" || k == u"CP857")
        *charset = Charset::Pc857;
    else if (k == u"CP1254" || k == u"WPC1254")
        *charset = Charset::Cp1254;
    else if (k == u"RASTER")
        *charset = Charset::Raster;
    else
        return false;
    return true;
}

QString CodePage::caption() const
{
    if (charset == Charset::Raster)
        return QStringLiteral("Raster (yazı resim olarak basılır)");
    // For example, "13 - PC857".
    return QStringLiteral("%1 - %2").arg(command).arg(name);
}

QByteArray CodePage::encode(QStringView text, Charset charset)
{
    const char16_t* high = highHalf(charset);
    QByteArray out;
    // One byte per UTF-16 unit is an upper bound, because each unit gives at most one byte.
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.unicode() < 0x80) {
            out.append(char(c.unicode()));
            continue;
        }
        // A character beyond 16 bits is one "?", not two.
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        // A zero from byteOf means the set has no such character, and it is written as "?".
        const char b = c.unicode() < 0x80 ? 0 : byteOf(c.unicode(), high);
        out.append(b ? b : '?');
    }
    return out;
}

QString CodePage::decode(QByteArrayView bytes, Charset charset)
{
    const char16_t* high = highHalf(charset);
    QString out;
    out.reserve(bytes.size());
    for (char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        if (u < 0x80)
            out.append(QChar(u));
        else
            out.append(high[u - 0x80] ? QChar(high[u - 0x80]) : QChar(u'?'));
    }
    return out;
}

bool CodePage::canEncode(QChar c, Charset charset)
{
    // ASCII always passes; other characters pass only when the set's table holds them.
    return c.unicode() < 0x80 || byteOf(c.unicode(), highHalf(charset)) != 0;
}

} // namespace escpos
