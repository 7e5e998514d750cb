#pragma once

#include "Column.h"
#include "Transaction.h"
#include "Value.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <memory>
#include <vector>

namespace db {

class Statement;

// A single statement: text with :NAMED parameters, executed in a transaction
// that it starts when needed. A select is positioned on its first row after
// execute(); next() moves on. The prepared statement is kept while the text
// stays the same, so re-running the same text costs no prepare.
class Query : public QObject, public TransactionUser
{
    Q_OBJECT
public:
    explicit Query(Transaction& tr, QObject* parent = nullptr);
    Query(Transaction& tr, const QString& sql, QObject* parent = nullptr);
    ~Query() override;

    Transaction& transaction() const { return *m_tr; }
    void setTransaction(Transaction& tr);

    void setSql(const QString& sql);
    void clearSql() { setSql(QString()); }
    void addLine(const QString& line); // appends a line to the text
    const QString& sql() const { return m_sql; }

    // Parameter by name (case-insensitive, as the engine treats names).
    // Unknown names throw db::Error. A value stays set until changed.
    void setParam(const QString& name, const QVariant& value);
    QStringList paramNames() const;

    void prepare();
    // Runs the statement (preparing it if needed). A select opens its cursor
    // and fetches the first row; an insert/update/delete reports rowsAffected().
    void execute();
    bool next(); // fetches the next row; false at the end
    bool eof() const { return m_eof; }
    bool isOpen() const { return m_open; }
    void close(); // closes the cursor; the prepared statement stays

    // Rows fetched so far: 1 after executing a select that has a row, 0 when
    // it has none.
    int rowsFetched() const { return m_rowsFetched; }
    qint64 rowsAffected() const { return m_rowsAffected; }

    const std::vector<Column>& columns() const;
    int columnIndex(const QString& name) const; // -1 if absent
    Value field(const QString& name) const;     // throws db::Error if absent
    Value field(int index) const;

private:
    void transactionEnding(bool connectionClosing) override;
    void ensurePrepared();
    void fetchRow();

    Transaction* m_tr;
    QString m_sql;
    std::unique_ptr<Statement> m_stmt;
    QVariantMap m_pending; // parameters by upper-case name
    bool m_hasRow = false;
    bool m_open = false;
    bool m_eof = true;
    int m_rowsFetched = 0;
    qint64 m_rowsAffected = 0;
};

// One-call helpers for code that just runs a statement.
QVariant queryValue(Transaction& tr, const QString& sql, const QVariantMap& params = {});
qint64 execSql(Transaction& tr, const QString& sql, const QVariantMap& params = {});

} // namespace db
