#pragma once

#include <QObject>

namespace data {

// What one window or command has committed to the shop's data, told to
// every other window that shows it. A window that saves emits the signal
// after its commit; a window that lists those rows re-reads when it hears
// it. Windows never call or look each other up for this: they meet here.
//
// The signals carry no rows: a listener re-reads what it shows in its own
// read-only transaction, so it sees exactly what was committed.
class ShopEvents : public QObject
{
    Q_OBJECT
public:
    explicit ShopEvents(QObject* parent = nullptr);

signals:
    // STOK rows added, changed or deleted (product card, quick edit, price
    // change, import).
    void productsChanged();
    // KATEGORI and BIRIM rows.
    void categoriesChanged();
    void unitsChanged();
    // STOK_HAREKET rows (movement entry, movement import, sale completion).
    void movementsChanged();
    // BARKOD rows: the label queue.
    void labelQueueChanged();
    // KASA_HAREKET rows (cash entry, sale completion).
    void cashLinesChanged();
    // The TANIMLAR row: decimal places and the receipt number.
    void settingsChanged();
};

} // namespace data
