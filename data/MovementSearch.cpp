#include "data/MovementSearch.h"

#include "data/ProductSearch.h"
#include "db/Dataset.h"

namespace data {

namespace {

const QString DocumentParam = QStringLiteral("EVRAK_NO");
const QString FromParam = QStringLiteral("ILK_TARIH");
const QString ToParam = QStringLiteral("SON_TARIH");
const QString DirectionParam = QStringLiteral("GIRIS_CIKIS");
const QString OriginParam = QStringLiteral("ISLEM_YERI");
const QString UserParam = QStringLiteral("KULLANICI");
const QString BarcodeParam = QStringLiteral("BARKOD");
const QString NameParam = QStringLiteral("STOK_ADI");
const QString CategoryParam = QStringLiteral("KATEGORI_ID");
const QString WholeBarcodeParam = QStringLiteral("BARKOD_TAMAMI");
const QString WholeBarcodeCaseParam = QStringLiteral("BARKOD_TAMAMI_BUYUK");
const QString BarcodeLengthParam = QStringLiteral("BARKOD_UZUNLUK");
const QString AsStoredSuffix = QStringLiteral("_AYNEN");

bool isSet(const QVariant& v)
{
    return v.isValid() && !v.isNull();
}

// The product's barcode and name as every list searches them, or exactly
// as they stand: the on-hand list hands over a product's own name, and
// "Süt" must find the movements of "Süt" although the database upper-cases
// its "ü" and the search text keeps it.
QString productCondition(const QString& column, const QString& param, int maxTyped,
                         const QString& typed)
{
    return QStringLiteral("(%1 or %2 LIKE CAST(:%3 AS VARCHAR(%4)) ESCAPE '\\')")
        .arg(ProductSearch::containsCondition(column, param, maxTyped, typed), column,
             param + AsStoredSuffix)
        .arg(maxTyped * 2 + 2);
}

} // namespace

bool MovementSearch::namesProduct() const
{
    return !barcode.isEmpty() || !name.isEmpty() || isSet(category);
}

QString MovementSearch::sql() const
{
    // A product condition turns the outer join into an inner one (a missing
    // product fails it anyway), which lets the engine start from the
    // products.
    QString sql = QStringLiteral("SELECT stok_hareket.*, stok.stok_adi, stok.barkod, stok.birim, "
                                 "kategori.kategori from stok_hareket ");
    sql += namesProduct() ? QStringLiteral("inner join ") : QStringLiteral("left outer join ");
    sql += QStringLiteral("stok on (stok_hareket.stok_id = stok.id) "
                          "left outer join kategori on (stok.kategori_id = kategori.id)");
    auto condition = [&sql, first = true](const QString& text) mutable {
        sql += first ? QStringLiteral(" where ") : QStringLiteral(" and ");
        sql += text;
        first = false;
    };
    if (!documentNumber.isEmpty())
        condition(ProductSearch::containsCondition(QStringLiteral("stok_hareket.evrak_no"),
                                                   DocumentParam, DocumentMaxLength,
                                                   documentNumber));
    if (hasPeriod())
        condition(QStringLiteral("stok_hareket.tarih between CAST(:%1 AS DATE) and "
                                 "CAST(:%2 AS DATE)")
                      .arg(FromParam, ToParam));
    if (isSet(direction))
        condition(QStringLiteral("stok_hareket.giris_cikis = :%1").arg(DirectionParam));
    if (isSet(origin))
        condition(QStringLiteral("stok_hareket.islem_yeri = :%1").arg(OriginParam));
    if (!user.isEmpty())
        condition(QStringLiteral("stok_hareket.kullanici = CAST(:%1 AS VARCHAR(%2))")
                      .arg(UserParam)
                      .arg(UserMaxLength));
    if (!barcode.isEmpty()) {
        condition(productCondition(QStringLiteral("stok.barkod"), BarcodeParam,
                                   ProductSearch::BarcodeMaxLength, barcode));
        // Adds no row and drops none: a barcode that holds the typed text
        // either is that text or is longer than it. Said this way the engine
        // finds the few candidates through indexes (the barcode, its
        // upper-cased form, its length) instead of reading every product, and
        // the condition above still decides.
        condition(QStringLiteral("(upper(stok.barkod) = CAST(:%1 AS VARCHAR(%4)) or stok.barkod "
                                 "= CAST(:%2 AS VARCHAR(%4)) or char_length(stok.barkod) >= :%3)")
                      .arg(WholeBarcodeCaseParam, WholeBarcodeParam, BarcodeLengthParam)
                      .arg(ProductSearch::BarcodeMaxLength));
    }
    if (!name.isEmpty())
        condition(productCondition(QStringLiteral("stok.stok_adi"), NameParam,
                                   ProductSearch::NameMaxLength, name));
    if (isSet(category))
        condition(QStringLiteral("stok.kategori_id = :%1").arg(CategoryParam));
    sql += QStringLiteral(" order by stok_hareket.id");
    return sql;
}

QVariantMap MovementSearch::params() const
{
    QVariantMap p;
    if (!documentNumber.isEmpty())
        p.insert(DocumentParam, ProductSearch::containsPattern(documentNumber));
    if (hasPeriod()) {
        p.insert(FromParam, from);
        p.insert(ToParam, to);
    }
    if (isSet(direction))
        p.insert(DirectionParam, direction);
    if (isSet(origin))
        p.insert(OriginParam, origin);
    if (!user.isEmpty())
        p.insert(UserParam, user);
    if (!barcode.isEmpty()) {
        p.insert(BarcodeParam, ProductSearch::containsPattern(barcode));
        p.insert(BarcodeParam + AsStoredSuffix, ProductSearch::literalPattern(barcode));
        p.insert(WholeBarcodeCaseParam, ProductCode::searchCase(barcode));
        p.insert(WholeBarcodeParam, barcode);
        // ">=" one more, not ">": the engine would walk every barcode of the
        // typed length in the index to skip past them.
        p.insert(BarcodeLengthParam, barcode.size() + 1);
    }
    if (!name.isEmpty()) {
        p.insert(NameParam, ProductSearch::containsPattern(name));
        p.insert(NameParam + AsStoredSuffix, ProductSearch::literalPattern(name));
    }
    if (isSet(category))
        p.insert(CategoryParam, category);
    return p;
}

void MovementSearch::applyTo(db::Dataset& dataset) const
{
    dataset.setSelectSql(sql());
    const QVariantMap values = params();
    for (auto it = values.cbegin(); it != values.cend(); ++it)
        dataset.setParam(it.key(), it.value());
}

} // namespace data
