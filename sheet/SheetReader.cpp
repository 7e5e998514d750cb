/*
 * Holds the format-independent parts of the spreadsheet readers: picking a reader by extension,
 * typing raw numbers under a cell format's kind, the Turkish error texts and display text for
 * values. create chooses XlsReader, XlsxReader or CsvReader, and openFile follows it with open,
 * whose empty result means success. The subclasses call numberValue and typedNumber while decoding
 * cells, and checkReadable before parsing.
 */
#include "sheet/SheetReader.h"

#include "core/DisplayText.h"
#include "sheet/CsvReader.h"
#include "sheet/ExcelDate.h"
#include "sheet/XlsReader.h"
#include "sheet/XlsxReader.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTime>
#include <cmath>

namespace sheet {

SheetReader::~SheetReader() = default;

std::unique_ptr<SheetReader> SheetReader::create(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"xls")
        return std::make_unique<XlsReader>();
    if (suffix == u"xlsx")
        return std::make_unique<XlsxReader>();
    if (suffix == u"csv")
        return std::make_unique<CsvReader>();
    return nullptr;
}

std::unique_ptr<SheetReader> SheetReader::openFile(const QString& path, QString* error)
{
    auto reader = create(path);
    // An unknown extension yields the unsupported-type text, so openFile reports it as an error
    // like any failed open.
    QString message = reader ? reader->open(path) : unsupportedTypeMessage(path);
    // *error is written whether or not opening worked; on success it is cleared to empty text.
    if (error)
        *error = message;
    if (!message.isEmpty())
        return nullptr;
    return reader;
}

QString SheetReader::unsupportedTypeMessage(const QString& path)
{
    return QStringLiteral("Dosya açılamadı: %1\nDesteklenmeyen dosya türü; "
                          ".xls, .xlsx ya da .csv dosyası seçin.")
        .arg(QDir::toNativeSeparators(path));
}

QVariant SheetReader::numberValue(double v)
{
    constexpr double limit = 9007199254740992.0; // 2^53
    // Whole numbers within ±2^53 are exact in a double, so the cast loses nothing:
    // 12345678901234.0 becomes qlonglong, while 2.5 and 1e20 stay double.
    if (v == std::trunc(v) && v >= -limit && v <= limit)
        return QVariant(static_cast<qlonglong>(v));
    return QVariant(v);
}

QVariant SheetReader::typedNumber(double v, ExcelNumberFormat::Kind kind, bool date1904)
{
    using Kind = ExcelNumberFormat::Kind;
    switch (kind) {
    case Kind::Date: {
        const QDate d = ExcelDate::toDate(v, date1904);
        // A serial that ExcelDate refuses, such as a negative one, stays a plain double.
        return d.isValid() ? QVariant(d) : QVariant(v);
    }
    case Kind::DateTime: {
        const QDateTime dt = ExcelDate::toDateTime(v, date1904);
        return dt.isValid() ? QVariant(dt) : QVariant(v);
    }
    case Kind::Time:
        // A time format over a serial with a whole-day part, such as 1.25, is read as date and
        // time (1900-01-01 06:00) so that the day is not dropped.
        if (v >= 0 && v < 1)
            return ExcelDate::toTime(v);
        return typedNumber(v, Kind::DateTime, date1904);
    case Kind::Number:
        break;
    }
    return numberValue(v);
}

QString SheetReader::tooManyCellsMessage()
{
    return QStringLiteral("Dosya okunamadı: sayfada çok fazla dolu hücre var (en çok %1).")
        .arg(grouped(MaxCells));
}

QString SheetReader::tooManyStringsMessage()
{
    return QStringLiteral("Dosya okunamadı: ortak metin tablosu çok büyük (en çok %1 metin).")
        .arg(grouped(MaxCells));
}

QString SheetReader::grouped(qint64 n)
{
    // Turkish grouping uses a dot, so MaxCells reads 4.000.000.
    return QLocale(QLocale::Turkish, QLocale::Turkey).toString(n);
}

QString SheetReader::checkReadable(const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists())
        return QStringLiteral("Dosya bulunamadı: %1").arg(QDir::toNativeSeparators(path));
    if (!info.isFile())
        return QStringLiteral("Dosya açılamadı: %1\nBu bir dosya değil.")
            .arg(QDir::toNativeSeparators(path));
    QFile file(path);
    // Opening the file catches permission problems before any parser runs; the file closes again
    // when it goes out of scope.
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Dosya açılamadı: %1\n%2")
            .arg(QDir::toNativeSeparators(path), file.errorString());
    return {};
}

QString SheetReader::corruptMessage(const QString& path, const QString& detail)
{
    return QStringLiteral("Dosya açılamadı: %1\n%2").arg(QDir::toNativeSeparators(path), detail);
}

QString SheetReader::text(int row, int column, const QLocale& locale) const
{
    return toText(cell(row, column), locale);
}

QString SheetReader::toText(const QVariant& value, const QLocale& locale)
{
    const QString group = locale.groupSeparator();
    const QString point = locale.decimalPoint();
    core::NumberFormatter::Separators marks;
    // A group separator longer than one character is left out, and a decimal point longer than one
    // character leaves marks.decimal at its default.
    marks.thousands = group.size() == 1 ? group.at(0) : QChar();
    if (point.size() == 1)
        marks.decimal = point.at(0);
    return core::displayText(value, marks);
}

} // namespace sheet
