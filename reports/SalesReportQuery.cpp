/*
 * Builds the SQL text for the two sales reports, opens a dataset on that text with the range bound
 * as parameters, and writes the range into a report center's values. openDaily and openDetail
 * choose the statement with or without the user condition, depending on whether the range names a
 * user. open() always binds :p1 and :p2 and binds :p3 only in that same case, so the statement
 * text and the bound parameters always agree.
 */
#include "reports/SalesReportQuery.h"

#include "data/ReportCenter.h"
#include "db/Dataset.h"

namespace reports {

namespace {

// This is appended after the range condition and before any group or order clause, and only when a
// user is named; open() binds its :p3 under the same condition.
const QString UserCondition = QStringLiteral(" AND kullanici = :p3");

} // namespace

QString SalesReportQuery::dailySql(bool oneUser)
{
    // Only lines with islem_yeri 2 are summed. The left join keeps a line whose product row is
    // missing; its null maliyet term is ignored by sum.
    QString sql = QStringLiteral(" select "
                                 "    tarih,"
                                 "    sum(miktar*stok.ALIS_FIYAT)as maliyet, "
                                 "    sum(CIKIS_TUTAR)as ciro, "
                                 "    sum(GIRIS_TUTAR)as iade  "
                                 " from stok_hareket "
                                 "   left join stok on (stok_hareket.stok_id = stok.id) "
                                 " where islem_yeri=2 "
                                 " AND (stok_hareket.tarih+stok_hareket.saat between :p1 and :p2)");
    if (oneUser)
        sql += UserCondition;
    sql += QStringLiteral(" group by tarih  order by tarih ");
    return sql;
}

QString SalesReportQuery::detailSql(bool oneUser)
{
    // The "where 1=1" lets every following condition start with AND.
    QString sql = QStringLiteral(" select "
                                 "    stok_hareket.*,"
                                 "    (CIKIS_TUTAR)as ciro, "
                                 "    (GIRIS_TUTAR)as iade,  "
                                 "    stok.BARKOD, "
                                 "    stok.stok_adi "
                                 "from stok_hareket  "
                                 "   left join stok on (stok_hareket.stok_id = stok.id)"
                                 " where 1=1 "
                                 " AND (tarih+saat between :p1 and :p2)");
    if (oneUser)
        sql += UserCondition;
    sql += QStringLiteral(" order by tarih,stok_hareket.id ");
    return sql;
}

void SalesReportQuery::openDaily(db::Dataset& dataset, const Range& range)
{
    open(dataset, dailySql(!range.user.isEmpty()), range);
}

void SalesReportQuery::openDetail(db::Dataset& dataset, const Range& range)
{
    open(dataset, detailSql(!range.user.isEmpty()), range);
}

void SalesReportQuery::handTo(data::ReportCenter& center, const Range& range)
{
    center.clearValues();
    center.setValue(QStringLiteral("Rapor_Baslangic"), range.from);
    center.setValue(QStringLiteral("Rapor_Bitis"), range.to);
    center.setValue(QStringLiteral("Rapor_Kullanici"), range.user);
}

void SalesReportQuery::open(db::Dataset& dataset, const QString& sql, const Range& range)
{
    // Closing first lets the statement and the parameters be replaced on a dataset that an earlier
    // run left open.
    dataset.close();
    dataset.setSelectSql(sql);
    dataset.setParam(QStringLiteral("p1"), range.from);
    dataset.setParam(QStringLiteral("p2"), range.to);
    if (!range.user.isEmpty())
        dataset.setParam(QStringLiteral("p3"), range.user);
    dataset.open();
}

} // namespace reports
