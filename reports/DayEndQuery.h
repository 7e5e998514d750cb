#pragma once

#include <QDate>
#include <QString>

namespace db {
class Dataset;
}

namespace reports {

// The end-of-day summary's two statements: the sale screen's lines summed
// per user and day, and per day for all users. Each row has TARIH,
// GIRIS_TUTAR (taken back) and CIKIS_TUTAR (sold); the per-user rows also
// KULLANICI. Rows come by date (and user), so the lists and the chart over
// them agree. With both days given only the days from the first to the
// last (both included) are summed, with either missing every day is; the
// days are bound as dates, never written into the statement as text.
class DayEndQuery
{
public:
    static QString perUserSql(bool withRange);
    static QString perDaySql(bool withRange);

    static void openPerUser(db::Dataset& dataset, const QDate& first, const QDate& last);
    static void openPerDay(db::Dataset& dataset, const QDate& first, const QDate& last);

private:
    static void open(db::Dataset& dataset, const QString& sql, const QDate& first,
                     const QDate& last);
};

} // namespace reports
