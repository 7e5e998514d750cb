/*
 * Attaches to and detaches from a Firebird database through the engine's object interfaces. It
 * keeps a process-wide list of the connections that are attached and, per connection, a list of
 * the transactions registered on it. open builds a parameter block with newDpb and records the
 * attachment only once the engine has accepted it. close ends every registered transaction's
 * users, commits the active ones and detaches, while abandon and rollBackAll roll back instead.
 * Transactions add and remove themselves through the friend hooks, and the destructor clears the
 * m_tr of each one still listed.
 */
#include "Connection.h"

#include "Error.h"
#include "FbApi.h"
#include "Query.h"
#include "Transaction.h"
#include "TransactionGuard.h"
#include "core/Decimal.h"

#include <ibase.h>

using namespace Firebird;

namespace db {

namespace {

// The caller owns the returned builder and must dispose it once the buffer has been handed to the
// engine.
IXpbBuilder* newDpb(fb::Status& st, const QString& user, const QString& password,
                    const QString& charset)
{
    IXpbBuilder* dpb = fb::util()->getXpbBuilder(&st, IXpbBuilder::DPB, nullptr, 0);
    st.check();
    // The embedded engine needs a user name; it ignores the password.
    dpb->insertString(&st, isc_dpb_user_name, user.toUtf8().constData());
    // An empty password is left out of the block altogether rather than sent as an empty string.
    if (!password.isEmpty())
        dpb->insertString(&st, isc_dpb_password, password.toUtf8().constData());
    dpb->insertString(&st, isc_dpb_lc_ctype, charset.toUtf8().constData());
    dpb->insertInt(&st, isc_dpb_sql_dialect, 3);
    st.check();
    return dpb;
}

// The connections that are attached, for shutting the engine down in order.
QList<Connection*>& attached()
{
    // A function-local static, created on first use and shared by every Connection in the process.
    static QList<Connection*> list;
    return list;
}

} // namespace

Connection::Connection(QObject* parent) : QObject(parent)
{
    core::registerDecimalMetaType();
}

Connection::~Connection()
{
    // A destructor must not throw; a failed final commit has nobody left to
    // tell, and the engine rolls the work back.
    try {
        close();
    } catch (...) {
    }
    // Transactions outliving the connection must not touch it any more.
    for (Transaction* tr : std::as_const(m_transactions))
        tr->m_tr = nullptr;
}

void Connection::setDatabaseName(const QString& name)
{
    m_databaseName = name;
}

void Connection::open()
{
    // Opening an open connection does nothing, so neither the attachment nor the list entry is
    // ever duplicated.
    if (isOpen())
        return;
    fb::Status st;
    IXpbBuilder* dpb = newDpb(st, m_user, m_password, m_charset);
    // The cache size is only sent when positive; 0 or less leaves the engine's own default.
    if (m_cacheBuffers > 0) {
        dpb->insertInt(&st, isc_dpb_num_buffers, m_cacheBuffers);
        st.check();
    }
    const QByteArray path = m_databaseName.toUtf8();
    fb::noteEngineUse();
    IAttachment* att = fb::dispatcher()->attachDatabase(
        &st, path.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
    // The builder is disposed before the status is checked, so a refused attach does not leak it;
    // m_attachment then stays null and the connection stays closed.
    dpb->dispose();
    st.check();
    m_attachment = att;
    attached().append(this);
    emit opened();
}

void Connection::close()
{
    if (!isOpen())
        return;
    emit aboutToClose();
    // Closing commits: end every cursor, then commit what is active.
    std::exception_ptr firstError;
    // The loop goes on after a failed commit so every transaction gets its turn; only the first
    // error is kept and rethrown once detach has run, so the connection ends closed either way.
    for (Transaction* tr : std::as_const(m_transactions)) {
        tr->endUsers(true);
        if (tr->isActive()) {
            try {
                TransactionGuard guard(*tr); // a refused commit is rolled back
                guard.commit();
            } catch (...) {
                if (!firstError)
                    firstError = std::current_exception();
            }
        }
    }
    detach();
    if (firstError)
        std::rethrow_exception(firstError);
}

void Connection::abandon()
{
    if (!isOpen())
        return;
    rollBackAll();
    detach();
}

// Does not detach: abandon follows it with detach, and a program being ended follows it with
// forgetAttachment.
void Connection::rollBackAll()
{
    if (!isOpen())
        return;
    emit aboutToClose();
    for (Transaction* tr : std::as_const(m_transactions)) {
        tr->endUsers(true);
        try {
            tr->rollback();
        } catch (...) {
            // The engine drops the work with the attachment.
        }
    }
}

void Connection::forgetAttachment()
{
    if (!isOpen())
        return;
    m_attachment = nullptr;
    attached().removeAll(this);
    emit closed();
}

void Connection::detach()
{
    fb::Status st;
    m_attachment->detach(&st);
    // If the engine refuses the detach, the interface is released instead; the connection counts
    // as closed in both cases.
    if (st.failed())
        m_attachment->release();
    m_attachment = nullptr;
    attached().removeAll(this);
    emit closed();
}

QList<Connection*> Connection::openConnections()
{
    return attached();
}

void Connection::setConnected(bool on)
{
    if (on)
        open();
    else
        close();
}

qint64 Connection::generatorValue(Transaction& tr, const QString& generator, int step)
{
    // The generator name and step are put into the statement text, not bound: step 5 on generator
    // G runs SELECT GEN_ID(G, 5) FROM RDB$DATABASE and returns the value after the increment.
    Query q(tr, QStringLiteral("SELECT GEN_ID(%1, %2) FROM RDB$DATABASE").arg(generator).arg(step));
    q.execute();
    return q.field(0).asInt64();
}

void Connection::createDatabase(const QString& path, const QString& user, const QString& password,
                                int pageSize)
{
    fb::Status st;
    IXpbBuilder* dpb = newDpb(st, user, password, QStringLiteral("UTF8"));
    // The connection speaks UTF8 while the new database itself is stored as WIN1254, with the
    // given page size.
    dpb->insertString(&st, isc_dpb_set_db_charset, "WIN1254");
    dpb->insertInt(&st, isc_dpb_page_size, pageSize);
    st.check();
    const QByteArray p = path.toUtf8();
    fb::noteEngineUse();
    IAttachment* att = fb::dispatcher()->createDatabase(
        &st, p.constData(), dpb->getBufferLength(&st), dpb->getBuffer(&st));
    dpb->dispose();
    st.check();
    // The new database is detached at once; if that fails the interface is released and the error
    // raised.
    att->detach(&st);
    if (st.failed()) {
        att->release();
        st.raise();
    }
}

void Connection::registerTransaction(Transaction* tr)
{
    m_transactions.append(tr);
}

void Connection::unregisterTransaction(Transaction* tr)
{
    m_transactions.removeAll(tr);
}

} // namespace db
