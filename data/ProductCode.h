#pragma once

#include <QString>

namespace data {

// A product code as a cashier types or scans it into a box that looks it
// up (the sale screen's scan box, the price check). Checked before any
// statement runs, so that hostile or mistaken text gets a Turkish answer
// instead of an engine error.
namespace ProductCode {

// STOK.BARKOD is VARCHAR(50): a longer code cannot match any product.
constexpr int MaxLength = 50;

// The message for a text with a character the database cannot hold (an
// emoji, a letter of another alphabet); empty when every character fits.
// `where` is the box in the locative: "Barkodda", "Ürün adında".
QString refusal(const QString& typed, const QString& where = QStringLiteral("Barkodda"));
// A search text as the lists compare it with UPPER(column): only a to z
// are upper-cased, so that a typed Turkish "i" does not turn into "İ".
QString searchCase(const QString& typed);
// Whether a product could have this code (or, for the price check, this
// part of a code) at all.
bool canMatch(const QString& typed);

} // namespace ProductCode

} // namespace data
