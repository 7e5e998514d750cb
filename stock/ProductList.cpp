/*
 * The product search window: it reads STOK joined with kategori into a read-only dataset in the
 * list transaction, shows it in a grid, and drives the product card, deletion and manual stock
 * movements. Each card command first prepares the shared products dataset: an empty row posted at
 * once, a copied row, or an existing row read by ID. It then calls the opener plugged in by
 * setProductCard and afterwards re-reads the list and categories, whatever the card returned.
 * Deletion runs on the shared edit query and edit transaction. Embedded lists hide the header, the
 * info box and the movement buttons.
 */
#include "stock/ProductList.h"

#include "data/DataModules.h"
#include "data/ProductCode.h"
#include "data/ProductSearch.h"
#include "db/TransactionGuard.h"
#include "stock/MovementEntry.h"
#include "stock/ProductCard.h"
#include "ui/CommandButton.h"
#include "ui/GridView.h"
#include "ui/ProductCriteria.h"
#include "ui/Prompts.h"
#include "ui/WindowHeader.h"
#include "ui/WindowKeys.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QTableView>
#include <QVBoxLayout>

namespace stock {

// Set only by Window-mode lists; while it is set, create() refuses to make another window, and the
// destructor clears it.
ProductList* ProductList::instance = nullptr;

namespace {

// Before the first search the list has every product in key order; a
// re-read before any search opens it so.
const QString AllProducts =
    QStringLiteral("SELECT stok.*,kategori.kategori from stok left outer join kategori on "
                   "(stok.kategori_id = kategori.id) ORDER BY ID");

// Used both as the key column's name and as the :ID parameter name in openCard and deleteProduct.
const QString IdField = QStringLiteral("ID");

// Tooltip on the four card commands while no card opener is plugged in.
const QString NoCard = QStringLiteral("Ürün kartı henüz yok.");

// A command of a later part of the program: shown, but off.
void notYet(QPushButton* b, const QString& why)
{
    // Disabled buttons keep their place in the command row, so the layout does not change when the
    // command arrives.
    b->setEnabled(false);
    b->setToolTip(why);
}

} // namespace

// Both datasets belong to the list transaction, which is started below before loadCategories opens
// the categories dataset.
ProductList::ProductList(QWidget* parent, Mode mode)
    : QWidget(parent), categories(data::shop().listTransaction),
      productRows(data::shop().listTransaction)
{
    // Embedded lists do not register, so a window list can still be created while any number of
    // embedded ones exist.
    if (mode == Mode::Window)
        instance = this;
    setObjectName(QStringLiteral("productList"));
    categories.setObjectName(QStringLiteral("categories"));
    productRows.setObjectName(QStringLiteral("productRows"));
    categories.setReadOnly(true);
    // Products change through the card and the delete statement only.
    productRows.setReadOnly(true);
    // Until search() applies criteria, every re-read opens the full list with this statement.
    productRows.setSelectSql(AllProducts);
    buildUi(mode);
    if (mode == Mode::Window)
        bindKeys();
    data::shop().listTransaction.start(); // nothing happens when it runs already
    loadCategories();
    barcodeBox->setFocus();
}

ProductList::~ProductList()
{
    // Only the registered window clears the pointer; an embedded list leaves another window's
    // registration alone.
    if (instance == this)
        instance = nullptr;
}

QWidget* ProductList::create(QWidget* parent)
{
    // Callers get nullptr while a window list exists and must handle it.
    if (instance)
        return nullptr;
    auto* list = new ProductList(parent);
    // buildUi left the card commands disabled with an empty opener; plugging the card here enables
    // them.
    list->plugProductCard();
    return list;
}

ProductList* ProductList::createEmbedded(QWidget* parent)
{
    auto* list = new ProductList(parent, Mode::Embedded);
    list->plugProductCard();
    return list;
}

void ProductList::plugProductCard()
{
    // The card works on the product the list has prepared; View makes it
    // read-only, the other commands edit. A save re-reads the list.
    setProductCard([this](CardMode mode) {
        // New, Copy and Edit all open the card in Edit mode; the card's Accepted or Rejected
        // result is ignored, since each command re-reads the list afterwards anyway.
        ProductCard::open(this, mode == CardMode::View ? ProductCard::Mode::View
                                                       : ProductCard::Mode::Edit);
    });
    // Every list connected here re-reads on any save, the picker's "Yeni" included; for a command
    // started here the list is read once on saved() while the card is still open and again when
    // the command returns.
    connect(&ProductCard::notifier(), &ProductCardNotifier::saved, this, &ProductList::reread);
}

void ProductList::buildUi(Mode mode)
{
    setWindowTitle(QStringLiteral("Ürünler"));
    // A fixed border and only the close box; above the sale screen.
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);

