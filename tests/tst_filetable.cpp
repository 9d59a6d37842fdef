/*
 * Tests the runtime's file-number table in temporary folders, using both its free-function calls
 * and FileTable objects, with paths built in the Windows style the program uses. saveRecord models
 * a save: both record files are written inside one write transaction. startInFolder or a fresh
 * FileTable stands for the next run, whose first open must either finish a redo journal left by a
 * stopped save or set it aside. With a FakePlatform in place, an error is recorded in its errors
 * list and surfaces as a ProgramEnded exception. Helper classes hold a file's lock from a forked
 * process and count window paints while a save waits.
 */
#include "fakeplatform.h"
#include "testfiles.h"

#include "runtime/filetable.h"
#include "runtime/redojournal.h"
#include "runtime/services.h"
#include "runtime/timercontrol.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace rt;

namespace {

// Windows-style path of a file in the folder, as the program builds them.
QString windowsPath(const QString &folder, const QString &name)
{
    // The folder keeps its own forward slashes and only the name is joined with a backslash, so
    // each open sees both separators in one path.
    return folder + QStringLiteral("\\") + name;
}

QString windowsPath(const QTemporaryDir &dir, const QString &name)
{
    return windowsPath(dir.path(), name);
}

// A save as the game does it: the two record files written in one transaction.
void saveRecord(FileTable &files, const QString &folder, const QByteArray &score, const QByteArray &name)
{
    // Both files reuse number 1 in turn inside one transaction. The failure tests expect that a
    // save stopped at any step leaves both files untouched, so the writes become visible together
    // at commit.
    files.beginTransaction(FileTable::Access::Write);
    for (const auto &[file, line] : {std::pair{"figX.txt", score}, std::pair{"nfigX.txt", name}}) {
        files.open(windowsPath(folder, file), OpenMode::Output, 1);
        files.printLine(1, QString::fromLatin1(line));
        files.close(1);
    }
    files.commit();
}

// The next run of the program opens the folder.
void startInFolder(const QString &folder)
{
    // Appending to figX.txt and closing it is enough for a new table to open the folder, which is
    // when a leftover journal is dealt with. It also creates figX.txt if the file is missing.
    FileTable fresh;
    fresh.open(windowsPath(folder, "figX.txt"), OpenMode::Append, 1);
    fresh.close(1);
}

// Another program that holds the file's lock for a while, then lets go (or dies).
class LockHolder
{
public:
    // The child opens the file, takes an exclusive flock, reports '1' or '0' through the pipe and
    // sleeps holdMs before exiting. The parent blocks on the read, so the lock is already held, or
    // known to have failed, when the constructor returns. If pipe creation fails, the object
    // reports not locked.
    LockHolder(const QString &path, int holdMs)
    {
        int ready[2];
        if (::pipe(ready) != 0)
            return;
        m_child = ::fork();
        if (m_child == 0) {
            const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY);
            const bool locked = fd >= 0 && ::flock(fd, LOCK_EX) == 0;
            (void)!::write(ready[1], locked ? "1" : "0", 1);
            ::usleep(useconds_t(holdMs) * 1000);
            ::_exit(0);
        }
        char answer = '0';
        m_locked = ::read(ready[0], &answer, 1) == 1 && answer == '1';
        ::close(ready[0]);
        ::close(ready[1]);
    }
    ~LockHolder()
    {
        // SIGKILL ends a child that may still be holding the lock, which releases it. waitpid then
        // reaps the child before the next row starts.
        if (m_child > 0) {
            ::kill(m_child, SIGKILL);
            ::waitpid(m_child, nullptr, 0);
        }
    }
    bool isLocked() const { return m_locked; }

private:
    pid_t m_child = -1;
    bool m_locked = false;
};

class PaintCounter : public QWidget
{
public:
    int paints = 0;

protected:
    // Counts paint events so a test can tell whether the event loop ran while a save was blocked.
    void paintEvent(QPaintEvent *) override
    {
        ++paints;
        QPainter(this).fillRect(rect(), Qt::white);
    }
};

} // namespace

