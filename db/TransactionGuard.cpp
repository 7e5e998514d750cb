#include "TransactionGuard.h"

#include "Transaction.h"

namespace db {

TransactionGuard::TransactionGuard(Transaction& tr, Mode mode) : m_tr(tr), m_mode(mode)
{
    m_tr.start();
}

TransactionGuard::~TransactionGuard()
{
    if (m_committed)
        return;
    try {
        if (m_mode == Mode::Retaining)
            m_tr.rollbackRetaining();
        else
            m_tr.rollback();
    } catch (...) {
        // The rollback failed too (the connection is gone, most likely): the
        // engine drops the work with the transaction, and the error that
        // brought us here says more than this one.
    }
}

void TransactionGuard::commit()
{
    if (m_mode == Mode::Retaining)
        m_tr.commitRetaining();
    else
        m_tr.commit();
    m_committed = true;
}

} // namespace db
