/*
 * Tests a single round of the game: Command1_Click draws a note from the fake platform's next
 * random value, plays that note's sound and resets the buttons, and clicks on the Option1 buttons
 * score right or wrong answers. The FakePlatform records the boxes, sounds and errors that the
 * checks read. init makes the form with its timer off and one draw already done, then shows the
 * window so that real mouse and key events reach the buttons. drawNote feeds a value that must
 * draw a given note and checks it; click sends a left click to the centre of a button.
 */
#include "fakeplatform.h"

#include "form1.h"
#include "runtime/commandbutton.h"
#include "runtime/desktopsetup.h"
#include "runtime/label.h"
#include "runtime/optionbutton.h"
#include "runtime/services.h"

#include <QApplication>
#include <QLabel>
#include <QTest>

#include <cmath>
#include <memory>

using namespace rt;

namespace {

// A random value that draws note n.
float drawing(int n)
{
    // Gives the middle of the nth seventh of [0, 1). The rows below show that a value in [k/7,
    // (k+1)/7) draws note k+1. For example, n = 3 gives 2.5/7, about 0.357, which draws note 3.
    return (float(n) - 0.5f) / 7.0f;
}

QString noteSound(int n)
{
    // Note n plays suoni/nA.wav from the application folder; for example, note 3 plays
    // suoni/3A.wav.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/suoni/%1A.wav").arg(n);
}

QString wrongSound()
{
    // The sound that follows a wrong answer.
    return QCoreApplication::applicationDirPath() + QStringLiteral("/suoni/no.wav");
}

} // namespace

class tst_Round : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void drawMapsTheRandomValue_data();
    void drawMapsTheRandomValue();
    void drawsAMomentApartDiffer();
    void drawResetsWhateverCameBefore();
    void newNoteButtonKeepsTheCounts();
    void rightAnswer();
    void wrongAnswer();
    void twoWrongThenRight();
    void everyClickOnAWrongButtonCounts();
    void focusResetsOnlyTheButtonOfTheNoteAsked();
    void mouseClickGivesFocusThenSelectsThenClicks();
    void counterAtItsLimit_data();
    void counterAtItsLimit();

private:
    void drawNote(int n);
    void click(int n);

    std::unique_ptr<FakePlatform> platform;
    std::unique_ptr<Form1> form;
};

void tst_Round::init()
{
    platform = std::make_unique<FakePlatform>();
    form = std::make_unique<Form1>();
    form->Timer1.setEnabled(false); // ticks are not this test's business
    form->Command1_Click();         // as start-up does, before the window shows
    platform->sounds.clear();
    form->show();
    // The window must be exposed before QTest mouse and key events reach its buttons.
    QVERIFY(QTest::qWaitForWindowExposed(form.get()));
}

void tst_Round::cleanup()
{
    form.reset();
    platform.reset();
}

void tst_Round::drawNote(int n)
{
    platform->randomValues = {drawing(n)};
    form->Command1_Click();
    // Fails the calling test if the value did not draw note n.
    QCOMPARE(int(form->figura), n);
}

