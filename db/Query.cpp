/*
 * Wraps one Statement for callers that work by parameter name. The SQL text and every parameter
 * set by name are kept on the Query. ensurePrepared() builds the Statement only when it is needed
 * and then replays each kept parameter into it. execute() chooses between a cursor and plain
 * execution, and fetchRow() tracks the current row and the row count; values are decoded only when
 * field() reads them. As a TransactionUser, the query registers with its transaction, which calls
 * transactionEnding() to close the cursor or drop the statement.
 */
#include "Query.h"

#include "Error.h"
#include "Statement.h"
#include "Transaction.h"

namespace db {

Query::Query(Transaction& tr, QObject* parent) : QObject(parent), m_tr(&tr)
{
    m_tr->registerUser(this);
}

Query::Query(Transaction& tr, const QString& sql, QObject* parent) : Query(tr, parent)
{
    setSql(sql);
}

Query::~Query()
{
    m_stmt.reset();
    m_tr->unregisterUser(this);
}

void Query::setTransaction(Transaction& tr)
{
    if (&tr == m_tr)
        return;
    close();
    // The prepared statement was made on the old transaction's connection attachment, so it is
    // dropped and the next prepare uses the new transaction.
    m_stmt.reset();
    m_tr->unregisterUser(this);
    m_tr = &tr;
    m_tr->registerUser(this);
}

void Query::setSql(const QString& sql)
{
    close();
    // Setting the same text only closes the cursor: the prepared statement and the kept parameters
    // both stay.
    if (sql == m_sql)
        return; // keep the prepared statement
    m_sql = sql;
    m_stmt.reset();
    // New text clears the kept parameters, so names from the old text are not replayed by the next
    // prepare, which would throw on them.
    m_pending.clear();
}

void Query::addLine(const QString& line)
{
    // Each call changes the text, so it also drops the prepared statement and all kept parameters.
    setSql(m_sql.isEmpty() ? line : m_sql + u'\n' + line);
}

void Query::setParam(const QString& name, const QVariant& value)
{
    // When a statement is prepared, an unknown name throws at once; otherwise the check waits
    // until ensurePrepared() replays the value, which throws the same error.
    if (m_stmt) {
        if (!m_stmt->setParam(name, value))
            throw Error(QStringLiteral("Parametre bulunamadı: %1").arg(name), 0, 0, m_sql);
    }
    // Kept too, so that a later re-prepare (or a prepare still to come)
    // gets it.
    m_pending.insert(name.toUpper(), value);
}

QStringList Query::paramNames() const
{
    // The names come from the prepared statement, so the list is empty before prepare() or
    // execute(), and also empty when the text mixes '?' with names.
    if (m_stmt)
        return m_stmt->paramNames();
    return {};
}

void Query::prepare()
{
    ensurePrepared();
}

void Query::ensurePrepared()
{
    if (m_stmt)
        return;
    if (m_sql.trimmed().isEmpty())
        throw Error(QStringLiteral("Çalıştırılacak SQL cümlesi boş."));
    m_stmt = std::make_unique<Statement>(*m_tr, m_sql);
    // Keys are upper-case and Statement::setParam matches them without regard to case; the first
    // unknown key throws and leaves m_stmt prepared with only the values set before it.
    for (auto it = m_pending.cbegin(); it != m_pending.cend(); ++it) {
        if (!m_stmt->setParam(it.key(), it.value()))
            throw Error(QStringLiteral("Parametre bulunamadı: %1").arg(it.key()), 0, 0, m_sql);
    }
}

void Query::execute()
{
    close();
    ensurePrepared();
    m_rowsFetched = 0;
    m_rowsAffected = 0;
    m_hasRow = false;
    if (m_stmt->hasCursor()) {
        m_stmt->open(*m_tr);
        m_open = true;
        m_eof = false;
        // The first row is fetched here, so after execute() a select already sits on its first
        // row, or is at eof with rowsFetched 0.
        fetchRow();
    } else {
        m_stmt->execute(*m_tr);
        m_rowsAffected = m_stmt->affectedRows();
        // A statement without a cursor whose output message was filled by execute is shown as one
        // row; m_open stays false, so next() returns false instead of fetching.
        if (m_stmt->hasOutput()) {
            m_hasRow = true;
            m_rowsFetched = 1;
            m_eof = false;
        } else {
            m_eof = true;
        }
    }
}

void Query::fetchRow()
{
    // Values are decoded from the statement's output message only when read.
    if (m_stmt->fetch()) {
        m_hasRow = true;
        ++m_rowsFetched;
    } else {
        m_eof = true;
        m_hasRow = false;
        // The cursor is closed as soon as the rows run out, so it does not stay open until the
        // next execute() or close().
        m_stmt->closeCursor();
    }
}

bool Query::next()
{
    // A cursor that the statement no longer holds open also counts as the end of the rows.
    if (!m_open || m_eof || !m_stmt->isCursorOpen()) {
        m_eof = true;
        return false;
    }
    fetchRow();
    return !m_eof;
}

void Query::close()
{
    m_hasRow = false;
    if (m_stmt)
        m_stmt->closeCursor();
    m_open = false;
    m_eof = true;
}

void Query::transactionEnding(bool connectionClosing)
{
    // The cursor closes whenever the transaction ends; the statement, tied to the connection's
    // attachment, is dropped only when the connection closes too.
    close();
    if (connectionClosing)
        m_stmt.reset();
}

const std::vector<Column>& Query::columns() const
{
    // A static empty list keeps the returned reference valid when nothing is prepared.
    static const std::vector<Column> none;
    return m_stmt ? m_stmt->columns() : none;
}

int Query::columnIndex(const QString& name) const
{
    return m_stmt ? m_stmt->columnIndex(name) : -1;
}

Value Query::field(const QString& name) const
{
    const int i = columnIndex(name);
    if (i < 0)
        throw Error(QStringLiteral("Alan bulunamadı: %1").arg(name), 0, 0, m_sql);
    return field(i);
}

Value Query::field(int index) const
{
    // No current row, no statement or an out-of-range index gives an empty Value instead of
    // throwing; only the by-name overload throws.
    if (!m_hasRow || !m_stmt || index < 0 || static_cast<size_t>(index) >= m_stmt->columns().size())
        return Value();
    return Value(m_stmt->value(index));
}

QVariant queryValue(Transaction& tr, const QString& sql, const QVariantMap& params)
{
    Query q(tr, sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.execute();
    // A select that returns no rows yields the variant of an empty Value, because field() returns
    // one when there is no row.
    return q.field(0).variant();
}

qint64 execSql(Transaction& tr, const QString& sql, const QVariantMap& params)
{
    Query q(tr, sql);
    for (auto it = params.cbegin(); it != params.cend(); ++it)
        q.setParam(it.key(), it.value());
    q.execute();
    // This is 0 for a select, because only the non-cursor path of execute() sets rowsAffected.
    return q.rowsAffected();
}

} // namespace db
