/*
 * Keeps the filter editors of all the parts of a grid in step and decides when the hint shows in
 * place of them. Each part's header reports typing, clicks on the hint and leaving the row; this
 * object passes them on as its own signals and copies typed text into the other parts. The hint
 * shows only while the row is enabled, editing has not begun and the proxy has no filter;
 * beginEditing() starts editing, and a focus change that leaves every editor while no filter is
 * set ends it.
 */
#include "ui/GridFilterRow.h"

#include "ui/GridHeader.h"
#include "ui/GridPart.h"
#include "ui/GridProxy.h"

#include <QApplication>
#include <QLineEdit>

namespace ui {

GridFilterRow::GridFilterRow(QWidget* grid, const QList<GridPart*>& parts, const GridProxy* proxy)
    : QObject(grid), m_grid(grid), m_parts(parts), m_proxy(proxy)
{
    for (GridPart* part : m_parts) {
        GridHeader* header = part->gridHeader();
        connect(header, &GridHeader::filterEdited, this, [this](int column, const QString& text) {
            emit edited(column, text);
            // The same column may be shown by one part only, but keep every
            // editor of it in step.
            setText(column, text);
        });
        connect(header, &GridHeader::filterRowClicked, this, &GridFilterRow::clicked);
        connect(header, &GridHeader::leaveFilterRow, this, &GridFilterRow::left);
    }
    connect(qApp, &QApplication::focusChanged, this, &GridFilterRow::onFocusChanged);
}

void GridFilterRow::setEnabled(bool enabled, const QString& hint)
{
    m_enabled = enabled;
    m_hint = hint;
    for (GridPart* part : std::as_const(m_parts))
        part->gridHeader()->setFilterRowEnabled(enabled);
    updateHint();
}

void GridFilterRow::updateHint()
{
    // All three conditions must hold; setting a filter hides the hint even after the focus has
    // left the editors.
    const bool hint = m_enabled && !m_editing && !m_proxy->hasFilter();
    int offset = 0;
    for (GridPart* part : std::as_const(m_parts)) {
        GridHeader* h = part->gridHeader();
        h->setHint(m_hint, offset);
        h->setHintVisible(hint);
        // The offset grows only by parts shown in the grid, so each header shifts its piece of the
        // hint by the widths of the visible parts before it: parts 300 and 500 wide give offsets
        // 0, 300 and 800.
        if (part->parentWidget()->isVisibleTo(m_grid))
            offset += part->width();
    }
}

// The parts show the same state, so any of them tells.
bool GridFilterRow::isHintVisible() const
{
    return m_parts.first()->gridHeader()->isHintVisible();
}

void GridFilterRow::setText(int column, const QString& text)
{
    for (GridPart* part : std::as_const(m_parts))
        part->gridHeader()->setFilterText(column, text);
}

QString GridFilterRow::text(int column) const
{
    const QLineEdit* e = m_parts.first()->gridHeader()->editor(column);
    return e ? e->text() : QString();
}

void GridFilterRow::clearTexts(int columns)
{
    for (int c = 0; c < columns; ++c)
        setText(c, QString());
}

void GridFilterRow::beginEditing()
{
    m_editing = true;
    updateHint();
}

void GridFilterRow::focusEditor(GridPart* part, int column, int row)
{
    if (QLineEdit* e = part->gridHeader()->editor(column)) {
        // Scrolled before the editors are laid out, so the editor is placed where the column now
        // is and not where it was.
        part->scrollTo(m_proxy->index(row, column));
        part->gridHeader()->layoutEditors();
        e->setFocus(Qt::MouseFocusReason);
    }
}

// The editors go back behind the hint when the focus leaves them and no
// filter is set.
void GridFilterRow::onFocusChanged()
{
    // Focus changes while the hint shows concern other widgets and leave the state alone.
    if (!m_editing)
        return;
    bool inEditors = false;
    for (GridPart* part : std::as_const(m_parts))
        inEditors = inEditors || part->gridHeader()->hasEditorFocus();
    if (!inEditors && !m_proxy->hasFilter()) {
        m_editing = false;
        updateHint();
    }
}

} // namespace ui
