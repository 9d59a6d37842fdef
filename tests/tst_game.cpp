/*
 * Drives Form1 through whole games, from start-up to the end, while a FakePlatform types the
 * player's name, answers each box and records the boxes, errors and sounds. Each test gets its own
 * temporary home, and HOME and XDG_DATA_HOME are set so that the two record files, figX.txt for
 * the score and nfigX.txt for the holder's name, land in m_records. Start-up tests call Form_Load
 * directly. Countdown tests switch Timer1 off and call Timer1_Timer by hand. Endings go through
 * runToTheEnd, which catches the ProgramEnded that an ending throws and returns its status.
 * FileTable's fault hook and SmallDisk make chosen file steps fail or the disk fill, and cleanup
 * clears the hook because FileTable is one shared instance.
 */
#include "fakeplatform.h"
#include "testfiles.h"

#include "form1.h"
#include "runtime/ansitext.h"
#include "runtime/desktopsetup.h"
#include "runtime/filetable.h"
#include "runtime/label.h"
#include "runtime/services.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <sys/stat.h>

using namespace rt;

// The game from start-up to its end, with the boxes answered by a fake desktop and
// the countdown's ticks given by hand.
class tst_Game : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void startUpInOrder();
    void startUpShowsTheStoredRecordAsItIs();
    void startUpShowsAnyStoredText();
    void startUpCreatesOnlyTheMissingFile();
    void startUpFailsCleanly_data();
    void startUpFailsCleanly();
    void startUpRefusesARecordFileThatIsNoFile_data();
    void startUpRefusesARecordFileThatIsNoFile();
    void theRecordLivesInTheFolderTheSystemGives_data();
    void theRecordLivesInTheFolderTheSystemGives();
    void aHugeRecordFileShowsInTime();

    void countdownTrace_data();
    void countdownTrace();
    void tick901EndsTheGame();
    void onlyTheDisplayEndsTheGame();

    void farewellOnExit_data();
    void farewellOnExit();
    void recordCheck_data();
    void recordCheck();
    void aFailedSaveLeavesTheOldRecordWhole_data();
    void aFailedSaveLeavesTheOldRecordWhole();
    void aFullDiskLeavesTheOldRecordWhole_data();
    void aFullDiskLeavesTheOldRecordWhole();
    void aRecordSavedMeanwhileByAnotherGameStands_data();
    void aRecordSavedMeanwhileByAnotherGameStands();
    void aTickDuringTheFarewellStartsNoSecondEnd_data();
    void aTickDuringTheFarewellStartsNoSecondEnd();

private:
    // Joins the record folder and a bare file name with '/', so every check looks in the folder
    // the test expects the game to use.
    QString recordFile(const QString &name) const { return m_records + u'/' + name; }
    void startGame(const QString &name = QStringLiteral("Mario"));
    // Anna's record of 2 on disk; Bruno plays and has 3 when his game ends.
    void startGameThatBeatsTheRecord();
    // Runs an ending road; returns the exit status it ended with.
    int runToTheEnd(void (Form1::*road)());
    void tick(int times);

    // Owns the temporary home; destroying it deletes the folder and everything the game wrote
    // there.
    std::unique_ptr<QTemporaryDir> m_home;
    QString m_records;
    std::unique_ptr<FakePlatform> platform;
    std::unique_ptr<Form1> form;
};

void tst_Game::init()
{
    m_home = std::make_unique<QTemporaryDir>();
    // The current folder is the home too, so a record path that wrongly came out relative would
    // still land inside the home, where the folder checks would catch it.
    QDir::setCurrent(m_home->path());
    qputenv("HOME", m_home->path().toLocal8Bit());
    // The data folder is home/data, so the game is expected to keep its records in
    // home/data/Corvane/Velmora, the path stored in m_records.
    qputenv("XDG_DATA_HOME", (m_home->path() + "/data").toLocal8Bit());
    m_records = m_home->path() + QStringLiteral("/data/Corvane/Velmora");
    platform = std::make_unique<FakePlatform>();
    form = std::make_unique<Form1>();
}

void tst_Game::cleanup()
{
    // Moves the current folder out of the home before m_home is reset, so the folder is not in use
    // when it is deleted.
    QDir::setCurrent(QDir::tempPath());
    form.reset();
    platform.reset();
    // FileTable is one instance for the whole run, so a hook left set by one test would make the
    // files of the next test fail.
    FileTable::instance().setFaultHook({});
    m_home.reset();
}

