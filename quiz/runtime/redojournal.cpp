#include "redojournal.h"

#include "diskio.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QFile>
#include <QSet>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rt {

namespace {

constexpr quint32 journalMagic = 0x56524a33; // "VRJ3"
constexpr qint64 largestJournal = 16 * 1024 * 1024;
constexpr auto algorithm = QCryptographicHash::Sha256;

QByteArray local(const QString &path)
{
    return QFile::encodeName(path);
}

// A file directly in the journal's folder, and not the journal itself.
bool isPlainName(const QString &name)
{
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/') && !name.contains(QChar(0))
           && !name.startsWith(QStringLiteral(".replacing"));
}

// Puts a folder's new and removed entries on disk.
void syncFolder(const QString &folder)
{
    const int fd = ::open(local(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

QString RedoJournal::path(const QString &folder)
{
    return folder + QStringLiteral("/.replacing");
}

QByteArray RedoJournal::checksum(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, algorithm);
}

int RedoJournal::write(const QString &folder, const std::vector<Entry> &entries)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out << journalMagic << qint32(entries.size());
    for (const Entry &entry : entries)
        out << entry.name << entry.beforeSum << entry.after;
    bytes += checksum(bytes);

    // A journal left by an earlier save is ours to replace (it was finished or set aside
    // when the files were first opened); another user's is not.
    const QByteArray name = local(path(folder));
    struct stat old;
    if (::lstat(name.constData(), &old) == 0) {
        if (!S_ISREG(old.st_mode) || old.st_uid != ::geteuid())
            return EACCES;
        if (::unlink(name.constData()) != 0)
            return errno;
    }
    // Written as a file without a name, which takes its name only once it is whole on
    // disk: a program stopped meanwhile leaves nothing. A file system that cannot (a
    // network share) keeps no journal.
    const int fd = ::open(local(folder).constData(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd < 0)
        return errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL ? EACCES : errno;
    int error = rewrite(fd, bytes);
    const QByteArray self = "/proc/self/fd/" + QByteArray::number(fd);
    if (!error && ::linkat(AT_FDCWD, self.constData(), AT_FDCWD, name.constData(), AT_SYMLINK_FOLLOW) != 0)
        error = errno == ENOENT ? EACCES : errno; // no /proc to name it by
    ::close(fd);
    syncFolder(folder); // its name lasts as long as its content
    return error;
}

std::optional<std::vector<RedoJournal::Entry>> RedoJournal::read(const QString &folder)
{
    const int fd = ::open(local(path(folder)).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    struct stat info;
    QByteArray bytes;
    const bool ours = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid()
                      && info.st_size <= largestJournal && readAt(fd, bytes) == 0;
    ::close(fd);
    const qsizetype sumSize = QCryptographicHash::hashLength(algorithm);
    const QByteArray content = bytes.first(qMax<qsizetype>(0, bytes.size() - sumSize));
    if (!ours || bytes.size() <= sumSize || checksum(content) != bytes.last(sumSize))
        return std::nullopt;

    QDataStream in(content);
    in.setVersion(QDataStream::Qt_6_4);
    quint32 magic = 0;
    qint32 count = 0;
    in >> magic >> count;
    if (in.status() != QDataStream::Ok || magic != journalMagic || count < 1)
        return std::nullopt;
    QSet<QString> names;
    std::vector<Entry> entries;
    for (qint32 i = 0; i < count; ++i) {
        Entry entry;
        in >> entry.name >> entry.beforeSum >> entry.after;
        if (in.status() != QDataStream::Ok || !isPlainName(entry.name) || names.contains(entry.name))
            return std::nullopt;
        names.insert(entry.name);
        entries.push_back(std::move(entry));
    }
    if (!in.atEnd())
        return std::nullopt;
    return entries;
}

void RedoJournal::clear(const QString &folder)
{
    // Should it stay (the folder has become read-only), the next start finds the files
    // done and tries again.
    ::unlink(local(path(folder)).constData());
}

void RedoJournal::setAside(const QString &folder)
{
    const QByteArray journal = local(path(folder));
    if (std::rename(journal.constData(), journal + ".unfinished") != 0)
        ::unlink(journal.constData());
}

} // namespace rt
