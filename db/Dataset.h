#pragma once

#include "Column.h"
#include "Field.h"
#include "FieldSlot.h"
#include "Transaction.h"
#include "Value.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace db {

class Statement;

// A cursor over the rows of a select with a current row, edited through
// insert/update/delete/refresh statements. Rows are fetched on demand: open()
// reads only the first row, and a list asks for more as it scrolls.
//
// Statement parameters of the modifying statements are filled by name:
// :OLD_X takes the value column X had when the row was read (the key of the
// row for :OLD_ID), :X the row's current value of column X.
class Dataset : public QObject, public TransactionUser
{
    Q_OBJECT
public:
    enum class State
    {
        Inactive,
        Browse,
        Edit,
        Insert
    };

    explicit Dataset(Transaction& tr, QObject* parent = nullptr);
    ~Dataset() override;

    Transaction& transaction() const { return *m_tr; }
    void setTransaction(Transaction& tr);

    // The five statements.
    void setSelectSql(const QString& sql);
    const QString& selectSql() const { return m_selectSql; }
    void setInsertSql(const QString& sql) { m_insertSql = sql; }
    void setUpdateSql(const QString& sql) { m_updateSql = sql; }
    void setDeleteSql(const QString& sql) { m_deleteSql = sql; }
    void setRefreshSql(const QString& sql) { m_refreshSql = sql; }
    const QString& insertSql() const { return m_insertSql; }
    const QString& updateSql() const { return m_updateSql; }
    const QString& deleteSql() const { return m_deleteSql; }
    const QString& refreshSql() const { return m_refreshSql; }

    // Builds insert, update, delete and refresh for table T with key ID and
    // data columns C1..Cn:
    //   INSERT INTO T( ID, C1, ..., Cn ) VALUES( :ID, :C1, ..., :Cn )
    //   UPDATE T SET C1 = :C1, ..., Cn = :Cn WHERE ID = :OLD_ID
    //   DELETE FROM T WHERE ID = :OLD_ID
    //   SELECT <columns> FROM <tables> WHERE T.ID = :OLD_ID
    // The refresh takes the select's columns and tables (joins included, T by
    // its alias when the select gives it one) and drops the select's own
    // conditions, order and plan. A select that groups or is a union is
    // refreshed by SELECT * FROM T WHERE ID = :OLD_ID.
    // A column given as "\"MINIMUM\"" stays quoted as name and parameter.
    void setTable(const QString& table, const QStringList& dataColumns, const QString& select,
                  const QString& generator = {});
    // New rows take this field's value from the generator when started.
    void setGenerator(const QString& generator, const QString& field = QStringLiteral("ID"));
    const QString& keyField() const { return m_keyField; }

    // Parameters of the select (and of the refresh, when it names them). A
    // name the select does not have throws db::Error: at once when the
    // select is prepared, otherwise when the dataset opens. A new select text
    // starts with no parameters.
    void setParam(const QString& name, const QVariant& value);
    void clearParams() { m_params.clear(); }

    // Withdraws (or gives back) the permission to change rows; a change
    // then throws db::Error.
    void setReadOnly(bool ro) { m_readOnly = ro; }
    bool isReadOnly() const { return m_readOnly; }

    // A select that fails (when opened or on its first row) throws and
    // leaves the dataset closed.
    void open();
    void close();
    bool isActive() const { return m_state != State::Inactive; }
    State state() const { return m_state; }
    bool isEditing() const { return m_state == State::Edit || m_state == State::Insert; }

    // Rows held so far (fetched, plus rows appended and not yet re-read).
    int recordCount() const { return static_cast<int>(m_rows.size()); }
    bool isEmpty() const { return m_rows.empty(); }
    bool allFetched() const { return m_allFetched; }
    // Fetches up to n more rows; returns how many arrived.
    int fetchMore(int n);
    void fetchAll();

    // Navigation. moveTo fetches as needed and clamps to the last row.
    int currentIndex() const { return m_current; }
    void first();
    void last();
    void next(); // past the last row sets eof()
    void prior();
    void moveTo(int index);
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    // Exact, case-sensitive match on one field, from the first row on;
    // fetches as far as needed. Moves to the match and returns true, or
    // stays put and returns false.
    bool locate(const QString& field, const QVariant& value);

