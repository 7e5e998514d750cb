#pragma once

#include "db/Query.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace sale {

// "Fiyat Gör", opened by "FİYAT GÖR" (F11) on the sale screen: the cashier
// scans a barcode, or types part of one, and sees the product's name and
// sale price; the open sale is not touched.
class PriceCheckDialog : public QDialog
{
    Q_OBJECT
public:
    explicit PriceCheckDialog(QWidget* parent = nullptr);
    ~PriceCheckDialog() override;

    // Enter in the barcode box: looks the typed text up as a part of a
    // barcode and shows the first product found.
    void lookup();

    QLineEdit* barcodeBox;
    QLabel* productNameLabel;
    QLineEdit* priceBox;
    QPushButton* closeButton;

    db::Query productSearch;

    // The one open instance, cleared when it is destroyed.
    static PriceCheckDialog* instance;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showPrice(const QVariant& price);

    QVariant m_price;
};

} // namespace sale
