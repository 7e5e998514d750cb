/*
 * Lists STOK_HAREKET rows that match a search record and acts on the focused one. Three query
 * datasets back it: categories and movementRows on the shop list transaction, users on the company
 * transaction; loadChoices fills the category and user boxes once at construction. search turns
 * the boxes into a data::MovementSearch, applies it to movementRows and reopens them. Copy, edit
 * and view pass the focused row's ID to MovementEntry; the rows are re-read on the notifier's
 * saved signal and after a modal copy. instance allows one list: create refuses a second,
 * showProduct reuses it.
 */
#include "stock/MovementList.h"

#include "data/DataModules.h"
#include "data/MovementSearch.h"
#include "data/ProductCode.h"
#include "data/ProductSearch.h"
#include "db/TransactionGuard.h"
#include "stock/MovementEntry.h"
#include "ui/Caption.h"
#include "ui/CommandButton.h"
#include "ui/DateBox.h"
#include "ui/GridView.h"
#include "ui/Prompts.h"
#include "ui/WindowHeader.h"
#include "ui/WindowKeys.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace stock {

// Set in the constructor, cleared in the destructor while it still points at that list.
MovementList* MovementList::instance = nullptr;

namespace {

const QString IdField = QStringLiteral("ID");

// "Tümü" and the codes of a column.
void fillCodes(QComboBox* box, const QList<std::pair<QString, int>>& codes)
{
    // "Tümü" gets no data, so currentData() on it is an invalid QVariant, which search passes on
    // unchanged as "any".
    box->addItem(QStringLiteral("Tümü"));
    for (const auto& [text, code] : codes)
        box->addItem(text, code);
}

} // namespace

MovementList::MovementList(QWidget* parent)
    : QWidget(parent), categories(data::shop().listTransaction), users(data::company().transaction),
      movementRows(data::shop().listTransaction)
{
    instance = this;
    setObjectName(QStringLiteral("movementList"));
    categories.setObjectName(QStringLiteral("categories"));
    users.setObjectName(QStringLiteral("users"));
    movementRows.setObjectName(QStringLiteral("movementRows"));
    categories.setReadOnly(true);
    users.setReadOnly(true);
    // The list changes rows only by deleting them.
    movementRows.setDeleteSql(QStringLiteral("DELETE FROM STOK_HAREKET WHERE ID = :OLD_ID"));
    buildUi();
    bindKeys();
    data::shop().listTransaction.start(); // nothing happens when it runs already
    // Runs after the transaction is started; the boxes are filled once, and a list kept open does
    // not see later categories or users.
    loadChoices();
    // A movement saved from any entry dialog refreshes this list, including one opened elsewhere.
    connect(&MovementEntry::notifier(), &MovementEntryNotifier::saved, this, &MovementList::reread);
}

MovementList::~MovementList()
{
    if (instance == this)
        instance = nullptr;
}

QWidget* MovementList::create(QWidget* parent)
{
    // Returns nullptr while a list exists; this path sets no WA_DeleteOnClose, unlike showProduct.
    if (instance)
        return nullptr;
    return new MovementList(parent);
}

MovementList* MovementList::showProduct(QWidget* parent, const QString& barcode,
                                        const QString& name)
{
    MovementList* list = instance;
    if (!list) {
        // Parented to the caller's top window rather than to the calling widget, made a window of
        // its own and deleted on close.
        list = new MovementList(parent ? parent->window() : nullptr);
        list->setAttribute(Qt::WA_DeleteOnClose);
        list->setWindowFlag(Qt::Window, true);
    }
    list->show();
    list->raise();
    // Only barcode and name are replaced; the other boxes keep what they held, and search runs
    // with all of them.
    list->barcodeBox->setText(barcode);
    list->nameBox->setText(name);
    list->search();
    return list;
}

