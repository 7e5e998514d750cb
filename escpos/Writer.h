#pragma once

#include "escpos/CodePage.h"

#include <QByteArray>
#include <QImage>
#include <QString>

namespace escpos {

// Builds the bytes of one print job in the ESC/POS command set that thermal
// receipt printers speak: initialise, code page, text with bold, double
// size and alignment, line feeds, the cut, raster pictures (GS v 0),
// barcodes and the cash drawer's pulse. Nothing is sent here; the bytes go
// to a PrinterLink.
//
//     Writer w;
//     w.initialize();
//     w.selectCodePage(13, Charset::Pc857);
//     w.setAlign(Writer::Align::Center);
//     w.textLine(QStringLiteral("Teşekkür ederiz"));
//     w.cut(Writer::Cut::Partial);
class Writer
{
public:
    enum class Align
    {
        Left = 0,
        Center = 1,
        Right = 2
    };
    enum class Cut
    {
        None,
        Full,
        Partial
    };
    enum class Barcode
    {
        Ean13,
        Code128
    };

    // ESC @: the printer's defaults (left, normal size, its own code page).
    Writer& initialize();
    // ESC t n; text written afterwards is encoded in the set.
    Writer& selectCodePage(int command, Charset charset);
    Charset charset() const { return m_charset; }

    Writer& setBold(bool on);                             // ESC E n
    Writer& setSize(bool doubleWidth, bool doubleHeight); // GS ! n
    Writer& setAlign(Align align);                        // ESC a n

    // The text in the selected character set, without a line feed.
    Writer& text(const QString& text);
    // The text and a line feed.
    Writer& textLine(const QString& text);
    Writer& lineFeed(int lines = 1); // LF, or ESC d n for several
    // Feeds the paper past the cutter and cuts; None feeds only.
    Writer& cut(Cut cut);
    // A picture as 1 bit per dot (GS v 0), in bands of at most BandHeight
    // lines so that a printer with a small buffer takes a long receipt.
    // Wider pictures are scaled to maxWidthDots first.
    Writer& raster(const QImage& image, int maxWidthDots);
    // GS h, GS w, GS H and GS k: a barcode with its text below. EAN-13
    // takes 12 or 13 digits; Code 128 prints its data in code set B.
    Writer& barcode(Barcode type, const QByteArray& data, int heightDots = 80);
    // ESC p m t1 t2: a pulse on the drawer connector's pin 2 or 5, on for
    // about `milliseconds` (in steps of 2 ms, 2 to 510).
    Writer& drawerPulse(int pin, int milliseconds);
    Writer& raw(const QByteArray& bytes);

    static constexpr int BandHeight = 256;
    // Lines fed before a cut, so that the last text clears the cutter.
    static constexpr int FeedBeforeCut = 4;

    const QByteArray& bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
    Charset m_charset = Charset::Pc857;
};

} // namespace escpos