void tst_Game::startGame(const QString &name)
{
    // The fake prompt answers "Come ti chiami?" with this name.
    platform->typedName = name;
    form->Form_Load();
    form->Timer1.setEnabled(false); // ticks come from the test
    // Drops the greeting box and the first note, so later checks count only what comes after the
    // start-up.
    platform->boxes.clear();
    platform->sounds.clear();
}

void tst_Game::startGameThatBeatsTheRecord()
{
    QDir().mkpath(m_records);
    QVERIFY(writeFile(recordFile("figX.txt"), "2\r\n"));
    QVERIFY(writeFile(recordFile("nfigX.txt"), "Anna\r\n"));
    startGame(QStringLiteral("Bruno"));
    // Sets the score before the draw, because the draw copies nesatte into the score label. A
    // score of 3 beats the stored 2, so an ending tries to save Bruno.
    form->nesatte = 3;
    form->Command1_Click();
}

int tst_Game::runToTheEnd(void (Form1::*road)())
{
    // The road is a Form1 member such as exit_Click or Timer1_Timer, called on the current form.
    try {
        (form.get()->*road)();
    } catch (const ProgramEnded &end) {
        return end.status;
    }
    // The expected statuses are 0 and 1, so a road that returns normally gets -1 and fails every
    // comparison.
    return -1; // it came back: a fault
}

void tst_Game::tick(int times)
{
    for (int i = 0; i < times; ++i)
        form->Timer1_Timer();
}

void tst_Game::startUpInOrder()
{
    // The blanks around the name are kept, and the checks below expect them unchanged in both the
    // greeting and the label.
    platform->typedName = QStringLiteral(" Anna ");
    bool timerOffAtTheGreeting = false;
    int labelsWrittenAtTheGreeting = -1;
    // Runs while the greeting box is open, to catch the timer state and the label text at that
    // moment rather than after Form_Load has finished.
    platform->whileBoxIsOpen = [&](const ShownBox &) {
        timerOffAtTheGreeting = !form->Timer1.isEnabled();
        // The bool is stored in an int: 1 if the label already showed the name, 0 if not, and -1
        // if the hook never ran.
        labelsWrittenAtTheGreeting = form->lblnome1->caption() == u" Anna ";
    };

    form->Form_Load();

    QCOMPARE(platform->prompts.size(), 1);
    QCOMPARE(platform->prompts[0].prompt, QStringLiteral("Come ti chiami?"));
    QCOMPARE(platform->prompts[0].title, QStringLiteral("Velmora"));
    QCOMPARE(platform->boxes.size(), 1);
    QCOMPARE(platform->boxes[0].prompt, QStringLiteral("  Anna  vediamo se sei un vero campione  "));
    QCOMPARE(platform->boxes[0].buttons, 48);
    QCOMPARE(platform->boxes[0].title, QStringLiteral("Velmora"));
    QVERIFY(timerOffAtTheGreeting);
    QCOMPARE(labelsWrittenAtTheGreeting, 0); // the name is shown after the greeting

    QCOMPARE(form->lblnome1->caption(), QStringLiteral(" Anna "));
    QVERIFY(form->Timer1.isEnabled());
    QCOMPARE(form->lblconto->caption(), QStringLiteral("00:15:00"));
    QCOMPARE(int(form->restanti), 900);
    QCOMPARE(form->lblScore->caption(), QStringLiteral("0"));
    QCOMPARE(form->lblScore1->caption(), QStringLiteral("0"));
    // dirsistema holds the record folder in native form with a trailing backslash, so file names
    // can be appended to it directly.
    QCOMPARE(form->dirsistema, QDir::toNativeSeparators(m_records) + u'\\');
    // Missing record files are created empty, and the labels then show empty text.
    QCOMPARE(fileContents(recordFile("figX.txt")), QByteArray());
    QCOMPARE(fileContents(recordFile("nfigX.txt")), QByteArray());
    QCOMPARE(form->lblpunti->caption(), QString());
    QCOMPARE(form->lblnome->caption(), QString());
    QVERIFY(form->figura >= 1 && form->figura <= 7);
    QCOMPARE(platform->sounds.size(), 1); // the first note plays before the window shows
    // Form_Load leaves the window hidden.
    QVERIFY(form->isHidden());
}