class tst_FileTable : public QObject
{
    Q_OBJECT

private slots:
    void appendCreatesOnlyWhatIsMissing();
    void inputReadsTheWholeText();
    void outputWritesOneLineInTheCodePage();
    void freeNumbers();
    void openFailures_data();
    void openFailures();
    void aFailedSaveWritesNothing_data();
    void aFailedSaveWritesNothing();
    void aShorterLineLeavesNothingOfTheLonger_data();
    void aShorterLineLeavesNothingOfTheLonger();
    void aStoppedSaveIsFinishedOrSetAsideByTheNextStart_data();
    void aStoppedSaveIsFinishedOrSetAsideByTheNextStart();
    void aJournalThatIsNotOursIsLeftAlone_data();
    void aJournalThatIsNotOursIsLeftAlone();
    void linkedFilesAreWrittenWhereTheyAre_data();
    void linkedFilesAreWrittenWhereTheyAre();
    void aSaveWaitsForAnotherGameWithItsWindowPainted_data();
    void aSaveWaitsForAnotherGameWithItsWindowPainted();
};

void tst_FileTable::appendCreatesOnlyWhatIsMissing()
{
    QTemporaryDir dir;
    // Append must keep the existing file's bytes and create a file only where none exists, leaving
    // it empty.
    QVERIFY(writeFile(dir.filePath("figX.txt"), "12\r\n"));

    for (const char *name : {"figX.txt", "nfigX.txt"}) {
        const Integer n = FreeFile();
        Open(windowsPath(dir, name), OpenMode::Append, n);
        Close(n);
    }
    QCOMPARE(fileContents(dir.filePath("figX.txt")), QByteArray("12\r\n"));
    QCOMPARE(fileContents(dir.filePath("nfigX.txt")), QByteArray());
}

void tst_FileTable::inputReadsTheWholeText()
{
    QTemporaryDir dir;
    // The file is 22 bytes: 7 for the name with its one 0xF2 byte, 2 for CR LF, 11 for the second
    // line and 2 more for CR LF. Input must turn the 0xF2 byte into the single character ò.
    QVERIFY(writeFile(dir.filePath("nfigX.txt"), "Niccol\xF2\r\nsecond line\r\n"));
    const Integer n = FreeFile();
    Open(windowsPath(dir, "nfigX.txt"), OpenMode::Input, n);
    QCOMPARE(LOF(n), qint64(22));
    QCOMPARE(Input(LOF(n), n), QStringLiteral("Niccolò\r\nsecond line\r\n"));
    Close(n);
}

void tst_FileTable::outputWritesOneLineInTheCodePage()
{
    QTemporaryDir dir;
    const Integer n = FreeFile();
    Open(windowsPath(dir, "nfigX.txt"), OpenMode::Output, n);
    PrintLine(n, QStringLiteral("Zoë 日"));
    Close(n);
    // ë has a byte in the code page and is written as 0xEB, while 日 has none and becomes '?'. The
    // line ends in CR LF, and no other file is left in the folder.
    QCOMPARE(fileContents(dir.filePath("nfigX.txt")), QByteArray("Zo\xEB ?\r\n"));
    QCOMPARE(folderEntries(dir.path()), QStringList{"nfigX.txt"});
}

void tst_FileTable::freeNumbers()
{
    QTemporaryDir dir;
    const Integer first = FreeFile();
    Open(windowsPath(dir, "a.txt"), OpenMode::Append, first);
    const Integer second = FreeFile();
    QVERIFY(second != first);
    Close(first);
    // Closing a number makes FreeFile hand that same number out again.
    QCOMPARE(int(FreeFile()), int(first));
}

