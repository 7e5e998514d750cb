/*
 * Builds the two end-of-day statements from one shared FROM and WHERE part, adding the date
 * condition only when both days are valid. It then opens a dataset on a statement read-only, with
 * the days bound as parameters.
 */
#include "reports/DayEndQuery.h"

#include "db/Dataset.h"

namespace reports {

namespace {

const QString Head = QStringLiteral("from stok_hareket  "
                                    "where 1=1 and islem_yeri=2 ");
// "between" includes both ends, so the first and the last day are both summed.
const QString RangeCondition = QStringLiteral("and tarih between :ilk_trh and :son_trh ");

bool hasRange(const QDate& first, const QDate& last)
{
    // A range applies only when both dates are valid; one empty box drops the condition, and every
    // day is summed.
    return first.isValid() && last.isValid();
}

} // namespace

QString DayEndQuery::perUserSql(bool withRange)
{
    return QStringLiteral("SELECT tarih,kullanici, sum(giris_tutar)as giris_tutar,"
                          "sum(cikis_tutar) as cikis_tutar ") +
           Head + (withRange ? RangeCondition : QString()) +
           QStringLiteral(" group by kullanici,tarih  order by tarih, kullanici ");
}

QString DayEndQuery::perDaySql(bool withRange)
{
    return QStringLiteral(
               "SELECT tarih, sum(giris_tutar)as giris_tutar,sum(cikis_tutar) as cikis_tutar ") +
           Head + (withRange ? RangeCondition : QString()) +
           QStringLiteral(" group by tarih  order by tarih ");
}

void DayEndQuery::openPerUser(db::Dataset& dataset, const QDate& first, const QDate& last)
{
    open(dataset, perUserSql(hasRange(first, last)), first, last);
}

void DayEndQuery::openPerDay(db::Dataset& dataset, const QDate& first, const QDate& last)
{
    open(dataset, perDaySql(hasRange(first, last)), first, last);
}

void DayEndQuery::open(db::Dataset& dataset, const QString& sql, const QDate& first,
                       const QDate& last)
{
    dataset.close();
    dataset.setReadOnly(true);
    dataset.setSelectSql(sql);
    // Parameters are set only when the statement has the condition, by the same hasRange test that
    // chose the statement.
    if (hasRange(first, last)) {
        dataset.setParam(QStringLiteral("ilk_trh"), first);
        dataset.setParam(QStringLiteral("son_trh"), last);
    }
    dataset.open();
}

} // namespace reports
