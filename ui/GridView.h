#pragma once

#include "core/Decimal.h"
#include "ui/GridColumn.h"

#include <QAbstractItemView>
#include <QFrame>
#include <QList>
#include <QPointer>
#include <QVariant>

class QItemSelectionModel;
class QLineEdit;
class QScrollBar;
class QTableView;
class QTimer;
class QWidget;

namespace db {
class Dataset;
}

namespace ui {

class GridDelegate;
class GridFilterRow;
class GridModel;
class GridPart;
class GridProxy;
class GridSummary;

// The data grid of every window: a table over a db::Dataset that a window
// only declares.
//
//     auto* grid = new ui::GridView(this);
//     grid->setColumns({
//         ui::GridColumn("Makbuz Tarihi", "TARIH").setPinned(ui::GridColumn::Pin::Left)
//             .setFooterCount("Satır :, 0"),
//         ui::GridColumn("Evrak No", "EVRAK_NO").setPinned(ui::GridColumn::Pin::Left),
//         ui::GridColumn("İzahat(Açıklama)", "ACIKLAMA").setWidth(250),
//         ui::GridColumn("Tutar", "GELIR").setFormat(money).setPinned(ui::GridColumn::Pin::Right)
//             .setFooterSum(),
//     });
//     grid->setRowSelect(true);
//     grid->setFilterRow(true, "Arama ve filtreleme için tıklayınız..");
//     grid->setSearchColumn("EVRAK_NO");
//     grid->setDataset(tblGelir);
//
// Rows are fetched from the dataset as the user scrolls; a grid that needs
// all of them (a footer, a filter, a sort) reads the rest first. The
// grid's current row and the dataset's current row follow each other.
// Filtering and sorting happen in the grid; the dataset keeps the select's
// order, and rowCount()/datasetRow()/datasetRows() tell which dataset rows
// the grid shows (the footer and the export use only those).
class GridView : public QFrame
{
    Q_OBJECT
public:
    explicit GridView(QWidget* parent = nullptr);
    ~GridView() override;

    // ---- Declaration -------------------------------------------------
    void setColumns(const QList<GridColumn>& columns);
    void addColumn(const GridColumn& column);
    const QList<GridColumn>& columns() const;
    // Model column of a field (case-insensitive); -1 when not declared.
    int columnIndex(const QString& field) const;
    void setColumnHidden(const QString& field, bool hidden);

    // Read-only (the default) or editable in place. Edited cells are written
    // into the dataset's row; the window posts and commits (cellEdited()
    // tells it when). Leaving an edited row posts it, as the dataset does.
    void setEditable(bool editable);
    bool isEditable() const;
    // Whole-row selection instead of a single cell.
    void setRowSelect(bool rowSelect);
    void setAlternatingRowColors(bool on);
    // Typing on the focused column jumps to the first row whose text there
    // starts with what was typed (read-only cells only).
    void setIncrementalSearch(bool on);
    // Enter moves to the next cell (and on to the next row).
    void setEnterMovesToNextCell(bool on);
    // The focused cell's editor is open at once.
    void setAlwaysShowEditor(bool on);
    // Middle columns are widened or narrowed to fill the grid's width.
    void setAutoWidth(bool on);
    // The filter row under the captions, with its hint text.
    void setFilterRow(bool visible, const QString& hint = {});
    bool hasFilterRow() const;
    // The column that "Kayıt Ara" puts the cursor on.
    void setSearchColumn(const QString& field);
    void setFetchBatch(int rows);

    // ---- Data ---------------------------------------------------------
    void setDataset(db::Dataset* dataset);
    db::Dataset* dataset() const;

    // ---- The common grid commands --------------------------------------
    // "Excel'e Aktar": save dialog (.xls, or .xlsx as a second choice), then
    // the export; errors are shown, success is not reported.
    void exportToExcel();
    // The export without the dialog. Returns false when cancelled or failed;
    // a failure is shown to the user when showErrors is set.
    bool exportToFile(const QString& path, bool showErrors = true);
    // "Filtreleme İptal"
    void clearFilter();
    // "Sıralama İptal": back to the grid's own order.
    void clearSorting();
    // "Kayıt Ara": clears the filter, focuses the filter row on the search
    // column.
    void searchRecord();

    // ---- Filter and sort -------------------------------------------------
    void setFilterText(const QString& field, const QString& text);
    QString filterText(const QString& field) const;
    bool hasFilter() const;
    // As a click on the header, but also for columns the user cannot sort.
    void sortBy(const QString& field, Qt::SortOrder order = Qt::AscendingOrder);
    QString sortField() const; // empty when the user has not sorted
    Qt::SortOrder sortOrder() const;

