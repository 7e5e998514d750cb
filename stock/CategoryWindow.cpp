/*
 * Shows the shared category dataset as a flat, editable tree and posts each add, rename or delete
 * to that dataset as it happens. Kaydet applies the updates and commits the settings transaction
 * while keeping it open. Vazgeç cancels the updates and rolls the transaction back. Either way the
 * dataset is refreshed afterwards. The static instance pointer allows one window at a time, and
 * m_filling stops itemChanged from writing back while the code itself fills or changes the tree.
 */
#include "stock/CategoryWindow.h"

#include "data/DataModules.h"
#include "ui/CommandButton.h"
#include "ui/Prompts.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>
#include <vector>

namespace stock {

// Set by the constructor and cleared by the destructor. open() checks it.
CategoryWindow* CategoryWindow::instance = nullptr;

namespace {

const QString IdField = QStringLiteral("ID");
const QString NameField = QStringLiteral("KATEGORI");

} // namespace

CategoryWindow::CategoryWindow(QWidget* parent) : StayOpenDialog(parent)
{
    instance = this;
    setObjectName(QStringLiteral("categoryWindow"));
    setWindowTitle(QStringLiteral("Kategori - İşlemler"));
    // Only "Kaydet" and "Vazgeç" end the window: no close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    categoryTree = new QTreeWidget(this);
    categoryTree->setObjectName(QStringLiteral("categoryTree"));
    categoryTree->setAccessibleName(QStringLiteral("Kategori"));
    categoryTree->setColumnCount(1);
    categoryTree->setHeaderHidden(true);
    categoryTree->setRootIsDecorated(false);
    categoryTree->setSelectionMode(QAbstractItemView::SingleSelection);
    // Any typed key starts renaming the current item, and the name is written by nameEdited() once
    // the editor commits.
    categoryTree->setEditTriggers(
        QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
        QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    // The request goes to the lambda at the end of the constructor, which shows categoryMenu under
    // the pointer.
    categoryTree->setContextMenuPolicy(Qt::CustomContextMenu);

    categoryMenu = new QMenu(this);
    categoryMenu->setObjectName(QStringLiteral("categoryMenu"));
    addCategoryAction = categoryMenu->addAction(QStringLiteral("Kategori Ekle"));
    addCategoryAction->setObjectName(QStringLiteral("addCategoryAction"));
    addSubgroupAction = categoryMenu->addAction(QStringLiteral("Alt Grup Ekle"));
    addSubgroupAction->setObjectName(QStringLiteral("addSubgroupAction"));
    // Categories have no levels; the command stays in the menu, hidden.
    addSubgroupAction->setVisible(false);
    categoryMenu->addSeparator();
    deleteCategoryAction = categoryMenu->addAction(QStringLiteral("Kategori Sil"));
    deleteCategoryAction->setObjectName(QStringLiteral("deleteCategoryAction"));

    actionsButton = ui::commandButton(QStringLiteral("Kategori İşlemler"), "actionsButton", this);
    actionsButton->setMenu(categoryMenu);
    saveButton = ui::commandButton(QStringLiteral("Kaydet"), "saveButton", this);
    cancelButton = ui::commandButton(QStringLiteral("Vazgeç"), "cancelButton", this);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(actionsButton);
    bottom->addStretch(1);
    bottom->addWidget(saveButton);
    bottom->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(categoryTree, 1);
    layout->addLayout(bottom);
    resize(360, 420);

    connect(addCategoryAction, &QAction::triggered, this, &CategoryWindow::addCategory);
    connect(deleteCategoryAction, &QAction::triggered, this, &CategoryWindow::deleteCategory);
    connect(saveButton, &QPushButton::clicked, this, &CategoryWindow::save);
    connect(cancelButton, &QPushButton::clicked, this, &CategoryWindow::discard);
    connect(categoryTree, &QTreeWidget::itemChanged, this, &CategoryWindow::nameEdited);
    connect(categoryTree, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        categoryMenu->popup(categoryTree->viewport()->mapToGlobal(at));
    });
}

CategoryWindow::~CategoryWindow()
{
    if (instance == this)
        instance = nullptr;
}

// The window lives on the stack, so it is destroyed, and instance cleared, as soon as exec()
// returns.
void CategoryWindow::open(QWidget* parent)
{
    if (instance)
        return;
    CategoryWindow window(parent);
    window.exec();
}

void CategoryWindow::showEvent(QShowEvent* event)
{
    data::shop().categories.open(); // nothing happens when it is open already
    // Rebuilds the tree on every show, so it matches the dataset after changes made elsewhere.
    reload();
    QDialog::showEvent(event);
}

QTreeWidgetItem* CategoryWindow::addItem(const QVariant& id, const QString& name)
{
    auto* item = new QTreeWidgetItem(categoryTree);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    item->setData(0, Qt::UserRole, id);
    item->setText(0, name);
    return item;
}

void CategoryWindow::reload()
{
    db::Dataset& categories = data::shop().categories;
    // clear() and the items' setText emit itemChanged. The flag keeps nameEdited() from writing
    // those back, and it is restored when this function returns.
    const QScopedValueRollback<bool> filling(m_filling, true);
    // The current category's ID is kept so the same row can be selected again after the rebuild.
    const QVariant focused = categoryTree->currentItem()
                                 ? categoryTree->currentItem()->data(0, Qt::UserRole)
                                 : QVariant();
    categoryTree->clear();
    // An inactive dataset leaves the tree empty.
    if (!categories.isActive())
        return;
    categories.fetchAll();
    const int id = categories.fieldIndex(IdField);
    const int name = categories.fieldIndex(NameField);
    std::vector<std::pair<qlonglong, QString>> rows;
    rows.reserve(size_t(categories.recordCount()));
    for (int r = 0; r < categories.recordCount(); ++r)
        rows.emplace_back(categories.valueAt(r, id).toLongLong(),
                          categories.valueAt(r, name).toString());
    // Creation order, whatever the names.
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [key, text] : rows) {
        QTreeWidgetItem* item = addItem(key, text);
        if (focused.isValid() && focused.toLongLong() == key)
            categoryTree->setCurrentItem(item);
    }
}

