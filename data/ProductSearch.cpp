/*
 * Builds the product-search select, and provides the contains-conditions and escaped LIKE patterns
 * that the on-hand list also uses. sql() and params() test barcode, name and category the same
 * way, so placeholders and bound values match. applyTo sets the statement and then binds each
 * value by name.
 */
#include "data/ProductSearch.h"

#include "db/Dataset.h"

#include <algorithm>

namespace data {

namespace {

const QString BarcodeParam = QStringLiteral("BARKOD");
const QString NameParam = QStringLiteral("STOK_ADI");
const QString CategoryParam = QStringLiteral("KATEGORI_ID");

bool hasCategory(const QVariant& category)
{
    return category.isValid() && !category.isNull();
}

} // namespace

// The pattern parameter is cast to a length that holds the longest escaped
// text the box takes; otherwise the engine would give it the column's
// length and refuse a longer pattern.
QString ProductSearch::containsCondition(const QString& column, const QString& param, int maxTyped,
                                         const QString& typed)
{
    // A character that neither toUpper nor toLower changes needs no conversion: digits and
    // punctuation qualify, a Turkish letter does not.
    const bool caseless = std::all_of(typed.cbegin(), typed.cend(),
                                      [](QChar c) { return c.toUpper() == c && c.toLower() == c; });
    return QStringLiteral("%1 LIKE CAST(:%2 AS VARCHAR(%3)) ESCAPE '\\'")
        .arg(caseless ? column : QStringLiteral("upper(%1)").arg(column), param)
        .arg(maxTyped * 2 + 2);
}

QString ProductSearch::containsPattern(const QString& typed)
{
    return literalPattern(ProductCode::searchCase(typed));
}

QString ProductSearch::literalPattern(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size() * 2 + 2);
    escaped += u'%';
    for (const QChar c : text) {
        // For "10%_" the result is "%10\%\_%": the wildcards match only themselves, and the outer
        // % allow any text around them.
        if (c == u'%' || c == u'_' || c == u'\\')
            escaped += u'\\';
        escaped += c;
    }
    escaped += u'%';
    return escaped;
}

QString ProductSearch::sql() const
{
    QString sql = QStringLiteral("SELECT stok.*,kategori.kategori from stok "
                                 "left outer join kategori on (stok.kategori_id = kategori.id) ");
    auto condition = [&sql, first = true](const QString& text) mutable {
        sql += first ? QStringLiteral(" where ") : QStringLiteral(" and ");
        sql += text;
        first = false;
    };
    if (!barcode.isEmpty())
        condition(
            containsCondition(QStringLiteral("barkod"), BarcodeParam, BarcodeMaxLength, barcode));
    if (!name.isEmpty())
        condition(containsCondition(QStringLiteral("stok_adi"), NameParam, NameMaxLength, name));
    // The category is compared with the bound key as it stands, with no upper-casing or pattern.
    if (hasCategory(category))
        condition(QStringLiteral("kategori_id = :%1").arg(CategoryParam));
    switch (order) {
    case Order::ByBarcode:
        sql += QStringLiteral(" order by barkod collate pxw_turk");
        break;
    case Order::ByName:
        sql += QStringLiteral(" order by stok_adi collate pxw_turk");
        break;
    case Order::None:
        break;
    }
    return sql;
}

QVariantMap ProductSearch::params() const
{
    QVariantMap params;
    if (!barcode.isEmpty())
        params.insert(BarcodeParam, containsPattern(barcode));
    if (!name.isEmpty())
        params.insert(NameParam, containsPattern(name));
    if (hasCategory(category))
        params.insert(CategoryParam, category);
    return params;
}

void ProductSearch::applyTo(db::Dataset& dataset) const
{
    dataset.setSelectSql(sql());
    const QVariantMap values = params();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        dataset.setParam(it.key(), it.value());
}

} // namespace data
