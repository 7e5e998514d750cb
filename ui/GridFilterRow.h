#pragma once

#include <QList>
#include <QObject>
#include <QString>

class QLineEdit;
class QWidget;

namespace ui {

class GridPart;
class GridProxy;

// The filter row of a grid: the editors under the captions of all its
// parts, kept in step, and the hint text that runs across them while no
// filter is set and no editor has the focus. What is typed is reported with
// edited(); the grid applies it to its rows.
class GridFilterRow : public QObject
{
    Q_OBJECT
public:
    // The parts in their on-screen order; the hint runs on from one to the
    // next. `grid` is the widget they are shown in.
    GridFilterRow(QWidget* grid, const QList<GridPart*>& parts, const GridProxy* proxy);

    void setEnabled(bool enabled, const QString& hint);
    bool isEnabled() const { return m_enabled; }
    // Shows or hides the hint for the state of the filter and the editors,
    // and puts its pieces where the parts are now.
    void updateHint();
    // Whether the hint shows (no filter, no editor open).
    bool isHintVisible() const;

    // The column's text in every part, without reporting it as typed.
    void setText(int column, const QString& text);
    QString text(int column) const;
    void clearTexts(int columns);

    // The editors show (until the focus leaves them with no filter set).
    void beginEditing();
    void endEditing() { m_editing = false; }
    // The focus into the column's editor in the part that shows it, with
    // the column scrolled into view at the given row.
    void focusEditor(GridPart* part, int column, int row);

signals:
    void edited(int column, const QString& text);
    // The row was clicked while it showed the hint.
    void clicked(int column);
    // Down or Enter in an editor: on to the rows.
    void left();

private:
    void onFocusChanged();

    QWidget* m_grid;
    QList<GridPart*> m_parts;
    const GridProxy* m_proxy;
    bool m_enabled = false;
    bool m_editing = false;
    QString m_hint;
};

} // namespace ui
