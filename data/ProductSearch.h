#pragma once

#include "data/ProductCode.h"

#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace db {
class Dataset;
}

namespace data {

// The select behind the windows that search products by part of the
// barcode, part of the name and the category (the product list and the
// till's product picker), with the products' category name joined in.
//
// What the user typed is bound as a parameter, never written into the
// statement: an apostrophe cannot end the text early, and "%", "_" and the
// escape character stand for themselves. The texts are compared with the
// upper-cased columns after only a to z were upper-cased
// (ProductCode::searchCase), so a typed Turkish letter is searched as typed.
// The conditions are combined with AND; the order is by barcode, by name
// (both in Turkish collation) or the database's own.
//
//     data::ProductSearch search;
//     search.barcode = barcodeBox->text();
//     search.order = data::ProductSearch::Order::ByName;
//     search.applyTo(results); // then results.open()
struct ProductSearch
{
    enum class Order
    {
        None,
        ByBarcode,
        ByName
    };

    // The longest texts the search boxes take: the columns they search.
    static constexpr int BarcodeMaxLength = ProductCode::MaxLength;
    static constexpr int NameMaxLength = 250;

    QString barcode;   // part of STOK.BARKOD; empty for any
    QString name;      // part of STOK.STOK_ADI; empty for any
    QVariant category; // a KATEGORI.ID; invalid or null for any
    Order order = Order::ByBarcode;

    // The statement and the values of its parameters.
    QString sql() const;
    QVariantMap params() const;
    // Sets the statement and its parameters on a closed dataset.
    void applyTo(db::Dataset& dataset) const;

    // The typed text as a LIKE pattern (with ESCAPE '\') that finds it
    // anywhere in an upper-cased column.
    static QString containsPattern(const QString& typed);
    // The same for the text exactly as it stands, case and all.
    static QString literalPattern(const QString& text);
    // The condition that compares upper(column) with such a pattern bound
    // as :param, for a box that takes up to maxTyped characters. When the
    // typed text has no letter with a case (a barcode's digits), the
    // column is compared as it stands: upper() could change nothing the
    // pattern matches, and leaving it out spares the engine a case
    // conversion of every row it reads (a quarter of a barcode search).
    static QString containsCondition(const QString& column, const QString& param, int maxTyped,
                                     const QString& typed);
};

} // namespace data
