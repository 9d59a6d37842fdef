#include "filelock.h"

#include "timercontrol.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QRandomGenerator>
#include <QThread>
#include <QTimer>

#include <cerrno>
#include <sys/file.h>

namespace rt {

namespace {

// Sleeps for a moment; where a program runs, its windows are painted meanwhile.
void pauseResponsively(int ms)
{
    if (!QCoreApplication::instance() || QThread::currentThread() != QCoreApplication::instance()->thread()) {
        QThread::msleep(ulong(ms));
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

bool lockFile(int fd, bool exclusive, int waitMs)
{
    const int operation = (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB;
    const QDeadlineTimer deadline(waitMs);
    const TimerControl::TicksHeld noTicks;
    while (::flock(fd, operation) != 0) {
        if (errno == EINTR)
            continue;
        if (errno != EWOULDBLOCK)
            return true; // no locks on this file system: nothing to wait for
        if (deadline.hasExpired())
            return false;
        // Waiters that started together do not try again together.
        pauseResponsively(5 + QRandomGenerator::global()->bounded(10));
    }
    return true;
}

} // namespace rt
