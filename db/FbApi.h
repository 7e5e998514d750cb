#pragma once

// Access to the Firebird client's master interface, shared by the layer's
// classes. Internal to db/.

#include <QString>
#include <firebird/Interface.h>

namespace db::fb {

Firebird::IMaster* master();
Firebird::IUtil* util();
Firebird::IProvider* dispatcher();

// A status wrapper that is reset before each call; check() turns an error
// into a db::Error carrying the engine's text, code and statement.
class Status
{
public:
    Status();
    ~Status();
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;

    Firebird::CheckStatusWrapper* operator&() { return &m_wrapper; }
    Firebird::CheckStatusWrapper* get() { return &m_wrapper; }
    // Clears a previous error so that the object serves the next call.
    Status& reset()
    {
        m_wrapper.init();
        return *this;
    }
    bool failed() const;
    void check(const QString& statement = {});
    [[noreturn]] void raise(const QString& statement = {});

private:
    Firebird::IStatus* m_status;
    Firebird::CheckStatusWrapper m_wrapper;
};

} // namespace db::fb
