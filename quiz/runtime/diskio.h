#pragma once

#include <QByteArray>
#include <QString>

namespace rt {

// Small helpers over the C library's file calls, for files whose every byte matters.
// Each returns 0 or the errno of the call that failed.

// Opens an existing regular file, or makes it when `create` is set and it is missing. The
// open never waits (a pipe is refused, not waited on), and O_CREAT is only used when the
// file is not there, so that a file another user owns in a shared folder with the sticky
// bit opens as any file does. -1 with errno set when it cannot be opened.
int openRegular(const QString &path, int access, bool create);

// The content of an open file from the offset to its end.
int readAt(int fd, QByteArray &bytes, qint64 offset = 0);

// Writes all the bytes at the offset and puts them on disk.
int writeAt(int fd, const QByteArray &bytes, qint64 offset);

// Replaces the content of an open file with these bytes, in place, and puts it on disk:
// the file stays the same file, with its owner, group, mode and links.
int rewrite(int fd, const QByteArray &bytes);

// Takes the kernel's lock on an open file (flock), shared or exclusive. The kernel lets
// go of it when its holder closes the file or dies, so that a game that crashed never
// keeps the others waiting. While another program holds it, this waits up to waitMs,
// trying again every few milliseconds, with the program's windows painted but taking no
// input and no timer ticks (a tick that falls in the wait is not made up). False when the
// wait ran out; true also where the file system has no such locks.
bool lockFile(int fd, bool exclusive, int waitMs);

} // namespace rt
