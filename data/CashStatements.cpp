/*
 * Builds the selects for the cash book's lists from a CashPeriod and installs them on closed
 * datasets. lines() reads kasa_hareket directly, with the period's days as parameters p1 and p2.
 * movements() and cashBook() read the procedure SP_KASA_HAREKET with the days as quoted literals
 * in the condition, or SP_KASA_HAREKET1 with the days as arguments when the balance is carried
 * over. Each setter clears the old parameters before setting new ones, so a statement without
 * placeholders keeps no leftover values. broughtForward() computes the opening balance itself in a
 * one-off query.
 */
#include "data/CashStatements.h"

#include "db/Dataset.h"
#include "db/Query.h"

#include <QStringList>

namespace data {

namespace {

// The carried-over movements take the days as parameters; the others read
// them as quoted literals in the condition.
QString dayLiteral(const QDate& date)
{
    // 13 December 2026 becomes '13.12.2026'. The text comes from QDate formatting, so it holds
    // only digits and dots inside the quotes.
    return QStringLiteral("'") + CashPeriod::dateText(date) + QStringLiteral("'");
}

// Called only for a bounded period, where both days are valid dates.
QString periodCondition(const CashPeriod& period)
{
    return QStringLiteral(" where tarih>=") + dayLiteral(period.start) +
           QStringLiteral(" and tarih<=") + dayLiteral(period.end);
}

} // namespace

void CashStatements::lines(db::Dataset& list, Kind kind, const CashPeriod& period)
{
    list.close();
    QStringList sql{QStringLiteral("select  "), QStringLiteral("    kasa_hareket.* "),
                    QStringLiteral("from kasa_hareket  ")};
    // Any kind other than Income selects GELIR_GIDER 2.
    sql << (kind == Income ? QStringLiteral("   where GELIR_GIDER=1 ")
                           : QStringLiteral("   where GELIR_GIDER=2 "));
    // The where clause is already open here, so the period joins it with "and".
    if (period.isBounded())
        sql << QStringLiteral("   and tarih>=:p1 and tarih<=:p2 ");
    // Both kinds sort by ID descending, so the line entered last comes first.
    sql << (kind == Income ? QStringLiteral(" ORDER BY ID DESC,TARIH DESC ")
                           : QStringLiteral("  ORDER BY ID DESC,TARIH DESC "));
    list.setSelectSql(sql.join(QLatin1Char('\n')));
    list.clearParams();
    if (period.isBounded()) {
        list.setParam(QStringLiteral("p1"), period.start);
        list.setParam(QStringLiteral("p2"), period.end);
    }
}

void CashStatements::movements(db::Dataset& list, const CashPeriod& period)
{
    list.close();
    QString sql;
    // Three cases: bounded and carried reads the procedure with the days as arguments, bounded
    // alone filters the procedure's rows by tarih, and unbounded reads every row whether or not
    // carried is set.
    if (period.isBounded() && period.carried)
        sql = QStringLiteral("SELECT SP_KASA_HAREKET1.* ") +
              QStringLiteral(" from SP_KASA_HAREKET1(:p2,:p3)");
    else if (period.isBounded())
        sql = QStringLiteral("SELECT SP_KASA_HAREKET.* ") +
              QStringLiteral("from SP_KASA_HAREKET ") + periodCondition(period);
    else
        sql = QStringLiteral("SELECT SP_KASA_HAREKET.* ") + QStringLiteral("from SP_KASA_HAREKET");
    list.setSelectSql(sql);
    list.clearParams();
    if (period.isBounded() && period.carried) {
        list.setParam(QStringLiteral("p2"), period.start);
        list.setParam(QStringLiteral("p3"), period.end);
    }
}

void CashStatements::cashBook(db::Dataset& income, db::Dataset& expense, const CashPeriod& period)
{
    income.close();
    expense.close();
    QString incomeSql, expenseSql;
    // The two datasets name their parameters differently (p2/p3 and p22/p33), but both receive the
    // period's start and end.
    if (period.isBounded() && period.carried) {
        incomeSql = QStringLiteral("SELECT SP_KASA_HAREKET1.* ") +
                    QStringLiteral(" from SP_KASA_HAREKET1(:p2,:p3)") +
                    QStringLiteral(" where gelir_gider=1  ");
        expenseSql = QStringLiteral("SELECT SP_KASA_HAREKET1.* ") +
                     QStringLiteral(" from SP_KASA_HAREKET1(:p22,:p33)") +
                     QStringLiteral(" where gelir_gider=2  ");
    } else if (period.isBounded()) {
        const QString head = QStringLiteral("SELECT SP_KASA_HAREKET.* ") +
                             QStringLiteral("from SP_KASA_HAREKET") + periodCondition(period);
        // periodCondition() has already opened the where clause, so the kind is added with "and";
        // the unbounded branch below opens it itself.
        incomeSql = head + QStringLiteral(" and gelir_gider=1  ");
        expenseSql = head + QStringLiteral(" AND gelir_gider=2  ");
    } else {
        const QString head =
            QStringLiteral("SELECT SP_KASA_HAREKET.* ") + QStringLiteral("from SP_KASA_HAREKET");
        incomeSql = head + QStringLiteral(" where gelir_gider=1  ");
        expenseSql = head + QStringLiteral(" where gelir_gider=2  ");
    }
    income.setSelectSql(incomeSql);
    expense.setSelectSql(expenseSql);
    income.clearParams();
    expense.clearParams();
    if (period.isBounded() && period.carried) {
        income.setParam(QStringLiteral("p2"), period.start);
        income.setParam(QStringLiteral("p3"), period.end);
        expense.setParam(QStringLiteral("p22"), period.start);
        expense.setParam(QStringLiteral("p33"), period.end);
    }
}

core::Decimal CashStatements::broughtForward(db::Transaction& tr, const CashPeriod& period)
{
    // This matches movements(), which carries nothing over unless the period is both bounded and
    // carried.
    if (!period.isBounded() || !period.carried)
        return core::Decimal();
    // The same rule as the carried-over procedure's opening line.
    const QVariant v = db::queryValue(
        tr,
        QStringLiteral("select coalesce(sum(coalesce(gelir, 0) - coalesce(gider, 0)), 0) "
                       "from kasa_hareket where tarih < :ILK_TARIH or tarih is null"),
        {{QStringLiteral("ILK_TARIH"), period.start}});
    // The outer coalesce makes an empty book sum to 0, so the value read is never null.
    return v.value<core::Decimal>();
}

} // namespace data