void tst_Game::startUpShowsTheStoredRecordAsItIs()
{
    QDir().mkpath(m_records);
    QVERIFY(writeFile(recordFile("figX.txt"), "12\r\n"));
    QVERIFY(writeFile(recordFile("nfigX.txt"), "Niccol\xF2\r\n"));

    startGame();

    // The stored text is shown exactly as read, line end included; it is not parsed as a number
    // here.
    QCOMPARE(form->lblpunti->caption(), QStringLiteral("12\r\n"));
    QCOMPARE(form->lblnome->caption(), QStringLiteral("Niccolò\r\n"));
    QCOMPARE(fileContents(recordFile("figX.txt")), QByteArray("12\r\n"));
    // Reading the records leaves both files byte for byte as they were.
    QCOMPARE(fileContents(recordFile("nfigX.txt")), QByteArray("Niccol\xF2\r\n"));
}

void tst_Game::startUpShowsAnyStoredText()
{
    QDir().mkpath(m_records);
    QByteArray everyByte;
    // All 256 byte values go into the score file, and 1 MiB of 'n' goes into the name file, so no
    // byte value and no length cuts the text short.
    for (int b = 0; b < 256; ++b)
        everyByte.append(char(b));
    QVERIFY(writeFile(recordFile("figX.txt"), everyByte));
    QVERIFY(writeFile(recordFile("nfigX.txt"), QByteArray(1 << 20, 'n')));

    startGame();

    // The label must equal the same ANSI conversion applied to the whole file, including the zero
    // byte at its start.
    QCOMPARE(form->lblpunti->caption(), fromAnsi(everyByte));
    QCOMPARE(form->lblnome->caption().size(), 1 << 20);
    QCOMPARE(fileContents(recordFile("figX.txt")), everyByte);
}

void tst_Game::startUpCreatesOnlyTheMissingFile()
{
    QDir().mkpath(m_records);
    QVERIFY(writeFile(recordFile("figX.txt"), "3\r\n"));

    startGame();

    // The existing score file is not touched; only the missing name file is created, and it is
    // empty.
    QCOMPARE(fileContents(recordFile("figX.txt")), QByteArray("3\r\n"));
    QCOMPARE(fileContents(recordFile("nfigX.txt")), QByteArray());
    QCOMPARE(form->lblnome->caption(), QString());
}

void tst_Game::startUpFailsCleanly_data()
{
    // obstacle is a path under the home. Empty means the fault hook fails the Open step on
    // figX.txt; a trailing '/' means a folder is made there; anything else becomes a plain file. A
    // file named data stops the record folder from being made, and a folder at nfigX.txt's path
    // cannot be opened as a file.
    QTest::addColumn<QString>("obstacle");
    QTest::newRow("no record folder can be made") << "data";
    QTest::newRow("a record file is a folder") << "data/Corvane/Velmora/nfigX.txt/";
    QTest::newRow("a record file that cannot be opened") << "";
}

void tst_Game::startUpFailsCleanly()
{
    QFETCH(QString, obstacle);
    if (obstacle.isEmpty()) // as a file locked or without permission (root may open any file)
        FileTable::instance().setFaultHook([](FileTable::Step step, const QString &path) {
            return step == FileTable::Step::Open && path.endsWith(QStringLiteral("/figX.txt"));
        });
    else if (obstacle.endsWith(u'/'))
        QDir().mkpath(m_home->path() + u'/' + obstacle);
    else
        QVERIFY(writeFile(m_home->path() + u'/' + obstacle, "a file where a folder should be"));
    platform->typedName = QStringLiteral("Mario");

    // Each obstacle must end the start-up with status 1 and exactly one run-time error box, and
    // the window must not be shown.
    QCOMPARE(runToTheEnd(&Form1::Form_Load), 1);

    QCOMPARE(platform->errors.size(), 1);
    QVERIFY(platform->errors[0].prompt.startsWith(QStringLiteral("Errore di run-time '")));
    QCOMPARE(platform->errors[0].title, QStringLiteral("Velmora"));
    QVERIFY(form->isHidden());
}

void tst_Game::startUpRefusesARecordFileThatIsNoFile_data()
{
    QTest::addColumn<QString>("file");
    // With pipe true the record file is made a FIFO; with pipe false it is a symbolic link to
    // /dev/null. Neither is a regular file.
    QTest::addColumn<bool>("pipe"); // else a link to a device
    QTest::newRow("the score file is a pipe") << "figX.txt" << true;
    QTest::newRow("the name file is a pipe") << "nfigX.txt" << true;
    QTest::newRow("the name file is a link to a device") << "nfigX.txt" << false;
}

