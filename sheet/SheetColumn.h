#pragma once

#include <QString>

namespace sheet {

// How the values of a column are written. Auto takes each value's own type
// (numbers as numbers, dates as dates, text as text); the others force it
// where a value can be read that way and fall back to Auto otherwise.
enum class CellKind
{
    Auto,
    Text,     // everything as text, numbers included (barcodes, codes)
    Number,   // text that reads as a number ("12,5") becomes a number
    Date,     // dates and timestamps as dates, shown dd.mm.yyyy
    Time,     // times and the time of timestamps, shown hh:mm:ss
    DateTime, // dates and timestamps, shown dd.mm.yyyy hh:mm:ss
};

// One column of an exported sheet.
struct SheetColumn
{
    QString caption;
    CellKind kind = CellKind::Auto;
    // Numbers shown with this many decimals and thousands grouping (0..10);
    // -1 leaves them in the General format. The stored value is unchanged.
    int decimals = -1;
};

} // namespace sheet
