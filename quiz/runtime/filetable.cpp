#include "filetable.h"

#include "ansitext.h"
#include "diskio.h"
#include "redojournal.h"
#include "windowspath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace rt {

// A file a transaction holds, open and locked, under one descriptor for all its uses: on
// some network file systems closing any descriptor of a file lets go of its lock.
struct FileTable::LockedFile
{
    QString path;
    int fd = -1;
    bool writable = false;
    dev_t device = 0;
    ino_t inode = 0;
    QByteArray before;               // a writing transaction's: the content it found
    std::optional<QByteArray> after; // what the transaction writes into it

    ~LockedFile()
    {
        if (fd >= 0)
            ::close(fd); // and with it the lock
    }
};

struct FileTable::OpenFile
{
    OpenMode mode;
    std::shared_ptr<LockedFile> file;
    qint64 position = 0; // Input
    QByteArray written;  // Output: held until the transaction ends
};

namespace {

constexpr int firstNumber = 1;
constexpr int lastNumber = 255;

// A save takes a few milliseconds, a second or so on a slow network share; a whole class
// ending at once takes turns. Only a program that holds a file far longer than that is
// taken to be stuck.
constexpr int lockWaitMs = 90000;

bool diskIsFull(int error)
{
    return error == ENOSPC || error == EDQUOT;
}

ErrorNumber writeError(int error)
{
    return diskIsFull(error) ? ErrorNumber::DiskFull : ErrorNumber::DeviceIoError;
}

// Why an open failed, in the runtime's terms.
ErrorNumber openError(const QString &localPath, OpenMode mode, int error)
{
    if (diskIsFull(error))
        return ErrorNumber::DiskFull;
    if (error == EACCES || error == EPERM || error == EROFS)
        return ErrorNumber::PermissionDenied;
    if (error == ENOTDIR || (error == ENOENT && !QFileInfo(localPath).dir().exists()))
        return ErrorNumber::PathNotFound;
    if (error == ENOENT && mode == OpenMode::Input)
        return ErrorNumber::FileNotFound;
    return ErrorNumber::PathFileAccessError;
}

} // namespace

FileTable &FileTable::instance()
{
    static FileTable table;
    return table;
}

FileTable::FileTable() : m_lockWaitMs(lockWaitMs) {}
FileTable::~FileTable() = default;

Integer FileTable::freeFile() const
{
    for (int number = firstNumber; number <= lastNumber; ++number)
        if (m_files.find(number) == m_files.end())
            return Integer(number);
    raiseError(ErrorNumber::TooManyFiles);
}

void FileTable::open(const QString &path, OpenMode mode, Integer number)
{
    if (number < firstNumber || number > lastNumber)
        fail(ErrorNumber::BadFileNameOrNumber);
    if (m_files.count(number))
        fail(ErrorNumber::FileAlreadyOpen);

    const QString localPath = resolvePath(path);
    // A transaction's first look at the disk: a save that was stopped half way is
    // finished first.
    if (m_files.empty() && m_held.empty())
        finishInterrupted(QFileInfo(localPath).absolutePath());
    if (fails(Step::Open, localPath))
        fail(openError(localPath, mode, EIO));

    auto entry = std::make_unique<OpenFile>();
    entry->mode = mode;
    entry->file = lock(localPath, mode);
    if (m_transaction && std::find(m_held.begin(), m_held.end(), entry->file) == m_held.end())
        m_held.push_back(entry->file);
    m_files[number] = std::move(entry);
}

qint64 FileTable::length(Integer number)
{
    OpenFile &entry = openFile(number);
    if (entry.mode == OpenMode::Output)
        return entry.written.size();
    struct stat info;
    return ::fstat(entry.file->fd, &info) == 0 ? qint64(info.st_size) : 0;
}

QString FileTable::input(qint64 count, Integer number)
{
    OpenFile &entry = openFile(number);
    if (entry.mode != OpenMode::Input)
        fail(ErrorNumber::BadFileNameOrNumber);
    QByteArray bytes;
    if (readAt(entry.file->fd, bytes, entry.position) != 0)
        fail(ErrorNumber::DeviceIoError);
    bytes.truncate(count);
    entry.position += bytes.size();
    return fromAnsi(bytes);
}

void FileTable::printLine(Integer number, const QString &text)
{
    OpenFile &entry = openFile(number);
    if (entry.mode == OpenMode::Input)
        fail(ErrorNumber::BadFileNameOrNumber);
    const QByteArray line = toAnsi(text) + "\r\n";
    if (fails(Step::Write, entry.file->path))
        fail(ErrorNumber::DeviceIoError);
    if (entry.mode == OpenMode::Output) {
        entry.written += line;
        return;
    }
    struct stat info;
    const int error = ::fstat(entry.file->fd, &info) != 0 ? errno : writeAt(entry.file->fd, line, info.st_size);
    if (error)
        fail(writeError(error));
}

void FileTable::close(Integer number)
{
    const auto found = m_files.find(number);
    if (found == m_files.end())
        return; // closing a number that is not open does nothing
    std::unique_ptr<OpenFile> entry = std::move(found->second);
    m_files.erase(found);
    if (entry->mode != OpenMode::Output)
        return;
    if (fails(Step::Close, entry->file->path))
        fail(ErrorNumber::DeviceIoError);
    entry->file->after = entry->written;
    if (!m_transaction)
        writeTogether({entry->file});
}

void FileTable::commit()
{
    Files held;
    held.swap(m_held);
    m_transaction.reset();
    writeTogether(held);
}

void FileTable::closeAll()
{
    m_files.clear();
    m_held.clear();
    m_transaction.reset();
}

