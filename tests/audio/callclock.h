#pragma once

#include <QtGlobal>

// How long a call kept its caller, told apart from the time a busy machine gave the caller
// no processor. Started when made.
class CallClock
{
public:
    CallClock();
    void restart();

    // The wall time since the start; but where the scheduler set the caller aside meanwhile
    // (another program had its processor), only the time the caller ran, unless the wall
    // time is far past what being set aside explains: a call that waits on a server or a
    // pipe waits for seconds.
    qint64 heldMs() const;

private:
    qint64 m_wallNs = 0;
    qint64 m_runNs = 0;
    long m_setAside = 0;
};
