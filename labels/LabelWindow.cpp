/*
 * Builds the two-page label window and routes its commands to data::LabelQueue and the report
 * center. The constructor records itself as the single instance that create brings forward, builds
 * both pages, opens the shared queue dataset on data::shop() and binds the grid to it; switching
 * to the queue tab rereads the queue. Printing and designing first commit the grid's editor and
 * bind the queue for reports, then hand over to the report runner or the report file dialog. For
 * sheets with several labels, a replaceable static question asks for the start cell first. Closing
 * and destruction write back any edit still left in the grid.
 */
#include "labels/LabelWindow.h"

#include "data/DataModules.h"
#include "data/LabelQueue.h"
#include "data/LabelTemplates.h"
#include "data/ReportCenter.h"
#include "data/ShopData.h"
#include "db/Dataset.h"
#include "db/Error.h"
#include "labels/CalibrationDialog.h"
#include "labels/StartCellDialog.h"
#include "report-ui/ReportRunner.h"
#include "report/DefinitionReader.h"
#include "reports/ReportFileDialog.h"
#include "stock/ProductList.h"
#include "ui/CommandButton.h"
#include "ui/GridView.h"
#include "ui/Prompts.h"
#include "ui/WindowKeys.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabWidget>
#include <QVBoxLayout>

namespace labels {

// Points at the live window so that create opens at most one. It is set in the constructor and
// cleared in the destructor only if it still points at that object.
LabelWindow* LabelWindow::instance = nullptr;

namespace {

// This function-local static holds the default question from first use to program end, and
// setStartCellQuestion replaces it for every window.
LabelWindow::StartCellQuestion& startCellQuestion()
{
    static LabelWindow::StartCellQuestion question = [](QWidget* parent, int cells) {
        return StartCellDialog::ask(parent, cells);
    };
    return question;
}

QFrame* banner(const QString& caption, QLabel** label, QWidget* parent)
{
    auto* frame = new QFrame(parent);
    frame->setFrameShape(QFrame::StyledPanel);
    *label = new QLabel(caption, frame);
    QFont font = (*label)->font();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.4);
    (*label)->setFont(font);
    auto* layout = new QHBoxLayout(frame);
    layout->addWidget(*label);
    layout->addStretch(1);
    return frame;
}

// How many labels the first page of a template holds; 1 for a roll, 0
// when the file is missing or cannot be read.
int cellsOf(const QString& path)
{
    // An absent file returns 0 without a parse, and 0 skips the start question in printTemplate.
    if (!QFileInfo::exists(path))
        return 0;
    report::LoadError error;
    const auto definition = report::DefinitionReader::readFile(path, &error);
    if (!definition || !definition->page.labels)
        return 0;
    // Worked example: 3 columns by 8 rows give 24 cells, so the question offers 1 to 24.
    return definition->page.labels->columns * definition->page.labels->rows;
}

} // namespace

LabelWindow::LabelWindow(QWidget* parent) : QWidget(parent)
{
    instance = this;
    setObjectName(QStringLiteral("labelWindow"));
    buildUi();
    // The queue is opened on the shared shop data before the grid is bound to that dataset.
    data::LabelQueue::open(data::shop());
    queueGrid->setDataset(&data::shop().labelQueue);

    auto* keys = new ui::WindowKeys(this);
    // Escape goes through close(), so closeEvent writes the pending edit just as the close button
    // does.
    keys->on(Qt::Key_Escape, [this] { close(); });
    // Delete clears the category choice, as in the product list.
    keys->on(
        Qt::Key_Delete, [this] { productList->categoryBox->setCurrentIndex(-1); },
        productList->categoryBox);
}

LabelWindow::~LabelWindow()
{
    if (instance == this)
        instance = nullptr;
    // Destroyed without closing (its owner went first): the edit is written
    // all the same. No window is left to show a refusal to.
    if (!data::DataModules::current())
        return;
    // The destructor swallows a database refusal because an exception leaving it would call
    // std::terminate.
    try {
        writePendingEdit();
    } catch (const db::Error&) {
    }
}

void LabelWindow::writePendingEdit()
{
    // The shared queue outlives the window: an edit left in it unwritten
    // would miss the next commit and vanish when the program ends.
    queueGrid->commitEditor();
    db::Dataset& queue = data::shop().labelQueue;
    if (queue.isActive())
        queue.applyUpdates();
}

