/*
 * Builds the price dialog: a LineValueDialog that edits the FIYAT field of the basket's current
 * line, using the money format.
 */
#include "sale/Frm_FiyatGiris.h"

#include "data/DataModules.h"

namespace sale {

TFrm_FiyatGiris::TFrm_FiyatGiris(db::Dataset& basket, QWidget* parent)
    : LineValueDialog(basket, QStringLiteral("FIYAT"), QStringLiteral("Fiyat Giriş"),
                      QStringLiteral(" YENİ FİYAT GİRİŞ"),
                      data::Frm_DataModule().para_ondalik_format, parent)
{
    setObjectName(QStringLiteral("Frm_FiyatGiris"));
}

} // namespace sale
