#pragma once

#include "core/Decimal.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace exchange {

// How the imports read one spreadsheet cell into a database column.
//
// A cell arrives from sheet::SheetReader in its own type. A text column
// gets the text a person sees in the cell: a 13-digit barcode stored as a
// number is "8691234567890" (never "8.69123E+12" or "…890.0"), a date
// "dd.MM.yyyy". A numeric column gets the number itself, so 12.5 stays 12.5
// whatever the workstation's decimal mark; text is read with either mark,
// since a price list may come from anywhere ("12,5", "12.5", "1.234,50").
class SheetCell
{
public:
    // The text of the cell as the grids show it; empty for an empty cell.
    static QString text(const QVariant& cell);

    enum class Reading
    {
        Empty,     // no value: the column stays empty
        Number,    // *number holds it
        NotNumber, // text (or a date, a flag) that is no number
    };
    static Reading number(const QVariant& cell, core::Decimal* number);

    // A number typed as text: the process's own separators first ("1.234,5"
    // in Turkish), then the other convention ("1,234.5", "12.5"). Thousands
    // separators only in whole groups of three.
    static std::optional<core::Decimal> parse(const QString& text);

    // The cell as the value of a statement parameter, for spreadsheet row
    // `row` and column `column` (1-based, for the message). Null for an
    // empty cell. Throws ImportError when the column cannot hold the value:
    // a text longer than maxLength or with a character the database's
    // character set lacks; for NUMERIC(18, scale), a cell that is no number
    // or too large.
    static QVariant textValue(const QVariant& cell, int row, int column, int maxLength);
    static QVariant numberValue(const QVariant& cell, int row, int column, int scale);
};

} // namespace exchange
