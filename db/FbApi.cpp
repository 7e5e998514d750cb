#include "FbApi.h"

#include "Error.h"

#include <QByteArray>
#include <ibase.h>

namespace db::fb {

Firebird::IMaster* master()
{
    static Firebird::IMaster* m = Firebird::fb_get_master_interface();
    return m;
}

Firebird::IUtil* util()
{
    static Firebird::IUtil* u = master()->getUtilInterface();
    return u;
}

Firebird::IProvider* dispatcher()
{
    // The dispatcher lives for the whole process; the client library frees
    // it at exit.
    static Firebird::IProvider* p = master()->getDispatcher();
    return p;
}

Status::Status() : m_status(master()->getStatus()), m_wrapper(m_status) {}

Status::~Status()
{
    m_status->dispose();
}

bool Status::failed() const
{
    return (m_wrapper.getState() & Firebird::IStatus::STATE_ERRORS) != 0;
}

void Status::check(const QString& statement)
{
    if (failed())
        raise(statement);
}

void Status::raise(const QString& statement)
{
    char buffer[2048];
    util()->formatStatus(buffer, sizeof buffer, &m_wrapper);
    const intptr_t* errors = m_wrapper.getErrors();
    long gds = 0;
    if (errors && errors[0] == isc_arg_gds)
        gds = static_cast<long>(errors[1]);
    int sqlcode = static_cast<int>(isc_sqlcode(errors));
    const QString message = QString::fromUtf8(buffer).trimmed();
    m_wrapper.clearException();
    throw Error(message, gds, sqlcode, statement);
}

} // namespace db::fb
