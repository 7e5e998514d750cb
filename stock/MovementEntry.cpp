/*
 * Runs one stock movement through a dialog on the shared movement dataset of data::shop(). Each
 * open function refuses while a dialog exists, asks data::StockMovement to prepare the row, then
 * builds the dialog: modal through exec for new and copied movements, modeless and deleted on
 * close for edit and view. showRow copies the current row into the boxes whenever the dataset
 * scrolls, resets or changes that row; the date and document boxes write back through writeValue,
 * and the quantity and price boxes are bound to MIKTAR and FIYAT. m_writing keeps the two
 * directions from setting each other off. save and discard end in done, which calls
 * StockMovement::close once.
 */
#include "stock/MovementEntry.h"

#include "core/Clock.h"
#include "core/DisplayText.h"
#include "core/NumberFormat.h"
#include "data/DataModules.h"
#include "ui/Caption.h"
#include "ui/CommandButton.h"
#include "ui/DateBox.h"
#include "ui/NumberEdit.h"
#include "ui/Prompts.h"
#include "ui/WindowKeys.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace stock {

// Set by the constructor and cleared by the destructor; the open functions and MovementList check
// it so only one dialog works on the shared dataset.
MovementEntry* MovementEntry::instance = nullptr;

namespace {

// Field names used in more than one place; the others are spelled inline in showRow.
const QString ProductField = QStringLiteral("STOK_ID");
const QString DateField = QStringLiteral("TARIH");
const QString DocumentField = QStringLiteral("EVRAK_NO");
const QString AmountField = QStringLiteral("TUTAR");

// The amount as the dialog shows it: two places, grouped, a blank after.
const QString AmountPattern = QStringLiteral(",0.00 ");

data::ShopData& shop()
{
    return data::shop();
}

// The dialog keeps no dataset of its own: every read and write goes to this one.
db::Dataset& movement()
{
    return data::shop().movements;
}

// False for a closed dataset or one at index -1; showRow then blanks every box, writeValue ignores
// the value and save asks for a product.
bool hasRow()
{
    return movement().isActive() && movement().currentIndex() >= 0;
}

QPushButton* makeButton(const QString& caption, const char* name, QWidget* parent)
{
    QPushButton* b = ui::commandButton(caption, name, parent);
    b->setFocusPolicy(Qt::NoFocus); // Enter and Tab go from box to box
    return b;
}

} // namespace

MovementEntryNotifier& MovementEntry::notifier()
{
    // Created on first call and kept for the run, so lists can connect to it before any dialog
    // exists.
    static MovementEntryNotifier notifier;
    return notifier;
}

int MovementEntry::openNew(QWidget* parent, qint64 productId,
                           data::StockMovement::Direction direction)
{
    // Nothing is prepared while another dialog is open; Rejected comes back at once.
    if (instance)
        return QDialog::Rejected;
    // The movement is stamped with the clock's date and time when it is opened, not when it is
    // saved.
    if (!data::StockMovement::openNew(shop(), productId, direction, core::Clock::today(),
                                      core::Clock::currentTime()))
        return QDialog::Rejected;
    // On the stack: exec blocks until done, then the destructor runs and clears instance.
    MovementEntry dialog(Mode::Edit, parent);
    return dialog.exec();
}

int MovementEntry::openCopy(QWidget* parent, qint64 movementId)
{
    if (instance)
        return QDialog::Rejected;
    if (!data::StockMovement::openCopy(shop(), movementId))
        return QDialog::Rejected;
    MovementEntry dialog(Mode::Edit, parent);
    return dialog.exec();
}

