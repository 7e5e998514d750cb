#pragma once

#include "stock/ProductUpdateWindow.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace core {
class NumberFormatItem;
}
namespace ui {
class NumberEdit;
}

namespace stock {

// "Hızlı Fiyat Değişiklik" (header "HIZLI FİYAT DEĞİŞİKLİK"): the products
// found by the product list's search, whose sale or purchase prices are
// typed one by one into the grid or recomputed all at once by one of seven
// formulas with "Fiyat Değiştir". Opened by the ribbon (administrators
// only) as a single window beside the sale screen, through create().
//
// "Fiyat Değiştir" changes every row of the search result, also the rows
// not scrolled into view, in one transaction (data::PriceChange): an error
// or a cancel leaves every price as it was. Before it changes more than one
// product it asks, so that one mistyped value cannot reprice the shop
// unnoticed.
class PriceUpdateWindow : public ProductUpdateWindow
{
    Q_OBJECT
public:
    explicit PriceUpdateWindow(QWidget* parent = nullptr);
    ~PriceUpdateWindow() override;

    // The ribbon's factory: a new window, or nullptr while one is open.
    static QWidget* create(QWidget* parent);

    // "Fiyat Değiştir"
    void changePrices();

    QComboBox* priceBox;      // "Fiyat Seçiniz :": 1 sale, 2 purchase price
    QComboBox* methodBox;     // "İşlem Şekli :": the seven formulas, 1..7
    ui::NumberEdit* valueBox; // "Değer/Oran :"
    QLabel* formulaLabel;     // the chosen formula
    QLabel* statusLabel;
    QPushButton* changeButton;

    // How long a run goes before its progress window shows, in ms.
    int progressDelay = 800;

    // The one open window, cleared when it is destroyed.
    static PriceUpdateWindow* instance;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildPanel();

    core::NumberFormatItem* m_valueFormat;
};

} // namespace stock
