#pragma once

#include "data/StockMovement.h"
#include "db/Dataset.h"

#include <QWidget>
#include <functional>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ui {
class GridView;
}

namespace stock {

// "Ürünler" (header "STOK KARTLARI"): the products, searched by part of the
// barcode, part of the name and the category, and created, copied, edited,
// viewed, deleted and exported from here. Opened by the ribbon's
// "Ürün Tanımları" (administrators only) as a single window beside the sale
// screen, through create(); it stays above the sale screen until closed.
//
// The list stays empty until the first "Sorgula". Its rows are read from
// the database as the user scrolls. The four card commands prepare the
// shared product dataset (data::ShopData::products) the way the product
// card expects it and then hand over to the card, which is plugged in with
// setProductCard().
//
// Each command is a public method, so a test runs it as a click would.
class ProductList : public QWidget
{
    Q_OBJECT
public:
    // What the product card is opened for. The shared product dataset is
    // ready when the card is called:
    //   New:  an empty product row, posted, in the stock transaction;
    //   Copy: a new row carrying every column of the focused product but
    //         the key, posted and in edit mode again;
    //   Edit: the focused product;
    //   View: the focused product, with the dataset read-only.
    enum class CardMode
    {
        New,
        Copy,
        Edit,
        View
    };

    // Window: the ribbon's list. Embedded: the same search and commands as
    // a page of another window (the label window's product side): it is
    // not the one open list, and has no header, no stock movement commands
    // and no keys of a window.
    enum class Mode
    {
        Window,
        Embedded
    };

    explicit ProductList(QWidget* parent = nullptr, Mode mode = Mode::Window);
    ~ProductList() override;

    // The ribbon's factory: a new list with the product card plugged in,
    // or nullptr while one is open.
    static QWidget* create(QWidget* parent);
    // An embedded list with the product card plugged in.
    static ProductList* createEmbedded(QWidget* parent);

    // ---- Commands ----------------------------------------------------
    void search();        // "Sorgula"
    void newProduct();    // "Yeni"
    void copyProduct();   // "Kopyala"
    void editProduct();   // "Düzenle"
    void viewProduct();   // "İncele"
    void deleteProduct(); // "Sil"
    void exportToExcel(); // "Excel'e Aktar >>"
    // "Stok Giriş" / "Stok Çıkış": a manual movement of the focused
    // product in the movement entry, priced at its purchase price (in) or
    // sale price (out). Nothing happens before a search or on an empty
    // list.
    void stockIn();
    void stockOut();
    // Reads the list again with its current statement and keeps the
    // focused product when it is still there; before any search it opens
    // with every product in key order. The category choice is read again
    // too, keeping the chosen one. The product card calls it after a save,
    // and the card commands after the card has closed.
    void reread();

    // The product card plugs in here; it is shown modally and returns when
    // the card is closed. Until it is plugged in, the four card commands
    // stay disabled.
    void setProductCard(std::function<void(CardMode)> open);

    // ---- Data ----------------------------------------------------------
    db::Dataset categories;  // the category choice
    db::Dataset productRows; // the list; rebuilt by every search

    // ---- Controls ------------------------------------------------------
    QLabel* headerLabel;
    QPushButton* closeButton;
    QLineEdit* barcodeBox;
    QLineEdit* nameBox;
    QComboBox* categoryBox;
    QRadioButton* byBarcodeButton;
    QRadioButton* byNameButton;
    QButtonGroup* sortGroup; // 1 by barcode, 2 by name, none checked: no order
    QPushButton* searchButton;
    QPushButton* newButton;
    QPushButton* copyButton;
    QPushButton* editButton;
    QPushButton* viewButton;
    QPushButton* deleteButton;
    QPushButton* importButton;
    QPushButton* exportButton;
    QPushButton* stockInButton;
    QPushButton* stockOutButton;
    QPushButton* movementImportButton;
    ui::GridView* productGrid;

    // The one open list, cleared when it is destroyed.
    static ProductList* instance;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildUi(Mode mode);
    void plugProductCard();
    void bindKeys();
    void loadCategories();
    void clearSort();
    // The focused product's key; false (after the message) when the list
    // has no rows.
    bool focusedProduct(qint64* id, const QString& emptyMessage);
    // Opens the shared product dataset on one product.
    void openCard(qint64 id);
    void manualMovement(data::StockMovement::Direction direction);

    std::function<void(CardMode)> m_productCard;
    bool m_centred = false;
};

} // namespace stock