void tst_FileTable::openFailures_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("message");
    // Error prompts are the Italian run-time messages with their code in quotes. A folder, a pipe
    // or a link to a device all give error 75.
    const QString accessError = QStringLiteral("Errore di run-time '75':\n\nErrore di accesso al percorso/file");
    QTest::newRow("reading a missing file") << "missing.txt" << int(OpenMode::Input)
                                            << "Errore di run-time '53':\n\nImpossibile trovare il file";
    QTest::newRow("a missing folder") << "nofolder\\figX.txt" << int(OpenMode::Append)
                                      << "Errore di run-time '76':\n\nImpossibile trovare il percorso";
    QTest::newRow("a folder, not a file") << "folder" << int(OpenMode::Append) << accessError;
    QTest::newRow("a folder, rewritten") << "folder" << int(OpenMode::Output) << accessError;
    // Neither waited on nor written through.
    QTest::newRow("a pipe, read") << "pipe" << int(OpenMode::Input) << accessError;
    QTest::newRow("a pipe, appended to") << "pipe" << int(OpenMode::Append) << accessError;
    QTest::newRow("a pipe, rewritten") << "pipe" << int(OpenMode::Output) << accessError;
    QTest::newRow("a link to a device, appended to") << "device" << int(OpenMode::Append) << accessError;
}

void tst_FileTable::openFailures()
{
    QFETCH(QString, name);
    QFETCH(int, mode);
    QFETCH(QString, message);
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("folder");
    QVERIFY(::mkfifo(QFile::encodeName(dir.filePath("pipe")).constData(), 0644) == 0);
    QVERIFY(QFile::link("/dev/null", dir.filePath("device")));
    FakePlatform platform;
    // The unblocker bounds any wait on the FIFO to 3000 ms so a blocking open cannot hang the
    // test, and hadToUnblock tells whether it had to step in.
    PipeUnblocker unblocker(dir.filePath("pipe"), 3000);

    bool opened = false;
    // An error reaches the test as ProgramEnded with status 1. opened is set only if Open returned
    // normally.
    try {
        Open(windowsPath(dir, name), OpenMode(mode), FreeFile());
        opened = true;
    } catch (const ProgramEnded &end) {
        QCOMPARE(end.status, 1);
    }
    QVERIFY2(!unblocker.hadToUnblock(), "the open waited on the pipe");
    QVERIFY2(!opened, "the file opened");
    QCOMPARE(platform.errors.size(), 1);
    QCOMPARE(platform.errors[0].prompt, message);
    QCOMPARE(int(FreeFile()), 1); // nothing stays open after the error
    // A failed open creates nothing and removes nothing: the FIFO, the folder and the link are all
    // still there.
    QCOMPARE(folderEntries(dir.path()), (QStringList{"device", "folder", "pipe"}));
}

void tst_FileTable::aFailedSaveWritesNothing_data()
{
    addSaveFailureRows();
}

void tst_FileTable::aFailedSaveWritesNothing()
{
    // addSaveFailureRows supplies a step and a file name. The fault hook below reports a failure
    // when the table reaches that step on a path ending in that name.
    QFETCH(int, step);
    QFETCH(QString, file);
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath("figX.txt"), "7\r\n"));
    QVERIFY(writeFile(dir.filePath("nfigX.txt"), "Anna\r\n"));
    FakePlatform platform;
    FileTable &files = FileTable::instance();
    files.setFaultHook([&](FileTable::Step s, const QString &path) {
        return int(s) == step && path.endsWith(u'/' + file);
    });

    try {
        saveRecord(files, dir.path(), "9", "Bruno");
        QFAIL("no failure");
    } catch (const ProgramEnded &end) {
        QCOMPARE(end.status, 1);
    }
    // The hook is cleared before the checks because FileTable::instance() is shared with every
    // later test.
    files.setFaultHook({});

    QCOMPARE(platform.errors.size(), 1);
    QCOMPARE(fileContents(dir.filePath("figX.txt")), QByteArray("7\r\n"));
    QCOMPARE(fileContents(dir.filePath("nfigX.txt")), QByteArray("Anna\r\n"));
    QCOMPARE(folderEntries(dir.path()), (QStringList{"figX.txt", "nfigX.txt"}));
    // Nothing is left locked: the next save goes through at once.
    files.setLockWait(0);
    // With a lock wait of 0, a lock left behind would end the save at once instead of delaying it.
    // The wait is then set back to 90000 for the shared instance.
    saveRecord(files, dir.path(), "9", "Bruno");
    files.setLockWait(90000);
    QCOMPARE(fileContents(dir.filePath("nfigX.txt")), QByteArray("Bruno\r\n"));
}