MovementEntry* MovementEntry::openEdit(QWidget* parent, qint64 movementId)
{
    if (instance || !data::StockMovement::openExisting(shop(), movementId, false))
        return nullptr;
    // Heap dialog deleted on close; the caller gets the pointer back at once, while the dialog is
    // still open.
    auto* dialog = new MovementEntry(Mode::Edit, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    return dialog;
}

MovementEntry* MovementEntry::openView(QWidget* parent, qint64 movementId)
{
    if (instance || !data::StockMovement::openExisting(shop(), movementId, true))
        return nullptr;
    auto* dialog = new MovementEntry(Mode::View, parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->show();
    return dialog;
}

MovementEntry::MovementEntry(Mode mode, QWidget* parent) : ui::StayOpenDialog(parent), m_mode(mode)
{
    // Registered before anything else, so while this dialog lives every open function refuses.
    instance = this;
    setObjectName(QStringLiteral("movementEntry"));
    setWindowTitle(QStringLiteral("Ürün Giriş/Çıkış"));
    // No close box; above the lists that open it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint);
    // View makes the shared dataset itself read-only; the destructor turns this off again only if
    // done never ran.
    if (m_mode == Mode::View)
        movement().setReadOnly(true);
    buildUi();

    auto* keys = new ui::WindowKeys(this);
    // Enter leaves a box like Tab; leaving the quantity or the price with
    // a new value works the amount out again.
    auto next = [this] {
        recalculate();
        focusNextChild();
    };
    keys->on(Qt::Key_Return, next);
    keys->on(Qt::Key_Enter, next);

    db::Dataset& ds = movement();
    // Scrolls and resets always refresh the boxes; a rowChanged refreshes them only when the
    // changed row is the current one.
    connect(&ds, &db::Dataset::afterScroll, this, &MovementEntry::showRow);
    connect(&ds, &db::Dataset::rowsReset, this, &MovementEntry::showRow);
    connect(&ds, &db::Dataset::rowChanged, this, [this](int row) {
        if (row == movement().currentIndex())
            showRow();
    });
    // The caller has already positioned the dataset, so the boxes are filled once here.
    showRow();
}

MovementEntry::~MovementEntry()
{
    if (!m_closed) {
        // Freed without closing (the program ends): the dataset is left
        // as a caller expects it.
        if (m_mode == Mode::View)
            movement().setReadOnly(false);
    }
    // Cleared only while it still points at this dialog.
    if (instance == this)
        instance = nullptr;
}

void MovementEntry::buildUi()
{
    data::ShopData& s = shop();
    const bool viewing = m_mode == Mode::View;

    barcodeLabel = new QLabel(this);
    barcodeLabel->setObjectName(QStringLiteral("barcodeLabel"));
    barcodeLabel->setAccessibleName(QStringLiteral("Barkod"));
    QFont bold = barcodeLabel->font();
    bold.setBold(true);
    barcodeLabel->setFont(bold);
    nameLabel = new QLabel(this);
    nameLabel->setObjectName(QStringLiteral("nameLabel"));
    nameLabel->setAccessibleName(QStringLiteral("Ürün Adı"));
    nameLabel->setWordWrap(true);

    dateBox = new ui::DateBox(this);
    dateBox->setObjectName(QStringLiteral("dateBox"));
    documentBox = new QLineEdit(this);
    documentBox->setObjectName(QStringLiteral("documentBox"));
    documentBox->setMaxLength(50);
    quantityBox = new ui::NumberEdit(this);
    quantityBox->setObjectName(QStringLiteral("quantityBox"));
    // Bound to MIKTAR, so this box writes the field itself rather than going through writeValue.
    quantityBox->setFormatItem(&s.quantityFormat);
    quantityBox->bind(&movement(), QStringLiteral("MIKTAR"));
    unitBox = new QLineEdit(this);
    unitBox->setObjectName(QStringLiteral("unitBox"));
    // Display only: unit and amount are filled by showRow and take no focus.
    unitBox->setEnabled(false);
    priceBox = new ui::NumberEdit(this);
    priceBox->setObjectName(QStringLiteral("priceBox"));
    priceBox->setFormatItem(&s.moneyFormat);
    priceBox->bind(&movement(), QStringLiteral("FIYAT"));
    amountBox = new QLineEdit(this);
    amountBox->setObjectName(QStringLiteral("amountBox"));
    amountBox->setEnabled(false);
    amountBox->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    auto* fields = new QGridLayout;
    int row = 0;
    fields->addWidget(barcodeLabel, row++, 0, 1, 2);
    fields->addWidget(nameLabel, row++, 0, 1, 2);
    // Caption in column 0, box in column 1, one row each; the barcode and name labels above span
    // both columns.
    auto addRow = [&](const QString& caption, QWidget* box) {
        fields->addWidget(ui::caption(caption, box, this), row, 0);
        fields->addWidget(box, row, 1);
        ++row;
    };
    addRow(QStringLiteral("Tarih :"), dateBox);
    addRow(QStringLiteral("Evrak no :"), documentBox);
    addRow(QStringLiteral("Miktar :"), quantityBox);
    addRow(QStringLiteral("Birim:"), unitBox);
    addRow(QStringLiteral("Birim Fiyat :"), priceBox);
    addRow(QStringLiteral("Tutar :"), amountBox);
    fields->setColumnStretch(1, 1);

    labelsButton = makeButton(QStringLiteral("Barkod Yazdıra Aktar"), "labelsButton", this);
    saveButton = makeButton(QStringLiteral("Kaydet"), "saveButton", this);
    cancelButton = makeButton(QStringLiteral("İptal"), "cancelButton", this);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(labelsButton);
    bottom->addStretch(1);
    bottom->addWidget(saveButton);
    bottom->addWidget(cancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addStretch(1);
    layout->addLayout(bottom);
    setFixedSize(420, 320);

    // The disabled unit and amount boxes are left out, so Enter, which calls focusNextChild, goes
    // date, document, quantity, price.
    setTabOrder(dateBox, documentBox);
    setTabOrder(documentBox, quantityBox);
    setTabOrder(quantityBox, priceBox);

    // Viewing keeps "Barkod Yazdıra Aktar" and "İptal" enabled.
    if (viewing) {
        dateBox->setReadOnly(true);
        documentBox->setReadOnly(true);
        quantityBox->setReadOnly(true);
        priceBox->setReadOnly(true);
        saveButton->setEnabled(false);
    }

    connect(dateBox, &ui::DateBox::valueChanged, this, [this] {
        // A day half typed is not written; saving points it out.
        if (dateBox->isValid())
            writeValue(DateField, dateBox->value());
    });
    connect(documentBox, &QLineEdit::textEdited, this, [this](const QString& text) {
        // A cleared document box writes null, not an empty string.
        writeValue(DocumentField, text.isEmpty() ? QVariant() : QVariant(text));
    });
    for (ui::NumberEdit* box : {quantityBox, priceBox}) {
        // Typing only marks the change; recalculate posts it when the box is left, so passing
        // through a box without typing posts nothing.
        connect(box, &QLineEdit::textEdited, this, [this] { m_changed = true; });
        connect(box, &QLineEdit::editingFinished, this, &MovementEntry::recalculate);
    }
    connect(labelsButton, &QPushButton::clicked, this, &MovementEntry::queueLabels);
    connect(saveButton, &QPushButton::clicked, this, &MovementEntry::save);
    connect(cancelButton, &QPushButton::clicked, this, &MovementEntry::discard);
}

void MovementEntry::showEvent(QShowEvent* event)
{
    ui::StayOpenDialog::showEvent(event);
    if (m_mode != Mode::View)
        dateBox->setFocus();
}

void MovementEntry::showRow()
{
    // Writing a field fires rowChanged, which would call showRow and overwrite the box being typed
    // in; the flag cuts that loop, and QScopedValueRollback resets it on every return.
    if (m_writing)
        return;
    QScopedValueRollback<bool> writing(m_writing, true);
    db::Dataset& ds = movement();
    const bool row = hasRow();
    auto text = [&](const char* field) {
        return row ? ds.field(QLatin1String(field)).asString() : QString();
    };
    barcodeLabel->setText(text("BARKOD"));
    nameLabel->setText(text("STOK_ADI"));
    dateBox->setDate(row ? ds.field(DateField).asDate() : QDate());
    documentBox->setText(text("EVRAK_NO"));
    unitBox->setText(text("BIRIM"));
    // A null TUTAR shows an empty box rather than a formatted zero.
    const db::Value amount = row ? ds.field(AmountField).value() : db::Value();
    amountBox->setText(amount.isNull()
                           ? QString()
                           : core::NumberFormatter::format(amount.asDecimal(), AmountPattern));
}

void MovementEntry::writeValue(const QString& field, const QVariant& value)
{
    // Ignored while showRow is filling the boxes, in View, and when no row is current.
    if (m_writing || m_mode == Mode::View || !hasRow())
        return;
    QScopedValueRollback<bool> writing(m_writing, true);
    movement().field(field).setValue(value);
}

void MovementEntry::recalculate()
{
    if (!m_changed || m_mode == Mode::View)
        return;
    // Cleared before posting: Enter on the quantity runs recalculate and then moves focus, which
    // fires editingFinished; that second call finds the flag false and returns.
    m_changed = false;
    data::StockMovement::recalculate(shop());
    // Reads the posted row back, so "Tutar :" shows the amount the database worked out.
    showRow();
}

void MovementEntry::save()
{
    if (m_mode == Mode::View)
        return;
    // Order matters: product first, then the typed date, then the database.
    if (!hasRow() || movement().field(ProductField).isNull()) {
        ui::Prompts::information(this, QStringLiteral("Bilgi"), QStringLiteral("Ürün Seçiniz !"));
        return;
    }
    if (!dateBox->checkTyped(QStringLiteral("Tarih")))
        return;
    // A refusal of the database stops here: the dialog stays open with
    // what was typed.
    data::StockMovement::save(shop());
    // Emitted before done, while the dialog and its row are still open.
    emit notifier().saved();
    done(QDialog::Accepted);
}

void MovementEntry::discard()
{
    // In View nothing was changed, so nothing is rolled back; the dialog closes either way.
    if (m_mode != Mode::View)
        data::StockMovement::discard(shop());
    done(QDialog::Rejected);
}

void MovementEntry::queueLabels()
{
    // Also while viewing: the queue is not the movement.
    data::StockMovement::queueLabels(shop());
    // Sent after the queue is committed, so the label window reads the new row.
    emit notifier().labelsQueued();
}

void MovementEntry::done(int result)
{
    if (!m_closed) {
        // Set first so close runs once even if done is called again; the destructor reads it too.
        m_closed = true;
        data::StockMovement::close(shop());
    }
    ui::StayOpenDialog::done(result);
}

} // namespace stock
