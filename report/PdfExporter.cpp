/*
 * Writes a display list to a PDF file through QPdfWriter at 1200 dpi, sizing each PDF page from
 * its DisplayPage's width and height in micrometres and drawing it with PagePainter. A probe open
 * checks that the path is writable before QPdfWriter starts. Every failure and every cancellation
 * goes through one path that sets the message and deletes the file.
 */
#include "report/PdfExporter.h"

#include "report/PagePainter.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace report {

namespace {

QPageLayout layoutFor(int width, int height)
{
    // Micrometres to millimetres: 210000 becomes 210 mm. ExactMatch keeps the size as given
    // instead of snapping it to a standard paper size.
    const QPageSize size(QSizeF(width / 1000.0, height / 1000.0), QPageSize::Millimeter, QString(),
                         QPageSize::ExactMatch);
    return QPageLayout(size, QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

} // namespace

bool PdfExporter::write(const DisplayList& list, const QString& path, QString* error,
                        const Options& options)
{
    auto failed = [&](const QString& message) {
        if (error)
            *error = message;
        // This also removes the empty file the probe created.
        QFile::remove(path);
        return false;
    };
    {
        // QPdfWriter does not say when it cannot create its file.
        QFile probe(path);
        // The probe closes when this block ends, before the writer opens the same path.
        if (!probe.open(QIODevice::WriteOnly))
            return failed(QStringLiteral("%1 yazılamadı: %2").arg(path, probe.errorString()));
    }
    QPdfWriter writer(path);
    writer.setCreator(QStringLiteral("Vantiro"));
    writer.setTitle(options.title);
    writer.setResolution(1200);
    const int pages = list.pageCount();
    if (pages == 0)
        writer.setPageLayout(layoutFor(210000, 297000));
    else
        writer.setPageLayout(layoutFor(list.pages()[0].width, list.pages()[0].height));
    QPainter painter;
    if (!painter.begin(&writer))
        return failed(QStringLiteral("%1 yazılamadı").arg(path));
    for (int i = 0; i < pages; ++i) {
        // The callback gets the zero-based index of the page about to be painted; a false answer
        // ends the painter before the partial file is removed.
        if (options.progress && !options.progress(i, pages)) {
            painter.end();
            return failed(QStringLiteral("PDF yazımı durduruldu"));
        }
        if (i > 0) {
            const DisplayPage& p = list.pages()[size_t(i)];
            writer.setPageLayout(layoutFor(p.width, p.height));
            writer.newPage();
        }
        // Passing the writer's own resolution makes PagePainter's micrometre scale match the PDF's
        // device units.
        PagePainter::paint(painter, list, i, writer.resolution());
    }
    if (!painter.end())
        return failed(QStringLiteral("%1 yazılamadı").arg(path));
    return true;
}

} // namespace report