void tst_FileTable::aShorterLineLeavesNothingOfTheLonger_data()
{
    QTest::addColumn<bool>("redone");
    QTest::newRow("saved") << false;
    QTest::newRow("finished by the next start") << true;
}

void tst_FileTable::aShorterLineLeavesNothingOfTheLonger()
{
    // Each record is overwritten with a shorter line, 9 over 1234567 and Bruno over Alessandra, so
    // any byte of the old line left past the new end would show. The redone row reaches the same
    // state through a journal that the next start replays, instead of through a save.
    QFETCH(bool, redone);
    FakePlatform platform; // a failure ends the test, not the program
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath("figX.txt"), "1234567\r\n"));
    QVERIFY(writeFile(dir.filePath("nfigX.txt"), "Alessandra\r\n"));

    if (redone) {
        // Each journal entry gives a file, the checksum of the content expected in it and the
        // content to write; 0 means the journal was written.
        QCOMPARE(RedoJournal::write(dir.path(), {{"figX.txt", RedoJournal::checksum("1234567\r\n"), "9\r\n"},
                                                 {"nfigX.txt", RedoJournal::checksum("Alessandra\r\n"), "Bruno\r\n"}}),
                 0);
        startInFolder(dir.path());
    } else {
        FileTable files;
        saveRecord(files, dir.path(), "9", "Bruno");
    }

    QCOMPARE(fileContents(dir.filePath("figX.txt")), QByteArray("9\r\n"));
    QCOMPARE(fileContents(dir.filePath("nfigX.txt")), QByteArray("Bruno\r\n"));
    QCOMPARE(folderEntries(dir.path()), (QStringList{"figX.txt", "nfigX.txt"}));
}

void tst_FileTable::aStoppedSaveIsFinishedOrSetAsideByTheNextStart_data()
{
    // What the files hold when the next run starts, after a save of 9 / Bruno over
    // 7 / Anna was stopped with its journal written.
    QTest::addColumn<QByteArray>("score");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("finished"); // else set aside, and the files left as they are
    QTest::newRow("nothing written yet") << QByteArray("7\r\n") << QByteArray("Anna\r\n") << true;
    QTest::newRow("score emptied") << QByteArray() << QByteArray("Anna\r\n") << true;
    QTest::newRow("score half written") << QByteArray("9") << QByteArray("Anna\r\n") << true;
    QTest::newRow("score written") << QByteArray("9\r\n") << QByteArray("Anna\r\n") << true;
    QTest::newRow("name half written") << QByteArray("9\r\n") << QByteArray("Bru") << true;
    QTest::newRow("both written") << QByteArray("9\r\n") << QByteArray("Bruno\r\n") << true;
    // Another game saved its own record since: the journal would undo it.
    QTest::newRow("another game's record") << QByteArray("12\r\n") << QByteArray("Carla\r\n") << false;
    QTest::newRow("a record file gone") << QByteArray("<missing>") << QByteArray("Anna\r\n") << false;
    QTest::newRow("a record file now a pipe") << QByteArray("<pipe>") << QByteArray("Anna\r\n") << false;
}

