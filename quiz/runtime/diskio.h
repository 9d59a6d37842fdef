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

// The whole content of an open file, read from its start.
int readWhole(int fd, QByteArray &bytes);

// Writes all the bytes at the offset and puts them on disk.
int writeAt(int fd, const QByteArray &bytes, qint64 offset);

// Replaces the content of an open file with these bytes, in place, and puts it on disk:
// the file stays the same file, with its owner, group, mode and links.
int rewrite(int fd, const QByteArray &bytes);

// Puts a folder's new and removed entries on disk.
void syncFolder(const QString &folder);

} // namespace rt
