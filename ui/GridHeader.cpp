/*
 * Extends a horizontal header with a band under the captions holding one line edit per column or,
 * while the hint is visible, a painted hint text. The band's height is added to the size hint;
 * paintSection() keeps captions above it and paintEvent() draws it. Editors are rebuilt when the
 * column count or the enabled state changes, named from the model's captions, and repositioned on
 * every resize, move or geometry change. Mouse presses in the band are swallowed and reported, and
 * Down or Enter in an editor is reported as leaving the row.
 */
#include "ui/GridHeader.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace ui {

GridHeader::GridHeader(QWidget* parent) : QHeaderView(Qt::Horizontal, parent)
{
    setSectionsClickable(true);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(this, &QHeaderView::sectionCountChanged, this, &GridHeader::rebuildEditors);
    connect(this, &QHeaderView::sectionResized, this, &GridHeader::layoutEditors);
    connect(this, &QHeaderView::sectionMoved, this, &GridHeader::layoutEditors);
    connect(this, &QHeaderView::geometriesChanged, this, &GridHeader::layoutEditors);
}

int GridHeader::captionHeight() const
{
    // The base class hint is the captions alone; sizeHint() below adds the band to it.
    return QHeaderView::sizeHint().height();
}

int GridHeader::filterRowHeight() const
{
    // Font height plus 8 pixels; 0 while the row is off, so the header is then just its captions.
    return m_filterRow ? fontMetrics().height() + 8 : 0;
}

QSize GridHeader::sizeHint() const
{
    QSize s = QHeaderView::sizeHint();
    s.setHeight(s.height() + filterRowHeight());
    return s;
}

void GridHeader::setFilterRowEnabled(bool enabled)
{
    if (m_filterRow == enabled)
        return;
    m_filterRow = enabled;
    rebuildEditors();
    // The layout asks for the new size hint, and geometriesChanged also lays the editors out again
    // and repaints anything following this header.
    updateGeometry();
    emit geometriesChanged();
}

void GridHeader::setModel(QAbstractItemModel* model)
{
    // Connections to the previous model are dropped so its caption changes no longer rename the
    // editors.
    for (const auto& c : std::as_const(m_modelConnections))
        disconnect(c);
    m_modelConnections.clear();
    QHeaderView::setModel(model);
    if (model) {
        // Captions change with the columns.
        m_modelConnections << connect(model, &QAbstractItemModel::headerDataChanged, this,
                                      &GridHeader::nameEditors)
                           << connect(model, &QAbstractItemModel::modelReset, this,
                                      &GridHeader::nameEditors);
    }
    nameEditors();
}

void GridHeader::setHint(const QString& text, int offset)
{
    m_hint = text;
    m_hintOffset = offset;
    // The hint is the header's description only while the filter row is on; comparing first avoids
    // resetting an unchanged description on every hint update.
    const QString description = m_filterRow ? text : QString();
    if (accessibleDescription() != description)
        setAccessibleDescription(description);
    viewport()->update();
}

void GridHeader::setHintVisible(bool visible)
{
    if (m_hintVisible == visible)
        return;
    m_hintVisible = visible;
    layoutEditors();
    viewport()->update();
}

void GridHeader::setFilterText(int logical, const QString& text)
{
    QLineEdit* e = editor(logical);
    if (!e || e->text() == text)
        return;
    // The blocker keeps the editor's own signals quiet for this programmatic change.
    const QSignalBlocker block(e);
    e->setText(text);
}

bool GridHeader::hasEditorFocus() const
{
    for (QLineEdit* e : m_editors)
        if (e && e->hasFocus())
            return true;
    return false;
}

void GridHeader::rebuildEditors()
{
    // Editor i belongs to logical column i; shrinking deletes from the end, growing appends with
    // the next index captured in the lambda, so each editor reports the column it was made for.
    const int wanted = m_filterRow ? count() : 0;
    while (m_editors.size() > wanted)
        delete m_editors.takeLast();
    while (m_editors.size() < wanted) {
        const int logical = static_cast<int>(m_editors.size());
        auto* e = new QLineEdit(this);
        e->setFrame(false);
        e->hide();
        // This header sees the editor's keys first; see eventFilter().
        e->installEventFilter(this);
        connect(e, &QLineEdit::textEdited, this,
                [this, logical](const QString& text) { emit filterEdited(logical, text); });
        m_editors.append(e);
    }
    nameEditors();
    layoutEditors();
}