void LabelWindow::closeEvent(QCloseEvent* event)
{
    // Refused until written: a value the database turns down is shown at
    // the program's error boundary and the window stays open with it.
    event->ignore();
    writePendingEdit();
    event->accept();
}

QWidget* LabelWindow::create(QWidget* parent)
{
    // An existing window is restored from minimized, raised and activated, and nullptr tells the
    // caller that no new window was made.
    if (instance) {
        instance->showNormal();
        instance->raise();
        instance->activateWindow();
        return nullptr;
    }
    return new LabelWindow(parent);
}

void LabelWindow::setStartCellQuestion(StartCellQuestion question)
{
    // An empty function restores the default dialog, so a test can undo its replacement by passing
    // {}.
    startCellQuestion() = question ? std::move(question) : [](QWidget* parent, int cells) {
        return StartCellDialog::ask(parent, cells);
    };
}

void LabelWindow::buildUi()
{
    setWindowTitle(QStringLiteral("Barkod Yazdır"));
    // CustomizeWindowHint limits the frame to the listed hints. Qt::Window makes this a top-level
    // window even when it has a parent.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMinMaxButtonsHint);

    QFrame* top = banner(QStringLiteral("BARKOD YAZDIR"), &bannerLabel, this);
    bannerLabel->setObjectName(QStringLiteral("bannerLabel"));
    closeButton = ui::commandButton(QStringLiteral("KAPAT"), "closeButton", top);
    top->layout()->addWidget(closeButton);

    pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("pages"));
    pages->setAccessibleName(QStringLiteral("Sayfalar"));
    // The product page is index 0, which showEvent selects on the first show.
    pages->addTab(buildProductPage(), QStringLiteral("Ürün Listesi"));
    pages->addTab(buildQueuePage(), QStringLiteral("Barkod Yazdır"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(top);
    layout->addWidget(pages, 1);
    resize(1000, 680);

    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    // Products changed or deleted on the product side show as they now are
    // (a deleted one drops out of the queue list).
    connect(pages, &QTabWidget::currentChanged, this, [this](int index) {
        // The grid's parent widget is the queue page, so this matches only a switch to that tab.
        if (pages->widget(index) == queueGrid->parentWidget())
            data::LabelQueue::reread(data::shop());
    });
}

QWidget* LabelWindow::buildProductPage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("productPage"));
    // The embedded list supplies productRows, the dataset whose rows and current row the two queue
    // buttons read.
    productList = stock::ProductList::createEmbedded(page);

    queueSelectedButton = ui::commandButton(
        QStringLiteral("Barkod Listesine\nSeçili Ürünü\nAktar >>"), "queueSelectedButton", page);
    queueSelectedButton->setAccessibleName(
        QStringLiteral("Barkod Listesine Seçili Ürünü Aktar >>"));
    queueAllButton = ui::commandButton(QStringLiteral("Barkod Listesine\nTüm Ürünleri\nAktar >>"),
                                       "queueAllButton", page);
    queueAllButton->setAccessibleName(QStringLiteral("Barkod Listesine Tüm Ürünleri Aktar >>"));
    // The 64-pixel minimum height leaves room for the three-line captions; the accessible names
    // above give the same text on one line.
    for (QPushButton* b : {queueSelectedButton, queueAllButton})
        b->setMinimumHeight(64);

    auto* side = new QVBoxLayout;
    side->addWidget(queueSelectedButton);
    side->addWidget(queueAllButton);
    side->addStretch(1);
    auto* layout = new QHBoxLayout(page);
    layout->addWidget(productList, 1);
    layout->addLayout(side);

    connect(queueSelectedButton, &QPushButton::clicked, this, &LabelWindow::queueSelected);
    connect(queueAllButton, &QPushButton::clicked, this, &LabelWindow::queueAll);
    return page;
}

