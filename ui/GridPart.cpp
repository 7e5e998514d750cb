/*
 * Each part is a table view that hands sideways cursor moves, typed search text, Enter, Backspace
 * and Escape to its GridView, so one cursor and one search run across all parts. Every part holds
 * all model columns and shows only its own, so edits are refused where a column is hidden, and
 * focus or clicks landing on a cell the part cannot take are passed back to the grid. The grid
 * then picks the cell and the part that owns it.
 */
#include "ui/GridPart.h"

#include "ui/GridHeader.h"
#include "ui/GridModel.h"
#include "ui/GridView.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>

namespace ui {

GridPart::GridPart(GridView* grid, GridColumn::Pin pin, QWidget* parent)
    : QTableView(parent), m_grid(grid), m_pin(pin), m_header(new GridHeader(this))
{
    setHorizontalHeader(m_header);
    setFrameShape(QFrame::NoFrame);
    // Both bars stay off because the grid keeps the parts' scroll values in step and shows a
    // single pair of bars itself; the hidden bars still scroll the view.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Per-item vertical scrolling makes the scroll value a row number, which is what the grid
    // copies between parts to keep their rows side by side.
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    verticalHeader()->hide();
    // A fixed row height keeps the rows of the three parts the same size, so equal scroll values
    // show the same rows.
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_header->setSectionsMovable(true);
    m_header->setStretchLastSection(false);
    m_header->setMinimumSectionSize(16);
    // The grid gives pinned parts a fixed width equal to their columns; only the middle part
    // grows.
    if (pin != GridColumn::Pin::None)
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
}

int GridPart::contentWidth() const
{
    // The header's length counts only sections that are not hidden, so this is the width of the
    // columns this part shows.
    return horizontalHeader()->length();
}

void GridPart::commitOpenEditor(QWidget* editor)
{
    // The data is committed before the editor closes, so the typed text reaches the model.
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
}

QModelIndex GridPart::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    // Sideways moves run over the columns of all parts; the grid decides.
    switch (action) {
    case MoveLeft:
        return m_grid->moveCursor(GridView::Move::Left, modifiers);
    case MoveRight:
        return m_grid->moveCursor(GridView::Move::Right, modifiers);
    case MoveNext:
        return m_grid->moveCursor(GridView::Move::Next, modifiers);
    case MovePrevious:
        return m_grid->moveCursor(GridView::Move::Previous, modifiers);
    case MoveHome:
        return m_grid->moveCursor(GridView::Move::Home, modifiers);
    case MoveEnd:
        return m_grid->moveCursor(GridView::Move::End, modifiers);
    default:
        // Up, down and page moves come from the table view; keepColumn then swaps in the focused
        // column, so vertical moves never land on a column that cannot take focus.
        return m_grid->keepColumn(QTableView::moveCursor(action, modifiers));
    }
}

void GridPart::keyboardSearch(const QString& search)
{
    m_grid->incrementalSearch(search);
}

void GridPart::keyPressEvent(QKeyEvent* event)
{
    // While a cell is being edited every key goes to the editor.
    if (state() != EditingState) {
        switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // Only a plain Enter moves on; with a modifier the key goes to the view's own
            // handling.
            if (m_grid->enterMovesToNextCell() && event->modifiers() == Qt::NoModifier) {
                m_grid->moveToNextCell();
                event->accept();
                return;
            }
            break;
        case Qt::Key_Backspace:
            // When there is no search text, Backspace goes on to the view as usual.
            if (m_grid->searchBackspace()) {
                event->accept();
                return;
            }
            break;
        case Qt::Key_Escape:
            // Escape ends the search but is still passed on, so the view can cancel an edit or
            // selection as well.
            m_grid->clearSearch();
            break;
        default:
            break;
        }
    }
    QTableView::keyPressEvent(event);
}

bool GridPart::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    // Only the part that shows the cell edits it.
    if (index.isValid() && isColumnHidden(index.column()))
        return false;
    return QTableView::edit(index, trigger, event);
}

void GridPart::focusInEvent(QFocusEvent* event)
{
    QTableView::focusInEvent(event);
    // Focus coming from outside lands on the part of the current cell.
    const QModelIndex cur = currentIndex();
    // The grid moves focus between parts with OtherFocusReason, so those arrivals are not handled
    // again; passing the same index twice keeps the dataset row and only moves focus to the owning
    // part.
    if (cur.isValid() && isColumnHidden(cur.column()) && event->reason() != Qt::OtherFocusReason)
        m_grid->onCurrentChanged(cur, cur);
}

void GridPart::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex at = indexAt(event->position().toPoint());
    if (at.isValid() && !m_grid->isFocusable(at.column())) {
        // A column that cannot take the focus: the row is chosen, the
        // focused column stays.
        const QModelIndex cur = currentIndex();
        // With no current cell, or a current column that cannot take focus, the first focusable
        // column is used.
        int column = cur.isValid() ? cur.column() : m_grid->firstFocusableColumn();
        if (!m_grid->isFocusable(column))
            column = m_grid->firstFocusableColumn();
        m_grid->setCurrent(at.row(), column);
        // The base handler is skipped, so focus has to be set here.
        setFocus(Qt::MouseFocusReason);
        event->accept();
        return;
    }
    QTableView::mousePressEvent(event);
}

} // namespace ui
