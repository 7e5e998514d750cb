#include "core/Clock.h"

namespace core {

namespace {

QDateTime g_fixed; // invalid while the system clock is used

} // namespace

QDateTime Clock::now()
{
    return g_fixed.isValid() ? g_fixed : QDateTime::currentDateTime();
}

QDate Clock::today()
{
    return now().date();
}

QTime Clock::currentTime()
{
    return now().time();
}

void Clock::setFixed(const QDateTime& moment)
{
    g_fixed = moment;
}

void Clock::reset()
{
    g_fixed = QDateTime();
}

bool Clock::isFixed()
{
    return g_fixed.isValid();
}

} // namespace core
