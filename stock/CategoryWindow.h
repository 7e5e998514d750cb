#pragma once

#include "ui/StayOpenDialog.h"

#include <QDialog>

class QAction;
class QMenu;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace stock {

// "Kategori - İşlemler": the product categories, kept in place. Opened
// modally by the product card, from the small button beside its category
// box, with open(). Every change is posted at once into the definitions
// transaction (data::ShopData::settingsTransaction), over the shared category
// dataset the card's category box shows, so a new category can be chosen
// there at once; "Kaydet" commits the transaction, "Vazgeç" rolls all of it
// back.
//
// Categories are a flat list: every category is a top-level node, in the
// order they were made (ascending key). The command for a sub-group exists
// in the menu but stays hidden.
class CategoryWindow : public ui::StayOpenDialog
{
    Q_OBJECT
public:
    explicit CategoryWindow(QWidget* parent = nullptr);
    ~CategoryWindow() override;

    // Shows the window modally and frees it when it closes. While one is
    // open, nothing happens.
    static void open(QWidget* parent);

    // "Kategori Ekle": a new, empty category, posted at once, with the
    // tree's editor open on it for the name.
    void addCategory();
    // "Kategori Sil": the focused category, unless a product uses it.
    void deleteCategory();
    // "Kaydet": commits and closes.
    void save();
    // "Vazgeç": rolls back everything since the last commit and closes.
    void discard();

    // The tree as it shows the shared dataset (after a change the window did
    // not make itself, such as a roll-back).
    void reload();

    QTreeWidget* categoryTree;
    QPushButton* actionsButton;
    QPushButton* saveButton;
    QPushButton* cancelButton;
    QMenu* categoryMenu;
    QAction* addCategoryAction;
    QAction* addSubgroupAction;
    QAction* deleteCategoryAction;

    // The one open instance, cleared when it is destroyed.
    static CategoryWindow* instance;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void nameEdited(QTreeWidgetItem* item, int column);
    QTreeWidgetItem* addItem(const QVariant& id, const QString& name);
    // Leaves the tree's editor, writing what was typed.
    void finishEditing();

    bool m_filling = false;
};

} // namespace stock
