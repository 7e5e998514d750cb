#pragma once

#include "db/Query.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace stock {

// "Fiyat Gör": the cashier scans a barcode and sees the product's name and
// sale price; the open sale is not touched.
class TFrm_Barkod_Okut : public QDialog
{
    Q_OBJECT
public:
    explicit TFrm_Barkod_Okut(QWidget* parent = nullptr);
    ~TFrm_Barkod_Okut() override;

    // Enter in the barcode box: looks the typed text up as a part of a
    // barcode and shows the first product found.
    void lookup();

    QLineEdit* ed_barkod;
    QLabel* Label2;
    QLineEdit* cxCurrencyEdit1;
    QPushButton* cxButton9;

    db::Query Tbl_Stok_Liste;

    // The one open instance, cleared when it is destroyed.
    static TFrm_Barkod_Okut* Frm_Barkod_Okut;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void showPrice(const QVariant& price);

    QVariant m_price;
};

} // namespace stock
