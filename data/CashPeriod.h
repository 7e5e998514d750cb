#pragma once

#include <QDate>
#include <QString>

namespace data {

// The cash book's period: the first and last day its lists, totals and
// reports cover, and whether the movements carry the balance over from
// before the first day. A day left empty means no bound on that side; a
// period with either day empty covers the whole book.
class CashPeriod
{
public:
    // What the period buttons choose, always around one day (today).
    enum class Span
    {
        Day,   // "Günlük": that day
        Week,  // "Haftalık": its week, Monday to Sunday
        Month, // "Aylık": its calendar month
        Year,  // "Yıllık": its calendar year
        All    // "Tümü": no bounds
    };

    QDate start;
    QDate end;
    bool carried = false; // "Devirli Göster"

    // Both days set: the lists are narrowed to them.
    bool isBounded() const { return start.isValid() && end.isValid(); }
    // Sets both days for the span around `day`; `carried` stays as it is.
    void setSpan(Span span, const QDate& day);

    // A day as statements and the database read it ("13.12.2026").
    static QString dateText(const QDate& date);
};

} // namespace data
