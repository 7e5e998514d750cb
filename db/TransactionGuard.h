#pragma once

namespace db {

class Transaction;

// Makes a piece of work all-or-nothing: the work runs in the guarded
// transaction, commit() makes it stick, and leaving the scope any other way
// (an exception, an early return) undoes it. Retaining mode commits and
// rolls back with retaining, so that the transaction's open datasets and
// queries stay open and positioned.
//
//     db::TransactionGuard guard(tr, db::TransactionGuard::Mode::Retaining);
//     ... statements in tr ...
//     guard.commit();
class TransactionGuard
{
public:
    enum class Mode
    {
        Plain,    // commit / rollback end the transaction
        Retaining // commit-retaining / rollback-retaining keep it going
    };

    // Starts the transaction when it is not active.
    explicit TransactionGuard(Transaction& tr, Mode mode = Mode::Plain);
    // Rolls back unless committed. Never throws: it runs while an exception
    // may be on its way out, and that first error is the one worth showing.
    ~TransactionGuard();
    TransactionGuard(const TransactionGuard&) = delete;
    TransactionGuard& operator=(const TransactionGuard&) = delete;

    // Commits (or commits with retaining). When the commit fails the work is
    // still pending and the destructor rolls it back.
    void commit();
    bool isCommitted() const { return m_committed; }
    Transaction& transaction() const { return m_tr; }

private:
    Transaction& m_tr;
    Mode m_mode;
    bool m_committed = false;
};

} // namespace db
