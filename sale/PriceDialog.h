#pragma once

#include "sale/LineValueDialog.h"

namespace sale {

// "Fiyat Giriş", opened by "FİYAT" (F8) on the sale screen: the price of the
// basket's current line.
class PriceDialog : public LineValueDialog
{
    Q_OBJECT
public:
    explicit PriceDialog(db::Dataset& basket, QWidget* parent = nullptr);
};

} // namespace sale