void tst_Game::startUpRefusesARecordFileThatIsNoFile()
{
    QFETCH(QString, file);
    QFETCH(bool, pipe);
    QDir().mkpath(m_records);
    if (pipe)
        QVERIFY(::mkfifo(QFile::encodeName(recordFile(file)).constData(), 0644) == 0);
    else
        QVERIFY(QFile::link("/dev/null", recordFile(file)));
    // Opening a FIFO for reading can block until a writer appears. If the start-up waits on it,
    // the unblocker ends the wait so the test can finish, and hadToUnblock then reports that it
    // had to.
    PipeUnblocker unblocker(recordFile(file), 5000);
    platform->typedName = QStringLiteral("Mario");
    QElapsedTimer clock;
    clock.start();

    const int status = runToTheEnd(&Form1::Form_Load);

    QVERIFY2(!unblocker.hadToUnblock(), "the start-up waited on the pipe");
    QCOMPARE(status, 1);
    // The 3000 ms limit is below the unblocker's 5000 ms, so a start-up that only ended because
    // the unblocker freed it also fails here.
    QVERIFY(clock.elapsed() < 3000);
    QCOMPARE(platform->errors.size(), 1);
    QCOMPARE(platform->errors[0].prompt, QStringLiteral("Errore di run-time '75':\n\nErrore di accesso al percorso/file"));
    QVERIFY(form->isHidden());
    QCOMPARE(QFileInfo(recordFile(file)).isFile(), false); // left as it was
}

void tst_Game::theRecordLivesInTheFolderTheSystemGives_data()
{
    // Relative to the test's home; the current folder is the home too.
    QTest::addColumn<QString>("home");
    // An empty dataHome leaves XDG_DATA_HOME set but empty, so the game falls back to
    // HOME/.local/share.
    QTest::addColumn<QString>("dataHome"); // as set, "%home" standing for the home
    QTest::addColumn<QString>("records");
    // A folder name ending in a dot and a backslash inside a name are ordinary on Unix. The game
    // must use them as they are and must not read the backslash as a separator.
    QTest::newRow("data folder ending in a dot") << "" << "%home/dotend." << "dotend./Corvane/Velmora";
    QTest::newRow("data folder with a backslash") << "" << "%home/a\\b/data" << "a\\b/data/Corvane/Velmora";
    QTest::newRow("home folder ending in a dot, no data folder")
        << "j.r." << "" << "j.r./.local/share/Corvane/Velmora";
    // The base-directory rules: a relative data folder is invalid, and ignored.
    QTest::newRow("relative data folder") << "" << "data" << ".local/share/Corvane/Velmora";
    // "./x/.." is relative, so it is ignored even though it points back to the current folder.
    QTest::newRow("relative data folder to the current one") << "" << "./x/.." << ".local/share/Corvane/Velmora";
}

void tst_Game::theRecordLivesInTheFolderTheSystemGives()
{
    QFETCH(QString, home);
    QFETCH(QString, dataHome);
    QFETCH(QString, records);
    const QString root = m_home->path();
    // An empty home column makes HOME the test root itself.
    qputenv("HOME", QFile::encodeName(root + u'/' + home));
    // replace changes dataHome in place; only the environment value needs it.
    qputenv("XDG_DATA_HOME", QFile::encodeName(dataHome.replace("%home", root)));
    const QString folder = root + u'/' + records;
    QVERIFY(QDir().mkpath(folder));
    QVERIFY(writeFile(folder + "/figX.txt", "4\r\n"));
    QVERIFY(writeFile(folder + "/nfigX.txt", "Anna\r\n"));
    // Taken after the expected folder and files are made, so any entry the game adds elsewhere
    // under the root shows up in the final comparison.
    const QStringList before = folderEntries(root);
    try {
        startGame(QStringLiteral("Bruno"));
    } catch (const ProgramEnded &) {
        // A ProgramEnded here means the start-up failed; the first error's prompt goes into the
        // failure message.
        QFAIL(qPrintable(QStringLiteral("the start-up failed: ") + platform->errors.value(0).prompt));
    }
    QCOMPARE(form->lblpunti->caption(), QStringLiteral("4\r\n"));
    QCOMPARE(form->lblnome->caption(), QStringLiteral("Anna\r\n"));
    // A score of 5 beats the stored 4, so the exit is expected to save Bruno in the same folder it
    // read from.
    form->nesatte = 5;
    form->Command1_Click();

    QCOMPARE(runToTheEnd(&Form1::exit_Click), 0);

    QVERIFY(platform->errors.isEmpty());
    QCOMPARE(fileContents(folder + "/figX.txt"), QByteArray("5\r\n"));
    QCOMPARE(fileContents(folder + "/nfigX.txt"), QByteArray("Bruno\r\n"));
    // Only the two record files remain after the save: nothing else is left beside them.
    QCOMPARE(folderEntries(folder), (QStringList{"figX.txt", "nfigX.txt"}));
    QCOMPARE(folderEntries(root), before); // nothing made anywhere else
}