void MovementList::buildUi()
{
    setWindowTitle(QStringLiteral("Ürün Hareket Listesi"));
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);

    QFrame* header =
        ui::windowHeader(this, QStringLiteral("ÜRÜN HAREKET LİSTESİ"), headerLabel, closeButton);

    // Search record: no default anywhere.
    directionBox = new QComboBox(this);
    directionBox->setObjectName(QStringLiteral("directionBox"));
    // Codes 1 and 2 match the codes the GIRIS_CIKIS grid column shows.
    fillCodes(directionBox, {{QStringLiteral("Ürün Giriş"), 1}, {QStringLiteral("Ürün Çıkış"), 2}});
    directionBox->setAccessibleName(QStringLiteral("Giriş/Çıkış"));
    originBox = new QComboBox(this);
    originBox->setObjectName(QStringLiteral("originBox"));
    // Codes match the ISLEM_YERI column.
    fillCodes(originBox, {{QStringLiteral("Giriş/Çıkış"), 1}, {QStringLiteral("Vantiro"), 2}});
    originBox->setAccessibleName(QStringLiteral("İşlem Yeri"));
    documentBox = new QLineEdit(this);
    documentBox->setObjectName(QStringLiteral("documentBox"));
    documentBox->setMaxLength(data::MovementSearch::DocumentMaxLength);
    documentBox->setAccessibleName(QStringLiteral("Evrak No"));
    userBox = new QComboBox(this);
    userBox->setObjectName(QStringLiteral("userBox"));
    userBox->setAccessibleName(QStringLiteral("Kullanıcı"));
    fromBox = new ui::DateBox(this);
    fromBox->setObjectName(QStringLiteral("fromBox"));
    fromBox->setAccessibleName(QStringLiteral("Evrak Tarihi"));
    toBox = new ui::DateBox(this);
    toBox->setObjectName(QStringLiteral("toBox"));
    toBox->setAccessibleName(QStringLiteral("Evrak Tarihi (son)"));
    toBox->editor->setAccessibleName(toBox->accessibleName());
    barcodeBox = new QLineEdit(this);
    barcodeBox->setObjectName(QStringLiteral("barcodeBox"));
    barcodeBox->setMaxLength(data::ProductSearch::BarcodeMaxLength);
    barcodeBox->setAccessibleName(QStringLiteral("Barkod"));
    nameBox = new QLineEdit(this);
    nameBox->setObjectName(QStringLiteral("nameBox"));
    nameBox->setMaxLength(data::ProductSearch::NameMaxLength);
    nameBox->setAccessibleName(QStringLiteral("Ürün Adı"));
    categoryBox = new QComboBox(this);
    categoryBox->setObjectName(QStringLiteral("categoryBox"));
    categoryBox->setAccessibleName(QStringLiteral("Kategori"));

    auto* boxes = new QGridLayout;
    // A row's caption names its first box when it is that box's own;
    // a lookup box on the right gets its own caption instead of the "/".
    auto pair = [&](int row, const QString& text, QWidget* left, QWidget* right,
                    const QString& rightCaption = {}) {
        // Row 0: "Giriş/Çıkış" equals directionBox's name, so the caption belongs to it; row 1's
        // "Evrak No /Kullanıcı" differs from "Evrak No" and becomes a plain label, while userBox
        // gets its own "Kullanıcı" caption. Row 2's toBox has no caption of its own and gets "/".
        if (left->accessibleName() == text)
            boxes->addWidget(ui::caption(text, left, this), row, 0);
        else
            boxes->addWidget(new QLabel(text, this), row, 0);
        boxes->addWidget(left, row, 1);
        if (right) {
            boxes->addWidget(rightCaption.isEmpty() ? new QLabel(QStringLiteral("/"), this)
                                                    : ui::caption(rightCaption, right, this),
                             row, 2);
            boxes->addWidget(right, row, 3);
        }
    };
    pair(0, QStringLiteral("Giriş/Çıkış"), directionBox, originBox, QStringLiteral("İşlem Yeri"));
    pair(1, QStringLiteral("Evrak No /Kullanıcı"), documentBox, userBox,
         QStringLiteral("Kullanıcı"));
    pair(2, QStringLiteral("Evrak Tarihi"), fromBox, toBox);
    pair(3, QStringLiteral("Barkod / Ürün Adı "), barcodeBox, nameBox);
    pair(4, QStringLiteral("Kategori"), categoryBox, nullptr);
    boxes->setColumnStretch(1, 1);
    // The right column gets twice the spare width of the left.
    boxes->setColumnStretch(3, 2);

    searchButton = ui::commandButton(QStringLiteral("Sorgula"), "searchButton", this);
    searchButton->setMinimumHeight(48);
    auto* searchPanel = new QHBoxLayout;
    searchPanel->addLayout(boxes, 1);
    searchPanel->addWidget(searchButton, 0, Qt::AlignVCenter);

    copyButton = ui::commandButton(QStringLiteral("Kopyala"), "copyButton", this);
    editButton = ui::commandButton(QStringLiteral("Düzenle"), "editButton", this);
    viewButton = ui::commandButton(QStringLiteral("İncele"), "viewButton", this);
    deleteButton = ui::commandButton(QStringLiteral("Sil"), "deleteButton", this);
    exportButton = ui::commandButton(QStringLiteral("Excel'e Aktar >>"), "exportButton", this);
    auto* commands = new QHBoxLayout;
    for (QPushButton* b : {copyButton, editButton, viewButton, deleteButton})
        commands->addWidget(b);
    commands->addStretch(1);
    commands->addWidget(exportButton);

    using Pin = ui::GridColumn::Pin;
    const core::NumberFormatItem* money = &data::shop().moneyFormat;
    const core::NumberFormatItem* quantity = &data::shop().quantityFormat;
    movementGrid = new ui::GridView(this);
    movementGrid->setObjectName(QStringLiteral("movementGrid"));
    movementGrid->setAccessibleName(QStringLiteral("Ürün Hareket Listesi"));
    // Two code columns are pinned left and quantity, price and amount pinned right, so they stay
    // in view while the middle scrolls.
    movementGrid->setColumns({
        ui::GridColumn(QStringLiteral("İşlem Yeri"), QStringLiteral("ISLEM_YERI"))
            .setCodes({{1, QStringLiteral("Giris/Çıkış")}, {2, QStringLiteral("Vantiro")}})
            .setPinned(Pin::Left)
            .setWidth(90),
        ui::GridColumn(QStringLiteral("Giriş/Çıkış"), QStringLiteral("GIRIS_CIKIS"))
            .setCodes({{1, QStringLiteral("Ürün Giriş")}, {2, QStringLiteral("Ürün Çıkış")}})
            .setPinned(Pin::Left)
            .setWidth(90),
        ui::GridColumn(QStringLiteral("Evrak No"), QStringLiteral("EVRAK_NO")).setWidth(90),
        ui::GridColumn(QStringLiteral("Evrak Tarihi"), QStringLiteral("TARIH"))
            .setDate()
            .setWidth(85),
        ui::GridColumn(QStringLiteral("Saat"), QStringLiteral("SAAT"))
            .setTime()
            .setSortable()
            .setWidth(70),
        ui::GridColumn(QStringLiteral("Barkod"), QStringLiteral("BARKOD")).setWidth(120),
        ui::GridColumn(QStringLiteral("Ürün Adı"), QStringLiteral("STOK_ADI")).setWidth(220),
        ui::GridColumn(QStringLiteral("Giriş Miktarı"), QStringLiteral("GIRIS"))
            .setFormat(quantity)
            .setWidth(85),
        ui::GridColumn(QStringLiteral("Çıkış Miktarı"), QStringLiteral("CIKIS"))
            .setFormat(quantity)
            .setWidth(85),
        ui::GridColumn(QStringLiteral("Birim"), QStringLiteral("BIRIM")).setWidth(60),
        ui::GridColumn(QStringLiteral("Kullanıcı Adı"), QStringLiteral("KULLANICI")).setWidth(120),
        ui::GridColumn(QStringLiteral("Miktar"), QStringLiteral("MIKTAR"))
            .setFormat(quantity)
            .setPinned(Pin::Right)
            .setWidth(70),
        ui::GridColumn(QStringLiteral("Birim Fiyat"), QStringLiteral("FIYAT"))
            .setFormat(money)
            .setPinned(Pin::Right)
            .setWidth(85),
        ui::GridColumn(QStringLiteral("Tutar"), QStringLiteral("TUTAR"))
            .setNumber()
            .setPinned(Pin::Right)
            .setWidth(90),
    });
    // Whole-row selection without editing: the grid only picks the row the commands act on.
    movementGrid->setRowSelect(true);
    movementGrid->setEditable(false);
    movementGrid->setIncrementalSearch(true);
    movementGrid->setDataset(&movementRows);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(header);
    layout->addLayout(searchPanel);
    layout->addLayout(commands);
    layout->addWidget(movementGrid, 1);
    setFixedSize(1000, 640);

    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    connect(searchButton, &QPushButton::clicked, this, &MovementList::search);
    connect(copyButton, &QPushButton::clicked, this, &MovementList::copyMovement);
    connect(editButton, &QPushButton::clicked, this, &MovementList::editMovement);
    connect(viewButton, &QPushButton::clicked, this, &MovementList::viewMovement);
    connect(deleteButton, &QPushButton::clicked, this, &MovementList::deleteMovement);
    connect(exportButton, &QPushButton::clicked, this, &MovementList::exportToExcel);
}

