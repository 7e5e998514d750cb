#include "FbApi.h"

#include "Error.h"

#include <QByteArray>
#include <atomic>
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

namespace {
std::atomic<bool> dispatcherMade{false};
} // namespace

Firebird::IProvider* dispatcher()
{
    // The dispatcher lives for the whole process; the client library frees
    // it at exit.
    static Firebird::IProvider* p = [] {
        dispatcherMade = true;
        return master()->getDispatcher();
    }();
    return p;
}

bool hasDispatcher()
{
    return dispatcherMade;
}

namespace {
bool engineUsed = false;
} // namespace

void noteEngineUse()
{
    engineUsed = true;
}

bool hasUsedEngine()
{
    return engineUsed;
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
    // Formatting reads the engine's message file, which fixes its folders.
    noteEngineUse();
    char buffer[2048];
    util()->formatStatus(buffer, sizeof buffer, &m_wrapper);
    const intptr_t* errors = m_wrapper.getErrors();
    QList<long> codes;
    int osError = 0;
    // The vector holds (kind, value) pairs; a counted string takes two values.
    for (const intptr_t* p = errors; p && *p != isc_arg_end;) {
        const intptr_t kind = *p++;
        if (kind == isc_arg_gds && *p != 0)
            codes.append(static_cast<long>(*p));
        else if (kind == isc_arg_unix && osError == 0)
            osError = static_cast<int>(*p);
        p += kind == isc_arg_cstring ? 2 : 1;
    }
    const int sqlcode = static_cast<int>(isc_sqlcode(errors));
    const QString message = QString::fromUtf8(buffer).trimmed();
    m_wrapper.clearException();
    Error error(message, codes.value(0), sqlcode, statement);
    error.setStatusCodes(std::move(codes), osError);
    throw error;
}

} // namespace db::fb
