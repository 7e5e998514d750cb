#pragma once

#include "core/Decimal.h"
#include "db/Dataset.h"
#include "db/Query.h"

#include <QDate>
#include <QTime>
#include <QWidget>
#include <functional>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace ui {
class GridView;
class NumberEdit;
} // namespace ui

namespace sale {

class CommandRibbon;

// The sale screen, opened by the login: the application's main window for
// the whole run. The
// cashier scans barcodes into the basket (table TMP_SATIS), changes a
// line's quantity or price, switches between sale and return, removes lines
// or cancels the basket; the ribbon at the top reaches every other window.
//
// Each command is a public method, so a test (or another window) runs it as
// a key or a click would.
class SaleScreen : public QWidget
{
    Q_OBJECT
public:
    explicit SaleScreen(QWidget* parent = nullptr);
    ~SaleScreen() override;

    static SaleScreen* instance;

    // ---- Commands ----------------------------------------------------
    void scan();             // Enter in the barcode box
    void pickProduct();      // "ÜRÜN SEÇ" (F10)
    void toggleReturnMode(); // "ÜRÜN İADE" / "ÜRÜN SATIŞ" (F7)
    void removeLine();       // "ÜRÜN İPTAL" (F9)
    void editQuantity();     // "MİKTAR" (F12)
    void editPrice();        // "FİYAT" (F8)
    void checkPrice();       // "FİYAT GÖR" (F11)
    void finishSale();       // "SATIŞI BİTİR" (F2)
    void cancelSale();       // "SATIŞ İPTAL" (F3)
    void exitProgram();      // the ribbon's "Programdan Çıkış"
    // The total: the database's sum of TMP_SATIS.TUTAR, into totalBox.
    void updateTotal();
    // Adds a line to the basket: the product at the given price and
    // quantity, in the active direction, stamped with the shown date, time
    // and receipt number and the logged-in user. The after-post step
    // commits it and updates the total. Used by the scan and the product
    // picker. Returns the message to show when the line does not fit (and
    // adds nothing); empty when it was added.
    QString addLine(qint64 productId, const QString& barcode, const core::Decimal& price,
                    const core::Decimal& quantity);
    // The timer's step: today's date and the time into the labels.
    void timerTick();
    // After a booked sale: the emptied basket, its total and the next
    // receipt number; the scan box takes the focus.
    void showNextSale();
    // After the settings were saved: the successor of the saved receipt
    // number at once, also on the lines already in the basket, so that the
    // open sale carries one number and the next completion stores it.
    void renumberReceipt();

    // Windows that come with later parts of the program plug in here; until
    // then their buttons stay disabled.
    void setProductPicker(std::function<void()> open);
    void setFinishSale(std::function<void()> open);

    core::Decimal total() const { return m_total; }
    bool isReturnMode() const { return activeDirection == 1; }
    // Whether the button-state rule allows "SATIŞI BİTİR" (the basket is
    // open and has lines), whether or not the payment dialog exists yet.
    bool finishSaleAllowed() const { return m_finishAllowed; }

    CommandRibbon* ribbon() const { return m_ribbon; }
    ui::GridView* grid() const { return basketGrid; }

    // ---- Data ------------------------------------------------------------
    db::Dataset basket;
    db::Query productLookup;
    db::Query totalQuery;
    // 2 sale, 1 return, 0 while closing.
    int activeDirection = 0;

    // ---- Controls ----------------------------------------------------------
    QLabel* userLabel;
    QLabel* dateLabel;
    QLabel* timeLabel;
    QLabel* receiptNumberLabel;
    QLineEdit* scanBox;
    ui::NumberEdit* quantityBox;
    QLineEdit* totalBox;
    QPushButton* pickProductButton; // ÜRÜN SEÇ
    QPushButton* returnButton;      // ÜRÜN İADE
    QFrame* returnBanner;           // return banner
    QPushButton* removeLineButton;  // ÜRÜN İPTAL
    QPushButton* quantityButton;    // MİKTAR
    QPushButton* priceButton;       // FİYAT
    QPushButton* priceCheckButton;  // FİYAT GÖR
    ui::GridView* basketGrid;
    QPushButton* cancelSaleButton; // SATIŞ İPTAL
    QPushButton* finishSaleButton; // SATIŞI BİTİR
    QLabel* logo;
    QTimer* clockTimer;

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
    void bindKeys();
    void afterPostOrDelete();
    void updateButtons();
    void applyButtonStates();
    void openBasket();
    void emptyBasket();
    QString userFullName() const;
    // The date and time the labels show, as stamped on a new line.
    QDate shownDate();
    QTime shownTime();

    CommandRibbon* m_ribbon;
    std::function<void()> m_productPicker;
    std::function<void()> m_finishSale;
    core::Decimal m_total;
    bool m_finishAllowed = false;
    bool m_shown = false;
    QString m_dateText, m_timeText;
    QDate m_date;
    QTime m_time;
};

} // namespace sale
