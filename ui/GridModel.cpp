/*
 * Presents the rows of a db::Dataset as a table whose columns are GridColumn entries matched to
 * dataset fields by name, ignoring case. m_fields maps each column to a field index, or -1 if none
 * matches, and is rebuilt whenever the columns, the dataset or its rows are reset. Dataset
 * notifications become row inserts, removals and changes when they agree with the row count the
 * model holds; a mismatch falls back to a full reset through resync(). A dataset reset either
 * becomes a model reset or, with m_rereadAsChanges, is passed on as changed and appended rows so
 * the views keep their current row.
 */
#include "ui/GridModel.h"

#include "core/Decimal.h"
#include "core/NumberFormatItem.h"
#include "db/Dataset.h"
#include "db/Error.h"

#include <QSet>

namespace ui {

GridModel::GridModel(QObject* parent) : QAbstractTableModel(parent)
{
    core::registerDecimalMetaType();
}

GridModel::~GridModel() = default;

void GridModel::setColumns(const QList<GridColumn>& columns)
{
    beginResetModel();
    // Connections from the previous columns' format items are all dropped before the new columns
    // take over.
    for (const GridColumn& c : std::as_const(m_columns))
        if (c.formatItem())
            disconnect(c.formatItem(), nullptr, this, nullptr);
    m_columns = columns;
    // A format item shared by several columns is connected once, so one change triggers a single
    // round of updates.
    QSet<const core::NumberFormatItem*> items;
    for (const GridColumn& c : std::as_const(m_columns))
        if (c.formatItem() && !items.contains(c.formatItem())) {
            items.insert(c.formatItem());
            connect(c.formatItem(), &core::NumberFormatItem::changed, this,
                    &GridModel::onFormatChanged);
        }
    resolveFields();
    endResetModel();
}

int GridModel::columnOf(const QString& field) const
{
    // The first column bound to the field wins; -1 when none is.
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns.at(i).field().compare(field, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void GridModel::setDataset(db::Dataset* dataset)
{
    beginResetModel();
    for (const auto& c : std::as_const(m_connections))
        disconnect(c);
    m_connections.clear();
    m_dataset = dataset;
    connectDataset();
    // An inactive dataset counts as having no rows.
    m_rows = (m_dataset && m_dataset->isActive()) ? m_dataset->recordCount() : 0;
    resolveFields();
    endResetModel();
}

void GridModel::connectDataset()
{
    if (!m_dataset)
        return;
    db::Dataset* ds = m_dataset;
    m_connections << connect(ds, &db::Dataset::rowsAboutToReset, this,
                             &GridModel::onRowsAboutToReset)
                  << connect(ds, &db::Dataset::rowsReset, this, &GridModel::onRowsReset)
                  << connect(ds, &db::Dataset::rowsFetched, this, &GridModel::onRowsFetched)
                  << connect(ds, &db::Dataset::rowInserted, this, &GridModel::onRowInserted)
                  << connect(ds, &db::Dataset::rowRemoved, this, &GridModel::onRowRemoved)
                  << connect(ds, &db::Dataset::rowChanged, this, &GridModel::onRowChanged)
                  << connect(ds, &QObject::destroyed, this, [this] {
                         // With no rows and every field unmatched, rawValue() answers nothing for
                         // any cell afterwards.
                         beginResetModel();
                         m_rows = 0;
                         m_fields.assign(m_columns.size(), -1);
                         endResetModel();
                     });
}

void GridModel::resolveFields()
{
    // Columns without a match stay at -1, and all do while the dataset is inactive; if two fields
    // share a name, the first one is used.
    m_fields.assign(m_columns.size(), -1);
    if (!m_dataset || !m_dataset->isActive())
        return;
    const auto& cols = m_dataset->columns();
    for (int i = 0; i < m_columns.size(); ++i) {
        const QString& f = m_columns.at(i).field();
        for (int j = 0; j < static_cast<int>(cols.size()); ++j)
            if (cols[j].name.compare(f, Qt::CaseInsensitive) == 0) {
                m_fields[i] = j;
                break;
            }
    }
}

// Brings the model back in line with the dataset when a notification does
// not fit the rows the model holds.
void GridModel::resync()
{
    // Inside a reset bracket nothing is done; onRowsReset() counts the rows at its end.
    if (m_resetting)
        return;
    const int rows = (m_dataset && m_dataset->isActive()) ? m_dataset->recordCount() : 0;
    beginResetModel();
    m_rows = rows;
    resolveFields();
    endResetModel();
}

void GridModel::onRowsAboutToReset()
{
    if (m_resetting)
        return;
    // Fetch, insert and remove notifications arriving before onRowsReset() are ignored while this
    // is set.
    m_resetting = true;
    // Meanwhile the views may still ask for the rows they know: the dataset
    // answers for rows it no longer holds with empty values.
    m_rereading = m_rereadAsChanges && m_dataset && m_dataset->isActive();
    // In reread mode no reset is begun, so the views keep their rows and current row until
    // onRowsReset().
    if (!m_rereading)
        beginResetModel();
}

void GridModel::onRowsReset()
{
    if (m_rereading) {
        m_rereading = false;
        m_resetting = false;
        const std::vector<int> before = m_fields;
        resolveFields();
        // Passed on as changes only if the field mapping is unchanged and no rows were lost: 50
        // rows before and 60 after insert rows 50 to 59 and report 0 to 49 changed, while 40 after
        // falls through to a full reset.
        if (m_dataset && m_dataset->isActive() && m_fields == before &&
            m_dataset->recordCount() >= m_rows) {
            passOnAsChanges(m_dataset->recordCount());
            return;
        }
        // Other columns came, or fewer rows, which may take the views'
        // current row with them: the views start over after all.
    }
    // After a reread that fell through, or a reset reported without a prior rowsAboutToReset, the
    // reset begins here; otherwise onRowsAboutToReset() already began it.
    if (!m_resetting)
        beginResetModel();
    m_rows = (m_dataset && m_dataset->isActive()) ? m_dataset->recordCount() : 0;
    resolveFields();
    m_resetting = false;
    endResetModel();
}

// The rows at the places the views know are told changed, the ones beyond
// the old end added.
void GridModel::passOnAsChanges(int rows)
{
    // Rows are appended first, so the change signal covers only the rows that existed before, over
    // all columns.
    const int before = m_rows;
    if (rows > before) {
        beginInsertRows({}, before, rows - 1);
        m_rows = rows;
        endInsertRows();
    }
    // Without rows or columns there is no valid index to report.
    if (before > 0 && !m_columns.isEmpty())
        emit dataChanged(index(0, 0), index(before - 1, columnCount() - 1));
}

void GridModel::onRowsFetched(int first, int last)
{
    if (m_resetting)
        return;
    const int count = m_dataset ? m_dataset->recordCount() : 0;
    // Fetched rows go before a row the user appended and has not posted.
    if (first < 0 || first > m_rows || last < first || count != m_rows + (last - first + 1)) {
        resync();
        return;
    }
    beginInsertRows({}, first, last);
    m_rows = count;
    endInsertRows();
}

void GridModel::onRowInserted(int row)
{
    if (m_resetting)
        return;
    const int count = m_dataset ? m_dataset->recordCount() : 0;
    // A row equal to the count is an append at the end; the dataset must have grown by exactly
    // one.
    if (row < 0 || row > m_rows || count != m_rows + 1) {
        resync();
        return;
    }
    beginInsertRows({}, row, row);
    m_rows = count;
    endInsertRows();
}

void GridModel::onRowRemoved(int row)
{
    if (m_resetting)
        return;
    const int count = m_dataset ? m_dataset->recordCount() : 0;
    // The row must be one the model holds, and the dataset must have shrunk by exactly one.
    if (row < 0 || row >= m_rows || count != m_rows - 1) {
        resync();
        return;
    }
    beginRemoveRows({}, row, row);
    m_rows = count;
    endRemoveRows();
}

void GridModel::onRowChanged(int row)
{
    // Changes to rows outside the model are ignored without a resync.
    if (m_resetting || row < 0 || row >= m_rows || m_columns.isEmpty())
        return;
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void GridModel::onFormatChanged()
{
    // A null sender, or one that is not a format item, refreshes every column.
    const auto* item = qobject_cast<const core::NumberFormatItem*>(sender());
    if (m_rows == 0)
        return;
    for (int c = 0; c < m_columns.size(); ++c)
        if (!item || m_columns.at(c).formatItem() == item)
            emit dataChanged(index(0, c), index(m_rows - 1, c),
                             {Qt::DisplayRole, Qt::TextAlignmentRole});
}

void GridModel::setEditable(bool editable)
{
    m_editable = editable;
}

void GridModel::fetchAll()
{
    if (m_dataset && m_dataset->isActive() && !m_dataset->allFetched())
        m_dataset->fetchAll();
}

int GridModel::datasetField(int column) const
{
    // Out-of-range columns and columns without a matching field both give -1.
    if (column < 0 || column >= static_cast<int>(m_fields.size()))
        return -1;
    return m_fields[column];
}

QVariant GridModel::rawValue(int row, int column) const
{
    const int f = datasetField(column);
    // Rows the dataset holds beyond m_rows stay empty until a notification has added them to the
    // model.
    if (f < 0 || row < 0 || row >= m_rows || !m_dataset)
        return {};
    return m_dataset->valueAt(row, f);
}

QString GridModel::displayText(int row, int column) const
{
    if (column < 0 || column >= m_columns.size())
        return {};
    return m_columns.at(column).displayText(rawValue(row, column));
}

int GridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int GridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(m_columns.size());
}

QVariant GridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows || index.column() >= m_columns.size())
        return {};
    const GridColumn& col = m_columns.at(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return col.displayText(rawValue(index.row(), index.column()));
    case Qt::AccessibleTextRole:
        // What a person reads, without the blank a number pattern keeps
        // at its right for the looks.
        return col.displayText(rawValue(index.row(), index.column())).trimmed();
    case Qt::EditRole:
    case RawValueRole:
        return rawValue(index.row(), index.column());
    case Qt::TextAlignmentRole:
        // Alignment is computed from the value, so cells of one column may align differently.
        return QVariant::fromValue(col.effectiveAlignment(rawValue(index.row(), index.column())));
    default:
        return {};
    }
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Vertical headers and columns out of range get the base class's answer.
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    if (role == Qt::DisplayRole)
        return m_columns.at(section).caption();
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    return {};
}

Qt::ItemFlags GridModel::flags(const QModelIndex& index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    const GridColumn& col = m_columns.at(index.column());
    // Editable only when the model, the column and the dataset all allow it and the column is
    // bound to a field.
    if (m_editable && col.isEditable() && datasetField(index.column()) >= 0 && m_dataset &&
        !m_dataset->isReadOnly())
        f |= Qt::ItemIsEditable;
    return f;
}

bool GridModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (role != Qt::EditRole || !index.isValid() || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const int f = datasetField(index.column());
    const int row = index.row();
    // Writing an unchanged value would put the row into edit mode for nothing.
    const QVariant old = rawValue(row, index.column());
    // Null against null counts as unchanged, null against a value as a change, and two values are
    // compared: an old 5 and a new 5 return true without touching the dataset.
    if (old.isNull() == value.isNull() && (value.isNull() || old == value))
        return true;
    try {
        // The dataset writes to its current record, so the model moves there first and gives up if
        // the dataset is still elsewhere afterwards.
        if (m_dataset->currentIndex() != row)
            m_dataset->moveTo(row);
        if (m_dataset->currentIndex() != row)
            return false;
        m_dataset->setValue(f, value);
    } catch (const db::Error& e) {
        // A db::Error from the move or the write is reported with its full text and the edit
        // returns false.
        emit editFailed(e.fullText());
        return false;
    }
    // The whole row is reported changed, not just the edited cell.
    emit dataChanged(this->index(row, 0), this->index(row, columnCount() - 1));
    emit cellEdited(row, index.column());
    return true;
}

bool GridModel::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && m_dataset && m_dataset->isActive() && !m_dataset->allFetched();
}

void GridModel::fetchMore(const QModelIndex& parent)
{
    // Rows are fetched in batches of m_batch; they reach the model through rowsFetched and
    // onRowsFetched().
    if (canFetchMore(parent))
        m_dataset->fetchMore(m_batch);
}

} // namespace ui
