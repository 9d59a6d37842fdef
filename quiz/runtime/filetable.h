#pragma once

#include "integer.h"
#include "runtimeerror.h"

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace rt {

enum class OpenMode { Input, Output, Append };

// Files opened by number. Paths are written the Windows way (see resolvePath); text is
// Windows-1252. Every failure is a run-time error; a file that is not a regular file
// (a pipe, a device) is one at once, and is never waited on.
//
// Several programs may share files (a class sharing one record, through links), so every
// open belongs to a transaction: one begun and committed around several opens, or else
// one of its own, which ends when the file is closed. A transaction locks each file it
// opens against other programs until it ends, shared when it reads and exclusive when it
// writes (see lockFile), so that the files are read as they stand before or after
// another program's transaction, never in its middle. What a transaction writes is held
// until it commits and is then written into the files in place, all together: with a
// journal beside them (RedoJournal) where one can be kept, so that a program stopped half
// way is finished by the next one; elsewhere one file after the other. Files are never
// replaced by new ones: they keep their owner, group, mode and links.
class FileTable
{
public:
    enum class Access { Read, Write };
    // Steps at which a test can make the disk fail.
    enum class Step { Open, Write, Close };
    using FaultHook = std::function<bool(Step step, const QString &localPath)>;

    static FileTable &instance();

    FileTable();
    ~FileTable();

    Integer freeFile() const;
    void open(const QString &path, OpenMode mode, Integer number);
    qint64 length(Integer number);
    QString input(qint64 count, Integer number);
    void printLine(Integer number, const QString &text);
    void close(Integer number);

    void beginTransaction(Access access) { m_transaction = access; }
    void commit();
    // Closes every file and lets go of every lock, writing nothing that is held.
    void closeAll();

    void setFaultHook(FaultHook hook) { m_faultHook = std::move(hook); }
    // How long an open waits for other programs to let go of the file.
    void setLockWait(int ms) { m_lockWaitMs = ms; }

private:
    struct LockedFile;
    struct OpenFile;
    using Files = std::vector<std::shared_ptr<LockedFile>>;

    OpenFile &openFile(Integer number);
    bool fails(Step step, const QString &localPath) const;
    std::shared_ptr<LockedFile> lock(const QString &localPath, OpenMode mode);
    // Opens a regular file and takes its lock; nullptr with errno set when it cannot be
    // opened, ETIMEDOUT when another program holds it too long.
    std::shared_ptr<LockedFile> openLocked(const QString &localPath, bool create, bool exclusive);
    std::shared_ptr<LockedFile> findLocked(const QString &localPath) const;
    void finishInterrupted(const QString &folder);
    void writeTogether(const Files &files);
    [[noreturn]] void fail(ErrorNumber number);

    std::map<int, std::unique_ptr<OpenFile>> m_files;
    std::optional<Access> m_transaction; // one begun by the program
    Files m_held;                        // what it has locked so far
    int m_lockWaitMs;
    FaultHook m_faultHook;
};

} // namespace rt
