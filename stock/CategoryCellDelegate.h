#pragma once

#include <QComboBox>
#include <QPointer>
#include <QStyledItemDelegate>

namespace db {
class Dataset;
}
namespace ui {
class GridView;
}

namespace stock {

// The editor of a product grid's "Kategori" cell: a drop-down of the
// categories (and an empty choice for none). The cell shows the category's
// name, which is joined in and not a column of the product; the choice is
// written into the row's category key instead, a hidden column of the
// same grid, so that the grid's usual edit signal writes the product.
class CategoryCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    // `categories` is an open dataset with ID and KATEGORI; `keyField` the
    // grid's hidden key column.
    CategoryCellDelegate(ui::GridView* grid, db::Dataset* categories, const QString& keyField);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

    // Writes the open drop-down's choice, if one is open, and closes it.
    void commitOpenEditor();
    QComboBox* openEditor() const { return m_open; }

private:
    ui::GridView* m_grid;
    db::Dataset* m_categories;
    QString m_keyField;
    mutable QPointer<QComboBox> m_open;
};

} // namespace stock
