/*
 * Shows a product search dialog that puts chosen stok rows into the sale screen's basket. The
 * constructor builds the controls, binds window-wide keys and fills the category combo from the
 * kategori table; both datasets are read-only on the shop's list transaction. search() turns the
 * two boxes, the category and the sort group into a data::ProductSearch, applies it to results and
 * opens them. pick() sends the current row's ID, BARKOD and SATIS_FIYAT, with the quantity box's
 * value, to SaleScreen::addLine and warns with any refusal text that comes back. newProduct()
 * posts an empty product row before it calls the plugged-in product card.
 */
#include "sale/ProductPicker.h"

#include "data/DataModules.h"
#include "data/ProductCode.h"
#include "data/ProductSearch.h"
#include "sale/CommandRibbon.h"
#include "sale/SaleScreen.h"
#include "sale/WindowRegistry.h"
#include "ui/CommandButton.h"
#include "ui/GridView.h"
#include "ui/NumberEdit.h"
#include "ui/ProductCriteria.h"
#include "ui/Prompts.h"
#include "ui/WindowKeys.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace sale {

// Checked by open() so that a second picker is not created while one exists.
ProductPicker* ProductPicker::instance = nullptr;

namespace {

} // namespace

ProductPicker::ProductPicker(SaleScreen& screen, QWidget* parent)
    : QDialog(parent), categories(data::shop().listTransaction),
      results(data::shop().listTransaction), m_screen(screen)
{
    instance = this;
    setObjectName(QStringLiteral("productPicker"));
    categories.setObjectName(QStringLiteral("categories"));
    results.setObjectName(QStringLiteral("results"));
    categories.setReadOnly(true);
    results.setReadOnly(true);
    // The order matters: bindKeys() and loadCategories() use controls that buildUi() creates.
    buildUi();
    bindKeys();
    loadCategories();
    barcodeBox->setFocus();
}

ProductPicker::~ProductPicker()
{
    if (instance == this)
        instance = nullptr;
}

void ProductPicker::open(SaleScreen& screen, std::function<void()> productCard)
{
    // While a picker is registered, the call does nothing, and the product card passed in is
    // dropped.
    if (instance)
        return;
    // The factory receives the parent widget that openModal supplies and moves the product card
    // into the new picker.
    WindowRegistry::openModal(&screen, [&screen, &productCard](QWidget* p) {
        auto* picker = new ProductPicker(screen, p);
        picker->setProductCard(std::move(productCard));
        return picker;
    });
}

