#include "data/CashPeriod.h"

namespace data {

void CashPeriod::setSpan(Span span, const QDate& day)
{
    switch (span) {
    case Span::Day:
        start = day;
        end = day;
        break;
    case Span::Week:
        // dayOfWeek() is 1 for Monday and 7 for Sunday; the week may begin
        // in the year before or end in the next.
        start = day.addDays(1 - day.dayOfWeek());
        end = start.addDays(6);
        break;
    case Span::Month:
        start = QDate(day.year(), day.month(), 1);
        end = QDate(day.year(), day.month(), day.daysInMonth());
        break;
    case Span::Year:
        start = QDate(day.year(), 1, 1);
        end = QDate(day.year(), 12, 31);
        break;
    case Span::All:
        start = QDate();
        end = QDate();
        break;
    }
}

QString CashPeriod::dateText(const QDate& date)
{
    return date.toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace data