void MovementList::bindKeys()
{
    auto* keys = new ui::WindowKeys(this);
    keys->on(Qt::Key_Escape, [this] { close(); });
    // Delete on the user or category box sets it to no selection (-1), which search reads as no
    // filter for that column.
    for (QComboBox* box : {userBox, categoryBox})
        keys->on(
            Qt::Key_Delete, [box] { box->setCurrentIndex(-1); }, box);
}

void MovementList::showEvent(QShowEvent* event)
{
    // Only on the first show with a parent: a 1000×640 list over an owner frame centred at
    // (500,400) moves to (500-499, 400-319) = (1,81). Later shows keep the position the user left.
    if (!m_centred && parentWidget()) {
        m_centred = true;
        const QWidget* owner = parentWidget()->window();
        move(owner->frameGeometry().center() - rect().center());
    }
    QWidget::showEvent(event);
}

void MovementList::loadChoices()
{
    categories.close();
    categories.setSelectSql(QStringLiteral("select * from kategori"));
    // Read to the end so recordCount covers every category; each item carries the category ID as
    // its data.
    categories.open();
    categories.fetchAll();
    const int name = categories.fieldIndex(QStringLiteral("KATEGORI"));
    const int id = categories.fieldIndex(IdField);
    categoryBox->clear();
    for (int row = 0; row < categories.recordCount(); ++row)
        categoryBox->addItem(categories.valueAt(row, name).toString(), categories.valueAt(row, id));
    // Nothing selected after filling, so a new list filters on no category.
    categoryBox->setCurrentIndex(-1);

    // The users' own list (the logged-in user's row stays where it is).
    users.close();
    users.setSelectSql(QStringLiteral("select adi_soyadi from kullanici"));
    users.open();
    users.fetchAll();
    userBox->clear();
    for (int row = 0; row < users.recordCount(); ++row) {
        const QString fullName = users.valueAt(row, 0).toString();
        // Empty names are skipped, and findText drops repeats, so each full name appears once.
        if (!fullName.isEmpty() && userBox->findText(fullName, Qt::MatchExactly) < 0)
            userBox->addItem(fullName);
    }
    userBox->setCurrentIndex(-1);
}