void tst_Game::aHugeRecordFileShowsInTime()
{
    QDir().mkpath(m_records);
    QByteArray lineEnds;
    lineEnds.reserve(100 << 20);
    // 100 << 20 is 104857600 bytes, which is 52428800 "\r\n" pairs.
    while (lineEnds.size() < (100 << 20))
        lineEnds += "\r\n";
    QVERIFY(writeFile(recordFile("figX.txt"), lineEnds));
    // Frees the 100 MiB buffer before timing, so the test's own copy does not add to the memory
    // the start-up uses.
    lineEnds.clear();
    lineEnds.squeeze();
    QElapsedTimer clock;
    clock.start();
    // If the start-up hangs, the watchdog ends the run with this message after 60 s instead of
    // letting the whole test run stall.
    const Watchdog watchdog(60000, "the start-up with a 100 MB record file did not end within 60 s");

    startGame();

    // Linear work on 100 MB takes a second or two; a margin for a loaded machine and the
    // sanitizers.
    QVERIFY2(clock.elapsed() < 20000, qPrintable(QStringLiteral("start-up took %1 ms").arg(clock.elapsed())));
    // The label keeps every byte of the file, so the 100 MiB string must be built in time.
    QCOMPARE(form->lblpunti->caption().size(), 100 << 20);
}

void tst_Game::countdownTrace_data()
{
    // Each tick takes one second. When secondi is 0, it borrows a minute: from 00:15:00, tick 1
    // gives minuti 14 and secondi 59, and restanti becomes 900 − 1 = 899.
    QTest::addColumn<int>("ticks");
    QTest::addColumn<int>("minuti");
    QTest::addColumn<float>("secondi");
    QTest::addColumn<int>("restanti");
    QTest::addColumn<QString>("display");
    QTest::newRow("start") << 0 << 15 << 0.0f << 900 << "00:15:00";
    QTest::newRow("tick 1 borrows a minute") << 1 << 14 << 59.0f << 899 << "00:14:59";
    QTest::newRow("tick 2") << 2 << 14 << 58.0f << 898 << "00:14:58";
    // 60 ticks use up exactly one minute: 900 − 60 = 840, shown as 00:14:00.
    QTest::newRow("tick 60") << 60 << 14 << 0.0f << 840 << "00:14:00";
    QTest::newRow("tick 61 borrows") << 61 << 13 << 59.0f << 839 << "00:13:59";
    QTest::newRow("tick 840") << 840 << 1 << 0.0f << 60 << "00:01:00";
    QTest::newRow("tick 841 borrows the last minute") << 841 << 0 << 59.0f << 59 << "00:00:59";
    QTest::newRow("tick 899") << 899 << 0 << 1.0f << 1 << "00:00:01";
    // Tick 900 reaches zero but does not end the game; only the next tick does.
    QTest::newRow("tick 900 shows zero and goes on") << 900 << 0 << 0.0f << 0 << "00:00:00";
}

void tst_Game::countdownTrace()
{
    QFETCH(int, ticks);
    QFETCH(int, minuti);
    QFETCH(float, secondi);
    QFETCH(int, restanti);
    QFETCH(QString, display);
    startGame();

    tick(ticks);

    // The hours part stays 0 throughout the 15 minutes.
    QCOMPARE(int(form->ore), 0);
    QCOMPARE(int(form->minuti), minuti);
    QCOMPARE(form->secondi, secondi);
    QCOMPARE(int(form->restanti), restanti);
    QCOMPARE(form->lblconto->caption(), display);
    // No box opens before the countdown ends.
    QVERIFY(platform->boxes.isEmpty());
}

