#pragma once

#include "cash/CashEntryDialog.h"
#include "data/CashPeriod.h"

#include <QDialog>
#include <array>

class QAbstractButton;
class QCheckBox;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace db {
class Dataset;
}
namespace ui {
class DateBox;
class GridView;
} // namespace ui

namespace cash {

// "Kasa Takip": the cash book. Three tabs over the cash lines: "Kasa Gelir"
// (income lines), "Kasa Gider" (expense lines) and "Kasa Hareketleri"
// (every line with the running balance the database works out, carried
// over from before the period with "Devirli Göster"). Opened modally from
// the ribbon's "Kasa"; "KAPAT" closes it.
//
// One period serves all three tabs: their date boxes show the same two
// days. Showing a tab sets the period to today and reads that tab's list; a
// period button sets both days and reads the list again; a day typed into a
// box is used by the next command that reads the period but reads nothing
// by itself. The report variables "Ilk_Tarih" and "Son_Tarih" read the
// period while the window is open.
//
// From the income and expense tabs lines are added, changed, copied, looked
// at (all through the entry dialog) and deleted. Every tab searches,
// filters, sorts, exports and prints what its list shows.
//
// Each command is a public method, so a test runs it as a click would.
class CashBook : public QDialog
{
    Q_OBJECT
public:
    enum Tab
    {
        IncomeTab,
        ExpenseTab,
        MovementsTab
    };

    explicit CashBook(QWidget* parent = nullptr);
    ~CashBook() override;

    // The ribbon's factory.
    static QWidget* create(QWidget* parent);

    const data::CashPeriod& period() const { return m_period; }
    int currentTab() const;
    void showTab(Tab tab);

    // ---- Commands of the tab in front ---------------------------------
    void choosePeriod(data::CashPeriod::Span span); // the period buttons
    void addLine();                                 // "Kayıt Ekle"
    void updateLine();                              // "Güncelle"
    void copyLine();                                // "Kopyala"
    void viewLine();                                // "İncele"
    void deleteLine();                              // "Kayıt Sil"
    void searchRecord();                            // "Kayıt Ara"
    void clearFilter();                             // "Filtreleme İptal"
    void clearSorting();                            // "Sıralama İptal"
    void exportToExcel();                           // "Excel'e Aktar"
    void printList();                               // "Yazdır" (income, expense)
    void printMovements();                          // "Kasa Hareket Dökümü"
    void printCashBook();                           // "Kasa Defteri"
    void setCarried(bool carried);                  // a click on "Devirli Göster"

    // ---- Controls ------------------------------------------------------
    struct Page
    {
        QWidget* widget = nullptr;
        ui::GridView* grid = nullptr;
        db::Dataset* list = nullptr;
        ui::DateBox* startBox = nullptr;
        ui::DateBox* endBox = nullptr;
        std::array<QPushButton*, 5> periodButtons{}; // in the order of Span
        QAbstractButton* searchButton = nullptr;     // "Kayıt Ara"
        QPushButton* addButton = nullptr;
        QPushButton* updateButton = nullptr;
        QPushButton* deleteButton = nullptr;
        QPushButton* copyButton = nullptr;
        QPushButton* viewButton = nullptr;
        QPushButton* exportButton = nullptr;
        QAbstractButton* printButton = nullptr; // "Yazdır"
    };
    QTabWidget* tabs;
    QPushButton* closeButton;
    std::array<Page, 3> pages;
    QCheckBox* carriedBox; // "Devirli Göster"
    // The page of the tab in front.
    Page& page() { return pages[size_t(currentTab())]; }

    // The open cash book, cleared when it is destroyed.
    static CashBook* instance;

private:
    void buildPage(Tab tab);
    void tabShown(int tab);
    void reread(Tab tab);
    void showPeriod();
    void periodTyped(ui::DateBox* box, bool start);
    // False (after a warning) when a date box holds a day not fully typed.
    bool periodReady();
    // The key of the line chosen in the list of the tab in front; false
    // (after the message) when there is none.
    bool chosenLine(QVariant* id);
    void openEntry(int kind, CashEntryDialog::Mode mode);
    void rereadAfterSave(int kind);

    data::CashPeriod m_period;
    bool m_badStart = false;
    bool m_badEnd = false;
};

} // namespace cash
