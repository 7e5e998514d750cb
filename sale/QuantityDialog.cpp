/*
 * Fills the basket's MIKTAR field through LineValueDialog, with captions and the shop's money
 * format.
 */
#include "sale/QuantityDialog.h"

#include "data/DataModules.h"

namespace sale {

QuantityDialog::QuantityDialog(db::Dataset& basket, QWidget* parent)
    : LineValueDialog(basket, QStringLiteral("MIKTAR"), QStringLiteral("Miktar Giriş"),
                      QStringLiteral(" YENİ MİKTAR GİRİŞ"), data::shop().moneyFormat, parent)
{
    setObjectName(QStringLiteral("quantityDialog"));
}

} // namespace sale
