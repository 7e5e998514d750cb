#pragma once

#include "db/Dataset.h"

#include <QDialog>
#include <functional>

class QButtonGroup;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ui {
class GridView;
class NumberEdit;
} // namespace ui

namespace sale {

class SaleScreen;

// "Ürünler", opened by "ÜRÜN SEÇ" (F10) on the sale screen: the cashier
// finds products by part of the barcode, part of the name and the
// category, and puts the chosen one into the basket without scanning it,
// with the quantity of the picker's own box. It stays open for several
// picks until the cashier closes it; a return line is added while the sale
// screen is in return mode.
//
// Each command is a public method, so a test runs it as a key or a click
// would.
class ProductPicker : public QDialog
{
    Q_OBJECT
public:
    explicit ProductPicker(SaleScreen& screen, QWidget* parent = nullptr);
    ~ProductPicker() override;

    // Opens the picker modally over the sale screen, with the product card
    // its "Yeni" shows (see setProductCard()); does nothing while one is
    // open.
    static void open(SaleScreen& screen, std::function<void()> productCard = {});

    // ---- Commands ----------------------------------------------------
    void search();     // "Sorgula" (F5)
    void pick();       // "Ürün Seç (F10)", Enter or a double click in the grid
    void newProduct(); // "Yeni"

    // The product card comes with a later part of the program: it plugs in
    // here and is shown on a new product row; until then "Yeni" stays
    // disabled.
    void setProductCard(std::function<void()> open);

    // ---- Data ----------------------------------------------------------
    db::Dataset categories; // the category choice
    db::Dataset results;    // the result grid; rebuilt by every search

    // ---- Controls ------------------------------------------------------
    QLineEdit* barcodeBox;
    QLineEdit* nameBox;
    QComboBox* categoryBox;
    QRadioButton* byBarcodeButton;
    QRadioButton* byNameButton;
    QButtonGroup* sortGroup; // 1 by barcode, 2 by name, none checked: no order
    QPushButton* searchButton;
    ui::GridView* resultGrid;
    ui::NumberEdit* quantityBox;
    QPushButton* newProductButton;
    QPushButton* closeButton;
    QPushButton* pickButton;

    // The one open instance, cleared when it is destroyed.
    static ProductPicker* instance;

private:
    void buildUi();
    void bindKeys();
    void loadCategories();
    void clearSort();
    void warn(const QString& text);

    SaleScreen& m_screen;
    std::function<void()> m_productCard;
};

} // namespace sale