void GridHeader::nameEditors()
{
    for (int logical = 0; logical < m_editors.size(); ++logical) {
        const QString caption =
            model() ? model()->headerData(logical, Qt::Horizontal).toString() : QString();
        if (m_editors.at(logical)->accessibleName() != caption)
            m_editors.at(logical)->setAccessibleName(caption);
    }
}

void GridHeader::layoutEditors()
{
    if (m_editors.isEmpty())
        return;
    const int top = captionHeight();
    // One pixel short of the band, so the line drawn along its bottom stays visible.
    const int h = filterRowHeight() - 1;
    // Section positions are relative to the viewport, while editors are children of the header, so
    // the viewport's offset is added. Editors are inset 1 pixel on each side: a section at 100 of
    // width 80 with the viewport at 0 gives an editor at 101, 78 wide.
    const int x0 = viewport()->x();
    for (int logical = 0; logical < m_editors.size(); ++logical) {
        QLineEdit* e = m_editors.at(logical);
        // Editors hide while the hint shows and for hidden or zero-width columns.
        const bool shown = !m_hintVisible && !isSectionHidden(logical) && sectionSize(logical) > 0;
        if (!shown) {
            e->hide();
            continue;
        }
        e->setGeometry(x0 + sectionViewportPosition(logical) + 1, viewport()->y() + top,
                       sectionSize(logical) - 2, h);
        e->show();
    }
}

void GridHeader::paintSection(QPainter* painter, const QRect& rect, int logical) const
{
    QRect r = rect;
    // Captions are painted only down to the band, leaving it to paintEvent().
    if (m_filterRow)
        r.setBottom(rect.top() + captionHeight() - 1);
    QHeaderView::paintSection(painter, r, logical);
}

void GridHeader::paintEvent(QPaintEvent* event)
{
    QHeaderView::paintEvent(event);
    if (!m_filterRow)
        return;
    QPainter p(viewport());
    const QRect band(0, captionHeight(), viewport()->width(), filterRowHeight());
    p.fillRect(band, palette().base());
    p.setPen(palette().mid().color());
    p.drawLine(band.bottomLeft(), band.bottomRight());
    if (m_hintVisible) {
        // The hint runs on across the parts of the grid: each part draws
        // its piece, shifted by the width of the parts before it.
        p.setPen(palette().placeholderText().color());
        // The text starts offset pixels to the left, so this part shows the piece past the parts
        // before it: with offset 300 the text begins at -294 and only its part beyond 300 pixels
        // lands here.
        p.drawText(band.adjusted(6 - m_hintOffset, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                   m_hint);
    } else {
        for (int logical = 0; logical < count(); ++logical) {
            if (isSectionHidden(logical))
                continue;
            // Column separators in the band, at each visible section's right edge, drawn only
            // while the editors show.
            const int x = sectionViewportPosition(logical) + sectionSize(logical) - 1;
            p.drawLine(x, band.top(), x, band.bottom());
        }
    }
}

bool GridHeader::inFilterBand(const QPoint& pos) const
{
    // Any point below the captions is in the band, whatever its column.
    return m_filterRow && pos.y() >= captionHeight();
}

void GridHeader::mousePressEvent(QMouseEvent* event)
{
    if (!inFilterBand(event->position().toPoint())) {
        QHeaderView::mousePressEvent(event);
        return;
    }
    event->accept();
    // Remembered so the matching release is swallowed as well.
    m_bandPress = true;
    // logicalIndexAt() gives -1 for a press beyond the last section.
    emit filterRowClicked(logicalIndexAt(event->position().toPoint()));
}

void GridHeader::mouseReleaseEvent(QMouseEvent* event)
{
    // A press on the filter row is no click on a caption (no sorting).
    if (m_bandPress) {
        m_bandPress = false;
        event->accept();
        return;
    }
    QHeaderView::mouseReleaseEvent(event);
}

void GridHeader::mouseDoubleClickEvent(QMouseEvent* event)
{
    // Double clicks in the band are kept from the base class so it does not act on them.
    if (inFilterBand(event->position().toPoint())) {
        event->accept();
        return;
    }
    QHeaderView::mouseDoubleClickEvent(event);
}

void GridHeader::resizeEvent(QResizeEvent* event)
{
    QHeaderView::resizeEvent(event);
    // The base class updates its geometry first; the editors then follow it.
    layoutEditors();
}

bool GridHeader::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Down || key->key() == Qt::Key_Return ||
            key->key() == Qt::Key_Enter) {
            // The key is consumed so the editor does not handle it too; other keys and events go
            // on to the base class.
            emit leaveFilterRow();
            return true;
        }
    }
    return QHeaderView::eventFilter(watched, event);
}

} // namespace ui
