#pragma once

#include <QPointer>
#include <QStyledItemDelegate>

namespace ui {

class GridView;

// Edits grid cells as text: numbers in their column's edit pattern, dates
// and times in the display formats (core/DisplayText.h). A typed text is turned into the
// dataset column's type before it is written; text that does not read as
// that type is refused with a message and the editor opens again with it.
class GridDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit GridDelegate(GridView* grid);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override;

    // The editor open at the moment, if any.
    QWidget* openEditor() const { return m_open; }

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    GridView* m_grid;
    mutable QPointer<QWidget> m_open;
};

} // namespace ui
