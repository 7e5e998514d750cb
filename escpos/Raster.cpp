/*
 * Turns a picture into Raster's packed one-bit rows and reads single dots back from them.
 * Writer::raster sends those rows to the printer in bands.
 */
#include "escpos/Raster.h"

#include <QPainter>

namespace escpos {

Raster Raster::fromImage(const QImage& image, int maxWidthDots)
{
    Raster r;
    if (image.isNull() || maxWidthDots <= 0)
        return r;
    // Scaling only shrinks. A narrower picture keeps its own width and is not centred or padded
    // here.
    QImage src = image;
    if (src.width() > maxWidthDots)
        src = src.scaledToWidth(maxWidthDots, Qt::SmoothTransformation);
    // Transparent parts are paper.
    QImage flat(src.size(), QImage::Format_RGB32);
    flat.fill(Qt::white);
    {
        QPainter p(&flat);
        p.drawImage(0, 0, src);
    }
    // Rows are rounded up to whole bytes. For example, a width of 570 gives 72 bytes, and the last
    // 6 bits of each row stay 0, which is white.
    r.widthBytes = (flat.width() + 7) / 8;
    r.height = flat.height();
    r.bits = QByteArray(r.widthBytes * r.height, '\0');
    for (int y = 0; y < r.height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(flat.constScanLine(y));
        char* out = r.bits.data() + y * r.widthBytes;
        for (int x = 0; x < flat.width(); ++x) {
            // A dark pixel sets bit x%8 of byte x/8, counting from the top bit. For example, x=10
            // sets 0x20 in byte 1.
            if (qGray(line[x]) < 128)
                out[x / 8] = char(out[x / 8] | (0x80 >> (x % 8)));
        }
    }
    return r;
}

bool Raster::dot(int x, int y) const
{
    // Any point outside the rows, including a negative one, reads as white. Padding dots inside
    // the last byte also read as white.
    if (x < 0 || y < 0 || x >= widthBytes * 8 || y >= height)
        return false;
    return (static_cast<unsigned char>(bits.at(y * widthBytes + x / 8)) & (0x80 >> (x % 8))) != 0;
}

} // namespace escpos
