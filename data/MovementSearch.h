#pragma once

#include <QDate>
#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace db {
class Dataset;
}

namespace data {

// The select behind the stock movement list ("Ürün Hareket Listesi"): the
// movements (STOK_HAREKET) with their product's name, barcode and unit and
// the product's category joined in, filtered by what the search panel
// holds, in the order they were made (the movement's key).
//
// Every filled criterion adds one condition; a movement is listed only when
// it meets all of them. What the user typed is bound, never written into
// the statement: the texts as contains-patterns on the upper-cased columns
// (only a to z upper-cased, as every list searches), the user's full name
// as an exact match, and the period as two dates, both days included,
// whatever the workstation's date format. A period needs both ends; one
// alone sets no condition.
//
// The barcode and name also match as they stand, case and all: the on-hand
// list hands over a product's own name, which must find that product's
// movements even when it has a lower-case Turkish letter (the database
// upper-cases it, the search text keeps it as typed).
//
// When a condition names the product (barcode, name or category), the
// movements are reached from the products that match, by the product key:
// a movement without a product could never meet such a condition, so the
// rows are the same, but a shop with millions of movements finds one
// product's few without reading them all.
struct MovementSearch
{
    // The longest texts the boxes take: the columns they search.
    static constexpr int DocumentMaxLength = 50;
    static constexpr int UserMaxLength = 100;

    QVariant direction;     // GIRIS_CIKIS: 1 in, 2 out; invalid or null for all
    QVariant origin;        // ISLEM_YERI: 1 manual entry, 2 quick sale; null for all
    QString documentNumber; // part of EVRAK_NO
    QString user;           // KULLANICI exactly (a user's full name); empty for any
    QDate from;             // the period, both days included; both or nothing
    QDate to;
    QString barcode;   // part of STOK.BARKOD
    QString name;      // part of STOK.STOK_ADI
    QVariant category; // a KATEGORI.ID; null for any

    bool hasPeriod() const { return from.isValid() && to.isValid(); }
    bool namesProduct() const;

    QString sql() const;
    QVariantMap params() const;
    // Sets the statement and its parameters on a closed dataset.
    void applyTo(db::Dataset& dataset) const;
};

} // namespace data