FileTable::OpenFile &FileTable::openFile(Integer number)
{
    const auto found = m_files.find(number);
    if (found == m_files.end())
        fail(ErrorNumber::BadFileNameOrNumber);
    return *found->second;
}

bool FileTable::fails(Step step, const QString &localPath) const
{
    return m_faultHook && m_faultHook(step, localPath);
}

std::shared_ptr<FileTable::LockedFile> FileTable::findLocked(const QString &localPath) const
{
    struct stat info;
    if (::stat(QFile::encodeName(localPath).constData(), &info) != 0)
        return nullptr;
    auto same = [&](const std::shared_ptr<LockedFile> &file) {
        return file->device == info.st_dev && file->inode == info.st_ino;
    };
    for (const auto &file : m_held)
        if (same(file))
            return file;
    for (const auto &[number, entry] : m_files)
        if (same(entry->file))
            return entry->file;
    return nullptr;
}

std::shared_ptr<FileTable::LockedFile> FileTable::lock(const QString &localPath, OpenMode mode)
{
    const bool writes = mode != OpenMode::Input;
    const bool exclusive = m_transaction ? *m_transaction == Access::Write : mode == OpenMode::Output;
    // A file this program holds already is used as it is: a second lock on it would wait
    // for the first.
    std::shared_ptr<LockedFile> file = findLocked(localPath);
    if (!file)
        file = openLocked(localPath, writes, exclusive);
    if (!file)
        fail(errno == ETIMEDOUT ? ErrorNumber::PermissionDenied : openError(localPath, mode, errno));
    if (writes && !file->writable)
        fail(ErrorNumber::PermissionDenied);
    return file;
}

std::shared_ptr<FileTable::LockedFile> FileTable::openLocked(const QString &localPath, bool create, bool exclusive)
{
    auto file = std::make_shared<LockedFile>();
    file->path = localPath;
    file->fd = openRegular(localPath, O_RDWR, create);
    file->writable = file->fd >= 0;
    if (!file->writable && (errno == EACCES || errno == EPERM || errno == EROFS))
        file->fd = openRegular(localPath, O_RDONLY, false);
    struct stat info;
    if (file->fd < 0 || ::fstat(file->fd, &info) != 0)
        return nullptr;
    file->device = info.st_dev;
    file->inode = info.st_ino;
    if (!lockFile(file->fd, exclusive, m_lockWaitMs)) {
        errno = ETIMEDOUT; // another program holds it and does not let go
        return nullptr;
    }
    // A writing transaction's: what it found, should it have to put it back.
    if (exclusive && readAt(file->fd, file->before) != 0)
        return nullptr;
    return file;
}

void FileTable::finishInterrupted(const QString &folder)
{
    struct stat info;
    if (::lstat(QFile::encodeName(RedoJournal::path(folder)).constData(), &info) != 0)
        return; // the common case: nothing was left half done
    std::optional<std::vector<RedoJournal::Entry>> journal = RedoJournal::read(folder);
    if (!journal)
        return;

    // Under the locks of all its files, so that no other program reads or writes them
    // meanwhile. Nothing here stops the start: a journal that cannot be finished is set
    // aside, and one whose files another program holds too long is tried again next time.
    Files files;
    for (const RedoJournal::Entry &entry : *journal) {
        files.push_back(openLocked(folder + u'/' + entry.name, false, true));
        if (!files.back() && errno == ETIMEDOUT)
            return;
        if (!files.back() || !files.back()->writable)
            return RedoJournal::setAside(folder);
    }
    // Read again now that no other program can finish or replace it.
    journal = RedoJournal::read(folder);
    if (!journal || journal->size() != files.size())
        return;
    for (size_t i = 0; i < files.size(); ++i) {
        // Each file holds what it held, or what it was being given when the program
        // stopped; anything else was written by another program since.
        const QByteArray &now = files[i]->before;
        if (RedoJournal::checksum(now) != (*journal)[i].beforeSum && !(*journal)[i].after.startsWith(now))
            return RedoJournal::setAside(folder);
    }
    for (size_t i = 0; i < files.size(); ++i)
        if (files[i]->before != (*journal)[i].after && rewrite(files[i]->fd, (*journal)[i].after) != 0)
            return; // the disk refuses now; the journal stays for the next start
    RedoJournal::clear(folder);
}

void FileTable::writeTogether(const Files &files)
{
    Files changed;
    for (const auto &file : files)
        if (file->after)
            changed.push_back(file);
    if (changed.empty())
        return;

    // The journal lies beside the files as the program names them, not at the ends of
    // their links: in a folder of the player's, never in a shared one.
    const QString folder = QFileInfo(changed.front()->path).absolutePath();
    bool journalled = true;
    std::vector<RedoJournal::Entry> entries;
    for (const auto &file : changed) {
        const QFileInfo info(file->path);
        journalled = journalled && info.absolutePath() == folder;
        entries.push_back({info.fileName(), RedoJournal::checksum(file->before), *file->after});
    }
    if (journalled) {
        const int error = RedoJournal::write(folder, entries);
        if (error && error != EACCES && error != EPERM && error != EROFS) // else none can be kept here
            fail(writeError(error));
        journalled = error == 0;
    }

    // Should the disk fail half way, the journal finishes the save at the next start.
    for (const auto &file : changed)
        if (const int error = rewrite(file->fd, *file->after))
            fail(writeError(error));
    if (journalled)
        RedoJournal::clear(folder);
}

void FileTable::fail(ErrorNumber number)
{
    // The program ends after the error box: nothing held is written, and no other game is
    // kept waiting meanwhile.
    closeAll();
    raiseError(number);
}

} // namespace rt
