/*
 * Builds the on-hand list window: a search panel of text, category and date boxes beside a radio
 * group of stock situations, over a read-only grid bound to productRows. The constructor registers
 * the single open list, builds the controls, starts the shop's list transaction and fills the
 * category box from it. search() checks the typed text and dates, turns the boxes into a
 * data::OnHandSearch, and re-reads productRows with it; the grid shows the result. "Ürün Hareket"
 * hands the focused row's barcode and name to the movement list, and the export goes through the
 * grid.
 */
#include "stock/OnHandList.h"

#include "data/DataModules.h"
#include "data/OnHandSearch.h"
#include "data/ProductCode.h"
#include "data/ProductSearch.h"
#include "stock/MovementList.h"
#include "ui/Caption.h"
#include "ui/CommandButton.h"
#include "ui/DateBox.h"
#include "ui/GridView.h"
#include "ui/Prompts.h"
#include "ui/WindowHeader.h"
#include "ui/WindowKeys.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace stock {

// The one open list. create() refuses a second one while this is set, and the destructor clears it
// only when it still points at the window being destroyed.
OnHandList* OnHandList::instance = nullptr;

namespace {

using Situation = data::OnHandSearch::Situation;

// Listed in display order; buildUi lays the buttons out two to a row, so index 0 goes to (0,0), 1
// to (0,1), 2 to (1,0), and so on. Each button's id is its situation's value cast to int.
const QList<std::pair<QString, Situation>> Situations = {
    {QStringLiteral("Tüm Ürünler"), Situation::All},
    {QStringLiteral("Stokta Bulunanlar Ürünler"), Situation::InStock},
    {QStringLiteral("Minumum Seviyede Olan Ürünler"), Situation::AtMinimum},
    {QStringLiteral("Maksimum Seviyede Olan Ürünler"), Situation::AtMaximum},
    {QStringLiteral("Ekside Olan Ürünler"), Situation::Negative},
    {QStringLiteral("Mevcut Sıfır Olan Ürünler"), Situation::Zero},
};

} // namespace

// Both datasets run on the shop's listTransaction, which the constructor starts before the first
// dataset is opened on it.
OnHandList::OnHandList(QWidget* parent)
    : QWidget(parent), categories(data::shop().listTransaction),
      productRows(data::shop().listTransaction)
{
    instance = this;
    setObjectName(QStringLiteral("onHandList"));
    categories.setObjectName(QStringLiteral("categories"));
    productRows.setObjectName(QStringLiteral("productRows"));
    // The list only reads; the grid is also set not editable further down.
    categories.setReadOnly(true);
    productRows.setReadOnly(true);
    buildUi();
    // Started after the controls exist and before loadCategories opens the categories dataset on
    // this transaction.
    data::shop().listTransaction.start();
    loadCategories();
    barcodeBox->setFocus();
}

OnHandList::~OnHandList()
{
    // The constructor can also be called directly, so a later window may have replaced the
    // pointer; the older one then leaves it alone.
    if (instance == this)
        instance = nullptr;
}

// The caller gets nullptr while a list is open and must cope with it.
QWidget* OnHandList::create(QWidget* parent)
{
    if (instance)
        return nullptr;
    return new OnHandList(parent);
}

