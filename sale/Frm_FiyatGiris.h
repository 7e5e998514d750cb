#pragma once

#include "sale/LineValueDialog.h"

namespace sale {

// "Fiyat Giriş": the price of the basket's current line.
class TFrm_FiyatGiris : public LineValueDialog
{
    Q_OBJECT
public:
    explicit TFrm_FiyatGiris(db::Dataset& basket, QWidget* parent = nullptr);
};

} // namespace sale