    // Header bar.
    QFrame* header =
        ui::windowHeader(this, QStringLiteral("STOK KARTLARI"), headerLabel, closeButton);

    // Search record.
    const ui::ProductCriteria criteria = ui::ProductCriteria::build(
        this, {QStringLiteral("Kategori"), QStringLiteral("Barkod Koduna  Göre"),
               data::ProductSearch::BarcodeMaxLength, data::ProductSearch::NameMaxLength});
    // The criteria widgets are owned by this window; only pointers to them are kept.
    barcodeBox = criteria.barcodeBox;
    nameBox = criteria.nameBox;
    categoryBox = criteria.categoryBox;
    byBarcodeButton = criteria.byBarcodeButton;
    byNameButton = criteria.byNameButton;
    sortGroup = criteria.sortGroup;
    QGroupBox* sortBox = criteria.sortBox;

    searchButton = ui::commandButton(QStringLiteral("Sorgula"), "searchButton", this);
    searchButton->setMinimumHeight(48);

    auto* info = new QGroupBox(QStringLiteral("Bilgi :"), this);
    info->setObjectName(QStringLiteral("infoBox"));
    auto* infoText = new QLabel(
        QStringLiteral("Alışlarınızı ve satış dışındaki ürün çıkışlarınızı bu ekrandan, ürünü "
                       "seçip \"Stok Giriş\" ya da \"Stok Çıkış\" düğmesine basarak yapınız."),
        info);
    infoText->setObjectName(QStringLiteral("infoText"));
    infoText->setWordWrap(true);
    auto* infoLayout = new QVBoxLayout(info);
    infoLayout->addWidget(infoText);

    auto* searchPanel = new QHBoxLayout;
    searchPanel->addLayout(criteria.boxes, 3);
    auto* sortAndSearch = new QVBoxLayout;
    sortAndSearch->addWidget(sortBox);
    sortAndSearch->addWidget(searchButton);
    searchPanel->addLayout(sortAndSearch, 2);
    searchPanel->addWidget(info, 2);

    // Commands.
    newButton = ui::commandButton(QStringLiteral("Yeni"), "newButton", this);
    copyButton = ui::commandButton(QStringLiteral("Kopyala"), "copyButton", this);
    editButton = ui::commandButton(QStringLiteral("Düzenle"), "editButton", this);
    viewButton = ui::commandButton(QStringLiteral("İncele"), "viewButton", this);
    deleteButton = ui::commandButton(QStringLiteral("Sil"), "deleteButton", this);
    importButton = ui::commandButton(QStringLiteral("<< Excel'den Aktar"), "importButton", this);
    exportButton = ui::commandButton(QStringLiteral("Excel'e Aktar >>"), "exportButton", this);
    stockInButton = ui::commandButton(QStringLiteral("Stok Giriş"), "stockInButton", this);
    stockOutButton = ui::commandButton(QStringLiteral("Stok Çıkış"), "stockOutButton", this);
    movementImportButton = ui::commandButton(QStringLiteral("Excel'den\nToplu\nStok Giriş"),
                                             "movementImportButton", this);
    movementImportButton->setAccessibleName(QStringLiteral("Excel'den Toplu Stok Giriş"));
    // These two stay off in both modes; setProductCard never touches them.
    notYet(importButton, QStringLiteral("Ürün aktarımı henüz yok."));
    notYet(movementImportButton, QStringLiteral("Hareket aktarımı henüz yok."));
    // Must come after the four card buttons exist, because it enables or disables them; until
    // plugProductCard runs they show NoCard.
    setProductCard({});

    auto* commands = new QHBoxLayout;
    for (QPushButton* b : {newButton, copyButton, editButton, viewButton, deleteButton})
        commands->addWidget(b);
    commands->addStretch(1);
    for (QPushButton* b : {importButton, exportButton})
        commands->addWidget(b);
    commands->addStretch(1);
    for (QPushButton* b : {stockInButton, stockOutButton, movementImportButton})
        commands->addWidget(b);