void OnHandList::buildUi()
{
    setWindowTitle(QStringLiteral("Ürün Mevcut Listesi"));
    // A fixed-size top-level window that stays on top; with CustomizeWindowHint only the listed
    // title, system-menu and close decorations appear.
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);

    // The header is handed headerLabel and closeButton; closeButton is connected to close() at the
    // end of this method.
    QFrame* header =
        ui::windowHeader(this, QStringLiteral("ÜRÜN MEVCUT LİSTESİ"), headerLabel, closeButton);

    barcodeBox = new QLineEdit(this);
    barcodeBox->setObjectName(QStringLiteral("barcodeBox"));
    barcodeBox->setMaxLength(data::ProductSearch::BarcodeMaxLength);
    nameBox = new QLineEdit(this);
    nameBox->setObjectName(QStringLiteral("nameBox"));
    nameBox->setMaxLength(data::ProductSearch::NameMaxLength);
    categoryBox = new QComboBox(this);
    categoryBox->setObjectName(QStringLiteral("categoryBox"));
    fromBox = new ui::DateBox(this);
    fromBox->setObjectName(QStringLiteral("fromBox"));
    toBox = new ui::DateBox(this);
    toBox->setObjectName(QStringLiteral("toBox"));
    // Both dates share the one "Tarih" caption, which is tied to fromBox, so the end box and its
    // editor get their own accessible name.
    toBox->setAccessibleName(QStringLiteral("Tarih (son)"));
    toBox->editor->setAccessibleName(toBox->accessibleName());

    auto* boxes = new QGridLayout;
    int row = 0;
    // Puts a caption tied to the first box in column 0; a second box is placed after a "/" label
    // in the same cell of column 1. The shared row counter moves on once per call.
    auto addRow = [&](const QString& text, QWidget* box, QWidget* second) {
        boxes->addWidget(ui::caption(text, box, this), row, 0);
        if (second) {
            auto* both = new QHBoxLayout;
            both->addWidget(box);
            both->addWidget(new QLabel(QStringLiteral("/"), this));
            both->addWidget(second);
            boxes->addLayout(both, row, 1);
        } else {
            boxes->addWidget(box, row, 1);
        }
        ++row;
    };
    addRow(QStringLiteral("Barkod"), barcodeBox, nullptr);
    addRow(QStringLiteral("Ürün Adı"), nameBox, nullptr);
    addRow(QStringLiteral("Kategori"), categoryBox, nullptr);
    addRow(QStringLiteral("Tarih"), fromBox, toBox);
    boxes->setColumnStretch(1, 1);

    auto* situationBox = new QGroupBox(this);
    situationBox->setObjectName(QStringLiteral("situationBox"));
    situationBox->setAccessibleName(QStringLiteral("Stok Durumu"));
    situationGroup = new QButtonGroup(this);
    auto* situations = new QGridLayout(situationBox);
    int index = 0;
    for (const auto& [text, value] : Situations) {
        auto* b = new QRadioButton(text, situationBox);
        b->setObjectName(QStringLiteral("situation%1").arg(static_cast<int>(value)));
        situationGroup->addButton(b, static_cast<int>(value));
        situations->addWidget(b, index / 2, index % 2);
        ++index;
    }
    // Starts with "Tüm Ürünler" checked, so a search without a choice has a checked button.
    situationGroup->button(static_cast<int>(Situation::All))->setChecked(true);

    searchButton = ui::commandButton(QStringLiteral("Sorgula"), "searchButton", this);
    searchButton->setMinimumHeight(48);
    movementsButton = ui::commandButton(QStringLiteral("Ürün\nHareket"), "movementsButton", this);
    movementsButton->setAccessibleName(QStringLiteral("Ürün Hareket"));
    exportButton = ui::commandButton(QStringLiteral("Excel'e Aktar >>"), "exportButton", this);

    auto* searchPanel = new QHBoxLayout;
    searchPanel->addLayout(boxes, 3);
    searchPanel->addWidget(situationBox, 3);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(searchButton);
    buttons->addWidget(movementsButton);
    buttons->addWidget(exportButton);
    searchPanel->addLayout(buttons, 1);

    using Pin = ui::GridColumn::Pin;
    const core::NumberFormatItem* money = &data::shop().moneyFormat;
    const core::NumberFormatItem* quantity = &data::shop().quantityFormat;
    productGrid = new ui::GridView(this);
    productGrid->setObjectName(QStringLiteral("productGrid"));
    productGrid->setAccessibleName(QStringLiteral("Ürün Mevcut Listesi"));
    productGrid->setColumns({
        ui::GridColumn(QStringLiteral("Ürün Adı"), QStringLiteral("STOK_ADI"))
            .setPinned(Pin::Left)
            .setWidth(240),
        ui::GridColumn(QStringLiteral("Barkod"), QStringLiteral("BARKOD"))
            .setPinned(Pin::Left)
            .setWidth(120),
        ui::GridColumn(QStringLiteral("Alış Fiyatı"), QStringLiteral("ALIS_FIYAT"))
            .setFormat(money)
            .setWidth(90),
        ui::GridColumn(QStringLiteral("Satış Fiyatı"), QStringLiteral("SATIS_FIYAT"))
            .setFormat(money)
            .setWidth(90),
        ui::GridColumn(QStringLiteral("Giriş"), QStringLiteral("TGIRIS"))
            .setFormat(quantity)
            .setWidth(80),
        ui::GridColumn(QStringLiteral("Çıkış"), QStringLiteral("TCIKIS"))
            .setFormat(quantity)
            .setWidth(80),
        ui::GridColumn(QStringLiteral("Kategori"), QStringLiteral("KATEGORI")).setWidth(120),
        ui::GridColumn(QStringLiteral("Mevcut"), QStringLiteral("MEVCUT"))
            .setFormat(quantity)
            .setPinned(Pin::Right)
            .setWidth(80),
        ui::GridColumn(QStringLiteral("Birim"), QStringLiteral("BIRIM"))
            .setPinned(Pin::Right)
            .setWidth(60),
    });
    productGrid->setRowSelect(true);
    productGrid->setEditable(false);
    productGrid->setIncrementalSearch(true);
    productGrid->setDataset(&productRows);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(header);
    layout->addLayout(searchPanel);
    layout->addWidget(productGrid, 1);
    setFixedSize(1000, 640);

    auto* keys = new ui::WindowKeys(this);
    keys->on(Qt::Key_Escape, [this] { close(); });
    // Delete in the category box drops the choice (index -1), which search() reads as no category
    // filter.
    keys->on(
        Qt::Key_Delete, [this] { categoryBox->setCurrentIndex(-1); }, categoryBox);

    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    connect(searchButton, &QPushButton::clicked, this, &OnHandList::search);
    connect(movementsButton, &QPushButton::clicked, this, &OnHandList::productMovements);
    connect(exportButton, &QPushButton::clicked, this, &OnHandList::exportToExcel);
}

