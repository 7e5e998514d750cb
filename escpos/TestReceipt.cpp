/*
 * Builds the Turkish test receipt. It starts with a heading and ASCII instructions. Each offered
 * code page then gets a numbered line naming it, followed by the sample printed in that page; the
 * raster entry instead gets the sample drawn as a picture by drawLine. The numbers follow the
 * order of CodePage::offered(), so they match the choice a person makes in the profile.
 */
#include "escpos/TestReceipt.h"

#include "escpos/Writer.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

namespace escpos {

QString TestReceipt::sample()
{
    return QStringLiteral("ŞşĞğİıÖöÜüÇç 1.234,50 TL");
}

QImage TestReceipt::drawLine(const QString& text, int dots)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    // About the height of the printer's own font (24 dots at 203 dpi),
    // smaller when the line would not fit the paper.
    int pixels = 24;
    QFontMetrics metrics(font);
    do {
        font.setPixelSize(pixels);
        metrics = QFontMetrics(font);
    } while (metrics.horizontalAdvance(text) > dots && --pixels > 8);
    // The image is the font's height plus 4 dots of margin, and exactly `dots` wide.
    QImage image(dots, metrics.height() + 4, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setFont(font);
    p.setPen(Qt::black);
    p.drawText(QRect(0, 0, dots, image.height()), Qt::AlignLeft | Qt::AlignVCenter, text);
    // Painting is ended before the image is returned.
    p.end();
    return image;
}

QByteArray TestReceipt::job(const PrinterProfile& profile)
{
    Writer w;
    w.initialize();
    w.setAlign(Writer::Align::Center).setBold(true);
    w.textLine(QStringLiteral("TURKCE TEST FISI"));
    w.setBold(false).setAlign(Writer::Align::Left);
    // The dashed rules use the profile's column count, so they span the paper in any code page.
    w.textLine(QString(profile.columns, u'-'));
    w.textLine(QStringLiteral("Harfleri dogru basilan satirin"));
    w.textLine(QStringLiteral("numarasini Fis Yazicisi"));
    w.textLine(QStringLiteral("penceresinde secin."));
    w.textLine(QString(profile.columns, u'-'));
    // The raster entry is counted too, so every number matches the entry's place in the offered
    // list.
    int n = 0;
    for (const CodePage& cp : CodePage::offered()) {
        ++n;
        // The raster entry does not change the code page. The code page chosen by the entry before
        // it stays in force for the lines that follow.
        if (cp.charset == Charset::Raster) {
            w.textLine(QStringLiteral("%1) Raster (resim)").arg(n));
            w.raster(drawLine(sample(), profile.dots), profile.dots);
            continue;
        }
        w.textLine(QStringLiteral("%1) %2 (ESC t %3)").arg(n).arg(cp.name).arg(cp.command));
        // Every later line, including the next entry's label, is encoded in this page. That is why
        // the labels use only ASCII.
        w.selectCodePage(cp.command, cp.charset);
        w.textLine(sample());
    }
    w.textLine(QString(profile.columns, u'-'));
    // The test ends with the cut only. No drawer pulse is sent.
    w.cut(profile.cut);
    return w.bytes();
}

} // namespace escpos
