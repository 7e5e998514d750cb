#pragma once

// Access to the Firebird client's master interface, shared by the layer's
// classes. Internal to db/.

#include <QString>
#include <firebird/Interface.h>
#include <utility>

namespace db::fb {

Firebird::IMaster* master();
Firebird::IUtil* util();
Firebird::IProvider* dispatcher();
bool hasDispatcher(); // false until dispatcher() was first called

// The client library reads its folder settings (FIREBIRD_LOCK among them)
// once, at the first attach, create or formatted error message. These
// calls note that moment, so that a setting made later can tell it came
// too late.
void noteEngineUse();
bool hasUsedEngine();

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

// Holds one reference to an engine object and releases it when it goes out
// of scope, so that an error between getting an object and handing it on
// cannot leak it.
template <typename T> class Ref
{
public:
    Ref() = default;
    explicit Ref(T* p) : m_p(p) {}
    ~Ref() { reset(); }
    Ref(Ref&& other) noexcept : m_p(std::exchange(other.m_p, nullptr)) {}
    Ref& operator=(Ref&& other) noexcept
    {
        if (this != &other) {
            reset();
            m_p = std::exchange(other.m_p, nullptr);
        }
        return *this;
    }
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;

    T* get() const { return m_p; }
    T* operator->() const { return m_p; }
    explicit operator bool() const { return m_p != nullptr; }
    // Hands the reference on: the caller releases it from now on.
    T* take() { return std::exchange(m_p, nullptr); }
    void reset(T* p = nullptr)
    {
        if (m_p)
            m_p->release();
        m_p = p;
    }

private:
    T* m_p = nullptr;
};

} // namespace db::fb
