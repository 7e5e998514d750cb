#pragma once

#include "sheet/ExcelNumberFormat.h"

#include <QLocale>
#include <QString>
#include <QVariant>
#include <memory>

namespace sheet {

// Reads the cells of the first worksheet of a spreadsheet file, for the
// imports:
//
//   auto reader = SheetReader::create(path);  // by extension
//   const QString error = reader->open(path); // empty when it worked
//   reader->cell(row, column);                // 0-based: A1 is (0, 0)
//
// Cell values:
// - text as QString;
// - numbers as double, except whole numbers up to 2^53, which come as
//   qlonglong so that a numeric barcode reads back with all its digits;
// - cells whose number format is a date as QDate, a date and time as
//   QDateTime, a time of day as QTime;
// - booleans as bool;
// - empty cells, and cells outside the sheet, as an invalid QVariant.
// CSV files carry no types: their cells are all text.
//
// A missing, unreadable or corrupt file, or one that is not of the kind its
// extension says, gives a Turkish error text from open(), never a crash.
// Files come from suppliers and are not trusted: a file that asks for more
// than the limits below is refused with an error as well, so that it cannot
// take the program's memory.
class SheetReader
{
public:
    // The most filled cells the sheet read may have, and the most texts in
    // a shared string table: far beyond any price list, well within memory.
    static constexpr qsizetype MaxCells = 4'000'000;

    virtual ~SheetReader();

    // The reader for the path's extension (.xls, .xlsx, .csv, any case);
    // nullptr for other extensions.
    static std::unique_ptr<SheetReader> create(const QString& path);
    // create() and open() in one; nullptr with *error set on failure.
    static std::unique_ptr<SheetReader> openFile(const QString& path, QString* error);

    virtual QString open(const QString& path) = 0;

    virtual int sheetCount() const = 0;
    // Size of the first worksheet: one past the last row and column that
    // hold a value.
    virtual int rowCount() const = 0;
    virtual int columnCount() const = 0;
    virtual QVariant cell(int row, int column) const = 0;

    // The cell as the user would read it: core::displayText() with the
    // locale's decimal mark, so numbers without grouping or exponent
    // ("1234,5" in Turkish), dates and times in the display formats,
    // booleans "True"/"False"; empty text for empty cells.
    QString text(int row, int column, const QLocale& locale = QLocale()) const;
    static QString toText(const QVariant& value, const QLocale& locale = QLocale());

    static QString unsupportedTypeMessage(const QString& path);
    // "Dosya okunamadı: …" for a sheet with more than MaxCells cells, and
    // for a shared string table with more than MaxCells texts.
    static QString tooManyCellsMessage();
    static QString tooManyStringsMessage();

protected:
    // A number as described above: whole numbers up to 2^53 as qlonglong.
    static QVariant numberValue(double v);
    // A number under a cell format of the given kind: a date, time or both
    // where it is one, the number itself otherwise.
    static QVariant typedNumber(double v, ExcelNumberFormat::Kind kind, bool date1904);
    // The number with Turkish digit grouping, for the limits in messages.
    static QString grouped(qint64 n);
    // "Dosya bulunamadı" / "Dosya açılamadı" for a file that cannot be
    // read at all; empty when it can.
    static QString checkReadable(const QString& path);
    static QString corruptMessage(const QString& path, const QString& detail);
};

} // namespace sheet
