/*
 * Builds the on-hand select and its parameters from the search fields. Each product's in, out and
 * on-hand figures are correlated subqueries over its own movements, all sharing one period
 * fragment, and the filters are appended by a where-then-and lambda. sql() and params() test the
 * fields the same way, so every placeholder in the statement gets a value and no value is left
 * over; applyTo sets the statement and then binds each entry by name.
 */
#include "data/OnHandSearch.h"

#include "data/ProductSearch.h"
#include "db/Dataset.h"

namespace data {

namespace {

const QString BarcodeParam = QStringLiteral("BARKOD");
const QString NameParam = QStringLiteral("STOK_ADI");
const QString CategoryParam = QStringLiteral("KATEGORI_ID");
const QString FromParam = QStringLiteral("ILK_TARIH");
const QString ToParam = QStringLiteral("SON_TARIH");

bool isSet(const QVariant& v)
{
    return v.isValid() && !v.isNull();
}

} // namespace

QString OnHandSearch::sql() const
{
    // One fragment serves every sum and the period condition. Named parameters may repeat, so the
    // two dates are bound once however often the fragment appears.
    const QString period =
        hasPeriod() ? QStringLiteral(" and h.tarih between CAST(:%1 AS DATE) and CAST(:%2 AS DATE)")
                          .arg(FromParam, ToParam)
                    : QString();
    // coalesce turns the null sum of a product with no matching movements into 0.
    auto sum = [&period](const char* what) {
        return QStringLiteral("coalesce((select sum(%1) from stok_hareket h "
                              "where h.stok_id = stok.id%2), 0)")
            .arg(QLatin1String(what), period);
    };
    // The on-hand expression is kept as text because the situation filters must repeat it: a
    // select-list alias cannot be used in the where clause.
    const QString onHand = sum("h.giris - h.cikis");

    QString sql = QStringLiteral("SELECT stok.id, stok.barkod, stok.stok_adi, stok.birim, "
                                 "stok.alis_fiyat, stok.satis_fiyat, kategori.kategori, ");
    sql += sum("h.giris") + QStringLiteral(" tgiris, ");
    sql += sum("h.cikis") + QStringLiteral(" tcikis, ");
    sql += onHand + QStringLiteral(" mevcut");
    sql +=
        QStringLiteral(" from stok left outer join kategori on (stok.kategori_id = kategori.id)");
    // The first condition opens the where clause; every later one is joined with and.
    auto condition = [&sql, first = true](const QString& text) mutable {
        sql += first ? QStringLiteral(" where ") : QStringLiteral(" and ");
        sql += text;
        first = false;
    };
    if (!barcode.isEmpty())
        condition(ProductSearch::containsCondition(QStringLiteral("stok.barkod"), BarcodeParam,
                                                   ProductSearch::BarcodeMaxLength, barcode));
    if (!name.isEmpty())
        condition(ProductSearch::containsCondition(QStringLiteral("stok.stok_adi"), NameParam,
                                                   ProductSearch::NameMaxLength, name));
    if (isSet(category))
        condition(QStringLiteral("stok.kategori_id = :%1").arg(CategoryParam));
    // Without this, products with no movement in the period would still be listed with zeros.
    if (hasPeriod())
        condition(QStringLiteral("exists (select 1 from stok_hareket h where h.stok_id = "
                                 "stok.id%1)")
                      .arg(period));
    switch (situation) {
    case Situation::All:
        break;
    case Situation::InStock:
        condition(onHand + QStringLiteral(" > 0"));
        break;
    case Situation::AtMinimum:
        // A null MINIMUM makes the comparison unknown, so such a product is not kept.
        condition(onHand + QStringLiteral(" <= stok.\"MINIMUM\""));
        break;
    case Situation::AtMaximum:
        condition(onHand + QStringLiteral(" >= stok.maksimum"));
        break;
    case Situation::Negative:
        condition(onHand + QStringLiteral(" < 0"));
        break;
    case Situation::Zero:
        condition(onHand + QStringLiteral(" = 0"));
        break;
    }
    sql += QStringLiteral(" order by stok.stok_adi");
    return sql;
}

QVariantMap OnHandSearch::params() const
{
    QVariantMap p;
    if (!barcode.isEmpty())
        p.insert(BarcodeParam, ProductSearch::containsPattern(barcode));
    if (!name.isEmpty())
        p.insert(NameParam, ProductSearch::containsPattern(name));
    if (isSet(category))
        p.insert(CategoryParam, category);
    // The dates are bound as QDate values and cast to DATE in the statement, so no date text is
    // ever formed.
    if (hasPeriod()) {
        p.insert(FromParam, from);
        p.insert(ToParam, to);
    }
    return p;
}

void OnHandSearch::applyTo(db::Dataset& dataset) const
{
    dataset.setSelectSql(sql());
    const QVariantMap values = params();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        dataset.setParam(it.key(), it.value());
}

} // namespace data
