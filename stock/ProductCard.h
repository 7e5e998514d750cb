#pragma once

#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class NumberEdit;
}

namespace stock {

// Tells whoever shows products that the product card has committed them.
// One object for the whole run: ProductCard::notifier().
class ProductCardNotifier : public QObject
{
    Q_OBJECT
signals:
    // After every "Kaydet", once the stock transaction is committed and
    // before the card closes. An open product list re-reads its rows here.
    void saved();
};

// "Ürün Kartı": one product (a row of STOK) filled in or changed. A modal
// dialog opened with open() by the product list ("Yeni", "Kopyala",
// "Düzenle", "İncele") and by the product picker's "Yeni".
//
// The card never loads a product itself. Its caller prepares the shared
// product dataset (data::ShopData::products) and leaves it on the row to
// show: a new row posted at once, a copied row, or an existing product.
// Everything typed goes into that dataset, inside the stock transaction
// (data::ShopData::stockTransaction):
//   "Kaydet" posts the row and commits the transaction (retaining), so the
//            caller's new row, the changes and the card's own new rows
//            become permanent together; then notifier() emits saved();
//   "İptal"  rolls back everything since the transaction's last commit,
//            the caller's new row included.
// Either closes the card; nothing else does (no close box, Escape does
// nothing). When it closes, the card closes the product dataset and the
// shared unit list.
//
// A barcode that another product already carries is not refused: "Yeni"
// and "Kaydet" ask first ("Bu barkod başka bir üründe kullanılıyor: …"),
// Yes keeps it, No returns to the barcode box. A database error on "Kaydet"
// (a text longer than its column, a number out of range) leaves the card
// open with everything typed; the program's error box shows it.
//
// Enter moves to the next box like Tab. Each command is a public method, so
// a test runs it as a click would.
class ProductCard : public QDialog
{
    Q_OBJECT
public:
    enum class Mode
    {
        // The prepared row can be changed ("Yeni", "Kopyala", "Düzenle").
        Edit,
        // Read-only ("İncele"): "Yeni", "Kaydet" and the barcode button are
        // disabled and the boxes take no input. The card withdraws the
        // dataset's permission to change rows while it is open and gives it
        // back when it closes; a caller that withdrew it already is fine.
        View
    };

    explicit ProductCard(Mode mode = Mode::Edit, QWidget* parent = nullptr);
    ~ProductCard() override;

    // Shows the card modally on the prepared row and returns when it
    // closes: QDialog::Accepted after "Kaydet" (the row is committed),
    // QDialog::Rejected after "İptal" (the stock transaction is rolled
    // back). While a card is open, does nothing and returns Rejected.
    static int open(QWidget* parent, Mode mode);

    static ProductCardNotifier& notifier();

    Mode mode() const { return m_mode; }

    // ---- Commands ----------------------------------------------------
    void newProduct();      // "Yeni": another new product, after this one
    void save();            // "Kaydet"
    void discard();         // "İptal"
    void generateBarcode(); // "Otomatik Barkod Oluştur"
    void editCategories();  // the small button beside "Kategori"
    void editUnits();       // the small button beside "Birim :"

    // ---- Controls (in focus order) -----------------------------------
    QLineEdit* barcodeBox;
    QPushButton* generateBarcodeButton;
    QLineEdit* nameBox;
    QComboBox* categoryBox;
    QPushButton* categoriesButton;
    QComboBox* unitBox;
    QPushButton* unitsButton;
    ui::NumberEdit* purchasePriceBox;
    ui::NumberEdit* salePriceBox;
    ui::NumberEdit* minimumBox;
    ui::NumberEdit* maximumBox;
    QPushButton* newButton;
    QPushButton* saveButton;
    QPushButton* cancelButton;

    // The one open card, cleared when it is destroyed.
    static ProductCard* instance;

    // Only "Kaydet" and "İptal" close the card.
    void reject() override {}

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void buildUi();
    void bindKeys();
    // The boxes as the dataset's current row holds them.
    void showRow();
    void loadCategories();
    void loadUnits();
    void showCategory();
    void showUnit();
    void writeText(const QString& field, const QString& text);
    void writeValue(const QString& field, const QVariant& value);
    // Asks about a barcode another product has; false when the user wants
    // to change it (the barcode box then has the focus).
    bool barcodeAccepted();

    Mode m_mode;
    bool m_writing = false;
    bool m_closed = false;
};

} // namespace stock