void tst_Game::tick901EndsTheGame()
{
    startGame();
    tick(900);

    // The 901st tick ends the game with status 0.
    QCOMPARE(runToTheEnd(&Form1::Timer1_Timer), 0);

    QCOMPARE(platform->boxes.size(), 1); // a score of 0 is never a record
    // The farewell shows restanti after "Ore", here 0. onlyTheDisplayEndsTheGame shows 900 in the
    // same place.
    QCOMPARE(platform->boxes[0].prompt, QStringLiteral("Ciao a presto. Ore 0"));
    QCOMPARE(platform->boxes[0].buttons, 0);
    // The title is "Data " followed by Date(), built in the same way here.
    QCOMPARE(platform->boxes[0].title, QStringLiteral("Data ") + Date());
    // The ending tick does not count below zero: the display, restanti and secondi all stay at
    // zero.
    QCOMPARE(form->lblconto->caption(), QStringLiteral("00:00:00"));
    QCOMPARE(int(form->restanti), 0);
    QCOMPARE(form->secondi, 0.0f);
    // With no save, the score file stays as the start-up created it, empty.
    QCOMPARE(fileContents(recordFile("figX.txt")), QByteArray());
}

void tst_Game::onlyTheDisplayEndsTheGame()
{
    startGame();
    // Only the display text is set to zero; restanti is still 900. The next tick still ends the
    // game, so the end is decided by the caption, not by the counters.
    form->lblconto->setCaption(QStringLiteral("00:00:00"));

    QCOMPARE(runToTheEnd(&Form1::Timer1_Timer), 0);
    QCOMPARE(platform->boxes[0].prompt, QStringLiteral("Ciao a presto. Ore 900"));
}

void tst_Game::farewellOnExit_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("prompt");
    // The prompt is "Ciao " + name + ", alla prossima sfida!". " Zoë " keeps its blanks, giving
    // two spaces after "Ciao", and an empty name leaves one space before the comma.
    QTest::newRow("a name") << "Mario" << "Ciao Mario, alla prossima sfida!";
    QTest::newRow("blanks kept") << " Zoë " << "Ciao  Zoë , alla prossima sfida!";
    QTest::newRow("empty name") << "" << "Ciao , alla prossima sfida!";
}

void tst_Game::farewellOnExit()
{
    QFETCH(QString, name);
    QFETCH(QString, prompt);
    startGame(name);

    QCOMPARE(runToTheEnd(&Form1::exit_Click), 0);

    QCOMPARE(platform->boxes.size(), 1);
    QCOMPARE(platform->boxes[0].prompt, prompt);
    QCOMPARE(platform->boxes[0].buttons, 0);
    QCOMPARE(platform->boxes[0].title, QStringLiteral("Data ") + Date());
}

void tst_Game::recordCheck_data()
{
    // newRecord is true when the score beats the stored record. Empty or non-numeric text is
    // beaten by a score of 1, as if there were no record.
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<int>("score");
    QTest::addColumn<bool>("newRecord");
    QTest::newRow("no record, no score") << QByteArray() << 0 << false;
    QTest::newRow("no record, one point") << QByteArray() << 1 << true;
    QTest::newRow("tie") << QByteArray("5\r\n") << 5 << false;
    QTest::newRow("lower") << QByteArray("5\r\n") << 4 << false;
    QTest::newRow("one more") << QByteArray("5\r\n") << 6 << true;
    QTest::newRow("stored text is no number") << QByteArray("Mario\r\n") << 1 << true;
    // Only the first line counts: 8 beats 7, even though a later line holds 99.
    QTest::newRow("several lines") << QByteArray("7\r\n99\r\n") << 8 << true;
    // The stored value is compared as a number, not as text: 12 beats 9.
    QTest::newRow("two digits against one") << QByteArray("12\r\n") << 9 << false;
    QTest::newRow("no line end") << QByteArray("5") << 6 << true;
    QByteArray everyByte;
    for (int b = 0; b < 256; ++b)
        everyByte.append(char(b));
    QTest::newRow("binary") << everyByte << 1 << true;
    // A very long run of digits still beats 32767, so it is never replaced.
    QTest::newRow("1 MB of digits, no line end") << QByteArray(1 << 20, '9') << 32767 << false;
    QTest::newRow("1 MB of text") << QByteArray(1 << 20, 'x') << 1 << true;
}