void tst_FileTable::aStoppedSaveIsFinishedOrSetAsideByTheNextStart()
{
    QFETCH(QByteArray, score);
    QFETCH(QByteArray, name);
    QFETCH(bool, finished);
    FakePlatform platform; // a failure ends the test, not the program
    QTemporaryDir dir;
    QCOMPARE(RedoJournal::write(dir.path(), {{"figX.txt", RedoJournal::checksum("7\r\n"), "9\r\n"},
                                             {"nfigX.txt", RedoJournal::checksum("Anna\r\n"), "Bruno\r\n"}}),
             0);
    const QByteArray journal = fileContents(RedoJournal::path(dir.path()));
    // '<pipe>' and '<missing>' are markers, not contents: for them the score file is either made a
    // FIFO or not created at all.
    if (score == "<pipe>")
        QVERIFY(::mkfifo(QFile::encodeName(dir.filePath("figX.txt")).constData(), 0644) == 0);
    else if (score != "<missing>")
        QVERIFY(writeFile(dir.filePath("figX.txt"), score));
    QVERIFY(writeFile(dir.filePath("nfigX.txt"), name));

    // If the start opened the FIFO and blocked, the unblocker ends the wait and the check below
    // fails.
    PipeUnblocker unblocker(dir.filePath("figX.txt"), 3000);

    FileTable fresh; // the next run of the program
    // Opening a file in the folder is the start of the next run, and that start is where the
    // journal is either finished or set aside.
    fresh.open(windowsPath(dir, "nfigX.txt"), OpenMode::Input, 1);
    fresh.close(1);

    QVERIFY2(!unblocker.hadToUnblock(), "the start waited on a pipe");
    QVERIFY(platform.errors.isEmpty());
    if (finished) {
        QCOMPARE(fileContents(dir.filePath("figX.txt")), QByteArray("9\r\n"));
        QCOMPARE(fileContents(dir.filePath("nfigX.txt")), QByteArray("Bruno\r\n"));
        QCOMPARE(folderEntries(dir.path()), (QStringList{"figX.txt", "nfigX.txt"}));
    } else {
        if (score != "<pipe>")
            QCOMPARE(fileContents(dir.filePath("figX.txt")), score);
        QCOMPARE(fileContents(dir.filePath("nfigX.txt")), name);
        // Setting the journal aside moves it, byte for byte, to the .unfinished name, and nothing
        // remains at the journal's usual path.
        QCOMPARE(fileContents(RedoJournal::path(dir.path()) + ".unfinished"), journal);
        QVERIFY(!QFileInfo::exists(RedoJournal::path(dir.path())));
        // A save goes on as usual beside it.
        if (score != "<pipe>") {
            // The new save runs with the set-aside journal still in the folder and must write its
            // record as usual.
            saveRecord(fresh, dir.path(), "13", "Dario");
            QCOMPARE(fileContents(dir.filePath("nfigX.txt")), QByteArray("Dario\r\n"));
        }
    }
}

void tst_FileTable::aJournalThatIsNotOursIsLeftAlone_data()
{
    // "%root" stands for a folder that holds the record folder and the victim.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("handMade"); // the journal's bytes, when not written as ours
    QTest::newRow("a file outside the folder") << "../victim.txt" << QByteArray();
    QTest::newRow("a path") << "%root/victim.txt" << QByteArray();
    QTest::newRow("a file in a folder below") << "sub/victim.txt" << QByteArray();
    // 'cut' drops the journal's last byte, so the journal no longer reads whole.
    QTest::newRow("cut short") << "figX.txt" << QByteArray("cut");
    QTest::newRow("lines of paths, by hand")
        << "" << QByteArray("%root/payload.txt\n%root/victim.txt\n%root/records/figX.txt\n");
}