void ProductPicker::buildUi()
{
    setWindowTitle(QStringLiteral("Ürünler"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint);
    auto& dm = data::shop();

    // Criteria.
    const ui::ProductCriteria criteria = ui::ProductCriteria::build(
        this, {QStringLiteral("Grup Adı"), QStringLiteral("Barkod Koduna Göre"),
               data::ProductCode::MaxLength, data::ProductSearch::NameMaxLength});
    // The criteria widgets are made by ui::ProductCriteria::build; only their pointers are kept
    // here.
    barcodeBox = criteria.barcodeBox;
    nameBox = criteria.nameBox;
    categoryBox = criteria.categoryBox;
    byBarcodeButton = criteria.byBarcodeButton;
    byNameButton = criteria.byNameButton;
    sortGroup = criteria.sortGroup;
    QGroupBox* sortBox = criteria.sortBox;

    searchButton = ui::commandButton(QStringLiteral("Sorgula\n(F5)"), "searchButton", this);
    searchButton->setMinimumSize(90, 56);

    auto* top = new QHBoxLayout;
    top->addLayout(criteria.boxes, 1);
    top->addWidget(sortBox);
    top->addWidget(searchButton);

    // Results.
    resultGrid = new ui::GridView(this);
    resultGrid->setObjectName(QStringLiteral("resultGrid"));
    resultGrid->setAccessibleName(QStringLiteral("Ürünler"));
    resultGrid->setColumns({
        ui::GridColumn(QStringLiteral("Barkod"), QStringLiteral("BARKOD")).setWidth(160),
        ui::GridColumn(QStringLiteral("Ürün Adı"), QStringLiteral("STOK_ADI")).setWidth(330),
        ui::GridColumn(QStringLiteral("Kategori"), QStringLiteral("KATEGORI")).setWidth(160),
    });
    resultGrid->setRowSelect(true);
    resultGrid->setEditable(false);
    resultGrid->setIncrementalSearch(true);
    resultGrid->setDataset(&results);

    // Bottom panel.
    quantityBox = new ui::NumberEdit(this);
    quantityBox->setObjectName(QStringLiteral("quantityBox"));
    quantityBox->setFormatItem(&dm.quantityFormat);
    quantityBox->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // A new picker starts at quantity 1.
    quantityBox->setValue(1);
    quantityBox->setMaximumWidth(120);
    auto* quantityLabel = new QLabel(QStringLiteral("Miktar :"), this);
    quantityLabel->setBuddy(quantityBox);
    newProductButton = ui::commandButton(QStringLiteral("Yeni"), "newProductButton", this);
    closeButton = ui::commandButton(QStringLiteral("Kapat"), "closeButton", this);
    pickButton = ui::commandButton(QStringLiteral("Ürün Seç (F10)"), "pickButton", this);
    // Starts with no product card, so "Yeni" is disabled with its tooltip until open() or a caller
    // plugs one in; newProductButton must already exist here.
    setProductCard({});

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(quantityLabel);
    bottom->addWidget(quantityBox);
    bottom->addStretch(1);
    bottom->addWidget(newProductButton);
    bottom->addWidget(closeButton);
    bottom->addWidget(pickButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(resultGrid, 1);
    layout->addLayout(bottom);
    setFixedSize(760, 520);

    connect(searchButton, &QPushButton::clicked, this, &ProductPicker::search);
    connect(pickButton, &QPushButton::clicked, this, &ProductPicker::pick);
    connect(newProductButton, &QPushButton::clicked, this, &ProductPicker::newProduct);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);
    // A row activated in the grid picks it, the same as F10 or the button.
    connect(resultGrid, &ui::GridView::activated, this, [this](int) { pick(); });
}

void ProductPicker::bindKeys()
{
    // The window sees every key before the focused control does.
    auto* keys = new ui::WindowKeys(this);
    keys->on(Qt::Key_F5, [this] { search(); });
    keys->on(Qt::Key_F10, [this] { pick(); });
    keys->on(Qt::Key_Escape, [this] { reject(); });
    // Delete clears the category and the sort order.
    keys->on(
        Qt::Key_Delete, [this] { categoryBox->setCurrentIndex(-1); }, categoryBox);
    keys->on(
        Qt::Key_Delete, [this] { clearSort(); }, byBarcodeButton);
    keys->on(
        Qt::Key_Delete, [this] { clearSort(); }, byNameButton);
}

void ProductPicker::loadCategories()
{
    categories.setSelectSql(QStringLiteral("select * from kategori"));
    categories.open();
    // Every category row is read before the loop, so recordCount() covers the whole table.
    categories.fetchAll();
    const int name = categories.fieldIndex(QStringLiteral("KATEGORI"));
    const int id = categories.fieldIndex(QStringLiteral("ID"));
    for (int row = 0; row < categories.recordCount(); ++row)
        categoryBox->addItem(categories.valueAt(row, name).toString(), categories.valueAt(row, id));
    // No category is selected at first, so a search is not filtered by category until one is
    // chosen.
    categoryBox->setCurrentIndex(-1);
}

void ProductPicker::clearSort()
{
    // An exclusive group keeps one button checked; let go of it for a moment.
    sortGroup->setExclusive(false);
    for (QAbstractButton* b : sortGroup->buttons())
        b->setChecked(false);
    // Restored at once, so later clicks again keep at most one button checked; checkedId() is now
    // -1.
    sortGroup->setExclusive(true);
}

void ProductPicker::setProductCard(std::function<void()> open)
{
    m_productCard = std::move(open);
    // "Yeni" is enabled exactly when a card function is set; an empty function disables it and
    // sets the explanatory tooltip.
    newProductButton->setEnabled(static_cast<bool>(m_productCard));
    newProductButton->setToolTip(m_productCard ? QString()
                                               : QStringLiteral("Ürün kartı henüz yok."));
}

void ProductPicker::warn(const QString& text)
{
    ui::Prompts::warning(this, QStringLiteral("Uyarı"), text);
}

void ProductPicker::search()
{
    // Read before the check; the same texts go into the criteria below.
    const QString barcode = barcodeBox->text();
    const QString name = nameBox->text();
    if (!ui::Prompts::checkTyped(
            {{barcodeBox, QStringLiteral("Barkodda")}, {nameBox, QStringLiteral("Ürün adında")}},
            data::ProductCode::refusal))
        return;

    results.close();
    data::ProductSearch criteria;
    criteria.barcode = barcode;
    criteria.name = name;
    // Index -1 means no category, and the criteria's category is then left unset.
    if (categoryBox->currentIndex() >= 0)
        criteria.category = categoryBox->currentData();
    // For example, after Delete clears the sort buttons, checkedId() is -1 and the order is None.
    criteria.order = sortGroup->checkedId() == 1   ? data::ProductSearch::Order::ByBarcode
                     : sortGroup->checkedId() == 2 ? data::ProductSearch::Order::ByName
                                                   : data::ProductSearch::Order::None;
    criteria.applyTo(results);
    results.open();
    // Focus moves to the grid, so the arrows and Enter act on the results straight away.
    resultGrid->centerView()->setFocus();
}

void ProductPicker::pick()
{
    // Returns silently when there is no open result, it is empty, or no row is current.
    if (!results.isActive() || results.isEmpty() || results.currentIndex() < 0)
        return;
    if (quantityBox->hasBadText()) {
        warn(QStringLiteral("Miktar geçerli bir sayı değil."));
        quantityBox->setFocus();
        return;
    }
    // An empty box picks a line of quantity 0.
    const core::Decimal quantity = quantityBox->value().value_or(core::Decimal());
    // An empty string means the line was added; any other text is the reason for refusal. In both
    // cases the picker stays open for the next pick.
    const QString refused =
        m_screen.addLine(results.field(QStringLiteral("ID")).asInt64(),
                         results.field(QStringLiteral("BARKOD")).asString(),
                         results.field(QStringLiteral("SATIS_FIYAT")).asDecimal(), quantity);
    if (!refused.isEmpty()) {
        warn(refused);
        quantityBox->setFocus();
    }
}

void ProductPicker::newProduct()
{
    // Needs a plugged-in card and the access check of CommandRibbon::checkAccess.
    if (!m_productCard || !CommandRibbon::checkAccess(this))
        return;
    // The card is shown on a product row that exists already: an empty
    // one, posted at once.
    db::Dataset& products = data::shop().products;
    products.close();
    // Reopened on the whole stok table before append() and post(), so the new row belongs to this
    // statement when the card is shown.
    products.setSelectSql(QStringLiteral("Select * from stok "));
    products.open();
    products.append();
    products.post();
    m_productCard();
}

} // namespace sale