void tst_Game::recordCheck()
{
    QFETCH(QByteArray, stored);
    QFETCH(int, score);
    QFETCH(bool, newRecord);
    QDir().mkpath(m_records);
    QVERIFY(writeFile(recordFile("figX.txt"), stored));
    QVERIFY(writeFile(recordFile("nfigX.txt"), "a previous holder with a long name\r\n"));
    // The name is written to nfigX.txt in the same ANSI form that
    // startUpShowsTheStoredRecordAsItIs reads back.
    startGame(QStringLiteral("Niccolò"));
    form->nesatte = score;
    form->Command1_Click(); // the draw shows the score

    QCOMPARE(runToTheEnd(&Form1::exit_Click), 0);

    if (newRecord) {
        QCOMPARE(platform->boxes.size(), 2);
        // A new record adds a second box, the confirmation, after the farewell.
        QCOMPARE(platform->boxes[1].prompt, QStringLiteral("Ok ho registrato il tuo record, C A M P I O N E"));
        QCOMPARE(platform->boxes[1].title, QStringLiteral("Velmora"));
        QCOMPARE(fileContents(recordFile("figX.txt")), QByteArray::number(score) + "\r\n");
        QCOMPARE(fileContents(recordFile("nfigX.txt")), QByteArray("Niccol\xF2\r\n"));
    } else {
        QCOMPARE(platform->boxes.size(), 1);
        // Without a new record, both files keep their old bytes, including the old holder's name.
        QCOMPARE(fileContents(recordFile("figX.txt")), stored);
        QCOMPARE(fileContents(recordFile("nfigX.txt")), QByteArray("a previous holder with a long name\r\n"));
    }
    // Hidden files are listed too, so no temporary or journal file may remain after the save.
    QCOMPARE(QDir(m_records).entryList(QDir::Files | QDir::Hidden),
             (QStringList{"figX.txt", "nfigX.txt"}));
}

void tst_Game::aFailedSaveLeavesTheOldRecordWhole_data()
{
    // The rows from addSaveFailureRows give a FileTable step, as an int, and the record file at
    // which that step fails.
    addSaveFailureRows();
}

void tst_Game::aFailedSaveLeavesTheOldRecordWhole()
{
    QFETCH(int, step);
    QFETCH(QString, file);
    startGameThatBeatsTheRecord();
    // A QVERIFY inside the helper returns only from the helper, so the test checks here and stops
    // if it failed.
    if (QTest::currentTestFailed())
        return;
    // Fails only the chosen step on the chosen file. The lambda captures step and file by
    // reference, and the hook is cleared in cleanup before they go away.
    FileTable::instance().setFaultHook([&](FileTable::Step s, const QString &path) {
        return int(s) == step && path.endsWith(u'/' + file);
    });

    // Whichever step fails, the exit ends with status 1 and one error, and both files keep the old
    // record: neither is left half saved.
    QCOMPARE(runToTheEnd(&Form1::exit_Click), 1);

    QCOMPARE(platform->errors.size(), 1);
    QCOMPARE(platform->boxes.size(), 1); // the farewell; no confirmation
    QCOMPARE(fileContents(recordFile("figX.txt")), QByteArray("2\r\n"));
    QCOMPARE(fileContents(recordFile("nfigX.txt")), QByteArray("Anna\r\n"));
    QCOMPARE(QDir(m_records).entryList(QDir::Files | QDir::Hidden),
             (QStringList{"figX.txt", "nfigX.txt"}));
}

void tst_Game::aFullDiskLeavesTheOldRecordWhole_data()
{
    // The journal needs a page of its own; the record files are rewritten in the pages
    // they hold.
    QTest::addColumn<int>("freePages");
    // saved tells whether the save is expected to succeed with freePages pages left free on the
    // small disk.
    QTest::addColumn<bool>("saved");
    QTest::newRow("no room for the journal") << 0 << false;
    QTest::newRow("room for the journal") << 1 << true;
}