void CategoryWindow::addCategory()
{
    db::Dataset& categories = data::shop().categories;
    categories.open();
    // The empty record is posted before any name is typed. Its key is then read from the record
    // just posted.
    categories.append();
    categories.post();
    QTreeWidgetItem* item = nullptr;
    {
        // Setting up the new item must not be taken as a rename.
        const QScopedValueRollback<bool> filling(m_filling, true);
        item = addItem(categories.field(IdField).asInt64(), QString());
    }
    categoryTree->setFocus();
    categoryTree->setCurrentItem(item, 0);
    categoryTree->editItem(item, 0);
}

void CategoryWindow::nameEdited(QTreeWidgetItem* item, int column)
{
    if (m_filling || column != 0)
        return;
    db::Dataset& categories = data::shop().categories;
    // Moves the dataset to the edited item's record. If no record has that ID, the edit is
    // ignored.
    if (!categories.locate(IdField, item->data(0, Qt::UserRole)))
        return;
    const QString typed = item->text(0);
    const db::Field name = categories.field(NameField);
    // An unchanged name is not written again. A null name is always written, so confirming an
    // empty editor stores an empty string.
    if (!name.isNull() && name.asString() == typed)
        return;
    categories.edit();
    categories.field(NameField).setValue(typed);
    categories.post();
}

void CategoryWindow::deleteCategory()
{
    QTreeWidgetItem* item = categoryTree->currentItem();
    if (!item)
        return;
    data::ShopData& shop = data::shop();
    db::Query& products = shop.listQuery;
    // The statement is the list transaction's shared one: leave it closed
    // whatever happens.
    struct CloseAtEnd
    {
        db::Query& q;
        ~CloseAtEnd() { q.close(); }
    } closeAtEnd{products};
    products.close();
    products.setSql(QStringLiteral("select * from STOK WHERE KATEGORI_ID=:PR_ID"));
    const QVariant id = item->data(0, Qt::UserRole);
    products.setParam(QStringLiteral("PR_ID"), id);
    // Checks whether any product refers to this category.
    products.execute();
    // Any product using the category blocks the delete before the user is asked.
    if (products.rowsFetched() > 0) {
        ui::Prompts::information(this, QStringLiteral("Bilgi"),
                                 QStringLiteral("Bu grup silinemez !"));
        return;
    }
    if (!ui::Prompts::question(this, QStringLiteral("Dikkat"),
                               QStringLiteral("Bu kaydı silmek istiyor musunuz?"),
                               QMessageBox::Warning))
        return;
    db::Dataset& categories = shop.categories;
    if (!categories.locate(IdField, id))
        return;
    // The delete is posted at once, but it stays in the transaction until Kaydet or Vazgeç.
    categories.remove();
    // Keeps removing the item from triggering nameEdited().
    const QScopedValueRollback<bool> filling(m_filling, true);
    delete item;
}

void CategoryWindow::finishEditing()
{
    // Moving the focus away from an open editor writes it, as a click on a
    // button does.
    QWidget* focused = QApplication::focusWidget();
    // Moves focus from the tree's editor to the tree itself, which makes the delegate commit the
    // typed name before the dataset is saved or cancelled.
    if (focused && focused != categoryTree && categoryTree->isAncestorOf(focused))
        categoryTree->setFocus();
}

void CategoryWindow::save()
{
    finishEditing();
    data::ShopData& shop = data::shop();
    // Applies the posted changes, commits while keeping the transaction open, then refreshes, so
    // the dataset shows the committed rows.
    shop.categories.applyUpdates();
    shop.settingsTransaction.commitRetaining();
    shop.categories.refresh();
    accept();
}

void CategoryWindow::discard()
{
    finishEditing();
    data::ShopData& shop = data::shop();
    // Drops the pending changes and rolls back everything since the last commit before refreshing.
    // The product card's category box then shows the restored list.
    shop.categories.cancelUpdates();
    shop.settingsTransaction.rollbackRetaining();
    shop.categories.refresh();
    reject();
}

} // namespace stock