    // Columns of the select (known once open).
    const std::vector<Column>& columns() const { return m_columns; }
    int fieldIndex(const QString& name) const; // -1 if absent
    Field field(const QString& name);          // throws db::Error if absent
    Field field(int index) { return Field(*this, index); }
    // Current row's value; the edit buffer while editing.
    QVariant value(int column) const;
    // A held row's value (the edit buffer for the row being edited).
    QVariant valueAt(int row, int column) const;
    // Writes into the current row's edit buffer, starting an edit when
    // browsing.
    void setValue(int column, const QVariant& v);

    // Editing.
    void append(); // new row at the end
    void insert(); // new row at the current position
    void edit();   // on an empty dataset starts a new row
    void post();   // insert or update, then re-read with the refresh statement
    void cancel();
    void remove(); // runs the delete statement for the current row
    void applyUpdates()
    {
        if (isEditing())
            post();
    }
    void cancelUpdates()
    {
        if (isEditing())
            cancel();
    }
    // Ends a pending edit (posting a changed row, cancelling an unchanged
    // one), then re-reads the rows and keeps the position.
    void refresh();
    // Re-runs the select and makes the row with the previous key current.
    void fullRefresh();
    // When the select fails (opened or on its first row) both throw and
    // leave the rows, the position and the cursor as they were. A failure on
    // a later row keeps the rows read until then. A failed fetch ends the
    // cursor either way: no more rows come until the next re-read.

signals:
    void afterOpen();
    void afterClose();
    void afterPost();
    void afterDelete();
    void afterScroll(); // current row changed: open, move, delete, refresh
    void stateChanged(db::Dataset::State state);

    // For views over the dataset.
    void rowsAboutToReset();
    void rowsReset();
    void rowsFetched(int first, int last);
    void rowInserted(int row);
    void rowRemoved(int row);
    void rowChanged(int row);

private:
    friend class Field;
    void transactionEnding(bool connectionClosing) override;
    std::unique_ptr<Statement>& cachedStatement(std::unique_ptr<Statement>& slot,
                                                const QString& sql);
    bool openNewCursor();
    void keepFirstRow(bool row);
    void endReread(int current);
    void setCurrent(int index, bool evenIfSame = false);
    void beginNewRow(int at);
    void requireModifiable() const;
    void bindModifyParams(Statement& stmt, const std::vector<QVariant>& row,
                          const std::vector<QVariant>& old);
    bool rereadRow(int row, const QVariant& key);
    void setState(State s);
    void refreshEditState();

    Transaction* m_tr;
    QString m_selectSql, m_insertSql, m_updateSql, m_deleteSql, m_refreshSql;
    QString m_generator;
    QString m_keyField = QStringLiteral("ID");
    QVariantMap m_params;
    bool m_readOnly = false;

    State m_state = State::Inactive;
    std::unique_ptr<Statement> m_select;
    std::unique_ptr<Statement> m_spareSelect; // for a re-read while m_select's cursor runs
    std::vector<FieldSlot> m_layout;          // of the select's output
    std::unique_ptr<Statement> m_insert, m_update, m_delete, m_refresh, m_generatorStmt;
    std::vector<Column> m_columns;
    // A held row: as fetched, in the select statement's compact form
    // (decoded when a value is read; its length follows from the layout),
    // or as values once the program has written it.
    struct Row
    {
        const char* packed = nullptr; // in m_arena
        std::unique_ptr<std::vector<QVariant>> values;
    };
    // In blocks rather than one array: a long list grows without moving the
    // rows it holds, and touches no more memory than its rows take.
    std::deque<Row> m_rows;
    // Packed rows live back to back in large blocks, so that fetching a row
    // costs no allocation of its own.
    std::vector<std::unique_ptr<char[]>> m_arena;
    size_t m_arenaUsed = 0;
    size_t m_arenaBlock = 0;
    std::string m_scratch;
    const char* storePacked(const std::string& bytes);
    void clearRows();
    std::vector<QVariant> materialize(int row) const;
    bool m_allFetched = true;
    int m_current = -1;
    bool m_eof = true;
    bool m_bof = true;

    // Edit buffer and the row as it was before the edit.
    std::vector<QVariant> m_buffer;
    std::vector<QVariant> m_original;
    bool m_bufferChanged = false;
    int m_editRow = -1;
};

} // namespace db