void MovementList::search()
{
    // The three text boxes are checked against ProductCode::refusal, then both dates; any refusal
    // returns and the rows already shown stay.
    if (!ui::Prompts::checkTyped({{documentBox, QStringLiteral("Evrak noda")},
                                  {barcodeBox, QStringLiteral("Barkodda")},
                                  {nameBox, QStringLiteral("Ürün adında")}},
                                 data::ProductCode::refusal))
        return;
    if (!fromBox->checkTyped(QStringLiteral("Evrak Tarihi")) ||
        !toBox->checkTyped(QStringLiteral("Evrak Tarihi")))
        return;
    data::MovementSearch criteria;
    criteria.direction = directionBox->currentData();
    criteria.origin = originBox->currentData();
    criteria.documentNumber = documentBox->text();
    // Unlike direction and origin, user and category are set only when something is chosen, since
    // -1 carries no data.
    if (userBox->currentIndex() >= 0)
        criteria.user = userBox->currentText();
    criteria.from = fromBox->date();
    criteria.to = toBox->date();
    criteria.barcode = barcodeBox->text();
    criteria.name = nameBox->text();
    if (categoryBox->currentIndex() >= 0)
        criteria.category = categoryBox->currentData();
    // Closed before applyTo and reopened after, so the new criteria take effect in one query.
    movementRows.close();
    criteria.applyTo(movementRows);
    movementRows.open();
    movementGrid->centerView()->setFocus();
}

