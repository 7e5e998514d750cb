#pragma once

#include <QString>
#include <QVariant>
#include <optional>

namespace db {
class Transaction;
}

namespace data {

// Another product that carries a barcode. A scanner shop with two products
// on one barcode sells whichever the scan finds first, so the product card
// asks before it keeps a barcode that is taken.
struct BarcodeOwner
{
    qint64 id = 0;
    QString name; // STOK_ADI, empty when the product has none

    // The product, other than `productId`, with exactly this barcode (the
    // lowest key when there are several); nullopt when there is none. Read
    // in `tr`, so products posted there and not yet committed count too.
    // An empty barcode belongs to nobody; a text no barcode column can hold
    // (too long, or a character the database cannot store) is not looked
    // up.
    static std::optional<BarcodeOwner> find(db::Transaction& tr, const QString& barcode,
                                            const QVariant& productId);
};

} // namespace data
