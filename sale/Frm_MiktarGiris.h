#pragma once

#include "sale/LineValueDialog.h"

namespace sale {

// "Miktar Giriş": the quantity of the basket's current line. The box uses
// the money format, not the quantity format.
class TFrm_MiktarGiris : public LineValueDialog
{
    Q_OBJECT
public:
    explicit TFrm_MiktarGiris(db::Dataset& basket, QWidget* parent = nullptr);
};

} // namespace sale