    // ---- Rows as the grid shows them ---------------------------------
    // Rows that pass the filter, in the grid's order (the ones fetched so
    // far, or all when the grid needs all).
    int rowCount() const;
    int datasetRow(int row) const;     // -1 for an invalid row
    int gridRow(int datasetRow) const; // -1 when filtered out or not fetched
    // Every dataset row that passes the filter, in the grid's order; fetches
    // all rows first. For printing what the grid shows.
    QList<int> datasetRows();
    QVariant value(int row, const QString& field) const;
    QString text(int row, const QString& field) const;
    int currentRow() const;
    void setCurrentRow(int row);
    QString currentField() const;
    void setCurrentField(const QString& field);
    // What incremental search has matched so far.
    QString searchText() const { return m_search; }
    // Visible columns in their on-screen order (left, middle, right).
    QList<int> visibleColumns() const;
    // Reads every remaining row of the dataset.
    void fetchAll();

    // ---- Footer -----------------------------------------------------------
    // A count (qlonglong), a sum (core::Decimal) or the value a window set.
    QVariant footerValue(const QString& field) const;
    QString footerText(const QString& field) const;
    core::Decimal footerSum(const QString& field) const;
    // Sets a custom footer cell; for count and sum cells it lasts until the
    // next recalculation.
    void setFooterValue(const QString& field, const QVariant& value);

    // Writes an editor that is still open into the dataset's row.
    void commitEditor();

    // ---- Parts, for windows that need more and for tests -----------------
    GridModel* model() const { return m_model; }
    GridProxy* proxy() const { return m_proxy; }
    QItemSelectionModel* selectionModel() const;
    QTableView* leftView() const;
    QTableView* centerView() const;
    QTableView* rightView() const;
    QLineEdit* filterEditor(const QString& field) const;
    // Whether the filter row shows its hint (no filter, no editor open).
    bool isFilterHintVisible() const;
    QScrollBar* verticalScrollBar() const { return m_vbar; }
    QScrollBar* horizontalScrollBar() const { return m_hbar; }

signals:
    // The grid's current row moved (dataset row).
    void currentRowChanged(int datasetRow);
    // A cell was edited and written into the dataset's row.
    void cellEdited(int datasetRow, const QString& field);
    // Enter or a double click on a row of a read-only grid.
    void activated(int datasetRow);
    // Count and sum cells were computed; a window sets its own cells now.
    void footerRecalculated();
    void filterChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The parts (shown or not) are read out under the grid's name, which
    // the window sets before showing the grid.
    void showEvent(QShowEvent* event) override;

private:
    friend class GridPart;
    friend class GridDelegate;

    GridPart* partFor(int column) const;
    QList<GridPart*> visibleParts() const;
    QList<int> focusOrder() const;
    int firstFocusableColumn() const;
    void applyColumnLayout();
    void updatePartWidths();
    void updateEditTriggers();
    void updateScrollBars();
    void syncVertical(int value);
    bool needsAllRows() const;
    void ensureAllRows() const;
    void scheduleFill();
    void fillViewport();
    void onCurrentChanged(const QModelIndex& current, const QModelIndex& previous);
    void onDatasetScrolled();
    void selectDatasetRow();
    void onHeaderClicked(int column);
    void applyFilter(int column, const QString& text);
    void afterFilterChange(int datasetRowBefore);
    void activateFilterRow(int column);
    void leaveFilterRow();
    void showError(const QString& message);
    void setCurrent(int row, int column);

    // Called by the parts.
    enum class Move
    {
        Left,
        Right,
        Next,
        Previous,
        Home,
        End
    };
    QModelIndex moveCursor(Move move, Qt::KeyboardModifiers modifiers);
    // A row reached by the part's own moves (up, down, pages), in the
    // current column.
    QModelIndex keepColumn(const QModelIndex& moved) const;
    bool incrementalSearch(const QString& typed);
    bool searchBackspace();
    void clearSearch() { m_search.clear(); }
    bool moveToNextCell();
    bool incrementalSearchEnabled() const { return m_incremental; }
    bool enterMovesToNextCell() const { return m_enterMovesNext; }
    bool isFocusable(int column) const;
    void reportBadInput(const QModelIndex& index, const QString& text, const QString& message);

    GridModel* m_model;
    GridProxy* m_proxy;
    GridDelegate* m_delegate;
    GridPart* m_parts[3];
    QWidget* m_containers[3];
    GridFilterRow* m_filterRow;
    GridSummary* m_summary;
    QScrollBar* m_vbar;
    QScrollBar* m_hbar;
    QWidget* m_vbarTop;
    QWidget* m_vbarBottom;
    QTimer* m_fillTimer;
    QList<QMetaObject::Connection> m_datasetConnections;

    QList<int> m_widths; // current width per column
    bool m_editable = false;
    bool m_rowSelect = false;
    bool m_incremental = false;
    bool m_enterMovesNext = false;
    bool m_alwaysShowEditor = false;
    bool m_autoWidth = false;
    QString m_searchField;
    QString m_search;
    bool m_searching = false;
    int m_lastColumn = -1;
    bool m_syncing = false;
    bool m_syncScroll = false;
};

} // namespace ui