    // The list.
    productGrid = new ui::GridView(this);
    productGrid->setObjectName(QStringLiteral("productGrid"));
    productGrid->setAccessibleName(QStringLiteral("Ürünler"));
    const core::NumberFormatItem* money = &data::shop().moneyFormat;
    // The field names come from AllProducts; KATEGORI is the name brought in by the join, not a
    // STOK column.
    productGrid->setColumns({
        ui::GridColumn(QStringLiteral("Ürün Adı"), QStringLiteral("STOK_ADI")).setWidth(300),
        ui::GridColumn(QStringLiteral("Barkod"), QStringLiteral("BARKOD")).setWidth(150),
        ui::GridColumn(QStringLiteral("Kategori"), QStringLiteral("KATEGORI")).setWidth(150),
        ui::GridColumn(QStringLiteral("Alış Fiyatı"), QStringLiteral("ALIS_FIYAT"))
            .setFormat(money)
            .setWidth(100),
        ui::GridColumn(QStringLiteral("Satış Fiyatı"), QStringLiteral("SATIS_FIYAT"))
            .setFormat(money)
            .setWidth(100),
    });
    productGrid->setRowSelect(true);
    productGrid->setEditable(false);
    productGrid->setAutoWidth(true);
    productGrid->setIncrementalSearch(true);
    productGrid->setDataset(&productRows);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(header);
    layout->addLayout(searchPanel);
    layout->addLayout(commands);
    layout->addWidget(productGrid, 1);
    // A window gets a fixed 900x600 size; an embedded list becomes a plain child widget, and its
    // hidden buttons keep their connections.
    if (mode == Mode::Window) {
        setFixedSize(900, 600);
    } else {
        setWindowFlags(Qt::Widget);
        layout->setContentsMargins(0, 0, 0, 0);
        for (QWidget* w :
             {static_cast<QWidget*>(header), static_cast<QWidget*>(info),
              static_cast<QWidget*>(stockInButton), static_cast<QWidget*>(stockOutButton),
              static_cast<QWidget*>(movementImportButton)})
            w->hide();
    }

    // In embedded mode the header, and with it this button, is hidden.
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    connect(searchButton, &QPushButton::clicked, this, &ProductList::search);
    connect(newButton, &QPushButton::clicked, this, &ProductList::newProduct);
    connect(copyButton, &QPushButton::clicked, this, &ProductList::copyProduct);
    connect(editButton, &QPushButton::clicked, this, &ProductList::editProduct);
    connect(viewButton, &QPushButton::clicked, this, &ProductList::viewProduct);
    connect(deleteButton, &QPushButton::clicked, this, &ProductList::deleteProduct);
    connect(exportButton, &QPushButton::clicked, this, &ProductList::exportToExcel);
    connect(stockInButton, &QPushButton::clicked, this, &ProductList::stockIn);
    connect(stockOutButton, &QPushButton::clicked, this, &ProductList::stockOut);
}

void ProductList::bindKeys()
{
    // The window sees every key before the focused control does.
    auto* keys = new ui::WindowKeys(this);
    // Installed only for Window mode, so an embedded list leaves Escape and Delete to its host.
    keys->on(Qt::Key_Escape, [this] { close(); });
    // Delete clears the category and the sort order.
    keys->on(
        Qt::Key_Delete, [this] { categoryBox->setCurrentIndex(-1); }, categoryBox);
    // With no sort button checked, checkedId() is -1, and search() then asks for no order.
    keys->on(
        Qt::Key_Delete, [this] { clearSort(); }, byBarcodeButton);
    keys->on(
        Qt::Key_Delete, [this] { clearSort(); }, byNameButton);
}

void ProductList::showEvent(QShowEvent* event)
{
    // The list is centred only on its first show over its owner's window, so later shows keep
    // wherever the user moved it; for example, an owner frame centred at (640,400) and a 900x600
    // rect centred at (450,300) move it to (190,100).
    if (!m_centred && isWindow() && parentWidget()) {
        m_centred = true;
        const QWidget* owner = parentWidget()->window();
        move(owner->frameGeometry().center() - rect().center());
    }
    QWidget::showEvent(event);
}

void ProductList::loadCategories()
{
    // Read again each time: the card's category window may have added some
    // since. The chosen one stays chosen while it exists.
    const QVariant chosen =
        categoryBox->currentIndex() >= 0 ? categoryBox->currentData() : QVariant();
    // Cleared before the dataset is re-read, so a failed read leaves an empty box rather than
    // stale items.
    categoryBox->clear();
    categories.close();
    categories.setSelectSql(QStringLiteral("select * from kategori"));
    categories.open();
    categories.fetchAll();
    const int name = categories.fieldIndex(QStringLiteral("KATEGORI"));
    const int id = categories.fieldIndex(IdField);
    // Each item shows the category name and carries its ID as data, which search() passes on as
    // the filter.
    for (int row = 0; row < categories.recordCount(); ++row)
        categoryBox->addItem(categories.valueAt(row, name).toString(), categories.valueAt(row, id));
    // findData gives -1 when the chosen category no longer exists, so the choice is then cleared
    // instead of moving to another category.
    categoryBox->setCurrentIndex(chosen.isValid() ? categoryBox->findData(chosen) : -1);
}

