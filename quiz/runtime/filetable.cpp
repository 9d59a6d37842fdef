#include "filetable.h"

#include "ansitext.h"
#include "diskio.h"
#include "filelock.h"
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
    bool exclusive = false;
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

bool noJournalCanBeKept(int error)
{
    return error == EACCES || error == EPERM || error == EROFS;
}

// Why an open failed, in the runtime's terms; `error` is the errno, or 0 when unknown.
ErrorNumber openError(const QString &localPath, OpenMode mode, int error)
{
    if (diskIsFull(error))
        return ErrorNumber::DiskFull;
    if (error == EACCES || error == EPERM || error == EROFS)
        return ErrorNumber::PermissionDenied;
    if (error == ENOTDIR)
        return ErrorNumber::PathNotFound;
    if (error != 0 && error != ENOENT)
        return ErrorNumber::PathFileAccessError;

    const QFileInfo info(localPath);
    if (!info.dir().exists())
        return ErrorNumber::PathNotFound;
    if (mode == OpenMode::Input && !info.exists())
        return ErrorNumber::FileNotFound;
    if (info.isDir())
        return ErrorNumber::PathFileAccessError;
    if (info.exists() && (mode == OpenMode::Input ? !info.isReadable() : !info.isWritable()))
        return ErrorNumber::PermissionDenied;
    if (!info.exists() && !QFileInfo(info.absolutePath()).isWritable())
        return ErrorNumber::PermissionDenied;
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
        fail(openError(localPath, mode, 0));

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
    QByteArray bytes(count, Qt::Uninitialized);
    qint64 got = 0;
    while (got < count) {
        const ssize_t read = ::pread(entry.file->fd, bytes.data() + got, size_t(count - got), off_t(entry.position + got));
        if (read < 0 && errno == EINTR)
            continue;
        if (read < 0)
            fail(ErrorNumber::DeviceIoError);
        if (read == 0)
            break;
        got += read;
    }
    entry.position += got;
    bytes.truncate(got);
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

void FileTable::beginTransaction(Access access)
{
    m_transaction = access;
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

void FileTable::setFaultHook(FaultHook hook)
{
    m_faultHook = std::move(hook);
}

void FileTable::setLockWait(int ms)
{
    m_lockWaitMs = ms;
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
    if (std::shared_ptr<LockedFile> held = findLocked(localPath)) {
        if (writes && !held->writable)
            fail(ErrorNumber::PermissionDenied);
        return held;
    }

    auto file = std::make_shared<LockedFile>();
    file->path = localPath;
    file->fd = openRegular(localPath, O_RDWR, writes);
    file->writable = file->fd >= 0;
    if (!file->writable && !writes && (errno == EACCES || errno == EPERM || errno == EROFS))
        file->fd = openRegular(localPath, O_RDONLY, false);
    if (file->fd < 0)
        fail(openError(localPath, mode, errno));
    file->exclusive = exclusive;
    if (!lockFile(file->fd, exclusive, m_lockWaitMs))
        fail(ErrorNumber::PermissionDenied); // another program holds it and does not let go
    struct stat info;
    if (::fstat(file->fd, &info) != 0 || (exclusive && readWhole(file->fd, file->before) != 0))
        fail(ErrorNumber::DeviceIoError);
    file->device = info.st_dev;
    file->inode = info.st_ino;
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
        auto file = std::make_shared<LockedFile>();
        file->fd = openRegular(folder + u'/' + entry.name, O_RDWR, false);
        if (file->fd < 0)
            return RedoJournal::setAside(folder);
        if (!lockFile(file->fd, true, m_lockWaitMs))
            return;
        files.push_back(file);
    }
    // Read again now that no other program can finish or replace it.
    journal = RedoJournal::read(folder);
    if (!journal || journal->size() != files.size())
        return;
    for (size_t i = 0; i < files.size(); ++i) {
        const RedoJournal::Entry &entry = (*journal)[i];
        // Each file holds what it held, or what it was being given when the program
        // stopped; anything else was written by another program since.
        if (readWhole(files[i]->fd, files[i]->before) != 0
            || (RedoJournal::checksum(files[i]->before) != entry.beforeSum && !entry.after.startsWith(files[i]->before)))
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
        if (error && !noJournalCanBeKept(error))
            fail(writeError(error));
        journalled = error == 0;
    }

    for (size_t i = 0; i < changed.size(); ++i) {
        if (const int error = rewrite(changed[i]->fd, *changed[i]->after)) {
            // Back to what they held; should that fail too, the journal finishes the save
            // at the next start.
            bool restored = true;
            for (size_t j = 0; j <= i; ++j)
                restored = rewrite(changed[j]->fd, changed[j]->before) == 0 && restored;
            if (restored && journalled)
                RedoJournal::clear(folder);
            fail(writeError(error));
        }
    }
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
