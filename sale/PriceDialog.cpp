/*
 * Fills the basket's FIYAT field through LineValueDialog, with captions and the shop's money
 * format.
 */
#include "sale/PriceDialog.h"

#include "data/DataModules.h"

namespace sale {

PriceDialog::PriceDialog(db::Dataset& basket, QWidget* parent)
    : LineValueDialog(basket, QStringLiteral("FIYAT"), QStringLiteral("Fiyat Giriş"),
                      QStringLiteral(" YENİ FİYAT GİRİŞ"), data::shop().moneyFormat, parent)
{
    setObjectName(QStringLiteral("priceDialog"));
}

} // namespace sale
