#pragma once

#include "ui/GridColumn.h"

#include <QTableView>

namespace ui {

class GridFooter;
class GridHeader;
class GridView;

// One of the up to three side-by-side table views a GridView is made of:
// the columns fixed at the left, the scrolling middle, the columns fixed at
// the right. All parts share the grid's model and selection; the grid keeps
// their rows in step and moves the focus between them.
class GridPart : public QTableView
{
    Q_OBJECT
public:
    GridPart(GridView* grid, GridColumn::Pin pin, QWidget* parent = nullptr);

    GridColumn::Pin pin() const { return m_pin; }

    GridHeader* gridHeader() const { return m_header; }
    GridFooter* footer() const { return m_footer; }
    void setFooter(GridFooter* footer) { m_footer = footer; }
    // Total width of the part's visible columns.
    int contentWidth() const;
    bool showsColumn(int column) const { return !isColumnHidden(column); }

    using QTableView::edit;
    // Writes an open editor's text into the model and closes it.
    void commitOpenEditor(QWidget* editor);

protected:
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void keyboardSearch(const QString& search) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    GridView* m_grid;
    GridColumn::Pin m_pin;
    GridHeader* m_header;
    GridFooter* m_footer = nullptr;
};

} // namespace ui
