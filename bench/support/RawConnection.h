#pragma once

#include <QString>
#include <firebird/Interface.h>

namespace bench {

// The raw side of the comparisons: an attachment and one read-committed
// transaction through the OO API, with nothing of ours in between.
struct RawConnection
{
    Firebird::IMaster* master = Firebird::fb_get_master_interface();
    Firebird::ThrowStatusWrapper status{master->getStatus()};
    Firebird::IAttachment* att = nullptr;
    Firebird::ITransaction* tra = nullptr;

    explicit RawConnection(const QString& path);
    ~RawConnection();
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    Firebird::IStatement* prepare(const char* sql);
};

} // namespace bench