void ProductList::clearSort()
{
    // An exclusive group keeps one button checked; let go of it for a moment.
    sortGroup->setExclusive(false);
    for (QAbstractButton* b : sortGroup->buttons())
        b->setChecked(false);
    sortGroup->setExclusive(true);
}

void ProductList::setProductCard(std::function<void(CardMode)> open)
{
    // An empty function disables New, Copy, Edit and View; Delete, export and stock movements do
    // not depend on the card.
    m_productCard = std::move(open);
    const bool plugged = static_cast<bool>(m_productCard);
    for (QPushButton* b : {newButton, copyButton, editButton, viewButton}) {
        b->setEnabled(plugged);
        b->setToolTip(plugged ? QString() : NoCard);
    }
}

void ProductList::search()
{
    // A character the columns cannot hold would only fail in the engine.
    if (!ui::Prompts::checkTyped(
            {{barcodeBox, QStringLiteral("Barkodda")}, {nameBox, QStringLiteral("Ürün adında")}},
            data::ProductCode::refusal))
        return;

    // A category goes into the criteria only when one is chosen; index -1 leaves the search
    // unfiltered by category.
    data::ProductSearch criteria;
    criteria.barcode = barcodeBox->text();
    criteria.name = nameBox->text();
    if (categoryBox->currentIndex() >= 0)
        criteria.category = categoryBox->currentData();
    // Ids 1 and 2 are the two sort buttons; any other id, -1 included, means no order.
    criteria.order = sortGroup->checkedId() == 1   ? data::ProductSearch::Order::ByBarcode
                     : sortGroup->checkedId() == 2 ? data::ProductSearch::Order::ByName
                                                   : data::ProductSearch::Order::None;
    // Closed before applyTo so the new statement and parameters take effect on open.
    productRows.close();
    criteria.applyTo(productRows);
    productRows.open();
    productGrid->centerView()->setFocus();
}

void ProductList::reread()
{
    // Categories first, so one added from the card is there for the next search.
    loadCategories();
    // A full refresh re-runs the current statement, so the last search's criteria stay in force.
    if (productRows.isActive())
        productRows.fullRefresh();
    else
        productRows.open();
}

bool ProductList::focusedProduct(qint64* id, const QString& emptyMessage)
{
    // On an empty list or no current row the message is shown and *id is left untouched.
    if (productRows.isEmpty() || productRows.currentIndex() < 0) {
        ui::Prompts::information(this, QStringLiteral("Bilgi"), emptyMessage);
        return false;
    }
    *id = productRows.field(IdField).asInt64();
    return true;
}

void ProductList::openCard(qint64 id)
{
    // Closed first so the new statement and key can be set; the result is empty when no row has
    // that ID.
    db::Dataset& card = data::shop().products;
    card.close();
    card.setSelectSql(QStringLiteral("Select * from stok where  ID = :ID"));
    card.setParam(IdField, id);
    card.open();
}

void ProductList::newProduct()
{
    // Each command is public and checks for an opener itself, because callers can invoke it even
    // while its button is disabled.
    if (!m_productCard)
        return;
    // The card is shown on a product row that exists already: an empty
    // one, posted at once.
    db::Dataset& card = data::shop().products;
    // The row is appended and posted straight away, so the card shows a row that exists; because
    // the shared products dataset works in the stock transaction, "İptal" rolls this row back too.
    card.close();
    card.setReadOnly(false);
    card.setSelectSql(QStringLiteral("Select * from stok "));
    card.open();
    card.append();
    card.post();
    m_productCard(CardMode::New);
    // The list is re-read whether the card saved or was discarded.
    reread();
}

