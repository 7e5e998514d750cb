#pragma once

#include <QWidget>
#include <functional>

class QLabel;
class QMenu;
class QPushButton;
class QTabWidget;

namespace stock {
class ProductList;
}
namespace ui {
class GridView;
}

namespace labels {

// "Barkod Yazdır": the label print queue and the products that feed it.
// Page "Ürün Listesi" is the product list's own search and commands (an
// embedded stock::ProductList) with the two queue buttons; page "Barkod
// Yazdır" is the queue (BARKOD rows with their products) where the counts
// and free texts are typed, and from where the queue prints through one of
// the 37 label templates. Opened by the ribbon's "Barkod Yazdır"
// (administrators only) as a single window; the ribbon brings an open one
// to the front.
//
// The queue's work is data::LabelQueue's; printing binds "Fr_FU" and
// "Fr_FT", asks where to start on an A4 sheet, and previews the template.
// Each command is a public method, so a test runs it as a click would.
class LabelWindow : public QWidget
{
    Q_OBJECT
public:
    explicit LabelWindow(QWidget* parent = nullptr);
    ~LabelWindow() override;

    // The ribbon's factory: a new window, or nullptr (after bringing it to
    // the front) while one is open.
    static QWidget* create(QWidget* parent);
    static LabelWindow* instance;

    // Asks the first cell of a part-used sheet of `cells` labels; 0 when
    // cancelled. Replaceable for tests.
    using StartCellQuestion = std::function<int(QWidget* parent, int cells)>;
    static void setStartCellQuestion(StartCellQuestion question);

    // ---- Commands ----------------------------------------------------
    void queueSelected();  // "Barkod Listesine Seçili Ürünü Aktar >>"
    void queueAll();       // "Barkod Listesine Tüm Ürünleri Aktar >>"
    void removeSelected(); // "Seçili Ürünü Sil"
    void removeAll();      // "Tüm Ürünleri Sil"
    // A menu item "Etiket Şablon - N": the queue (a pending edit written)
    // through Rapor/Barkod/N.fr3 in the preview.
    void printTemplate(int number);
    void designLabels(); // "Barkod Etiket Çıktı Tasarla"
    void calibrate();    // "Yazıcı Ayarı"

    // ---- Controls ------------------------------------------------------
    QLabel* bannerLabel;
    QPushButton* closeButton;
    QTabWidget* pages;
    stock::ProductList* productList;
    QPushButton* queueSelectedButton;
    QPushButton* queueAllButton;
    QPushButton* clearFilterButton;
    QPushButton* clearSortButton;
    QPushButton* exportButton;
    QPushButton* removeSelectedButton;
    QPushButton* removeAllButton;
    QPushButton* searchButton;
    QPushButton* printButton;
    QMenu* printMenu;
    QPushButton* designButton;
    QPushButton* calibrateButton;
    ui::GridView* queueGrid;

protected:
    void showEvent(QShowEvent* event) override;
    // Writes a count or free text still pending in the queue grid, so the
    // next commit (or the connection's end) keeps it; a value the database
    // refuses keeps the window open with it.
    void closeEvent(QCloseEvent* event) override;

private:
    void buildUi();
    void writePendingEdit();
    QWidget* buildProductPage();
    QWidget* buildQueuePage();
    bool m_shown = false;
};

} // namespace labels
