#pragma once

#include <QString>

class QButtonGroup;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLineEdit;
class QRadioButton;
class QWidget;

namespace ui {

// The search controls of the windows that look for products (the till's
// product picker, the product list): a barcode part, a name part, a
// category, and the order of the rows. Each box has its caption as buddy;
// the category list reads out under the category caption. The window lays
// out `boxes` and `sortBox` and keeps the control pointers it uses.
struct ProductCriteria
{
    // What differs between the windows: the captions as each window's own
    // text gives them, and the lengths of the columns searched.
    struct Captions
    {
        QString category;  // "Grup Adı", "Kategori"
        QString byBarcode; // "Barkod Koduna Göre", ...
        int barcodeLength = 0;
        int nameLength = 0;
    };

    QLineEdit* barcodeBox = nullptr;
    QLineEdit* nameBox = nullptr;
    QComboBox* categoryBox = nullptr;
    QRadioButton* byBarcodeButton = nullptr;
    QRadioButton* byNameButton = nullptr;
    QButtonGroup* sortGroup = nullptr; // 1 by barcode, 2 by name; by barcode at first
    QGridLayout* boxes = nullptr;      // the captions and boxes, in three rows
    QGroupBox* sortBox = nullptr;      // "Sıralama"

    static ProductCriteria build(QWidget* window, const Captions& captions);
};

} // namespace ui
