#include "Transaction.h"

#include "Connection.h"
#include "Error.h"
#include "FbApi.h"

#include <ibase.h>

using namespace Firebird;

namespace db {

Transaction::Transaction(Connection& connection, QObject* parent)
    : QObject(parent), m_connection(connection)
{
    m_connection.registerTransaction(this);
}

Transaction::~Transaction()
{
    endUsers(true);
    if (m_tr) {
        fb::Status st;
        m_tr->rollback(&st);
        if (st.failed())
            m_tr->release();
        m_tr = nullptr;
    }
    m_connection.unregisterTransaction(this);
}

void Transaction::start()
{
    if (m_tr)
        return;
    IAttachment* att = m_connection.attachment();
    if (!att)
        throw Error(QStringLiteral("Veritabanı bağlantısı açık değil."));
    std::vector<unsigned char> tpb{
        isc_tpb_version3, static_cast<unsigned char>(m_readOnly ? isc_tpb_read : isc_tpb_write),
        isc_tpb_read_committed, isc_tpb_rec_version,
        static_cast<unsigned char>(m_lockWait == LockWait::Wait ? isc_tpb_wait : isc_tpb_nowait)};
    fb::Status st;
    m_tr = att->startTransaction(&st, static_cast<unsigned>(tpb.size()), tpb.data());
    if (st.failed()) {
        m_tr = nullptr;
        st.raise();
    }
}

ITransaction* Transaction::handle()
{
    start();
    return m_tr;
}

void Transaction::commit()
{
    if (!m_tr)
        return;
    fb::Status st;
    m_tr->commit(&st);
    st.check();
    m_tr = nullptr;
    // The engine ends the cursors with the transaction; their owners hear of
    // it only now, so that a refused commit leaves them open over the work
    // that is still pending.
    endUsers(false);
    emit committed();
}

void Transaction::rollback()
{
    if (!m_tr)
        return;
    endUsers(false);
    fb::Status st;
    m_tr->rollback(&st);
    if (st.failed()) {
        // The transaction is gone either way (e.g. the connection was lost).
        m_tr->release();
        m_tr = nullptr;
        st.raise();
    }
    m_tr = nullptr;
    emit rolledBack();
}

void Transaction::commitRetaining()
{
    if (!m_tr)
        return;
    fb::Status st;
    m_tr->commitRetaining(&st);
    st.check();
    emit committed();
}

void Transaction::rollbackRetaining()
{
    if (!m_tr)
        return;
    fb::Status st;
    m_tr->rollbackRetaining(&st);
    st.check();
    emit rolledBack();
}

void Transaction::registerUser(TransactionUser* user)
{
    if (!m_users.contains(user))
        m_users.append(user);
}

void Transaction::unregisterUser(TransactionUser* user)
{
    m_users.removeAll(user);
}

void Transaction::endUsers(bool connectionClosing)
{
    // A user may unregister itself while being told; walk a copy.
    const QList<TransactionUser*> users = m_users;
    for (TransactionUser* u : users)
        u->transactionEnding(connectionClosing);
}

} // namespace db
