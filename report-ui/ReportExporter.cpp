/*
 * Writes the preview's exports to disk and reports failures through an optional error string built
 * by cannotWrite. PDF output goes through report::PdfExporter into a temporary file beside the
 * target, which is then renamed over the target. PNG output encodes one page at a time, each page
 * through its own QSaveFile that commits only after a successful encode. CSV output builds text
 * row by row with csvField and writes it into a single QSaveFile that is committed at the end.
 */
#include "report-ui/ReportExporter.h"

#include "core/Decimal.h"
#include "report/ImageExporter.h"
#include "report/PdfExporter.h"
#include "report/Values.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QImageWriter>
#include <QSaveFile>
#include <QTemporaryFile>
#include <QTime>
#include <filesystem>

namespace report_ui {

namespace {

QString cannotWrite(const QString& path, const QString& why)
{
    // Joins the path, shown with the platform's native separators, and the reason into one
    // message.
    return QStringLiteral("%1 yazılamadı: %2").arg(QDir::toNativeSeparators(path), why);
}

QString numberText(QString text)
{
    // Replaces every '.' with ',' for the decimal comma, so "3.5" becomes "3,5".
    text.replace(u'.', u',');
    return text;
}

} // namespace

bool ReportExporter::writePdf(const report::DisplayList& list, const QString& path,
                              const QString& title, QString* error, const Progress& progress)
{
    // The PDF writer wants a file name: it writes a temporary file beside
    // the target, which then takes the target's place in one step.
    const QFileInfo target(path);
    // The temporary file sits in the target's own folder, so the rename below stays on one file
    // system. QTemporaryFile replaces the X's to make the name unique.
    QTemporaryFile temp(
        target.absoluteDir().filePath(QStringLiteral(".%1.XXXXXX.tmp").arg(target.fileName())));
    if (!temp.open()) {
        if (error)
            *error = cannotWrite(path, temp.errorString());
        return false;
    }
    // The file is closed at once: it now exists under its unique name, and PdfExporter is given
    // only that name.
    temp.close();
    report::PdfExporter::Options options;
    options.title = title;
    options.progress = progress;
    QString why;
    // On failure the temporary file is still auto-removed when temp goes out of scope.
    if (!report::PdfExporter::write(list, temp.fileName(), &why, options)) {
        if (error)
            *error = why;
        return false;
    }
    std::error_code ec;
    // An existing target is replaced in a single step.
    std::filesystem::rename(std::filesystem::path(temp.fileName().toStdU16String()),
                            std::filesystem::path(target.absoluteFilePath().toStdU16String()), ec);
    if (ec) {
        if (error)
            *error = cannotWrite(path, QString::fromLocal8Bit(ec.message().c_str()));
        return false;
    }
    // The temporary name no longer exists after the rename, so auto-removal is switched off.
    temp.setAutoRemove(false);
    return true;
}

bool ReportExporter::writePng(const report::DisplayList& list, const QString& path, double dpi,
                              QString* error, const Progress& progress)
{
    // An empty list still yields one image: max(1, 0) = 1, rendered as page index 0.
    const int pages = std::max(1, list.pageCount());
    for (int i = 0; i < pages; ++i) {
        // Progress sees (0, pages) before the first page. A stop clears the error so callers can
        // tell it from a failure. Pages already committed stay on disk.
        if (progress && !progress(i, pages)) {
            if (error)
                error->clear();
            return false;
        }
        const QString file = report::ImageExporter::pagePath(path, i + 1);
        QSaveFile out(file);
        if (!out.open(QIODevice::WriteOnly)) {
            if (error)
                *error = cannotWrite(file, out.errorString());
            return false;
        }
        QImageWriter writer(&out, "png");
        if (!writer.write(report::ImageExporter::render(list, i, dpi))) {
            // Discards the partial output, so the existing file for this page is left untouched.
            out.cancelWriting();
            if (error)
                *error = cannotWrite(file, writer.errorString());
            return false;
        }
        if (!out.commit()) {
            if (error)
                *error = cannotWrite(file, out.errorString());
            return false;
        }
    }
    return true;
}

QString ReportExporter::csvField(const QVariant& v)
{
    QString text;
    switch (report::Values::kindOf(v)) {
    case report::Values::Kind::Null:
    case report::Values::Kind::Bytes:
        return {};
    case report::Values::Kind::Bool:
        text = v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        break;
    case report::Values::Kind::Int:
        text = QString::number(v.toLongLong());
        break;
    case report::Values::Kind::Decimal:
        text = numberText(v.value<core::Decimal>().toString());
        break;
    case report::Values::Kind::Double:
        text = numberText(QString::number(v.toDouble(), 'g', 15));
        break;
    case report::Values::Kind::Date:
        text = v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
        break;
    case report::Values::Kind::Time:
        text = v.toTime().toString(QStringLiteral("HH:mm:ss"));
        break;
    case report::Values::Kind::DateTime:
        text = v.toDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
        break;
    default:
        text = v.toString();
        break;
    }
    // Quotes the field and doubles any inner quotes, so a;"b becomes "a;""b".
    if (text.contains(u';') || text.contains(u'"') || text.contains(u'\n') ||
        text.contains(u'\r')) {
        text.replace(u'"', QStringLiteral("\"\""));
        text = u'"' + text + u'"';
    }
    return text;
}

bool ReportExporter::writeCsv(report::DataSource& source, const QString& path, QString* error)
{
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) {
        if (error)
            *error = cannotWrite(path, out.errorString());
        return false;
    }
    const QStringList columns = source.columnNames();
    // U+FEFF becomes the UTF-8 byte order mark when toUtf8 encodes it.
    QString text = QStringLiteral("\uFEFF");
    QStringList fields;
    // Header names pass through csvField too, so a name containing ';' gets quoted.
    for (const QString& c : columns)
        fields << csvField(c);
    text += fields.join(u';') + QStringLiteral("\r\n");
    const int rows = source.rowCount();
    for (int r = 0; r < rows; ++r) {
        fields.clear();
        for (int c = 0; c < columns.size(); ++c)
            fields << csvField(source.value(r, c));
        text += fields.join(u';') + QStringLiteral("\r\n");
        // The buffer is flushed once it exceeds 1 << 20 = 1,048,576 UTF-16 units. The target is
        // replaced only at commit.
        if (text.size() > (1 << 20)) {
            out.write(text.toUtf8());
            text.clear();
        }
    }
    out.write(text.toUtf8());
    // A failed commit leaves any existing file at path as it was.
    if (!out.commit()) {
        if (error)
            *error = cannotWrite(path, out.errorString());
        return false;
    }
    return true;
}

} // namespace report_ui
