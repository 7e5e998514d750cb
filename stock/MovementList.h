#pragma once

#include "db/Dataset.h"

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class DateBox;
class GridView;
} // namespace ui

namespace stock {

// "Ürün Hareket Listesi": the stock movements (purchases, breakage and own
// use entered by hand, imported receipts, every sale and return of the
// till) searched by direction, origin, document number, user, period,
// product and category, and copied, changed, viewed, deleted and exported
// from here. Opened by the ribbon's "Ürün Hareketler" (administrators
// only) and by the on-hand list's "Ürün Hareket", as one window beside the
// sale screen (create()).
//
// The list stays empty until the first "Sorgula" and reads its rows as the
// user scrolls. "Kopyala", "Düzenle" and "Sil" are for administrators only
// ("Yetkiniz Yok !"); "İncele" and the search are for everyone who has the
// window. "Düzenle" and "İncele" show the movement entry beside the list;
// while it is open they do nothing, and neither does "Kopyala", because
// all three work on the one shared movement dataset. A movement saved in
// the entry re-reads the list. Any movement can be deleted, a sale's too;
// the cash book and the receipt number stay as they are.
//
// Each command is a public method, so a test runs it as a click would.
class MovementList : public QWidget
{
    Q_OBJECT
public:
    explicit MovementList(QWidget* parent = nullptr);
    ~MovementList() override;

    // The ribbon's factory: a new list, or nullptr while one is open.
    static QWidget* create(QWidget* parent);
    // The open list, or a new one shown beside `parent`'s window, with the
    // product's barcode and name as search texts and the search run; the
    // other criteria stay as they were.
    static MovementList* showProduct(QWidget* parent, const QString& barcode, const QString& name);

    // ---- Commands ----------------------------------------------------
    void search();         // "Sorgula"
    void copyMovement();   // "Kopyala"
    void editMovement();   // "Düzenle"
    void viewMovement();   // "İncele"
    void deleteMovement(); // "Sil"
    void exportToExcel();  // "Excel'e Aktar >>"
    // Reads the list again, keeping the focused movement when it is still
    // there; nothing before the first search.
    void reread();

    // ---- Data ----------------------------------------------------------
    db::Dataset categories;
    db::Dataset users; // full names of the company's users
    db::Dataset movementRows;

    // ---- Controls ------------------------------------------------------
    QLabel* headerLabel;
    QPushButton* closeButton;
    QComboBox* directionBox; // "Tümü", "Ürün Giriş" (1), "Ürün Çıkış" (2)
    QComboBox* originBox;    // "Tümü", "Giriş/Çıkış" (1), "Vantiro" (2)
    QLineEdit* documentBox;
    QComboBox* userBox;
    ui::DateBox* fromBox;
    ui::DateBox* toBox;
    QLineEdit* barcodeBox;
    QLineEdit* nameBox;
    QComboBox* categoryBox;
    QPushButton* searchButton;
    QPushButton* copyButton;
    QPushButton* editButton;
    QPushButton* viewButton;
    QPushButton* deleteButton;
    QPushButton* exportButton;
    ui::GridView* movementGrid;

    static MovementList* instance;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildUi();
    void bindKeys();
    void loadChoices();
    // The focused movement's key, when the list is open and has one.
    bool focusedMovement(qint64* id);
    bool allowed();

    bool m_centred = false;
};

} // namespace stock
