/*
 * Builds the quantity dialog: a LineValueDialog that edits the MIKTAR field of the basket's
 * current line, with quantity titles and captions.
 */
#include "sale/Frm_MiktarGiris.h"

#include "data/DataModules.h"

namespace sale {

TFrm_MiktarGiris::TFrm_MiktarGiris(db::Dataset& basket, QWidget* parent)
    : LineValueDialog(basket, QStringLiteral("MIKTAR"), QStringLiteral("Miktar Giriş"),
                      QStringLiteral(" YENİ MİKTAR GİRİŞ"),
                      data::Frm_DataModule().para_ondalik_format, parent)
{
    setObjectName(QStringLiteral("Frm_MiktarGiris"));
}

} // namespace sale
