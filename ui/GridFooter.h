#pragma once

#include <QHash>
#include <QString>
#include <QWidget>

class QHeaderView;

namespace ui {

// The footer strip under one part of a grid: a cell under each column,
// following the column positions of the part's header as columns are
// resized, moved or scrolled.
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

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QHeaderView* m_header;
    QHash<int, Cell> m_cells;
};

} // namespace ui
