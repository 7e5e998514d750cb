/*
 * Appends ESC/POS commands to one byte buffer. Each method returns the Writer so calls can be
 * chained, and the order of calls is the order in which the printer acts on them. Apart from the
 * bytes, the only state is the character set chosen by selectCodePage. text() uses it to encode
 * every later string until the next choice.
 */
#include "escpos/Writer.h"

#include "escpos/Raster.h"

#include <algorithm>

namespace escpos {

namespace {

constexpr char ESC = 0x1B;
constexpr char GS = 0x1D;
constexpr char LF = 0x0A;

} // namespace

Writer& Writer::initialize()
{
    m_bytes.append(ESC).append('@');
    return *this;
}

Writer& Writer::selectCodePage(int command, Charset charset)
{
    m_charset = charset;
    // A command outside 0 to 255 changes only the encoding used here and sends no ESC t.
    if (command >= 0 && command <= 255)
        m_bytes.append(ESC).append('t').append(char(command));
    return *this;
}

Writer& Writer::setBold(bool on)
{
    m_bytes.append(ESC).append('E').append(char(on ? 1 : 0));
    return *this;
}

Writer& Writer::setSize(bool doubleWidth, bool doubleHeight)
{
    // Bit 4 doubles the width and bit 0 the height, so both together give 0x11.
    m_bytes.append(GS).append('!').append(
        char((doubleWidth ? 0x10 : 0) | (doubleHeight ? 0x01 : 0)));
    return *this;
}

Writer& Writer::setAlign(Align align)
{
    m_bytes.append(ESC).append('a').append(char(align));
    return *this;
}

Writer& Writer::text(const QString& text)
{
    m_bytes.append(CodePage::encode(text, m_charset));
    return *this;
}

Writer& Writer::textLine(const QString& line)
{
    text(line);
    m_bytes.append(LF);
    return *this;
}

Writer& Writer::lineFeed(int lines)
{
    // Zero or a negative count adds nothing. A count above 255 is clamped to 255 lines.
    if (lines == 1)
        m_bytes.append(LF);
    else if (lines > 1)
        m_bytes.append(ESC).append('d').append(char(std::min(lines, 255)));
    return *this;
}

Writer& Writer::cut(Cut cut)
{
    // The feed comes before every cut command, and Cut::None leaves only this feed.
    lineFeed(FeedBeforeCut);
    // GS V 0 cuts fully and GS V 1 partially.
    if (cut == Cut::Full)
        m_bytes.append(GS).append('V').append(char(0));
    else if (cut == Cut::Partial)
        m_bytes.append(GS).append('V').append(char(1));
    return *this;
}

Writer& Writer::raster(const QImage& image, int maxWidthDots)
{
    const Raster r = Raster::fromImage(image, maxWidthDots);
    // Each band carries its own GS v 0 header. For example, 600 rows go out as bands of 256, 256
    // and 88.
    for (int top = 0; top < r.height; top += BandHeight) {
        const int lines = std::min(BandHeight, r.height - top);
        m_bytes.append(GS).append('v').append('0').append(char(0));
        // Width and height are sent low byte first. A width of 72 gives 0x48 0x00, and a band of
        // 256 lines gives 0x00 0x01.
        m_bytes.append(char(r.widthBytes & 0xFF)).append(char(r.widthBytes >> 8));
        m_bytes.append(char(lines & 0xFF)).append(char(lines >> 8));
        m_bytes.append(r.bits.mid(qsizetype(top) * r.widthBytes, qsizetype(lines) * r.widthBytes));
    }
    return *this;
}

Writer& Writer::barcode(Barcode type, const QByteArray& data, int heightDots)
{
    // The height is clamped to 1 to 255. GS w sets the bar width to 2.
    m_bytes.append(GS).append('h').append(char(std::clamp(heightDots, 1, 255)));
    m_bytes.append(GS).append('w').append(char(2));
    m_bytes.append(GS).append('H').append(char(2)); // the text below the bars
    QByteArray payload = data;
    char m = 0;
    // EAN-13 sends the data as it is. Code 128 prefixes "{B" to select code set B, and that prefix
    // counts in the length byte. A payload over 255 bytes is cut to 255.
    if (type == Barcode::Ean13) {
        m = 67;
    } else {
        m = 73;
        payload.prepend("{B");
    }
    m_bytes.append(GS).append('k').append(m).append(char(std::min<qsizetype>(payload.size(), 255)));
    m_bytes.append(payload.left(255));
    m_bytes.append(LF);
    return *this;
}

Writer& Writer::drawerPulse(int pin, int milliseconds)
{
    // t1 is the on time and t2 the off time, in 2 ms steps; a printer
    // takes an off time shorter than the on time as equal to it.
    const char t = char(std::clamp(milliseconds / 2, 1, 255));
    // Pin 5 selects m=1; any other pin value sends m=0.
    m_bytes.append(ESC).append('p').append(char(pin == 5 ? 1 : 0)).append(t).append(t);
    return *this;
}

Writer& Writer::raw(const QByteArray& bytes)
{
    m_bytes.append(bytes);
    return *this;
}

} // namespace escpos
