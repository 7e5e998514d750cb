#pragma once

#include <QHeaderView>
#include <QList>

class QLineEdit;

namespace ui {

// Column header of one part of a grid, with the filter row under the
// captions: one editor per column. While no filter is set and no editor
// has the focus, the row shows a hint text instead of the editors; a click
// on it brings the editors. Each editor is named for assistive technology
// by the caption over it; the hint is the header's description.
class GridHeader : public QHeaderView
{
    Q_OBJECT
public:
    explicit GridHeader(QWidget* parent = nullptr);

    void setModel(QAbstractItemModel* model) override;

    void setFilterRowEnabled(bool enabled);
    bool isFilterRowEnabled() const { return m_filterRow; }
    int filterRowHeight() const;
    int captionHeight() const;

    void setHint(const QString& text, int offset);
    void setHintVisible(bool visible);
    bool isHintVisible() const { return m_hintVisible; }

    QLineEdit* editor(int logical) const { return m_editors.value(logical); }
    // Sets an editor's text without reporting it as typed.
    void setFilterText(int logical, const QString& text);
    bool hasEditorFocus() const;

    QSize sizeHint() const override;

public slots:
    void layoutEditors();

signals:
    void filterEdited(int logical, const QString& text);
    // The filter row was clicked while it showed the hint.
    void filterRowClicked(int logical);
    // Down or Enter in a filter editor: go on to the rows.
    void leaveFilterRow();

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logical) const override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool inFilterBand(const QPoint& viewportPos) const;
    void rebuildEditors();
    void nameEditors();

    bool m_filterRow = false;
    bool m_hintVisible = true;
    QString m_hint;
    int m_hintOffset = 0;
    bool m_bandPress = false;
    QList<QLineEdit*> m_editors;
    QList<QMetaObject::Connection> m_modelConnections;
};

} // namespace ui
