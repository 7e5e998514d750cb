#pragma once

#include <QByteArray>
#include <QImage>

namespace escpos {

// A picture as the printer's dots: rows of bits, most significant bit
// first, 1 for a black dot, each row padded to whole bytes.
struct Raster
{
    int widthBytes = 0;
    int height = 0;
    QByteArray bits; // widthBytes * height bytes

    // Scales a picture wider than maxWidthDots down to it (keeping its
    // proportions) and turns it into black and white dots: a pixel darker
    // than half, after its transparency is laid on white paper, is black.
    static Raster fromImage(const QImage& image, int maxWidthDots);
    // The dot at (x, y).
    bool dot(int x, int y) const;
};

} // namespace escpos
