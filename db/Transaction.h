#pragma once

#include <QList>
#include <QObject>

namespace Firebird {
class ITransaction;
}

namespace db {

class Connection;

// Anything that holds a cursor or a prepared statement in a transaction.
// The transaction tells it before a hard commit/rollback ends its cursors,
// and the connection before it detaches (prepared statements go then too).
class TransactionUser
{
public:
    virtual void transactionEnding(bool connectionClosing) = 0;

protected:
    ~TransactionUser() = default;
};

// A transaction of one connection. Read committed with record versions;
// commit-retaining and rollback-retaining keep the open cursors of its
// queries and datasets open and positioned. Running a statement or opening a
// dataset starts it when it is not active.
class Transaction : public QObject
{
    Q_OBJECT
public:
    enum class LockWait
    {
        NoWait,
        Wait
    };

    explicit Transaction(Connection& connection, QObject* parent = nullptr);
    ~Transaction() override; // rolls back if still active

    Connection& connection() const { return m_connection; }
    void setLockWait(LockWait w) { m_lockWait = w; }
    void setReadOnly(bool ro) { m_readOnly = ro; }

    void start(); // no-op when active
    bool isActive() const { return m_tr != nullptr; }
    // Hard commit/rollback end the transaction and close its datasets and
    // queries: a rollback closes them first, a commit once it succeeded (a
    // refused commit leaves the transaction and its datasets as they were).
    void commit();
    void rollback();
    void commitRetaining();
    void rollbackRetaining();

    // Starts the transaction if needed and returns the engine handle.
    Firebird::ITransaction* handle();

signals:
    void committed();  // after commit or commit-retaining
    void rolledBack(); // after rollback or rollback-retaining

private:
    friend class Connection;

public:
    void registerUser(TransactionUser* user);
    void unregisterUser(TransactionUser* user);

private:
    void endUsers(bool connectionClosing);

    Connection& m_connection;
    Firebird::ITransaction* m_tr = nullptr;
    LockWait m_lockWait = LockWait::NoWait;
    bool m_readOnly = false;
    QList<TransactionUser*> m_users;
};

} // namespace db
