#pragma once

#include "db/Dataset.h"

#include <QWidget>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class DateBox;
class GridView;
} // namespace ui

namespace stock {

// "Ürün Mevcut Listesi": per product, what came in, what went out and what
// is on hand, summed from its stock movements (data::OnHandSearch), to see
// what to reorder. Searched by part of the barcode and name, the category,
// a period and a stock situation ("Tüm Ürünler", "Stokta Bulunanlar
// Ürünler", the minimum and maximum levels, "Ekside Olan Ürünler",
// "Mevcut Sıfır Olan Ürünler"). A period sums only its movements and
// lists only the products that have one in it. Opened by the ribbon's
// "Ürün Mevcut Listesi" (administrators only) as one window beside the sale
// screen (create()); "Ürün Hareket" shows the focused product's movements
// in the movement list.
//
// Each command is a public method, so a test runs it as a click would.
class OnHandList : public QWidget
{
    Q_OBJECT
public:
    explicit OnHandList(QWidget* parent = nullptr);
    ~OnHandList() override;

    static QWidget* create(QWidget* parent);

    // ---- Commands ----------------------------------------------------
    void search();           // "Sorgula"
    void productMovements(); // "Ürün Hareket"
    void exportToExcel();    // "Excel'e Aktar >>"

    // ---- Data ----------------------------------------------------------
    db::Dataset categories;
    db::Dataset productRows;

    // ---- Controls ------------------------------------------------------
    QLabel* headerLabel;
    QPushButton* closeButton;
    QLineEdit* barcodeBox;
    QLineEdit* nameBox;
    QComboBox* categoryBox;
    ui::DateBox* fromBox;
    ui::DateBox* toBox;
    QButtonGroup* situationGroup; // ids are the situations' values
    QPushButton* searchButton;
    QPushButton* movementsButton;
    QPushButton* exportButton;
    ui::GridView* productGrid;

    static OnHandList* instance;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildUi();
    void loadCategories();

    bool m_centred = false;
};

} // namespace stock
