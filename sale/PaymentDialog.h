#pragma once

#include "core/Decimal.h"
#include "core/NumberFormatItem.h"
#include "ui/StayOpenDialog.h"

#include <QDialog>

class QPushButton;

namespace db {
class Dataset;
}

namespace ui {
class NumberEdit;
}

namespace sale {

class SaleScreen;

// The payment dialog ("Ödeme Al"), opened by "SATIŞI BİTİR" (F2) on the
// sale screen: shows the basket's total, takes the amount the customer
// hands over and shows the change, prints the receipt (F5) and completes
// the sale (F2).
//
// Completion writes the receipt number, the cash line, the stock movements
// and empties the basket in one transaction: either all of it is stored or
// nothing is, and the dialog stays open with the basket as it was.
class PaymentDialog : public ui::StayOpenDialog
{
    Q_OBJECT
public:
    // Takes payment for the basket's lines, whose total the screen shows.
    PaymentDialog(db::Dataset& basket, const core::Decimal& total, QWidget* parent = nullptr);
    ~PaymentDialog() override;

    // "SATIŞI BİTİR": a new dialog over the sale screen, shown modally and
    // freed when it closes.
    static void run(SaleScreen& screen);
    // The dialog for the screen's basket and total; a booked sale moves the
    // screen on to the next one.
    static PaymentDialog* create(SaleScreen& screen, QWidget* parent);

    // ---- Commands ----------------------------------------------------
    void complete();      // "Tamam" (F2): completes the sale and closes
    void cancel();        // "İptal" (F3): closes, nothing written
    void printReceipt();  // "Yazdır" (F5): the receipt's preview; the dialog stays
    void focusReceived(); // "GİRİŞ": focus to the received box
    // A quick-amount button: adds the amount to the received box.
    void addAmount(const core::Decimal& amount);
    // "0,00": the received box to 0.
    void clearAmount();

    // The title bar's close button acts as "İptal".
    void reject() override;

signals:
    // The sale is booked: the basket is empty and a new receipt number due.
    void saleBooked();

public:
    core::Decimal total() const { return m_total; }

    // ---- Controls ----------------------------------------------------
    ui::NumberEdit* totalBox;
    ui::NumberEdit* receivedBox;
    ui::NumberEdit* changeBox;
    QPushButton* cancelButton;      // İptal
    QPushButton* okButton;          // Tamam
    QPushButton* printButton;       // Yazdır
    QPushButton* kurus1Button;      // 1 Kr
    QPushButton* kurus5Button;      // 5 Kr
    QPushButton* kurus10Button;     // 10 Kr
    QPushButton* kurus25Button;     // 25 Kr
    QPushButton* kurus50Button;     // 50 Kr
    QPushButton* lira1Button;       // 1 TL
    QPushButton* lira5Button;       // 5 TL
    QPushButton* lira10Button;      // 10 TL
    QPushButton* lira20Button;      // 20 TL
    QPushButton* lira50Button;      // 50 TL
    QPushButton* lira100Button;     // 100 TL
    QPushButton* lira200Button;     // 200 TL
    QPushButton* clearAmountButton; // 0,00
    QPushButton* enterAmountButton; // GİRİŞ

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildUi();
    // The change: received minus total when more was handed over, else 0;
    // left alone while the total is not above 0.
    void updateChange();

    db::Dataset& m_basket;
    // The three boxes keep two places whatever the money setting says.
    core::NumberFormatItem m_format;
    core::Decimal m_total;
};

} // namespace sale
