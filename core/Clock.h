#pragma once

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace core {

// The one source of the current date and time. Tests fix it to a known
// moment; the program leaves it on the system clock.
class Clock
{
public:
    static QDateTime now();
    static QDate today();
    static QTime currentTime();

    // From now on every call returns this moment (it does not advance).
    static void setFixed(const QDateTime& moment);
    // Back to the system clock.
    static void reset();
    static bool isFixed();
};

} // namespace core
