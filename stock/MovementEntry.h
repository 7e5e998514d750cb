#pragma once

#include "data/StockMovement.h"
#include "ui/StayOpenDialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace ui {
class DateBox;
class NumberEdit;
} // namespace ui

namespace stock {

// Tells the windows that show movements or the label queue what the
// movement entry has committed. One object for the whole run:
// MovementEntry::notifier().
class MovementEntryNotifier : public QObject
{
    Q_OBJECT
signals:
    // After "Kaydet" committed the movement, before the dialog closes. An
    // open movement list re-reads its rows here.
    void saved();
    // After "Barkod Yazdıra Aktar" committed a row of the label queue
    // (BARKOD). The label window re-reads its queue here.
    void labelsQueued();
};

// "Ürün Giriş/Çıkış": one stock movement (a row of STOK_HAREKET) entered or
// changed: its date, document number, quantity and unit price, with the
// product's barcode and name above, its unit and the amount (worked out by
// the database) shown read-only. The product, the direction and the time
// are the caller's.
//
// The callers open it with the function for what they want; each prepares
// the shared movement dataset (data::ShopData::movements, in the stock
// transaction) through data::StockMovement and shows the dialog on it:
//   openNew    a manual movement of a product ("Stok Giriş", "Stok Çıkış"
//              of the product list, the label window): modal;
//   openCopy   a copy of a movement ("Kopyala" of the movement list): modal;
//   openEdit   a movement changed ("Düzenle"): beside the caller;
//   openView   a movement read-only ("İncele"): beside the caller.
// One dialog at a time: while one is open these do nothing and return
// Rejected (or nullptr).
//
// "Kaydet" commits the stock transaction and tells notifier(); "İptal" rolls
// back everything since its last commit, so a new or copied movement goes
// again. "Barkod Yazdıra Aktar" puts the product on the label queue with the
// quantity (rounded half to even) as the number of labels, and commits:
// the movement as last posted stays, even after a later "İptal". Leaving
// the quantity or the price with a new value posts it, so "Tutar :" shows
// the database's amount before anything is saved. Enter moves on like Tab;
// Escape does nothing; there is no close box.
class MovementEntry : public ui::StayOpenDialog
{
    Q_OBJECT
public:
    enum class Mode
    {
        Edit,
        View // "Kaydet" off, the movement cannot be changed; labels can be queued
    };

    static int openNew(QWidget* parent, qint64 productId, data::StockMovement::Direction direction);
    static int openCopy(QWidget* parent, qint64 movementId);
    static MovementEntry* openEdit(QWidget* parent, qint64 movementId);
    static MovementEntry* openView(QWidget* parent, qint64 movementId);

    static MovementEntryNotifier& notifier();

    // The dialog on a dataset its caller prepared.
    explicit MovementEntry(Mode mode, QWidget* parent = nullptr);
    ~MovementEntry() override;

    Mode mode() const { return m_mode; }

    // ---- Commands ----------------------------------------------------
    void save();        // "Kaydet"
    void discard();     // "İptal"
    void queueLabels(); // "Barkod Yazdıra Aktar"

    // ---- Controls (editable ones in focus order) ---------------------
    QLabel* barcodeLabel;
    QLabel* nameLabel;
    ui::DateBox* dateBox;
    QLineEdit* documentBox;
    ui::NumberEdit* quantityBox;
    QLineEdit* unitBox;
    ui::NumberEdit* priceBox;
    QLineEdit* amountBox;
    QPushButton* labelsButton;
    QPushButton* saveButton;
    QPushButton* cancelButton;

    // The one open dialog, cleared when it is destroyed.
    static MovementEntry* instance;

    void reject() override {}

protected:
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

private:
    void buildUi();
    void showRow();
    void writeValue(const QString& field, const QVariant& value);
    void recalculate();

    Mode m_mode;
    bool m_writing = false;
    bool m_changed = false; // the quantity or price was typed since the last post
    bool m_closed = false;
};

} // namespace stock