void tst_Game::aFullDiskLeavesTheOldRecordWhole()
{
    QFETCH(int, freePages);
    QFETCH(bool, saved);
    // A small file system of 128 is put at home/data, where the records live. If it cannot be
    // mounted, the test is skipped, with the reason SmallDisk gives.
    SmallDisk disk(m_home->path() + QStringLiteral("/data"), 128);
    if (!disk.isMounted())
        QSKIP(qPrintable(disk.why));
    startGameThatBeatsTheRecord();
    if (QTest::currentTestFailed())
        return;
    // The disk is filled only after the start-up, so the game can still create and read its files.
    QVERIFY(disk.fillLeaving(freePages));

    QCOMPARE(runToTheEnd(&Form1::exit_Click), saved ? 0 : 1);

    if (saved) {
        QVERIFY(platform->errors.isEmpty());
        QCOMPARE(fileContents(recordFile("figX.txt")), QByteArray("3\r\n"));
        QCOMPARE(fileContents(recordFile("nfigX.txt")), QByteArray("Bruno\r\n"));
    } else {
        QCOMPARE(platform->errors.size(), 1);
        QCOMPARE(platform->errors[0].prompt, QStringLiteral("Errore di run-time '61':\n\nDisco pieno"));
        QCOMPARE(fileContents(recordFile("figX.txt")), QByteArray("2\r\n"));
        QCOMPARE(fileContents(recordFile("nfigX.txt")), QByteArray("Anna\r\n"));
    }
    // Whether the save succeeds or fails, only the two record files remain.
    QCOMPARE(folderEntries(m_records), (QStringList{"figX.txt", "nfigX.txt"}));
}

void tst_Game::aRecordSavedMeanwhileByAnotherGameStands_data()
{
    // Bruno's game read Anna's 2 at its start; another game has saved since.
    QTest::addColumn<QByteArray>("score");
    QTest::newRow("a better record") << QByteArray("5\r\n");
    QTest::newRow("the same score") << QByteArray("3\r\n");
}

void tst_Game::aRecordSavedMeanwhileByAnotherGameStands()
{
    QFETCH(QByteArray, score);
    startGameThatBeatsTheRecord();
    if (QTest::currentTestFailed())
        return;
    // Written after the start-up read 2, so the exit has to reread the record. A stored 5 beats
    // Bruno's 3, and a tie is no record, as in recordCheck.
    QVERIFY(writeFile(recordFile("figX.txt"), score));
    QVERIFY(writeFile(recordFile("nfigX.txt"), "Carla\r\n"));

    QCOMPARE(runToTheEnd(&Form1::exit_Click), 0);

    // Neither file is overwritten with Bruno's record, and no confirmation is shown.
    QCOMPARE(platform->boxes.size(), 1); // the farewell; no confirmation
    QCOMPARE(fileContents(recordFile("figX.txt")), score);
    QCOMPARE(fileContents(recordFile("nfigX.txt")), QByteArray("Carla\r\n"));
    QCOMPARE(folderEntries(m_records), (QStringList{"figX.txt", "nfigX.txt"}));
}

void tst_Game::aTickDuringTheFarewellStartsNoSecondEnd_data()
{
    QTest::addColumn<bool>("byTheCountdown");
    QTest::newRow("the countdown ran out") << true;
    QTest::newRow("Esci") << false;
}

void tst_Game::aTickDuringTheFarewellStartsNoSecondEnd()
{
    QFETCH(bool, byTheCountdown);
    startGame();
    // One point beats the empty record, so either ending shows the farewell and then the
    // confirmation.
    form->nesatte = 1;
    form->Command1_Click();
    // 900 ticks bring the countdown to zero, so the next Timer1_Timer call ends the game.
    tick(900);
    platform->whileBoxIsOpen = [&](const ShownBox &) {
        // The hook removes itself first, so it runs only during the first box, the farewell, and
        // the confirmation box opens without extra ticks.
        platform->whileBoxIsOpen = nullptr;
        tick(3); // the countdown keeps ticking while a box is open
    };

    QCOMPARE(runToTheEnd(byTheCountdown ? &Form1::Timer1_Timer : &Form1::exit_Click), 0);

    QStringList prompts;
    for (const ShownBox &box : platform->boxes)
        prompts << box.prompt;
    // Exactly two boxes: the three ticks during the farewell must not start a second ending with
    // its own farewell or save.
    QCOMPARE(prompts.size(), 2);
    QVERIFY(prompts[0].startsWith(QStringLiteral("Ciao")));
    QCOMPARE(prompts[1], QStringLiteral("Ok ho registrato il tuo record, C A M P I O N E"));
    QCOMPARE(fileContents(recordFile("figX.txt")), QByteArray("1\r\n"));
}

int main(int argc, char *argv[])
{
    // rt::setUpDesktop prepares the application before any form is made.
    QApplication app(argc, argv);
    rt::setUpDesktop(app);
    tst_Game test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_game.moc"
