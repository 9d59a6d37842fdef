#include "callclock.h"

#include <ctime>
#include <sys/resource.h>

namespace {

qint64 nanoseconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

long timesSetAside()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nivcsw;
}

// Longer than a busy machine keeps a runnable thread waiting, far shorter than a wait on
// a server or a pipe.
constexpr qint64 farPastPreemptionMs = 1500;

} // namespace

CallClock::CallClock()
{
    restart();
}

void CallClock::restart()
{
    m_setAside = timesSetAside();
    m_runNs = nanoseconds(CLOCK_THREAD_CPUTIME_ID);
    m_wallNs = nanoseconds(CLOCK_MONOTONIC);
}

qint64 CallClock::heldMs() const
{
    const qint64 wallMs = (nanoseconds(CLOCK_MONOTONIC) - m_wallNs) / 1000000;
    if (timesSetAside() == m_setAside || wallMs > farPastPreemptionMs)
        return wallMs;
    return (nanoseconds(CLOCK_THREAD_CPUTIME_ID) - m_runNs) / 1000000;
}
