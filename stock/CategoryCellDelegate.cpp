/*
 * Edits a grid's category cell with a combo box of every category record, plus an empty first
 * entry that stands for none. setEditorData maps the view index through the proxy and selects the
 * entry whose ID equals the row's key column. setModelData writes the chosen ID into that key
 * column of the same source row, not into the shown cell. The most recently created box is tracked
 * in m_open, so commitOpenEditor() can flush it from outside the view.
 */
#include "stock/CategoryCellDelegate.h"

#include "db/Dataset.h"
#include "ui/GridModel.h"
#include "ui/GridProxy.h"
#include "ui/GridView.h"

#include <QComboBox>

namespace stock {

CategoryCellDelegate::CategoryCellDelegate(ui::GridView* grid, db::Dataset* categories,
                                           const QString& keyField)
    : QStyledItemDelegate(grid), m_grid(grid), m_categories(categories), m_keyField(keyField)
{
}

QWidget* CategoryCellDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                            const QModelIndex&) const
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QStringLiteral("categoryCellBox"));
    box->setAccessibleName(QStringLiteral("Kategori"));
    // Entry 0 carries an invalid QVariant. setEditorData falls back to it, and setModelData writes
    // a null key for it.
    box->addItem(QString(), QVariant()); // no category
    if (m_categories && m_categories->isActive()) {
        // Fetches every record first, so recordCount() covers the whole table and not only the
        // rows loaded so far.
        m_categories->fetchAll();
        const int id = m_categories->fieldIndex(QStringLiteral("ID"));
        const int name = m_categories->fieldIndex(QStringLiteral("KATEGORI"));
        for (int row = 0; row < m_categories->recordCount(); ++row)
            box->addItem(m_categories->valueAt(row, name).toString(),
                         m_categories->valueAt(row, id));
    }
    // A choice from the list is the whole edit: it is written at once.
    connect(box, &QComboBox::activated, this, [this, box] {
        // createEditor is const, but the signals are not, so they are emitted through a cast.
        emit const_cast<CategoryCellDelegate*>(this)->commitData(box);
        emit const_cast<CategoryCellDelegate*>(this)->closeEditor(box);
    });
    m_open = box;
    return box;
}

void CategoryCellDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const
{
    // Clears the tracked box only when this is that box, so a different editor closing leaves
    // m_open alone.
    if (m_open == editor)
        m_open = nullptr;
    QStyledItemDelegate::destroyEditor(editor, index);
}

void CategoryCellDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* box = qobject_cast<QComboBox*>(editor);
    if (!box)
        return;
    // The proxy can sort or filter rows, so the key is read at the source row.
    const QModelIndex src = m_grid->proxy()->mapToSource(index);
    const QVariant key =
        m_grid->model()->rawValue(src.row(), m_grid->model()->columnOf(m_keyField));
    int at = 0;
    // Entry 0 is skipped. If several entries match, the last one wins. For example, key 7 selects
    // the entry whose data is 7.
    if (!key.isNull())
        for (int i = 1; i < box->count(); ++i)
            if (box->itemData(i).toLongLong() == key.toLongLong())
                at = i;
    box->setCurrentIndex(at);
}

void CategoryCellDelegate::setModelData(QWidget* editor, QAbstractItemModel*,
                                        const QModelIndex& index) const
{
    auto* box = qobject_cast<QComboBox*>(editor);
    // With no current entry, nothing is written.
    if (!box || box->currentIndex() < 0)
        return;
    ui::GridModel* model = m_grid->model();
    const QModelIndex src = m_grid->proxy()->mapToSource(index);
    const QModelIndex key = model->index(src.row(), model->columnOf(m_keyField));
    const QVariant chosen = box->currentData();
    // The model writes nothing when the key stays the same.
    model->setData(key, chosen.isValid() ? chosen : QVariant(), Qt::EditRole);
}

void CategoryCellDelegate::commitOpenEditor()
{
    if (QComboBox* box = m_open) {
        emit commitData(box);
        emit closeEditor(box);
    }
}

} // namespace stock
