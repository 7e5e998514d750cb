#pragma once

#include <QString>

namespace sheet {

// Tells from a cell's number format whether its number is a date, a time of
// day or both. Spreadsheet files carry no date type: only the format says so.
class ExcelNumberFormat
{
public:
    enum class Kind
    {
        Number,
        Date,
        Time,
        DateTime,
    };

    // id is the format number (built-in below 164); code the format text,
    // empty for built-in formats.
    static Kind classify(int id, const QString& code);
    static Kind classifyCode(const QString& code);
};

} // namespace sheet
