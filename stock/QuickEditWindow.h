#pragma once

#include "stock/ProductUpdateWindow.h"

namespace stock {

class CategoryCellDelegate;

// "Ürün Hızlı Güncelleme" (header "ÜRÜN HIZLI GÜNCELLEME"): the products
// found by the product list's search, whose name, barcode, category and
// prices are typed straight into the grid. Each changed cell is written and
// committed at once, so the product list and the till find the change
// immediately. The "Kategori" cell offers the categories in a drop-down and
// sets the product's category. Opened by the ribbon (administrators only)
// as a single window beside the sale screen, through create().
class QuickEditWindow : public ProductUpdateWindow
{
    Q_OBJECT
public:
    explicit QuickEditWindow(QWidget* parent = nullptr);
    ~QuickEditWindow() override;

    // The ribbon's factory: a new window, or nullptr while one is open.
    static QWidget* create(QWidget* parent);

    CategoryCellDelegate* categoryEditor;

    // The one open window, cleared when it is destroyed.
    static QuickEditWindow* instance;

protected:
    void commitOwnEditor() override;
};

} // namespace stock
