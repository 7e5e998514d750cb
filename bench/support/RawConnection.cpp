/*
 * Opens a Firebird database through the OO API with one read-committed, no-wait write transaction,
 * and prepares statements against it; the destructor commits that transaction and detaches.
 */
#include "RawConnection.h"

#include <ibase.h>

using namespace Firebird;

namespace bench {

RawConnection::RawConnection(const QString& path)
{
    IXpbBuilder* dpb =
        master->getUtilInterface()->getXpbBuilder(&status, IXpbBuilder::DPB, nullptr, 0);
    // The parameter block fixes the user, UTF8 character set and dialect 3, which prepare repeats
    // for each statement.
    dpb->insertString(&status, isc_dpb_user_name, "SYSDBA");
    dpb->insertString(&status, isc_dpb_lc_ctype, "UTF8");
    dpb->insertInt(&status, isc_dpb_sql_dialect, 3);
    att = master->getDispatcher()->attachDatabase(
        &status, path.toUtf8().constData(), dpb->getBufferLength(&status), dpb->getBuffer(&status));
    dpb->dispose();
    const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed,
                                 isc_tpb_rec_version, isc_tpb_nowait};
    tra = att->startTransaction(&status, sizeof tpb, tpb);
}

RawConnection::~RawConnection()
{
    // The commit comes before the detach; status is disposed last because both calls report
    // through it.
    tra->commit(&status);
    att->detach(&status);
    status.dispose();
}

IStatement* RawConnection::prepare(const char* sql)
{
    // Every statement runs in the one transaction opened by the constructor.
    return att->prepare(&status, tra, 0, sql, 3, IStatement::PREPARE_PREFETCH_METADATA);
}

} // namespace bench
