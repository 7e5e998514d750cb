/*
 * The unit definitions dialog: a grid over the shared data::shop().units dataset, with buttons and
 * grid keys that add, insert and delete units in that dataset, and save or discard commands that
 * end the dialog. Edits stay in the dataset until save applies its updates and commits the
 * definitions transaction, or discard cancels them and rolls it back. Both of these refresh the
 * dataset before closing. open() runs the dialog on the stack, so it is freed when exec() returns,
 * and instance keeps a second one from opening in the meantime.
 */
#include "stock/UnitWindow.h"

#include "data/DataModules.h"
#include "ui/CommandButton.h"
#include "ui/GridView.h"
#include "ui/Prompts.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace stock {

UnitWindow* UnitWindow::instance = nullptr;

namespace {

const QString NameField = QStringLiteral("BIRIM");

} // namespace

UnitWindow::UnitWindow(QWidget* parent) : StayOpenDialog(parent)
{
    // Set first, so that for as long as this dialog lives open() sees it as the open one and
    // returns at once.
    instance = this;
    setObjectName(QStringLiteral("unitWindow"));
    setWindowTitle(QStringLiteral("Birim Tanımları"));
    // Only "Kaydet" and "İptal" end the window: no close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    unitGrid = new ui::GridView(this);
    unitGrid->setObjectName(QStringLiteral("unitGrid"));
    unitGrid->setAccessibleName(QStringLiteral("Birim Tanımları"));
    unitGrid->setColumns({
        ui::GridColumn(QStringLiteral("Birim"), NameField)
            .setWidth(220)
            .setFooterCount(QStringLiteral("0")),
        ui::GridColumn(QStringLiteral("Kodu"), QStringLiteral("ID"))
            .setHidden()
            .setEditable(false)
            .setSortsRows(Qt::AscendingOrder),
    });
    unitGrid->setEditable(true);
    unitGrid->setEnterMovesToNextCell(true);
    unitGrid->setAlternatingRowColors(true);
    unitGrid->setAutoWidth(true);
    // Each of the grid's three parts sends its key presses through eventFilter, so Insert and
    // Ctrl+Delete work in whichever part has the focus.
    for (QTableView* view : {unitGrid->leftView(), unitGrid->centerView(), unitGrid->rightView()})
        view->installEventFilter(this);

    addButton = ui::commandButton(QStringLiteral("Kayıt Ekle"), "addButton", this);
    deleteButton = ui::commandButton(QStringLiteral("Kayıt Sil"), "deleteButton", this);
    saveButton = ui::commandButton(QStringLiteral("Kaydet"), "saveButton", this);
    cancelButton = ui::commandButton(QStringLiteral("İptal"), "cancelButton", this);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(addButton);
    bottom->addWidget(deleteButton);
    bottom->addStretch(1);
    bottom->addWidget(saveButton);
    bottom->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(unitGrid, 1);
    layout->addLayout(bottom);
    setFixedSize(420, 400);

    connect(addButton, &QPushButton::clicked, this, &UnitWindow::addUnit);
    connect(deleteButton, &QPushButton::clicked, this, &UnitWindow::deleteUnit);
    connect(saveButton, &QPushButton::clicked, this, &UnitWindow::save);
    connect(cancelButton, &QPushButton::clicked, this, &UnitWindow::discard);

    // The caller has opened the shared units already.
    unitGrid->setDataset(&data::shop().units);
}

UnitWindow::~UnitWindow()
{
    // The grid lets go of the shared dataset first, because that dataset goes on living after the
    // window.
    unitGrid->setDataset(nullptr);
    if (instance == this)
        instance = nullptr;
}

void UnitWindow::open(QWidget* parent)
{
    if (instance)
        return;
    // A stack object: exec() blocks until save or discard ends the dialog, and the destructor then
    // clears instance.
    UnitWindow window(parent);
    window.exec();
}

bool UnitWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The keypad flag is masked out, so the number pad's Insert and Delete count as the plain
        // keys. Any other modifier still stops the match.
        const auto mods = key->modifiers() & ~Qt::KeypadModifier;
        if (key->key() == Qt::Key_Insert && mods == Qt::NoModifier) {
            insertUnit();
            // Consumed here, so the grid never acts on Insert itself.
            return true;
        }
        if (key->key() == Qt::Key_Delete && mods == Qt::ControlModifier) {
            deleteUnitFromGrid();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void UnitWindow::focusName()
{
    db::Dataset& units = data::shop().units;
    unitGrid->setFocus();
    // The dataset's current record is mapped to its grid row, because the grid's row order need
    // not match the dataset index.
    unitGrid->setCurrentRow(unitGrid->gridRow(units.currentIndex()));
    unitGrid->setCurrentField(NameField);
}

void UnitWindow::addUnit()
{
    db::Dataset& units = data::shop().units;
    // An open cell is written first, so its value is posted before the cursor moves to the end.
    unitGrid->commitEditor();
    units.last();
    units.insert();
    // Appended after the last record and posted while still empty, so the row exists in the
    // dataset even if no name is ever typed.
    units.post();
    focusName();
}

void UnitWindow::insertUnit()
{
    db::Dataset& units = data::shop().units;
    // Before the dataset is open there is nothing to insert into, so the key is swallowed without
    // effect.
    if (!units.isActive())
        return;
    unitGrid->commitEditor();
    // Left in insert state without a post: the row is written only when the cursor leaves it.
    units.insert();
    focusName();
}

void UnitWindow::deleteUnit()
{
    db::Dataset& units = data::shop().units;
    unitGrid->commitEditor();
    if (units.isEmpty()) {
        ui::Prompts::warning(this, QStringLiteral("Uyarı"),
                             QStringLiteral("Silinecek kayıt bulunamadı !"));
        return;
    }
    if (!ui::Prompts::question(this, QStringLiteral("Dikkat"),
                               QStringLiteral("Seçili kaydı silmek istiyor musunuz?"),
                               QMessageBox::Warning))
        return;
    units.remove();
    // The dataset is refreshed after the removal, so the grid shows the rows as they stand after
    // the deletion.
    units.refresh();
    unitGrid->setFocus();
}

void UnitWindow::deleteUnitFromGrid()
{
    db::Dataset& units = data::shop().units;
    if (!units.isActive() || units.isEmpty())
        return;
    if (!ui::Prompts::question(this, QStringLiteral("Onay"), QStringLiteral("Kayıt silinsin mi?"),
                               QMessageBox::Question))
        return;
    // Unlike deleteUnit, an empty list gives no message here, and no refresh follows the removal.
    units.remove();
}

void UnitWindow::save()
{
    data::ShopData& shop = data::shop();
    unitGrid->commitEditor();
    // The order matters: the open cell is committed, the pending updates are applied, and then the
    // transaction is committed retaining, which keeps the shared dataset usable for the product
    // card afterwards.
    shop.units.applyUpdates();
    shop.settingsTransaction.commitRetaining();
    shop.units.refresh();
    accept();
}

void UnitWindow::discard()
{
    data::ShopData& shop = data::shop();
    unitGrid->commitEditor();
    // The pending updates are cancelled before the rollback, so nothing changed since the last
    // commit stays in the dataset or the database.
    shop.units.cancelUpdates();
    shop.settingsTransaction.rollbackRetaining();
    shop.units.refresh();
    reject();
}

} // namespace stock
