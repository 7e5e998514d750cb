#pragma once

#include "db/Dataset.h"
#include "ui/GridColumn.h"

#include <QAbstractTableModel>
#include <QList>
#include <QPointer>
#include <vector>

namespace ui {

// The rows of a dataset as a table of the declared columns. Rows come from
// the dataset on demand (canFetchMore/fetchMore), and the model follows the
// dataset's notifications: fetched, inserted, removed and changed rows and
// full re-reads. Edits are written into the dataset's current row; posting
// and committing stay with the window.
class GridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Role
    {
        RawValueRole = Qt::UserRole + 1, // the dataset's value, unformatted
    };

    explicit GridModel(QObject* parent = nullptr);
    ~GridModel() override;

    void setColumns(const QList<GridColumn>& columns);
    const QList<GridColumn>& columns() const { return m_columns; }
    const GridColumn& column(int index) const { return m_columns.at(index); }
    // Model column of a field name (case-insensitive); -1 if not declared.
    int columnOf(const QString& field) const;

    void setDataset(db::Dataset* dataset);
    db::Dataset* dataset() const { return m_dataset; }

    void setEditable(bool editable);
    bool isEditable() const { return m_editable; }

    // A re-read of the dataset that keeps its columns reaches the views as
    // changed, added and removed rows instead of a reset, so that they keep
    // their layout, header and selection instead of building them again.
    // For a short list read again after every change (the till's basket);
    // a long list is served better by the reset.
    void setRereadAsChanges(bool on) { m_rereadAsChanges = on; }

    // Rows fetched per step while scrolling.
    void setFetchBatch(int rows) { m_batch = rows > 0 ? rows : 1; }
    int fetchBatch() const { return m_batch; }
    // Reads every remaining row of the dataset.
    void fetchAll();

    QVariant rawValue(int row, int column) const;
    QString displayText(int row, int column) const;
    // Position of a column's field in the dataset; -1 when the dataset does
    // not have it (or is not open).
    int datasetField(int column) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

signals:
    // A cell value was written into the dataset (row = dataset row).
    void cellEdited(int row, int column);
    // Writing a value failed; message is the data layer's text.
    void editFailed(const QString& message);

private:
    void connectDataset();
    void resolveFields();
    void resync();
    void onRowsAboutToReset();
    void onRowsReset();
    void onRowsFetched(int first, int last);
    void onRowInserted(int row);
    void onRowRemoved(int row);
    void onRowChanged(int row);
    void onFormatChanged();
    void passOnAsChanges(int rows);

    QList<GridColumn> m_columns;
    std::vector<int> m_fields; // dataset field per column
    QPointer<db::Dataset> m_dataset;
    QList<QMetaObject::Connection> m_connections;
    int m_rows = 0;
    int m_batch = 256;
    bool m_editable = false;
    bool m_resetting = false;
    bool m_rereadAsChanges = false;
    bool m_rereading = false; // a re-read to pass on as changes is under way
};

} // namespace ui
