// The order in which a save puts things on disk, as the C library sees the calls: the
// machine may lose power between any two of them, and the record must then still be the
// old pair, or the new pair once the next start has redone the save from its journal.

#include "fakeplatform.h"
#include "testfiles.h"

#include "runtime/filetable.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

namespace {

struct Call
{
    QString step; // write, truncate, sync, link, rename, unlink
    QString file; // "journal", "figX.txt", "nfigX.txt", "folder", or a path
};

bool recording = false;
QString recordFolder;
QList<Call> calls;

QString whatIs(const QString &path)
{
    if (path == recordFolder)
        return QStringLiteral("folder");
    if (path.contains(QLatin1String(".replacing")) || path.startsWith(recordFolder + QLatin1String("/#")))
        return QStringLiteral("journal"); // named, or still without a name
    if (path.startsWith(recordFolder + u'/'))
        return path.mid(recordFolder.size() + 1);
    return path;
}

void note(const char *step, int fd)
{
    if (!recording)
        return;
    char target[4096] = {};
    const QByteArray link = "/proc/self/fd/" + QByteArray::number(fd);
    const ssize_t length = ::readlink(link.constData(), target, sizeof target - 1);
    calls.append({QString::fromLatin1(step), whatIs(QFile::decodeName(QByteArray(target, qMax<ssize_t>(0, length))))});
}

void note(const char *step, const char *path)
{
    if (recording)
        calls.append({QString::fromLatin1(step), whatIs(QFile::decodeName(path))});
}

template<typename Function>
Function next(const char *name)
{
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

} // namespace

// The disk calls of the process, written down while a save runs.
extern "C" {
ssize_t write(int fd, const void *data, size_t size)
{
    note("write", fd);
    return next<ssize_t (*)(int, const void *, size_t)>("write")(fd, data, size);
}
ssize_t pwrite(int fd, const void *data, size_t size, off_t offset)
{
    note("write", fd);
    return next<ssize_t (*)(int, const void *, size_t, off_t)>("pwrite")(fd, data, size, offset);
}
int ftruncate(int fd, off_t length)
{
    note("truncate", fd);
    return next<int (*)(int, off_t)>("ftruncate")(fd, length);
}
int fsync(int fd)
{
    note("sync", fd);
    return next<int (*)(int)>("fsync")(fd);
}
int fdatasync(int fd)
{
    note("sync", fd);
    return next<int (*)(int)>("fdatasync")(fd);
}
int linkat(int fromDir, const char *from, int toDir, const char *to, int flags)
{
    note("link", to);
    return next<int (*)(int, const char *, int, const char *, int)>("linkat")(fromDir, from, toDir, to, flags);
}
int rename(const char *from, const char *to)
{
    note("rename", to);
    return next<int (*)(const char *, const char *)>("rename")(from, to);
}
int renameat(int fromDir, const char *from, int toDir, const char *to)
{
    note("rename", to);
    return next<int (*)(int, const char *, int, const char *)>("renameat")(fromDir, from, toDir, to);
}
int unlink(const char *path)
{
    note("unlink", path);
    return next<int (*)(const char *)>("unlink")(path);
}
}

class tst_SaveSteps : public QObject
{
    Q_OBJECT

private slots:
    void aSaveReachesTheDiskInAnOrderThatSurvivesAPowerCut();

private:
    // Index of the first (or last) call of a step on a file, from `from` on; -1 if none.
    static qsizetype find(const QString &step, const QString &file, qsizetype from = 0);
    static qsizetype findLast(const QString &step, const QString &file);
};

qsizetype tst_SaveSteps::find(const QString &step, const QString &file, qsizetype from)
{
    for (qsizetype i = qMax<qsizetype>(0, from); i < calls.size(); ++i)
        if (calls[i].step == step && calls[i].file == file)
            return i;
    return -1;
}

qsizetype tst_SaveSteps::findLast(const QString &step, const QString &file)
{
    for (qsizetype i = calls.size() - 1; i >= 0; --i)
        if (calls[i].step == step && calls[i].file == file)
            return i;
    return -1;
}

void tst_SaveSteps::aSaveReachesTheDiskInAnOrderThatSurvivesAPowerCut()
{
    FakePlatform platform; // a failure ends the test, not the program
    QTemporaryDir dir;
    recordFolder = QDir(dir.path()).canonicalPath();
    QVERIFY(writeFile(dir.filePath("figX.txt"), "7\r\n"));
    QVERIFY(writeFile(dir.filePath("nfigX.txt"), "Alessandra\r\n"));

    rt::FileTable files;
    files.beginTransaction(rt::FileTable::Access::Write);
    recording = true;
    for (const auto &[name, line] : {std::pair{"figX.txt", "9"}, std::pair{"nfigX.txt", "Bruno"}}) {
        files.open(recordFolder + u'\\' + QLatin1String(name), rt::OpenMode::Output, 1);
        files.printLine(1, QLatin1String(line));
        files.close(1);
    }
    files.commit();
    recording = false;

    QStringList seen;
    for (const Call &call : calls)
        seen << call.step + u' ' + call.file;
    const QByteArray said = seen.join(QLatin1String(", ")).toLocal8Bit();
    QCOMPARE(fileContents(dir.filePath("nfigX.txt")), QByteArray("Bruno\r\n"));

    // The journal is whole on disk, under its name, before any record file changes.
    const qsizetype journalSynced = find("sync", "journal", findLast("write", "journal"));
    const qsizetype journalNamed = find("link", "journal");
    const qsizetype nameSynced = find("sync", "folder", journalNamed);
    const qsizetype firstChange = qMin(find("truncate", "figX.txt"), find("truncate", "nfigX.txt"));
    QVERIFY2(journalSynced >= 0 && journalSynced < journalNamed, said);
    QVERIFY2(journalNamed >= 0 && nameSynced > journalNamed && nameSynced < firstChange, said);
    // Each record file is whole on disk before the journal goes.
    const qsizetype journalGone = find("unlink", "journal");
    QVERIFY2(journalGone > 0, said);
    for (const QString &file : {QStringLiteral("figX.txt"), QStringLiteral("nfigX.txt")}) {
        const qsizetype lastWrite = findLast("write", file);
        const qsizetype synced = find("sync", file, lastWrite);
        QVERIFY2(lastWrite > firstChange && synced > lastWrite && synced < journalGone, said);
    }
    // The record files stay the same files: nothing is renamed over them or removed.
    for (const Call &call : calls)
        QVERIFY2(call.step != "rename" && (call.step != "unlink" || call.file == "journal"), said);
}

QTEST_GUILESS_MAIN(tst_SaveSteps)
#include "tst_savesteps.moc"