void tst_FileTable::aJournalThatIsNotOursIsLeftAlone()
{
    // Each row's journal names a file outside the record folder or has been damaged. The start
    // must not write through it, must not remove or change it, and must raise no error.
    FakePlatform platform; // a failure ends the test, not the program
    QFETCH(QString, name);
    QFETCH(QByteArray, handMade);
    QTemporaryDir root;
    const QString records = root.filePath("records");
    QVERIFY(QDir().mkpath(records + "/sub"));
    QVERIFY(writeFile(records + "/figX.txt", "7\r\n"));
    QVERIFY(writeFile(records + "/nfigX.txt", "Anna\r\n"));
    QVERIFY(writeFile(records + "/sub/victim.txt", "mine\r\n"));
    QVERIFY(writeFile(root.filePath("victim.txt"), "mine\r\n"));
    QVERIFY(writeFile(root.filePath("payload.txt"), "payload\r\n"));
    const QString journal = RedoJournal::path(records);
    const QByteArray mine = RedoJournal::checksum("mine\r\n");
    // name.replace changes name in place, so %root is already an absolute path when the journal is
    // written. mine is the victim's real checksum, so the only thing that keeps this journal from
    // being replayed is its path.
    QCOMPARE(RedoJournal::write(records, {{name.replace("%root", root.path()), mine, "payload\r\n"}}), 0);
    if (handMade == "cut")
        QVERIFY(writeFile(journal, fileContents(journal).chopped(1)));
    else if (!handMade.isEmpty())
        QVERIFY(writeFile(journal, handMade.replace("%root", QFile::encodeName(root.path()))));
    const QByteArray journalBytes = fileContents(journal);

    startInFolder(records);

    QVERIFY(platform.errors.isEmpty());
    QCOMPARE(fileContents(records + "/figX.txt"), QByteArray("7\r\n"));
    QCOMPARE(fileContents(records + "/nfigX.txt"), QByteArray("Anna\r\n"));
    QCOMPARE(fileContents(records + "/sub/victim.txt"), QByteArray("mine\r\n"));
    QCOMPARE(fileContents(root.filePath("victim.txt")), QByteArray("mine\r\n"));
    QCOMPARE(fileContents(root.filePath("payload.txt")), QByteArray("payload\r\n"));
    QCOMPARE(fileContents(journal), journalBytes); // not ours: left as it is
    // Only the two records, sub and a .replacing entry are listed; no victim or payload copy
    // appears in the folder.
    QCOMPARE(folderEntries(records), (QStringList{".replacing", "figX.txt", "nfigX.txt", "sub"}));
}

void tst_FileTable::linkedFilesAreWrittenWhereTheyAre_data()
{
    QTest::addColumn<QString>("link"); // how the record files lead to the shared ones
    QTest::newRow("relative symbolic links") << "relative";
    QTest::newRow("absolute symbolic links") << "absolute";
    QTest::newRow("hard links") << "hard";
}

void tst_FileTable::linkedFilesAreWrittenWhereTheyAre()
{
    // A save must write through each link into the shared file itself. The inode, link count and
    // mode of each shared file stay unchanged, so the new text went into the existing file rather
    // than into a replacement renamed over it. The record names must still be links afterwards.
    QFETCH(QString, link);
    FakePlatform platform; // a failure ends the test, not the program
    QTemporaryDir root;
    const QString records = root.filePath("records");
    const QString shared = root.filePath("shared");
    QVERIFY(QDir().mkpath(records) && QDir().mkpath(shared));
    struct stat before[2];
    const QStringList sharedFiles{shared + "/score.txt", shared + "/name.txt"};
    const QStringList recordFiles{records + "/figX.txt", records + "/nfigX.txt"};
    for (int i = 0; i < 2; ++i) {
        QVERIFY(writeFile(sharedFiles[i], i == 0 ? "7\r\n" : "Anna, who held the record\r\n"));
        QVERIFY(::chmod(QFile::encodeName(sharedFiles[i]).constData(), 0664) == 0);
        if (link == "hard")
            QVERIFY(::link(QFile::encodeName(sharedFiles[i]).constData(), QFile::encodeName(recordFiles[i]).constData()) == 0);
        else
            QVERIFY(QFile::link(link == "absolute" ? sharedFiles[i] : "../shared/" + QFileInfo(sharedFiles[i]).fileName(),
                                recordFiles[i]));
        QVERIFY(::stat(QFile::encodeName(sharedFiles[i]).constData(), &before[i]) == 0);
    }

    FileTable files;
    saveRecord(files, records, "9", "Bruno");

    QCOMPARE(fileContents(shared + "/score.txt"), QByteArray("9\r\n"));
    QCOMPARE(fileContents(shared + "/name.txt"), QByteArray("Bruno\r\n"));
    for (int i = 0; i < 2; ++i) {
        struct stat after;
        QVERIFY(::stat(QFile::encodeName(sharedFiles[i]).constData(), &after) == 0);
        QCOMPARE(after.st_ino, before[i].st_ino); // the same file, not a new one
        QCOMPARE(after.st_nlink, before[i].st_nlink);
        QCOMPARE(after.st_mode, before[i].st_mode);
        QCOMPARE(QFileInfo(recordFiles[i]).isSymLink(), link != "hard");
    }
    QCOMPARE(folderEntries(records), (QStringList{"figX.txt", "nfigX.txt"}));
    QCOMPARE(folderEntries(shared), (QStringList{"name.txt", "score.txt"}));
}

