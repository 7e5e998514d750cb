/*
 * The quick edit window: the shared update window built with every column editable, plus a
 * category drop-down in the middle part of the grid's "Kategori" column. commitOwnEditor writes
 * that drop-down's open editor whenever the base window finishes editing. The static instance
 * pointer lets create() refuse a second window while one exists.
 */
#include "stock/QuickEditWindow.h"

#include "stock/CategoryCellDelegate.h"
#include "ui/GridView.h"

#include <QTableView>

namespace stock {

QuickEditWindow* QuickEditWindow::instance = nullptr;

QuickEditWindow::QuickEditWindow(QWidget* parent)
    : ProductUpdateWindow(QStringLiteral("quickEditWindow"),
                          QStringLiteral("Ürün Hızlı Güncelleme"),
                          QStringLiteral("ÜRÜN HIZLI GÜNCELLEME"), Columns::All, parent)
{
    instance = this;
    categoryEditor =
        new CategoryCellDelegate(productGrid, &categories, QStringLiteral("KATEGORI_ID"));
    // The column is not pinned: the middle part of the grid shows it.
    productGrid->centerView()->setItemDelegateForColumn(
        productGrid->columnIndex(QStringLiteral("KATEGORI")), categoryEditor);
}

QuickEditWindow::~QuickEditWindow()
{
    // Cleared only when it still points at this window, so create() can make a new window once
    // this one is gone.
    if (instance == this)
        instance = nullptr;
}

QWidget* QuickEditWindow::create(QWidget* parent)
{
    if (instance)
        return nullptr;
    return new QuickEditWindow(parent);
}

void QuickEditWindow::commitOwnEditor()
{
    categoryEditor->commitOpenEditor();
}

} // namespace stock
