#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <optional>

namespace sheet {

// Spreadsheets store dates as serial day numbers with the time of day as the
// fraction. In the default 1900 system day 1 is 1900-01-01 and day 60 is the
// 29 February 1900 that never was, kept for compatibility; the 1904 system
// counts from 1904-01-01 as day 0.
class ExcelDate
{
public:
    // nullopt for dates before 1900-01-01 or after 9999-12-31, which a
    // spreadsheet cannot hold as dates.
    static std::optional<double> fromDate(const QDate& date);
    static double fromTime(const QTime& time);
    static std::optional<double> fromDateTime(const QDateTime& dateTime);

    // Serial to calendar, rounded to the millisecond. Serial 60 of the 1900
    // system (the missing leap day) gives 1900-02-28.
    static QDateTime toDateTime(double serial, bool date1904 = false);
    static QDate toDate(double serial, bool date1904 = false);
    static QTime toTime(double serial);
};

} // namespace sheet
