/*
 * Looks up, in the caller's transaction, the lowest-keyed other product row with the same barcode
 * and returns its key and name.
 */
#include "data/BarcodeOwner.h"

#include "data/ProductCode.h"
#include "db/Query.h"

namespace data {

std::optional<BarcodeOwner> BarcodeOwner::find(db::Transaction& tr, const QString& barcode,
                                               const QVariant& productId)
{
    // Texts that ProductCode says no barcode column can match or hold are not sent to the database
    // at all.
    if (barcode.isEmpty() || !ProductCode::canMatch(barcode) ||
        !ProductCode::refusal(barcode).isEmpty())
        return std::nullopt;
    // A row that has no key yet (null) is compared with every product.
    db::Query query(tr, QStringLiteral("select first 1 id, stok_adi from stok"
                                       " where barkod = :BARKOD and id is distinct from :ID"
                                       " order by id"));
    query.setParam(QStringLiteral("BARKOD"), barcode);
    query.setParam(QStringLiteral("ID"), productId);
    query.execute();
    // No other product carries the barcode.
    if (query.eof())
        return std::nullopt;
    BarcodeOwner owner;
    owner.id = query.field(QStringLiteral("ID")).asInt64();
    owner.name = query.field(QStringLiteral("STOK_ADI")).asString();
    return owner;
}

} // namespace data
