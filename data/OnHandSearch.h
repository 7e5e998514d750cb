#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace db {
class Dataset;
}

namespace data {

// The select behind the on-hand list ("Ürün Mevcut Listesi"): one row per
// product with what came in (TGIRIS), what went out (TCIKIS) and what is
// on hand (MEVCUT = in minus out), summed over the product's movements,
// ordered by name (the column's own order).
//
//   - A product without movements has 0, 0, 0.
//   - A period sums only the movements in it (both days included) and
//     lists only the products that have one there; MEVCUT is then the
//     change within the period, not the stock at its end.
//   - A stock situation keeps the products whose MEVCUT is above 0, at or
//     below the product's minimum, at or above its maximum, below 0 or 0.
//     An empty minimum or maximum never matches.
//   - Barcode and name are contains-patterns, bound, as every list
//     searches; the category is the product's.
//
// Each product's sums are read from its own movements through the index on
// the product key, and the products come in name order from the index on
// the name: the first screen of a shop with a million products costs a
// screenful of look-ups instead of summing every movement before the first
// row shows. The rows are those of summing the joined movements per
// product.
struct OnHandSearch
{
    // The stock situations, by the values the choice stores.
    enum class Situation
    {
        All = 0,       // "Tüm Ürünler"
        InStock = 1,   // "Stokta Bulunanlar Ürünler": MEVCUT > 0
        AtMinimum = 2, // "Minumum Seviyede Olan Ürünler": MEVCUT <= MINIMUM
        AtMaximum = 3, // "Maksimum Seviyede Olan Ürünler": MEVCUT >= MAKSIMUM
        Negative = 5,  // "Ekside Olan Ürünler": MEVCUT < 0
        Zero = 6       // "Mevcut Sıfır Olan Ürünler": MEVCUT = 0
    };

    QString barcode;   // part of STOK.BARKOD
    QString name;      // part of STOK.STOK_ADI
    QVariant category; // a KATEGORI.ID; null for any
    QDate from;        // the period; both or nothing
    QDate to;
    Situation situation = Situation::All;

    bool hasPeriod() const { return from.isValid() && to.isValid(); }

    QString sql() const;
    QVariantMap params() const;
    void applyTo(db::Dataset& dataset) const;
};

} // namespace data