QWidget* LabelWindow::buildQueuePage()
{
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("queuePage"));

    QLabel* title = nullptr;
    QFrame* top = banner(QStringLiteral("BARKOD ETİKET LİSTESİ"), &title, page);
    title->setObjectName(QStringLiteral("queueTitle"));
    clearFilterButton =
        ui::commandButton(QStringLiteral("Filtreleme İptal"), "clearFilterButton", top);
    clearSortButton = ui::commandButton(QStringLiteral("Sıralama İptal"), "clearSortButton", top);
    exportButton = ui::commandButton(QStringLiteral("Excel'e Aktar"), "exportButton", top);
    for (QPushButton* b : {clearFilterButton, clearSortButton, exportButton})
        top->layout()->addWidget(b);

    removeSelectedButton =
        ui::commandButton(QStringLiteral("Seçili Ürünü Sil"), "removeSelectedButton", page);
    removeAllButton =
        ui::commandButton(QStringLiteral("Tüm Ürünleri Sil"), "removeAllButton", page);
    searchButton = ui::commandButton(QStringLiteral("Kayıt Ara"), "searchButton", page);
    printButton = ui::commandButton(QStringLiteral("Barkod Etiket Yazdır"), "printButton", page);
    // setMenu makes pressing the button open this menu, and each template prints from its own
    // item.
    printMenu = new QMenu(printButton);
    printMenu->setObjectName(QStringLiteral("printMenu"));
    printMenu->setToolTipsVisible(true);
    for (const data::LabelTemplate& t : data::LabelTemplate::all()) {
        QAction* item = printMenu->addAction(QStringLiteral("Etiket Şablon - %1").arg(t.number));
        item->setObjectName(QStringLiteral("template%1").arg(t.number));
        item->setData(t.number);
        item->setToolTip(t.hint());
        item->setStatusTip(t.hint());
        // The number is copied into the lambda so the action does not refer to the loop element
        // after the loop ends.
        const int number = t.number;
        connect(item, &QAction::triggered, this, [this, number] { printTemplate(number); });
    }
    printButton->setMenu(printMenu);
    designButton =
        ui::commandButton(QStringLiteral("Barkod Etiket Çıktı Tasarla"), "designButton", page);
    calibrateButton = ui::commandButton(QStringLiteral("Yazıcı Ayarı"), "calibrateButton", page);
    calibrateButton->setToolTip(
        QStringLiteral("Etiketleri kaydıran ya da küçülten yazıcı için kaydırma ve ölçek"));

    auto* commands = new QHBoxLayout;
    for (QPushButton* b : {removeSelectedButton, removeAllButton, searchButton})
        commands->addWidget(b);
    commands->addStretch(1);
    for (QPushButton* b : {printButton, designButton, calibrateButton})
        commands->addWidget(b);

    queueGrid = new ui::GridView(page);
    queueGrid->setObjectName(QStringLiteral("queueGrid"));
    queueGrid->setAccessibleName(QStringLiteral("Barkod Etiket Listesi"));
    // ID, barcode and product name are read-only. Only the three free texts and the print count
    // can be typed into.
    queueGrid->setColumns({
        ui::GridColumn(QStringLiteral("Sıra"), QStringLiteral("ID"))
            .setHidden()
            .setEditable(false)
            .setSortsRows(),
        ui::GridColumn(QStringLiteral("Barkod"), QStringLiteral("BARKOD"))
            .setText()
            .setEditable(false)
            .setWidth(140),
        ui::GridColumn(QStringLiteral("Ürün Adı"), QStringLiteral("STOK_ADI"))
            .setEditable(false)
            .setWidth(260)
            .setFooterCount(QStringLiteral("Satır : ,0")),
        ui::GridColumn(QStringLiteral("Özel Alan 1"), QStringLiteral("OZELALAN1")).setWidth(130),
        ui::GridColumn(QStringLiteral("Özel Alan 2"), QStringLiteral("OZELALAN2")).setWidth(130),
        ui::GridColumn(QStringLiteral("Özel Alan 3"), QStringLiteral("OZELALAN3")).setWidth(130),
        ui::GridColumn(QStringLiteral("Basım Adedi"), QStringLiteral("BASIM_ADEDI"))
            .setPattern(QStringLiteral(",0"))
            .setAlignment(Qt::AlignCenter)
            .setWidth(90)
            .setFooterSum(QStringLiteral(",0")),
    });
    // Because the editor stays open and Enter moves on, a typed value can sit uncommitted. This is
    // why every command that reads or changes the queue calls commitEditor first.
    queueGrid->setEditable(true);
    queueGrid->setEnterMovesToNextCell(true);
    queueGrid->setAlwaysShowEditor(true);
    queueGrid->setFilterRow(true, QStringLiteral("Ürün arama için tıklayınız ..."));
    queueGrid->setSearchColumn(QStringLiteral("BARKOD"));

    auto* layout = new QVBoxLayout(page);
    layout->addWidget(top);
    layout->addLayout(commands);
    layout->addWidget(queueGrid, 1);

    connect(clearFilterButton, &QPushButton::clicked, queueGrid, &ui::GridView::clearFilter);
    connect(clearSortButton, &QPushButton::clicked, queueGrid, &ui::GridView::clearSorting);
    connect(exportButton, &QPushButton::clicked, queueGrid, &ui::GridView::exportToExcel);
    connect(removeSelectedButton, &QPushButton::clicked, this, &LabelWindow::removeSelected);
    connect(removeAllButton, &QPushButton::clicked, this, &LabelWindow::removeAll);
    connect(searchButton, &QPushButton::clicked, queueGrid, &ui::GridView::searchRecord);
    connect(designButton, &QPushButton::clicked, this, &LabelWindow::designLabels);
    connect(calibrateButton, &QPushButton::clicked, this, &LabelWindow::calibrate);
    return page;
}