void MovementList::reread()
{
    // Before the first search the rows are closed and nothing is read.
    if (movementRows.isActive())
        movementRows.fullRefresh();
}

bool MovementList::focusedMovement(qint64* id)
{
    // False for closed, empty or unpositioned rows; *id is then left as the caller set it.
    if (!movementRows.isActive() || movementRows.isEmpty() || movementRows.currentIndex() < 0)
        return false;
    *id = movementRows.field(IdField).asInt64();
    return true;
}

bool MovementList::allowed()
{
    // Copy, edit and delete pass through here; viewing does not.
    return ui::Prompts::checkAccess(this, data::isAdministrator());
}

void MovementList::copyMovement()
{
    if (!allowed() || !movementRows.isActive())
        return;
    qint64 id = 0;
    // No row: the user is told, unlike edit and view, which return silently.
    if (!focusedMovement(&id)) {
        ui::Prompts::information(this, QStringLiteral("Bilgi"),
                                 QStringLiteral("Kayıt bulunamadı !"));
        return;
    }
    // The entry open from "Düzenle" or "İncele" holds the shared dataset.
    if (MovementEntry::instance)
        return;
    // Modal: returns after the entry closes, and the rows are read again whatever its result;
    // after a save the notifier has already refreshed them once.
    MovementEntry::openCopy(this, id);
    reread();
}

void MovementList::editMovement()
{
    if (!allowed())
        return;
    qint64 id = 0;
    if (MovementEntry::instance || !focusedMovement(&id))
        return;
    // Returns at once; the list is refreshed later by the saved signal.
    MovementEntry::openEdit(this, id);
}

void MovementList::viewMovement()
{
    qint64 id = 0;
    if (MovementEntry::instance || !focusedMovement(&id))
        return;
    MovementEntry::openView(this, id);
}

void MovementList::deleteMovement()
{
    if (!allowed() || !movementRows.isActive())
        return;
    // Checked here as well as at the top, so a closed list returns silently while an empty one
    // shows the message.
    if (movementRows.isEmpty() || movementRows.currentIndex() < 0) {
        ui::Prompts::information(this, QStringLiteral("Bilgi"),
                                 QStringLiteral("Silinecek kayıt bulunumadı !"));
        return;
    }
    if (!ui::Prompts::question(this, QStringLiteral("Dikkat"),
                               QStringLiteral("Seçili kaydı silmek istiyor musunuz ?"),
                               QMessageBox::Warning))
        return;
    // The guard wraps the delete in the list's own transaction; commit is reached only after
    // remove returns.
    db::TransactionGuard guard(movementRows.transaction(), db::TransactionGuard::Mode::Retaining);
    movementRows.remove();
    guard.commit();
}

void MovementList::exportToExcel()
{
    // Exports what the grid shows, in its columns.
    movementGrid->exportToExcel();
}

} // namespace stock
