/*
 * Converts between Qt dates and times and spreadsheet serial numbers in both directions. fromDate,
 * fromTime and fromDateTime build a serial from whole days plus a fraction of a day. toDateTime,
 * toDate and toTime go through split, which rounds a serial to whole milliseconds and separates
 * the day from the time of day. toDateTime and toDate then pass the day to dayToDate, which places
 * it on the 1900 or 1904 calendar. The from* functions count only in the 1900 system.
 */
#include "sheet/ExcelDate.h"

#include <cmath>

namespace sheet {

namespace {

constexpr qint64 MsPerDay = 86'400'000;

} // namespace

std::optional<double> ExcelDate::fromDate(const QDate& date)
{
    static const QDate first(1900, 1, 1);
    static const QDate march1900(1900, 3, 1);
    static const QDate last(9999, 12, 31);
    if (!date.isValid() || date < first || date > last)
        return std::nullopt;
    // Before March 1900 counting starts at 1899-12-31, so 1900-01-01 is 1 and 1900-02-28 is 59;
    // from March the origin moves back a day to skip serial 60, so 1900-03-01 is 61.
    if (date < march1900)
        return static_cast<double>(QDate(1899, 12, 31).daysTo(date));
    return static_cast<double>(QDate(1899, 12, 30).daysTo(date));
}

double ExcelDate::fromTime(const QTime& time)
{
    if (!time.isValid())
        return 0;
    // 12:00:00 is 43,200,000 ms, which gives 0.5.
    return static_cast<double>(time.msecsSinceStartOfDay()) / static_cast<double>(MsPerDay);
}

std::optional<double> ExcelDate::fromDateTime(const QDateTime& dateTime)
{
    const auto day = fromDate(dateTime.date());
    if (!day)
        return std::nullopt;
    return *day + fromTime(dateTime.time());
}

namespace {

// Serial to whole days and milliseconds of the day; false when out of range.
bool split(double serial, qint64& days, int& ms)
{
    // NaN, infinities, negatives and serials above 3,000,000 are refused; the bound keeps the
    // millisecond product far inside qint64.
    if (!std::isfinite(serial) || serial < 0 || serial > 3.0e6)
        return false;
    // Serial 1.5 gives 129,600,000 ms, which splits into day 1 at 43,200,000 ms (12:00).
    const auto total = static_cast<qint64>(std::llround(serial * static_cast<double>(MsPerDay)));
    days = total / MsPerDay;
    ms = static_cast<int>(total % MsPerDay);
    return true;
}

QDate dayToDate(qint64 days, bool date1904)
{
    // In the 1904 system day 0 is 1904-01-01.
    if (date1904)
        return QDate(1904, 1, 1).addDays(days);
    // Serial 59 and serial 60 both give 1900-02-28; 61 counts from 1899-12-30 and gives
    // 1900-03-01.
    if (days < 60)
        return QDate(1899, 12, 31).addDays(days);
    if (days == 60)
        return QDate(1900, 2, 28);
    return QDate(1899, 12, 30).addDays(days);
}

} // namespace

QDateTime ExcelDate::toDateTime(double serial, bool date1904)
{
    qint64 days = 0;
    int ms = 0;
    if (!split(serial, days, ms))
        return {};
    return QDateTime(dayToDate(days, date1904), QTime::fromMSecsSinceStartOfDay(ms));
}

QDate ExcelDate::toDate(double serial, bool date1904)
{
    qint64 days = 0;
    int ms = 0;
    return split(serial, days, ms) ? dayToDate(days, date1904) : QDate();
}

QTime ExcelDate::toTime(double serial)
{
    qint64 days = 0;
    int ms = 0;
    // A fraction just below 1, such as 0.9999999999, rounds to day 1 at 0 ms; the modulo folds it
    // to 00:00:00.
    return split(serial - std::floor(serial), days, ms)
               ? QTime::fromMSecsSinceStartOfDay(
                     static_cast<int>((ms + days * MsPerDay) % MsPerDay))
               : QTime();
}

} // namespace sheet
