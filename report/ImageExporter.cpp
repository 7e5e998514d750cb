/*
 * Writes a display list as PNG images, one file per page, at a chosen resolution. pagePath derives
 * each page's file name, render draws one page onto a white RGB32 image through PagePainter, and
 * write calls both for every page in order. Page sizes are in micrometres (25400 per inch), so
 * pixel size and the stored dots-per-metre both follow from the dpi given.
 */
#include "report/ImageExporter.h"

#include "report/PagePainter.h"

#include <QFileInfo>
#include <QImageWriter>
#include <QPainter>
#include <cmath>

namespace report {

QString ImageExporter::pagePath(const QString& path, int page)
{
    // Page 1, and any lower number, keeps the path as given.
    if (page <= 1)
        return path;
    const QFileInfo info(path);
    const QString suffix = info.suffix();
    QString base = path;
    // The suffix and its dot come off and go back after the number: "out.png" at page 3 gives
    // "out-3.png", and "out" with no suffix gives "out-3".
    if (!suffix.isEmpty())
        base.chop(suffix.size() + 1);
    return QStringLiteral("%1-%2%3").arg(base).arg(page).arg(suffix.isEmpty() ? QString()
                                                                              : u'.' + suffix);
}

QImage ImageExporter::render(const DisplayList& list, int page, double dpi)
{
    // A4 in micrometres, used when the page index is outside the list, as for the blank page of an
    // empty list.
    int width = 210000;
    int height = 297000;
    if (page >= 0 && page < list.pageCount()) {
        width = list.pages()[size_t(page)].width;
        height = list.pages()[size_t(page)].height;
    }
    // Example: 210000 µm at 96 dpi is 210000 / 25400 × 96 = 793.7, so 794 pixels; a zero-sized
    // page still gets 1 pixel.
    const int w = std::max(1, int(std::lround(width / 25400.0 * dpi)));
    const int h = std::max(1, int(std::lround(height / 25400.0 * dpi)));
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    // 96 dpi gives 96 / 0.0254 = 3779.5, stored as 3780 dots per metre.
    const int dpm = int(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    QPainter painter(&image);
    PagePainter::paint(painter, list, page, dpi);
    painter.end();
    return image;
}

bool ImageExporter::write(const DisplayList& list, const QString& path, double dpi, QString* error,
                          QStringList* written)
{
    // At least one page, so a list without pages still writes one blank file.
    const int pages = std::max(1, list.pageCount());
    for (int i = 0; i < pages; ++i) {
        const QString file = pagePath(path, i + 1);
        QImageWriter writer(file, "png");
        // Stops at the first failed write; files already written stay on disk and in `written`.
        if (!writer.write(render(list, i, dpi))) {
            if (error)
                *error = QStringLiteral("%1 yazılamadı: %2").arg(file, writer.errorString());
            return false;
        }
        if (written)
            *written << file;
    }
    return true;
}

} // namespace report
