#pragma once

#include "core/Decimal.h"
#include "db/Dataset.h"
#include "db/Query.h"

#include <QWidget>
#include <functional>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace ui {
class GridView;
}

namespace sale {

class NumberEdit;
class Ribbon;

// The sale screen: the application's main window for the whole run. The
// cashier scans barcodes into the basket (table TMP_SATIS), changes a
// line's quantity or price, switches between sale and return, removes lines
// or cancels the basket; the ribbon at the top reaches every other window.
//
// Each command is a public method, so a test (or another window) runs it as
// a key or a click would.
class TFrm_Ana_Form : public QWidget
{
    Q_OBJECT
public:
    explicit TFrm_Ana_Form(QWidget* parent = nullptr);
    ~TFrm_Ana_Form() override;

    static TFrm_Ana_Form* Frm_Ana_Form;

    // ---- Commands ----------------------------------------------------
    void scan();            // Enter in the barcode box
    void urunSec();         // "ÜRÜN SEÇ" (F10)
    void urunIade();        // "ÜRÜN İADE" / "ÜRÜN SATIŞ" (F7)
    void urunIptal();       // "ÜRÜN İPTAL" (F9)
    void miktar();          // "MİKTAR" (F12)
    void fiyat();           // "FİYAT" (F8)
    void fiyatGor();        // "FİYAT GÖR" (F11)
    void finishSale();      // "SATIŞI BİTİR" (F2)
    void satisIptal();      // "SATIŞ İPTAL" (F3)
    void programdanCikis(); // the ribbon's "Programdan Çıkış"
    // The total: the database's sum of TMP_SATIS.TUTAR, into Ed_Toplam.
    void Toplam();
    // The timer's step: today's date and the time into the labels.
    void timerTick();

    // Windows that come with later parts of the program plug in here; until
    // then their buttons stay disabled.
    void setProductPicker(std::function<void()> open);
    void setFinishSale(std::function<void()> open);

    core::Decimal toplam() const { return m_toplam; }
    bool isReturnMode() const { return Aktif_Giris_Cikis == 1; }
    // Whether the button-state rule allows "SATIŞI BİTİR" (the basket is
    // open and has lines), whether or not the payment dialog exists yet.
    bool finishSaleAllowed() const { return m_finishAllowed; }

    Ribbon* ribbon() const { return m_ribbon; }
    ui::GridView* grid() const { return cxGrid1; }

    // ---- Data ------------------------------------------------------------
    db::Dataset Tbl_TmpSatis;
    db::Query Tbl_Stok;
    db::Query Tbl_Toplam;
    db::Query Tbl_Aktar;
    // 2 sale, 1 return, 0 while closing.
    int Aktif_Giris_Cikis = 0;

    // ---- Controls ----------------------------------------------------------
    QLabel* lb_kullanici;
    QLabel* lb_tarih;
    QLabel* lb_saat;
    QLabel* lb_fisno;
    QLineEdit* Ed_Barkod;
    NumberEdit* Ed_Miktar;
    QLineEdit* Ed_Toplam;
    QPushButton* cxButton1; // ÜRÜN SEÇ
    QPushButton* cxButton2; // ÜRÜN İADE
    QFrame* Panel3;         // return banner
    QPushButton* cxButton5; // ÜRÜN İPTAL
    QPushButton* cxButton8; // MİKTAR
    QPushButton* cxButton9; // FİYAT
    QPushButton* cxButton7; // FİYAT GÖR
    ui::GridView* cxGrid1;
    QPushButton* cxButton4; // SATIŞ İPTAL
    QPushButton* cxButton6; // SATIŞI BİTİR
    QLabel* Image1;
    QTimer* Timer1;

    static const QString TotalPattern;

signals:
    // The form has closed; the program ends.
    void closed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildUi();
    bool handleKey(int key);
    void afterPostOrDelete();
    void updateButtons();
    void applyButtonStates();
    void openBasket();
    void emptyBasket();
    QString userFullName() const;

    Ribbon* m_ribbon;
    std::function<void()> m_productPicker;
    std::function<void()> m_finishSale;
    core::Decimal m_toplam;
    bool m_finishAllowed = false;
    bool m_shown = false;
};

} // namespace sale
