#include "diskio.h"

#include "timercontrol.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QRandomGenerator>
#include <QTimer>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rt {

int openRegular(const QString &path, int access, bool create)
{
    const QByteArray local = QFile::encodeName(path);
    struct stat info;
    if (::stat(local.constData(), &info) == 0 && !S_ISREG(info.st_mode)) {
        errno = EISDIR; // a pipe or a device is not even opened
        return -1;
    }
    const int flags = access | O_NONBLOCK | O_CLOEXEC;
    int fd = ::open(local.constData(), flags);
    if (fd < 0 && errno == ENOENT && create)
        fd = ::open(local.constData(), flags | O_CREAT, 0666);
    if (fd < 0)
        return -1;
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        errno = EISDIR; // no file to read or write
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
}

int readAt(int fd, QByteArray &bytes, qint64 offset)
{
    bytes.clear();
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::pread(fd, buffer, sizeof buffer, off_t(offset + bytes.size()));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return got < 0 ? errno : 0;
        bytes.append(buffer, got);
    }
}

int writeAt(int fd, const QByteArray &bytes, qint64 offset)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done), off_t(offset + done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return written < 0 ? errno : EIO;
        done += written;
    }
    // A file system that cannot sync (EINVAL) has nothing more to put on disk.
    if (::fsync(fd) != 0 && errno != EINVAL)
        return errno;
    return 0;
}

int rewrite(int fd, const QByteArray &bytes)
{
    // Emptied first: a shorter content leaves nothing of the longer one behind.
    return ::ftruncate(fd, 0) != 0 ? errno : writeAt(fd, bytes, 0);
}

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
        // A moment, with the windows painted; waiters that started together do not try
        // again together.
        QEventLoop moment;
        QTimer::singleShot(5 + QRandomGenerator::global()->bounded(10), &moment, &QEventLoop::quit);
        moment.exec(QEventLoop::ExcludeUserInputEvents);
    }
    return true;
}

} // namespace rt
