#pragma once

#include "core/Decimal.h"
#include "ui/NumberFormatItem.h"

#include <QDialog>

class QPushButton;

namespace sale {

class NumberEdit;
class TFrm_Ana_Form;

// The payment dialog ("Ödeme Al"), opened by "SATIŞI BİTİR" (F2) on the
// sale screen: shows the basket's total, takes the amount the customer
// hands over and shows the change, prints the receipt (F5) and completes
// the sale (F2).
//
// Completion writes the receipt number, the cash line, the stock movements
// and empties the basket in one transaction: either all of it is stored or
// nothing is, and the dialog stays open with the basket as it was.
class TFrm_Satis_Onay : public QDialog
{
    Q_OBJECT
public:
    explicit TFrm_Satis_Onay(TFrm_Ana_Form& screen, QWidget* parent = nullptr);
    ~TFrm_Satis_Onay() override;

    // "SATIŞI BİTİR": a new dialog over the sale screen, shown modally and
    // freed when it closes.
    static void run(TFrm_Ana_Form& screen);

    // ---- Commands ----------------------------------------------------
    void tamam();  // "Tamam" (F2): completes the sale and closes
    void iptal();  // "İptal" (F3): closes, nothing written
    void yazdir(); // "Yazdır" (F5): the receipt's preview; the dialog stays
    void giris();  // "GİRİŞ": focus to the received box
    // A quick-amount button: adds the amount to the received box.
    void addAmount(const core::Decimal& amount);
    // "0,00": the received box to 0.
    void clearAmount();

    // The title bar's close button acts as "İptal".
    void reject() override;

    core::Decimal total() const { return m_total; }

    // ---- Controls ----------------------------------------------------
    NumberEdit* Ed_Toplam;
    NumberEdit* Ed_Alinan;
    NumberEdit* Ed_ParaUstu;
    QPushButton* cxButton9;  // İptal
    QPushButton* cxButton1;  // Tamam
    QPushButton* cxButton2;  // Yazdır
    QPushButton* cxButton3;  // 1 Kr
    QPushButton* cxButton4;  // 5 Kr
    QPushButton* cxButton5;  // 10 Kr
    QPushButton* cxButton6;  // 25 Kr
    QPushButton* cxButton7;  // 50 Kr
    QPushButton* cxButton8;  // 1 TL
    QPushButton* cxButton10; // 5 TL
    QPushButton* cxButton11; // 10 TL
    QPushButton* cxButton12; // 20 TL
    QPushButton* cxButton13; // 50 TL
    QPushButton* cxButton15; // 100 TL
    QPushButton* cxButton16; // 200 TL
    QPushButton* cxButton14; // 0,00
    QPushButton* cxButton17; // GİRİŞ

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildUi();
    // The change: received minus total when more was handed over, else 0;
    // left alone while the total is not above 0.
    void updateChange();
    // Receipt number, cash line, stock movements and the emptied basket,
    // committed together; on any error nothing stays written.
    void writeSale();
    // The sale screen after a completed sale: empty basket, total, next
    // receipt number.
    void refreshScreen();

    TFrm_Ana_Form& m_screen;
    // The three boxes keep two places whatever the money setting says.
    ui::NumberFormatItem m_format;
    core::Decimal m_total;
};

} // namespace sale