// Centres the window on its parent's window on the first show only; m_centred leaves later shows
// where the user moved it. For example, an owner centred at (500,400) and a rect centred at
// (500,320) move the window to (0,80).
void OnHandList::showEvent(QShowEvent* event)
{
    if (!m_centred && parentWidget()) {
        m_centred = true;
        const QWidget* owner = parentWidget()->window();
        move(owner->frameGeometry().center() - rect().center());
    }
    QWidget::showEvent(event);
}

// Reloads from scratch: the dataset is closed first so the select runs again, and fetchAll makes
// recordCount cover every row. Each item carries the category's ID as data, and no item is left
// chosen.
void OnHandList::loadCategories()
{
    categories.close();
    categories.setSelectSql(QStringLiteral("select * from kategori"));
    categories.open();
    categories.fetchAll();
    const int name = categories.fieldIndex(QStringLiteral("KATEGORI"));
    const int id = categories.fieldIndex(QStringLiteral("ID"));
    categoryBox->clear();
    for (int row = 0; row < categories.recordCount(); ++row)
        categoryBox->addItem(categories.valueAt(row, name).toString(), categories.valueAt(row, id));
    categoryBox->setCurrentIndex(-1);
}

void OnHandList::search()
{
    // The barcode and name texts are checked against data::ProductCode::refusal; a refusal stops
    // the search.
    if (!ui::Prompts::checkTyped(
            {{barcodeBox, QStringLiteral("Barkodda")}, {nameBox, QStringLiteral("Ürün adında")}},
            data::ProductCode::refusal))
        return;
    // Checked in order: if the first date is refused the second is not looked at.
    if (!fromBox->checkTyped(QStringLiteral("Tarih")) ||
        !toBox->checkTyped(QStringLiteral("Tarih")))
        return;
    data::OnHandSearch criteria;
    criteria.barcode = barcodeBox->text();
    criteria.name = nameBox->text();
    // With no category chosen the criteria's category is left as it is, so no category filter
    // applies.
    if (categoryBox->currentIndex() >= 0)
        criteria.category = categoryBox->currentData();
    criteria.from = fromBox->date();
    criteria.to = toBox->date();
    // checkedId() gives -1 when no button is checked; std::max turns that into 0 before the cast.
    criteria.situation = static_cast<Situation>(std::max(0, situationGroup->checkedId()));
    // The criteria are applied to the closed dataset and it is opened again, so the grid shows the
    // new result.
    productRows.close();
    criteria.applyTo(productRows);
    productRows.open();
    // Focus goes to the grid's body so the user can move through the result by keyboard at once.
    productGrid->centerView()->setFocus();
}

void OnHandList::productMovements()
{
    // Needs an open, non-empty list with a focused row; otherwise the click does nothing.
    if (!productRows.isActive() || productRows.isEmpty() || productRows.currentIndex() < 0)
        return;
    // Reached from here without the ribbon's check: this list is for
    // administrators already.
    MovementList::showProduct(parentWidget() ? parentWidget() : this,
                              productRows.field(QStringLiteral("BARKOD")).asString(),
                              productRows.field(QStringLiteral("STOK_ADI")).asString());
}

void OnHandList::exportToExcel()
{
    // Exports what the grid holds.
    productGrid->exportToExcel();
}

} // namespace stock
