#pragma once

#include "core/Decimal.h"

#include <QDate>
#include <QTime>
#include <QVariant>
#include <optional>

namespace data {

class ShopData;

// The work behind the movement entry dialog, on the shop's shared movement
// dataset (ShopData::movements) and label queue (ShopData::labelQueue),
// both in the stock transaction (ShopData::stockTransaction). The callers
// prepare the dataset with one of the open functions and show the dialog;
// nothing here commits except save() and queueLabels().
//
// The dataset is opened on the one movement it is about (by key), never on
// the whole table: a shop's movements run into millions.
namespace StockMovement {

enum class Direction
{
    In = 1, // GIRIS_CIKIS 1: "Stok Giriş", "Ürün Giriş"
    Out = 2 // GIRIS_CIKIS 2: "Stok Çıkış", "Ürün Çıkış"
};

// A manual movement of a product, posted in the stock transaction: the
// direction, the date and time given, the product, and as unit price the
// product's purchase price (in) or sale price (out). The row is read back,
// so the product's barcode, name and unit and the amounts the database
// works out show at once. False when the product is not there (any more):
// nothing is posted then.
bool openNew(ShopData& shop, qint64 productId, Direction direction, const QDate& date,
             const QTime& time);

// A new movement with every column of an existing one but its key
// (product, quantity, direction, date, time, price, document number,
// origin, user), posted and in edit mode again. False when the movement is
// not there (any more).
bool openCopy(ShopData& shop, qint64 movementId);

// The dataset on one existing movement: in edit mode for a change, or with
// its permission to change rows withdrawn for viewing. False when the
// movement is not there (any more).
bool openExisting(ShopData& shop, qint64 movementId, bool readOnly);

// Posts a pending change so that the database works out the amounts again,
// and goes back into edit mode. Nothing happens while the dataset is
// closed, read-only or not editing.
void recalculate(ShopData& shop);

// Posts what is pending and commits the stock transaction (retaining).
void save(ShopData& shop);
// Undoes everything since the stock transaction's last commit.
void discard(ShopData& shop);
// Closes the dataset and gives back its permission to change rows.
void close(ShopData& shop);

// Puts the movement's product on the label print queue (BARKOD), with as
// many labels as its quantity rounded to a whole number (a half to the even
// neighbour), and commits the stock transaction (retaining): the movement
// as last posted becomes permanent with it. Nothing happens without a
// product.
void queueLabels(ShopData& shop);

// The labels a quantity gives: rounded to a whole number, a half to the
// even neighbour (2.5 -> 2, 3.5 -> 4); an empty quantity gives none.
qint64 labelCount(const std::optional<core::Decimal>& quantity);

} // namespace StockMovement

} // namespace data
