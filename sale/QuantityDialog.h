#pragma once

#include "sale/LineValueDialog.h"

namespace sale {

// "Miktar Giriş", opened by "MİKTAR" (F12) on the sale screen: the quantity
// of the basket's current line. The box uses
// the money format, not the quantity format.
class QuantityDialog : public LineValueDialog
{
    Q_OBJECT
public:
    explicit QuantityDialog(db::Dataset& basket, QWidget* parent = nullptr);
};

} // namespace sale
