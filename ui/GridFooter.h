#pragma once

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>

class QHeaderView;

namespace ui {

// The footer strip under one part of a grid: a cell under each column,
// following the column positions of the part's header as columns are
// resized, moved or scrolled. Assistive technology sees the strip as a
// footer whose children are the cells that show a text, each named by that
// text and described by its column's caption.
class GridFooter : public QWidget
{
    Q_OBJECT
public:
    explicit GridFooter(QHeaderView* header, QWidget* parent = nullptr);

    struct Cell
    {
        QString text;
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    };
    // Cells by model column; columns without a cell stay empty.
    void setCells(const QHash<int, Cell>& cells);
    QString text(int logical) const { return m_cells.value(logical).text; }
    // The columns whose cells show a text, in their order on the screen.
    QList<int> shownCells() const;
    // Where a column's cell is, in the footer's coordinates.
    QRect cellRect(int logical) const;
    QString caption(int logical) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // The header is the part's; the part may go first when the grid is
    // destroyed.
    QPointer<QHeaderView> m_header;
    QHash<int, Cell> m_cells;
};

} // namespace ui
