/*
 * Runs the product card, a modal dialog over the current row of the shared data::shop().products
 * dataset. Text boxes and combo boxes write their values straight into that row's fields, while
 * the dataset's scroll, reset and row-change signals redraw the boxes through showRow(); m_writing
 * keeps a write from redrawing the box being typed in. "Kaydet" applies the dataset's updates and
 * commits the stock transaction retaining it, "İptal" cancels and rolls back, and done() closes
 * the datasets once whatever ends the dialog. In view mode the dataset is made read-only for the
 * card's life and the editing controls are disabled.
 */
#include "stock/ProductCard.h"

#include "core/Ean13.h"
#include "data/BarcodeOwner.h"
#include "data/DataModules.h"
#include "stock/CategoryWindow.h"
#include "stock/UnitWindow.h"
#include "ui/CommandButton.h"
#include "ui/NumberEdit.h"
#include "ui/Prompts.h"
#include "ui/WindowKeys.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace stock {

// The open card; open() refuses a second while it is set.
ProductCard* ProductCard::instance = nullptr;

namespace {

// Column names of the products row that the card reads and writes.
const QString IdField = QStringLiteral("ID");
const QString BarcodeField = QStringLiteral("BARKOD");
const QString NameField = QStringLiteral("STOK_ADI");
const QString CategoryField = QStringLiteral("KATEGORI_ID");
const QString UnitField = QStringLiteral("BIRIM");

// Buttons take no focus, so Tab and Enter stay among the boxes.
QPushButton* makeButton(const QString& caption, const char* name, QWidget* parent)
{
    QPushButton* b = ui::commandButton(caption, name, parent);
    // Enter and Tab go from box to box; the buttons are clicked.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

// The small button beside a lookup box, named by the window it opens.
QPushButton* lookupButton(const QString& opens, const char* name, QWidget* parent)
{
    QPushButton* b = makeButton(QStringLiteral("..."), name, parent);
    b->setToolTip(opens);
    b->setAccessibleName(opens);
    b->setFixedWidth(28);
    return b;
}

db::Dataset& products()
{
    return data::shop().products;
}

// True only for an open dataset with a current row; every read and write below checks it first.
bool hasRow(const db::Dataset& ds)
{
    return ds.isActive() && ds.currentIndex() >= 0;
}

} // namespace

// One notifier for the whole program, made on first use; listeners can connect to saved() without
// a card being open.
ProductCardNotifier& ProductCard::notifier()
{
    static ProductCardNotifier notifier;
    return notifier;
}

// View mode makes the shared dataset read-only here; done(), or the destructor when done() never
// ran, makes it writable again.
ProductCard::ProductCard(Mode mode, QWidget* parent) : QDialog(parent), m_mode(mode)
{
    instance = this;
    setObjectName(QStringLiteral("productCard"));
    setWindowTitle(QStringLiteral("Ürün Kartı"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    if (m_mode == Mode::View)
        products().setReadOnly(true);

    // The two lookup boxes read the shared definitions.
    data::ShopData& shop = data::shop();
    // Both lookup lists are read from these datasets by loadCategories() and loadUnits() below.
    shop.units.open();
    shop.categories.open();

    buildUi();
    bindKeys();
    loadCategories();
    loadUnits();

    db::Dataset& ds = products();
    // Any move, reset or change of the current row redraws the boxes; changes to other rows are
    // ignored.
    connect(&ds, &db::Dataset::afterScroll, this, &ProductCard::showRow);
    connect(&ds, &db::Dataset::rowsReset, this, &ProductCard::showRow);
    connect(&ds, &db::Dataset::rowChanged, this, [this](int row) {
        if (row == products().currentIndex())
            showRow();
    });
    showRow();
}

ProductCard::~ProductCard()
{
    // m_closed means done() already restored the read-only flag; otherwise the destructor does.
    if (!m_closed && m_mode == Mode::View)
        products().setReadOnly(false);
    if (instance == this)
        instance = nullptr;
}

// Returns Rejected without showing anything while a card is open; otherwise runs the card modally
// and returns its result.
int ProductCard::open(QWidget* parent, Mode mode)
{
    if (instance)
        return QDialog::Rejected;
    ProductCard card(mode, parent);
    return card.exec();
}

void ProductCard::buildUi()
{
    data::ShopData& shop = data::shop();
    const bool viewing = m_mode == Mode::View;

    barcodeBox = new QLineEdit(this);
    barcodeBox->setObjectName(QStringLiteral("barcodeBox"));
    generateBarcodeButton =
        makeButton(QStringLiteral("Otomatik Barkod Oluştur"), "generateBarcodeButton", this);
    nameBox = new QLineEdit(this);
    nameBox->setObjectName(QStringLiteral("nameBox"));

    // Lists of names without a header or lines; Delete clears the choice.
    categoryBox = new QComboBox(this);
    categoryBox->setObjectName(QStringLiteral("categoryBox"));
    categoriesButton =
        lookupButton(QStringLiteral("Kategori - İşlemler"), "categoriesButton", this);
    unitBox = new QComboBox(this);
    unitBox->setObjectName(QStringLiteral("unitBox"));
    unitsButton = lookupButton(QStringLiteral("Birim Tanımları"), "unitsButton", this);
    // The open list reads out as its box does.
    categoryBox->view()->setAccessibleName(QStringLiteral("Kategori"));
    unitBox->view()->setAccessibleName(QStringLiteral("Birim :"));

    // The number boxes are bound to their fields and write through the binding, unlike the text
    // boxes connected below.
    auto numberBox = [this](const char* name, const core::NumberFormatItem& format,
                            const QString& field) {
        auto* box = new ui::NumberEdit(this);
        box->setObjectName(QString::fromLatin1(name));
        box->setFormatItem(&format);
        box->bind(&products(), field);
        return box;
    };
    purchasePriceBox =
        numberBox("purchasePriceBox", shop.moneyFormat, QStringLiteral("ALIS_FIYAT"));
    salePriceBox = numberBox("salePriceBox", shop.moneyFormat, QStringLiteral("SATIS_FIYAT"));
    minimumBox = numberBox("minimumBox", shop.quantityFormat, QStringLiteral("MINIMUM"));
    maximumBox = numberBox("maximumBox", shop.quantityFormat, QStringLiteral("MAKSIMUM"));

    auto* fields = new QGridLayout;
    int row = 0;
    // Each caption is the buddy of its box; an optional button goes in a third column.
    auto addRow = [&](const QString& caption, QWidget* box, QWidget* beside) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(box);
        fields->addWidget(label, row, 0);
        fields->addWidget(box, row, 1);
        if (beside)
            fields->addWidget(beside, row, 2, Qt::AlignLeft);
        ++row;
    };
    addRow(QStringLiteral("Barkod Kodu :"), barcodeBox, generateBarcodeButton);
    addRow(QStringLiteral("Ürün Adı :"), nameBox, nullptr);
    addRow(QStringLiteral("Kategori"), categoryBox, categoriesButton);
    addRow(QStringLiteral("Birim :"), unitBox, unitsButton);
    addRow(QStringLiteral("Alış Fiyatı :"), purchasePriceBox, nullptr);
    addRow(QStringLiteral("Satış Fiyatı :"), salePriceBox, nullptr);
    addRow(QStringLiteral("Minimum Miktar :"), minimumBox, nullptr);
    addRow(QStringLiteral("Maksimum Miktar :"), maximumBox, nullptr);
    fields->setColumnStretch(1, 1);

    newButton = makeButton(QStringLiteral("Yeni"), "newButton", this);
    saveButton = makeButton(QStringLiteral("Kaydet"), "saveButton", this);
    cancelButton = makeButton(QStringLiteral("İptal"), "cancelButton", this);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(newButton);
    bottom->addStretch(1);
    bottom->addWidget(saveButton);
    bottom->addWidget(cancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addStretch(1);
    layout->addLayout(bottom);
    setFixedSize(560, 340);

    setTabOrder(barcodeBox, nameBox);
    setTabOrder(nameBox, categoryBox);
    setTabOrder(categoryBox, unitBox);
    setTabOrder(unitBox, purchasePriceBox);
    setTabOrder(purchasePriceBox, salePriceBox);
    setTabOrder(salePriceBox, minimumBox);
    setTabOrder(minimumBox, maximumBox);

    // In view mode every box is read-only and every control that could change the row is disabled;
    // "İptal" stays usable.
    if (viewing) {
        for (QLineEdit* box :
             {barcodeBox, nameBox, static_cast<QLineEdit*>(purchasePriceBox),
              static_cast<QLineEdit*>(salePriceBox), static_cast<QLineEdit*>(minimumBox),
              static_cast<QLineEdit*>(maximumBox)})
            box->setReadOnly(true);
        categoryBox->setEnabled(false);
        unitBox->setEnabled(false);
        newButton->setEnabled(false);
        saveButton->setEnabled(false);
        generateBarcodeButton->setEnabled(false);
    }

    // textEdited fires only for the user's typing, not for showRow()'s setText, so redrawing never
    // writes back.
    connect(barcodeBox, &QLineEdit::textEdited, this,
            [this](const QString& text) { writeText(BarcodeField, text); });
    connect(nameBox, &QLineEdit::textEdited, this,
            [this](const QString& text) { writeText(NameField, text); });
    // activated, not currentIndexChanged: showCategory() and showUnit() setting the index do not
    // write to the row.
    connect(categoryBox, &QComboBox::activated, this,
            [this](int index) { writeValue(CategoryField, categoryBox->itemData(index)); });
    connect(unitBox, &QComboBox::activated, this,
            [this](int index) { writeText(UnitField, unitBox->itemText(index)); });
    connect(generateBarcodeButton, &QPushButton::clicked, this, &ProductCard::generateBarcode);
    connect(categoriesButton, &QPushButton::clicked, this, &ProductCard::editCategories);
    connect(unitsButton, &QPushButton::clicked, this, &ProductCard::editUnits);
    connect(newButton, &QPushButton::clicked, this, &ProductCard::newProduct);
    connect(saveButton, &QPushButton::clicked, this, &ProductCard::save);
    connect(cancelButton, &QPushButton::clicked, this, &ProductCard::discard);
}

void ProductCard::bindKeys()
{
    // The card sees Enter before its boxes do and moves on, as Tab does.
    auto* keys = new ui::WindowKeys(this);
    // Enter moves to the next box as Tab does.
    keys->on(Qt::Key_Return, [this] { focusNextChild(); });
    keys->on(Qt::Key_Enter, [this] { focusNextChild(); });
    // A viewing card gets no Delete keys, so nothing can clear a field.
    if (m_mode == Mode::View)
        return;
    keys->on(
        Qt::Key_Delete,
        [this] {
            // writeValue() suppresses the redraw, so the emptied box is shown by hand.
            writeValue(CategoryField, QVariant());
            showCategory();
        },
        categoryBox);
    keys->on(
        Qt::Key_Delete,
        [this] {
            writeValue(UnitField, QVariant());
            showUnit();
        },
        unitBox);
}

void ProductCard::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // After the base event, so the focus lands once the dialog is shown.
    if (m_mode != Mode::View)
        barcodeBox->setFocus();
}

void ProductCard::writeText(const QString& field, const QString& text)
{
    // An emptied box leaves the column empty (null), as a new row has it.
    writeValue(field, text.isEmpty() ? QVariant() : QVariant(text));
}

// Ignored without a current row. m_writing is true only during setValue, so the row-change signal
// does not run showRow() and reset the box the user is typing in; the rollback restores it even
// when setValue throws.
void ProductCard::writeValue(const QString& field, const QVariant& value)
{
    db::Dataset& ds = products();
    if (!hasRow(ds))
        return;
    QScopedValueRollback<bool> writing(m_writing, true);
    ds.field(field).setValue(value);
}

void ProductCard::showRow()
{
    if (m_writing)
        return;
    db::Dataset& ds = products();
    const bool row = hasRow(ds);
    barcodeBox->setText(row ? ds.field(BarcodeField).asString() : QString());
    nameBox->setText(row ? ds.field(NameField).asString() : QString());
    // Long texts show from their start.
    barcodeBox->setCursorPosition(0);
    nameBox->setCursorPosition(0);
    showCategory();
    showUnit();
}

// Each item's text is the category name and its data the ID as a qlonglong, the type
// showCategory() searches for.
void ProductCard::loadCategories()
{
    db::Dataset& categories = data::shop().categories;
    categoryBox->clear();
    categories.fetchAll();
    const int id = categories.fieldIndex(IdField);
    const int name = categories.fieldIndex(QStringLiteral("KATEGORI"));
    for (int r = 0; r < categories.recordCount(); ++r)
        categoryBox->addItem(categories.valueAt(r, name).toString(),
                             categories.valueAt(r, id).toLongLong());
    showCategory();
}

void ProductCard::loadUnits()
{
    db::Dataset& units = data::shop().units;
    unitBox->clear();
    units.fetchAll();
    const int name = units.fieldIndex(UnitField);
    for (int r = 0; r < units.recordCount(); ++r)
        unitBox->addItem(units.valueAt(r, name).toString());
    showUnit();
}

void ProductCard::showCategory()
{
    db::Dataset& ds = products();
    const QVariant id = hasRow(ds) ? ds.field(CategoryField).value().variant() : QVariant();
    // A null ID, or one with no item in the list, leaves no item chosen (-1).
    categoryBox->setCurrentIndex(id.isNull() ? -1
                                             : categoryBox->findData(QVariant(id.toLongLong())));
}

void ProductCard::showUnit()
{
    db::Dataset& ds = products();
    const QString unit = hasRow(ds) ? ds.field(UnitField).asString() : QString();
    // Matched by exact text; the placeholder then shows a unit name that has no item.
    unitBox->setCurrentIndex(unit.isEmpty() ? -1 : unitBox->findText(unit, Qt::MatchExactly));
    // The product keeps the unit's name: one no longer in the list still
    // shows.
    unitBox->setPlaceholderText(unitBox->currentIndex() < 0 ? unit : QString());
}

// Passes the row's own ID with its barcode, so the row itself does not count as an owner. With no
// row or no other owner the barcode passes; otherwise the user is asked, and a No puts the focus
// on the selected barcode and refuses.
bool ProductCard::barcodeAccepted()
{
    db::Dataset& ds = products();
    if (!hasRow(ds))
        return true;
    const auto owner =
        data::BarcodeOwner::find(data::shop().stockTransaction, ds.field(BarcodeField).asString(),
                                 ds.field(IdField).value().variant());
    if (!owner)
        return true;
    if (ui::Prompts::question(
            this, QStringLiteral("Uyarı"),
            QStringLiteral("Bu barkod başka bir üründe kullanılıyor: %1. Yine de kaydedilsin mi?")
                .arg(owner->name),
            QMessageBox::Warning, false))
        return true;
    barcodeBox->setFocus();
    barcodeBox->selectAll();
    return false;
}

void ProductCard::newProduct()
{
    // View mode or a refused barcode stops before anything is posted.
    if (m_mode == Mode::View || !barcodeAccepted())
        return;
    barcodeBox->setFocus();
    // The refresh posts this product into the open transaction; the new one
    // is posted at once. "Kaydet" keeps both, "İptal" undoes both.
    db::Dataset& ds = products();
    ds.refresh();
    ds.append();
    ds.post();
}

void ProductCard::save()
{
    // A refused barcode keeps the card open as it is.
    if (m_mode == Mode::View || !barcodeAccepted())
        return;
    data::ShopData& shop = data::shop();
    // A refusal of the database stops here: the card stays open with the
    // row as typed.
    shop.products.applyUpdates();
    shop.stockTransaction.commitRetaining();
    // Listeners hear of the save after the commit and before the card closes.
    emit notifier().saved();
    done(QDialog::Accepted);
}

void ProductCard::discard()
{
    data::ShopData& shop = data::shop();
    // Cancels the dataset's pending updates, then rolls back the transaction, retaining it.
    shop.products.cancelUpdates();
    shop.stockTransaction.rollbackRetaining();
    done(QDialog::Rejected);
}

void ProductCard::generateBarcode()
{
    if (m_mode == Mode::View)
        return;
    // The code is written to the row, then to the box, because writeValue() suppresses the redraw
    // that would show it.
    const QString code = core::Ean13::generate();
    writeValue(BarcodeField, code);
    barcodeBox->setText(code);
}

void ProductCard::editCategories()
{
    CategoryWindow::open(this);
    // Additions show at once, also those not committed yet.
    loadCategories();
}

void ProductCard::editUnits()
{
    UnitWindow::open(this);
    // The unit list is read again after the units window returns, as categories are above.
    loadUnits();
}

// Every way the dialog ends, QDialog's own reject included, passes here; m_closed makes the
// clean-up run once. It restores the read-only flag and closes units and products; categories
// stays open.
void ProductCard::done(int result)
{
    if (!m_closed) {
        m_closed = true;
        data::ShopData& shop = data::shop();
        if (m_mode == Mode::View)
            shop.products.setReadOnly(false);
        shop.units.close();
        shop.products.close();
    }
    QDialog::done(result);
}

} // namespace stock