void LabelWindow::showEvent(QShowEvent* event)
{
    // Only the first show selects the product tab and centres the window on its owner's top-level
    // window. Worked example: an owner centred at (800, 500) and a 1000 by 680 window, whose rect
    // centre is (499, 339), give a top-left of (301, 161).
    if (!m_shown) {
        m_shown = true;
        pages->setCurrentIndex(0);
        if (parentWidget()) {
            const QWidget* owner = parentWidget()->window();
            move(owner->frameGeometry().center() - rect().center());
        }
    }
    QWidget::showEvent(event);
}

void LabelWindow::queueSelected()
{
    db::Dataset& products = productList->productRows;
    // Nothing is queued when the product list is inactive, empty or without a current row;
    // otherwise the current row's ID is added.
    if (!products.isActive() || products.isEmpty() || products.currentIndex() < 0)
        return;
    data::LabelQueue::addProduct(data::shop(), products.field(QStringLiteral("ID")).asInt64());
}

void LabelWindow::queueAll()
{
    db::Dataset& products = productList->productRows;
    if (!products.isActive() || products.isEmpty())
        return;
    // The current row is saved and restored after the whole dataset is handed to addProducts, so
    // the user's place in the list is kept. With no current row (-1), nothing is restored.
    const int current = products.currentIndex();
    data::LabelQueue::addProducts(data::shop(), products);
    if (current >= 0)
        products.moveTo(current);
}

void LabelWindow::removeSelected()
{
    // The editor's text is written to its own row before that row can be removed.
    queueGrid->commitEditor();
    // A filter that hides every row leaves nothing selected; the queue's
    // own current row is then one the user cannot see, and stays.
    if (queueGrid->currentRow() < 0)
        return;
    data::LabelQueue::removeCurrent(data::shop());
}

void LabelWindow::removeAll()
{
    queueGrid->commitEditor();
    data::LabelQueue::removeAll(data::shop());
}

void LabelWindow::printTemplate(int number)
{
    // The edit is committed before bindForReport, so the printed counts include a value still in
    // the editor.
    queueGrid->commitEditor();
    data::ShopData& shop = data::shop();
    data::LabelQueue::bindForReport(shop);
    data::ReportCenter& reports = data::reports();
    const QString path = data::ReportCenter::labelPath(number);

    // A sheet of labels may be part-used: ask where to start.
    int start = 0;
    // Only templates with more than one label per page ask. A result of 0 or less is a cancel and
    // stops the print. For a 24-label sheet with five labels used, the user enters 6.
    if (const int cells = cellsOf(path); cells > 1) {
        start = startCellQuestion()(this, cells);
        if (start <= 0)
            return;
    }
    reports.engine.setLabelStartCell(start);
    // The guard resets the start cell to 0 when this method returns, even through an exception
    // from showReport, so a later report on the same engine starts at cell 0 again.
    const auto reset = qScopeGuard([&reports] { reports.engine.setLabelStartCell(0); });
    report_ui::ReportRunner::showReport(this, reports, path);
}

void LabelWindow::designLabels()
{
    reports::ReportFileDialog dialog(reports::ReportFileDialog::Mode::Labels, {}, this);
    // Before each design or preview: a count still being typed is written,
    // the queue read again, "Fr_FU" and "Fr_FT" bound.
    dialog.setBinder([this] {
        // The binder runs before each design or preview, so every run sees the current queue
        // rather than the state when the dialog opened.
        queueGrid->commitEditor();
        data::LabelQueue::bindForReport(data::shop());
    });
    dialog.exec();
}

void LabelWindow::calibrate()
{
    // The dialog is modal and saves the calibration itself, so nothing is read back here.
    CalibrationDialog dialog(this);
    dialog.exec();
}

} // namespace labels
