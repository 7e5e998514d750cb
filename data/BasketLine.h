#pragma once

#include "core/Decimal.h"

#include <QString>

namespace data {

// The limits of one basket line (TMP_SATIS): the quantity must fit MIKTAR
// (NUMERIC(18,4)) and quantity × price must fit TUTAR (NUMERIC(18,6)), which
// the table's trigger works out. Checked before a line is posted, so that a
// barcode typed into a quantity box is refused in Turkish instead of
// failing inside the database.
namespace BasketLine {

// Empty when the line fits; otherwise the message to show.
QString check(const core::Decimal& quantity, const core::Decimal& price);

} // namespace BasketLine

} // namespace data