void ProductList::copyProduct()
{
    if (!m_productCard || !productRows.isActive())
        return;
    const QString empty = QStringLiteral("Kayıt bulunamadı !");
    qint64 id = 0;
    if (!focusedProduct(&id, empty))
        return;
    db::Dataset& card = data::shop().products;
    card.setReadOnly(false);
    openCard(id);
    if (card.isEmpty()) { // deleted meanwhile at another till
        ui::Prompts::information(this, QStringLiteral("Bilgi"), empty);
        return;
    }
    // Every column but the first, the key, is copied as it is, the barcode
    // included.
    std::vector<QVariant> values;
    // Column 0, the key, is skipped so the new row gets its own key; values[column - 1] holds
    // column's value, e.g. with 6 columns, columns 1 to 5 sit at indices 0 to 4.
    for (int column = 1; column < int(card.columns().size()); ++column)
        values.push_back(card.value(column));
    card.append();
    for (int column = 1; column < int(card.columns().size()); ++column)
        card.setValue(column, values[size_t(column - 1)]);
    // Posted so the copy exists as a row, then put back into edit so the card's changes go into
    // it.
    card.post();
    card.edit();
    m_productCard(CardMode::Copy);
    reread();
}

void ProductList::editProduct()
{
    if (!m_productCard || !productRows.isActive())
        return;
    qint64 id = 0;
    if (!focusedProduct(&id, QStringLiteral("Kayıt bulunumadı !")))
        return;
    // Write permission is given back before opening, so an edit after an "İncele" can still change
    // the row.
    data::shop().products.setReadOnly(false);
    openCard(id);
    m_productCard(CardMode::Edit);
    reread();
}

void ProductList::viewProduct()
{
    if (!m_productCard || !productRows.isActive())
        return;
    qint64 id = 0;
    if (!focusedProduct(&id, QStringLiteral("Kayıt bulunumadı !")))
        return;
    db::Dataset& card = data::shop().products;
    card.close();
    // Write permission is withdrawn before the row is read, so the card opens on a dataset that
    // refuses changes from the start.
    card.setReadOnly(true);
    // The card gives the permission back when it closes; so does the list,
    // also when the card could not be shown.
    const auto writable = qScopeGuard([&card] { card.setReadOnly(false); });
    openCard(id);
    m_productCard(CardMode::View);
    // Products are not re-read after a view; only the categories are.
    loadCategories();
}

void ProductList::deleteProduct()
{
    // Deleting needs no card opener, only an open list with a current row.
    if (!productRows.isActive())
        return;
    qint64 id = 0;
    if (!focusedProduct(&id, QStringLiteral("Kayıt bulunumadı !")))
        return;
    data::ShopData& shop = data::shop();
    db::Query& statement = shop.editQuery;
    // The statement is shared: leave it closed whatever happens.
    const auto closeAtEnd = qScopeGuard([&statement] { statement.close(); });
    statement.close();
    shop.editTransaction.start(); // nothing happens when it runs already
    // A product with even one STOK_HAREKET row is refused; the check runs inside the edit
    // transaction, which is started above if it is not already running.
    statement.setSql(QStringLiteral("Select * from STOK_HAREKET where  STOK_ID = :ID"));
    statement.setParam(IdField, id);
    statement.execute();
    if (statement.rowsFetched() > 0) {
        statement.close();
        ui::Prompts::information(this, QStringLiteral("Bilgi"),
                                 QStringLiteral("Hareket gören kayıt silinemez !"));
        return;
    }
    statement.close();
    // Answering No returns here; the scope guard still closes the shared statement.
    if (!ui::Prompts::question(this, QStringLiteral("Dikkat"),
                               QStringLiteral("Seçili kaydı silmek istiyor musunuz ?"),
                               QMessageBox::Warning))
        return;
    {
        // The commit is retaining, so the edit transaction stays open for later statements on the
        // shared query.
        db::TransactionGuard guard(shop.editTransaction, db::TransactionGuard::Mode::Retaining);
        statement.setSql(QStringLiteral(" delete from stok where ID =:PR_ID"));
        statement.setParam(QStringLiteral("PR_ID"), id);
        statement.execute();
        guard.commit();
    }
    statement.close();
    // Re-read so the deleted row leaves the grid and the categories are current.
    reread();
}

void ProductList::exportToExcel()
{
    // The grid exports the rows it currently holds, that is, the last search's result.
    productGrid->exportToExcel();
}

void ProductList::stockIn()
{
    manualMovement(data::StockMovement::Direction::In);
}

void ProductList::stockOut()
{
    manualMovement(data::StockMovement::Direction::Out);
}

void ProductList::manualMovement(data::StockMovement::Direction direction)
{
    // Unlike the card commands, this returns without a message when no product is chosen.
    if (!productRows.isActive() || productRows.isEmpty() || productRows.currentIndex() < 0)
        return;
    // The list is not read again: a movement changes no product.
    MovementEntry::openNew(this, productRows.field(IdField).asInt64(), direction);
}

} // namespace stock