void tst_Round::click(int n)
{
    OptionButton *button = form->Option1[n];
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

void tst_Round::drawMapsTheRandomValue_data()
{
    QTest::addColumn<float>("r");
    QTest::addColumn<int>("note");
    // Every note, each with its own sound.
    for (int n = 1; n <= 7; ++n)
        QTest::addRow("note %d", n) << drawing(n) << n;
    // The ends of the range and a boundary between two notes.
    QTest::newRow("zero") << 0.0f << 1;
    // 6/7 is the lowest value that still draws note 7.
    QTest::newRow("six sevenths") << 6.0f / 7.0f << 7;
    // The largest float below 1 must still give note 7, not an eighth note.
    QTest::newRow("largest single below 1") << std::nextafter(1.0f, 0.0f) << 7;
    // What the generator gives for the smallest and the largest of its outputs.
    QTest::newRow("the generator's smallest value") << randomFraction(0) << 1;
    QTest::newRow("the generator's largest value") << randomFraction(0xFFFFFFFFu) << 7;
}

void tst_Round::drawMapsTheRandomValue()
{
    QFETCH(float, r);
    QFETCH(int, note);
    platform->randomValues = {r};
    form->Command1_Click();
    QCOMPARE(int(form->figura), note);
    QCOMPARE(platform->sounds, QStringList{noteSound(note)});
}

// Every draw reseeds from the clock: draws a moment apart, as a right answer and the
// next note, still take different values. Of three, a clock that counts whole seconds
// would give at least two the same.
void tst_Round::drawsAMomentApartDiffer()
{
    QList<QList<float>> drawn;
    for (int draw = 0; draw < 3; ++draw) {
        Randomize();
        // Two values per draw, so that two draws are compared on a pair of values rather than a
        // single one.
        drawn.append({Rnd(), Rnd()});
    }
    QVERIFY(drawn[0] != drawn[1]);
    QVERIFY(drawn[1] != drawn[2]);
    QVERIFY(drawn[0] != drawn[2]);
}

void tst_Round::drawResetsWhateverCameBefore()
{
    // Each line disturbs one property of the buttons, images or counters, so that the next draw
    // has to put each one back.
    form->Option1[3]->setValue(true);
    form->Option1[2]->setBackColor(0x000000FF);
    form->Option1[4]->setForeColor(0x00000000);
    form->Option1[5]->setEnabled(false);
    form->Option1[6]->setVisible(false);
    form->Image1[7]->setVisible(true);
    form->Command1->setVisible(false);
    form->nesatte = 9;

    drawNote(2);

    for (int n = 1; n <= 7; ++n) {
        const OptionButton *button = form->Option1[n];
        QVERIFY2(!button->value(), qPrintable(QString::number(n)));
        QVERIFY(!button->isHidden());
        QVERIFY(button->isEnabled());
        // After the draw, every button has a white background and magenta text.
        QCOMPARE(button->palette().color(QPalette::Button), QColor(Qt::white));
        QCOMPARE(button->palette().color(QPalette::ButtonText), QColor(Qt::magenta));
        QVERIFY(form->Image1[n]->isHidden());
    }
    QVERIFY(!form->Command1->isHidden());
    // The draw copies nesatte, 9 here, into the score label.
    QCOMPARE(form->lblScore->caption(), QStringLiteral("9"));
    QCOMPARE(int(form->indice), 8);
}

void tst_Round::newNoteButtonKeepsTheCounts()
{
    form->nesatte = 4;
    form->nerrate = 2;
    drawNote(1);
    form->Command1->setFocus();
    platform->randomValues = {drawing(6)};
    // Space on the focused button runs a new draw, as a click would. Neither count changes, and no
    // box opens.
    QTest::keyClick(form->Command1, Qt::Key_Space);

    QCOMPARE(int(form->figura), 6);
    QCOMPARE(int(form->nesatte), 4);
    QCOMPARE(int(form->nerrate), 2);
    QCOMPARE(form->lblScore->caption(), QStringLiteral("4"));
    QVERIFY(platform->boxes.isEmpty());
}

void tst_Round::rightAnswer()
{
    drawNote(3);
    int countWhileBoxOpen = -1;
    // Records the count while the box is open, to show that it rises only after the box closes.
    platform->whileBoxIsOpen = [&](const ShownBox &) { countWhileBoxOpen = form->nesatte; };
    // The value for the next note, which a right answer draws at once.
    platform->randomValues = {drawing(5)};

    click(3);

    QCOMPARE(platform->boxes.size(), 1);
    QCOMPARE(platform->boxes[0].prompt, QStringLiteral("Bravo è esatto"));
    QCOMPARE(platform->boxes[0].buttons, 0);
    QCOMPARE(platform->boxes[0].title, QStringLiteral("Velmora"));
    QCOMPARE(countWhileBoxOpen, 0); // counted after its box
    QCOMPARE(int(form->nesatte), 1);
    QCOMPARE(form->lblScore->caption(), QStringLiteral("1"));
    QCOMPARE(int(form->nerrate), 0);
    QCOMPARE(form->lblScore1->caption(), QStringLiteral("0"));
    QCOMPARE(int(form->figura), 5);
    // After a right answer, the next note is drawn: the new-note button shows again, and no button
    // stays selected.
    QVERIFY(!form->Command1->isHidden());
    for (int n = 1; n <= 7; ++n)
        QVERIFY(!form->Option1[n]->value());
    QCOMPARE(platform->sounds, (QStringList{noteSound(3), noteSound(5)}));
}

void tst_Round::wrongAnswer()
{
    drawNote(3);
    int countWhileBoxOpen = -1;
    QString labelWhileBoxOpen;
    qsizetype soundsWhileBoxOpen = -1;
    // Records the count, the label and the sounds while the box is open. The count has already
    // risen, but the label and the cue come after the box.
    platform->whileBoxIsOpen = [&](const ShownBox &) {
        countWhileBoxOpen = form->nerrate;
        labelWhileBoxOpen = form->lblScore1->caption();
        soundsWhileBoxOpen = platform->sounds.size();
    };

    click(6);

    QCOMPARE(platform->boxes.size(), 1);
    QCOMPARE(platform->boxes[0].prompt, QStringLiteral("HAI SBAGLIATO"));
    QCOMPARE(platform->boxes[0].title, QStringLiteral("Velmora"));
    QCOMPARE(countWhileBoxOpen, 1);       // counted before its box
    QCOMPARE(labelWhileBoxOpen, QStringLiteral("0"));
    QCOMPARE(soundsWhileBoxOpen, 1);      // the cue comes after the box
    QCOMPARE(form->lblScore1->caption(), QStringLiteral("1"));
    QCOMPARE(platform->sounds, (QStringList{noteSound(3), wrongSound()}));
    QCOMPARE(int(form->figura), 3);
    QCOMPARE(int(form->nesatte), 0);
    QCOMPARE(form->lblScore->caption(), QStringLiteral("0"));
    // A wrong answer hides the new-note button, keeps the same note and leaves the wrong button
    // selected.
    QVERIFY(form->Command1->isHidden());
    QVERIFY(form->Option1[6]->value());
}

void tst_Round::twoWrongThenRight()
{
    drawNote(4);
    click(2);
    QVERIFY(form->Command1->isHidden());
    click(7);
    QVERIFY(form->Command1->isHidden());
    // Selecting 7 clears 2: only one button is selected at a time.
    QVERIFY(form->Option1[7]->value());
    QVERIFY(!form->Option1[2]->value());
    // The right answer draws again, and it may draw the note just asked.
    platform->randomValues = {drawing(4)}; // the same note may come again
    click(4);

    QStringList prompts;
    for (const ShownBox &box : platform->boxes)
        prompts << box.prompt;
    QCOMPARE(prompts, (QStringList{"HAI SBAGLIATO", "HAI SBAGLIATO", "Bravo è esatto"}));
    QCOMPARE(int(form->nerrate), 2);
    QCOMPARE(int(form->nesatte), 1);
    QVERIFY(!form->Command1->isHidden());
    QCOMPARE(platform->sounds,
             (QStringList{noteSound(4), wrongSound(), wrongSound(), noteSound(4)}));
}

void tst_Round::everyClickOnAWrongButtonCounts()
{
    drawNote(1);
    // Clicking the same wrong button twice counts twice, with two boxes.
    click(5);
    click(5);
    QCOMPARE(int(form->nerrate), 2);
    QCOMPARE(platform->boxes.size(), 2);
    QCOMPARE(form->lblScore1->caption(), QStringLiteral("2"));
}

void tst_Round::focusResetsOnlyTheButtonOfTheNoteAsked()
{
    drawNote(2);
    click(5);                       // a wrong answer stays selected
    form->Option1[5]->setBackColor(0x00C0C0C0);
    form->Option1[2]->setBackColor(0x000000FF);

    // The focus handler resets only the asked note's button, 2 here: it is unselected and white
    // again, while button 5 keeps its selection and grey colour.
    form->Option1_GotFocus(5);

    QVERIFY(form->Option1[5]->value());
    QCOMPARE(form->Option1[5]->palette().color(QPalette::Button), QColor(0xC0, 0xC0, 0xC0));
    QVERIFY(!form->Option1[2]->value());
    QCOMPARE(form->Option1[2]->palette().color(QPalette::Button), QColor(Qt::white));
}

void tst_Round::mouseClickGivesFocusThenSelectsThenClicks()
{
    drawNote(1);
    form->Command1->setFocus();
    OptionButton *button = form->Option1[6];
    QStringList events;
    // Records each event with the button's selection at that moment, to check the order: focus
    // comes before selection, and the click comes after it.
    connect(button, &OptionButton::gotFocus, this,
            [&] { events << QStringLiteral("focus, selected %1").arg(button->value()); });
    connect(button, &QAbstractButton::clicked, this,
            [&] { events << QStringLiteral("click, selected %1").arg(button->value()); });

    click(6);

    QCOMPARE(events, (QStringList{"focus, selected 0", "click, selected 1"}));
}

void tst_Round::counterAtItsLimit_data()
{
    QTest::addColumn<bool>("right");
    QTest::addColumn<int>("boxesBeforeTheError");
    QTest::newRow("right answers") << true << 1;
    QTest::newRow("wrong answers") << false << 0;
}

void tst_Round::counterAtItsLimit()
{
    QFETCH(bool, right);
    QFETCH(int, boxesBeforeTheError);
    drawNote(3);
    (right ? form->nesatte : form->nerrate) = 32767;
    const int clicked = right ? 3 : 4;
    // As a click leaves it before Click: the button focused and selected.
    form->Option1[clicked]->setFocus();
    form->Option1[clicked]->setValue(true);

    // The failed count ends the program with run-time error 6, thrown as ProgramEnded.
    QVERIFY_THROWS_EXCEPTION(ProgramEnded, form->Option1_Click(clicked));

    // A right answer shows its box before counting, so one box appears. A wrong answer counts
    // first and fails before its box, so none appears.
    QCOMPARE(platform->boxes.size(), boxesBeforeTheError);
    QCOMPARE(platform->errors.size(), 1);
    QVERIFY(platform->errors[0].prompt.startsWith(QStringLiteral("Errore di run-time '6':")));
    // The only sound is the note from drawNote: neither the wrong-answer cue nor a next note plays
    // after the error.
    QCOMPARE(platform->sounds.size(), 1); // neither the cue nor a next note
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // Sets font substitutes for the application before the form is made.
    rt::installFontSubstitutes();
    tst_Round test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_round.moc"