void tst_FileTable::aSaveWaitsForAnotherGameWithItsWindowPainted_data()
{
    QTest::addColumn<int>("holdMs");   // how long another game holds the score file
    QTest::addColumn<bool>("saved");   // else the wait runs out: an error
    QTest::newRow("the other game lets go") << 600 << true;
    QTest::newRow("the other game holds on") << 5000 << false;
}

void tst_FileTable::aSaveWaitsForAnotherGameWithItsWindowPainted()
{
    // Another process holds figX.txt's lock for holdMs while the save waits at most 2000 ms. When
    // the hold is 600 ms, the save goes through after about that long. When it is 5000 ms, the
    // save gives up after 2000 ms with error 70 and both files are left as they were.
    QFETCH(int, holdMs);
    QFETCH(bool, saved);
    FakePlatform platform;
    QTemporaryDir dir;
    QVERIFY(writeFile(dir.filePath("figX.txt"), "7\r\n"));
    QVERIFY(writeFile(dir.filePath("nfigX.txt"), "Anna\r\n"));
    PaintCounter window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    TimerControl countdown(50, true);
    int ticks = 0;
    // The 50 ms timer would tick many times during the wait if its ticks were delivered, so ticks
    // must stay 0.
    connect(&countdown, &TimerControl::timer, [&] { ++ticks; });
    const LockHolder other(dir.filePath("figX.txt"), holdMs);
    QVERIFY(other.isLocked());
    const int paintsBefore = window.paints;
    // The update at 200 ms falls inside the wait, so the paint count can rise only if the wait
    // keeps painting the window.
    QTimer::singleShot(200, &window, [&] { window.update(); }); // the window is uncovered meanwhile

    FileTable files;
    files.setLockWait(2000);
    QElapsedTimer clock;
    clock.start();
    bool ended = false;
    try {
        saveRecord(files, dir.path(), "9", "Bruno");
    } catch (const ProgramEnded &) {
        ended = true;
    }
    const qint64 waited = clock.elapsed();

    QVERIFY2(window.paints > paintsBefore, "the window was not painted while the save waited");
    QCOMPARE(ticks, 0); // no tick runs a handler in the middle of the save
    QCOMPARE(ended, !saved);
    if (saved) {
        // The lock holder starts sleeping before the clock starts, so the measured wait may fall
        // short of holdMs; 100 ms is allowed for this.
        QVERIFY2(waited >= holdMs - 100, qPrintable(QString("waited %1 ms").arg(waited)));
        QCOMPARE(fileContents(dir.filePath("figX.txt")), QByteArray("9\r\n"));
        QCOMPARE(fileContents(dir.filePath("nfigX.txt")), QByteArray("Bruno\r\n"));
    } else {
        QVERIFY2(waited >= 2000 && waited < holdMs, qPrintable(QString("waited %1 ms").arg(waited)));
        QCOMPARE(platform.errors.size(), 1);
        QCOMPARE(platform.errors[0].prompt, QStringLiteral("Errore di run-time '70':\n\nAutorizzazione negata"));
        QCOMPARE(fileContents(dir.filePath("figX.txt")), QByteArray("7\r\n"));
        QCOMPARE(fileContents(dir.filePath("nfigX.txt")), QByteArray("Anna\r\n"));
    }
    QCOMPARE(folderEntries(dir.path()), (QStringList{"figX.txt", "nfigX.txt"}));
}

// QTEST_MAIN builds a full application object, which the window in the lock-wait test needs.
QTEST_MAIN(tst_FileTable)
#include "tst_filetable.moc"
