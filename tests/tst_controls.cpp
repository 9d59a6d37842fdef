#include "fakeplatform.h"

#include "runtime/colors.h"
#include "runtime/controlarray.h"
#include "runtime/label.h"
#include "runtime/layoutfinish.h"
#include "runtime/optionbutton.h"
#include "runtime/timercontrol.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>

#include <cmath>

#include <memory>
#include <vector>

using namespace rt;

// The window's kinds of control, as the handlers rely on them.
class tst_Controls : public QObject
{
    Q_OBJECT

private slots:
    void colours_data();
    void colours();
    void captionReadsBackExactly();
    void captionLines_data();
    void captionLines();
    void hugeCaptionIsQuick();
    void fixedLabelWrapsAtBlanks_data();
    void fixedLabelWrapsAtBlanks();
    void windowSettings_data();
    void windowSettings();
    void optionGroup();
    void clickOnTheSelectedButtonClicksAgain();
    void groupIsOneContainer();
    void pressedButtonKeepsItsBackColor();
    void timer();
    void controlArrayBounds();
};

void tst_Controls::colours_data()
{
    QTest::addColumn<quint32>("value");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("red") << quint32(0x000000FF) << QColor(255, 0, 0);
    QTest::newRow("blue") << quint32(0x00FF0000) << QColor(0, 0, 255);
    QTest::newRow("light cyan") << quint32(0x00FFFF80) << QColor(0x80, 0xFF, 0xFF);
    QTest::newRow("system: text of selected items")
        << quint32(0x8000000E) << QGuiApplication::palette().color(QPalette::HighlightedText);
}

void tst_Controls::colours()
{
    QFETCH(quint32, value);
    QFETCH(QColor, colour);
    QCOMPARE(toColor(value), colour);
}

void tst_Controls::captionReadsBackExactly()
{
    Label label;
    label.setText(QStringLiteral("Label3")); // as the layout sets it
    QCOMPARE(label.caption(), QStringLiteral("Label3"));
    label.setCaption(QStringLiteral("12\r\n"));
    QCOMPARE(label.caption(), QStringLiteral("12\r\n"));
    label.setCaption(QString());
    QCOMPARE(label.caption(), QString());
}

void tst_Controls::captionLines_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("lines");
    QTest::addColumn<QString>("widest");
    QTest::newRow("CR LF at the end") << QStringLiteral("12\r\n") << 2 << QStringLiteral("12");
    QTest::newRow("lone CR") << QStringLiteral("Anna\rMaria") << 2 << QStringLiteral("Maria");
    QTest::newRow("lone LF") << QStringLiteral("Anna\nMaria") << 2 << QStringLiteral("Maria");
    QTest::newRow("empty line between") << QStringLiteral("Anna\r\n\r\nBo") << 3 << QStringLiteral("Anna");
    QTest::newRow("LF then CR: two ends") << QStringLiteral("\n\r") << 3 << QString();
    QTest::newRow("empty") << QString() << 1 << QString();
}

// An AutoSize label takes its caption's extent, line by line, plus its border.
void tst_Controls::captionLines()
{
    QFETCH(QString, caption);
    QFETCH(int, lines);
    QFETCH(QString, widest);
    QWidget window;
    auto *label = new Label(&window);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setAutoSize(true);
    label->move(10, 20);
    label->setCaption(caption);
    QCOMPARE(label->caption(), caption);
    const QFontMetrics metrics(label->font());
    const int width = int(std::ceil(QFontMetricsF(label->font()).horizontalAdvance(widest)));
    QCOMPARE(label->geometry(), QRect(10, 20, width + 2, lines * metrics.lineSpacing() - metrics.leading() + 2));
}

// A caption may be a whole record file: one of 100 MB, nothing but line ends, is set and
// shown in time in proportion to its size, on a fixed label and on one that grows with it.
void tst_Controls::hugeCaptionIsQuick()
{
    QWidget window;
    window.resize(400, 300);
    auto *fixed = new Label(&window);
    fixed->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    fixed->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    fixed->setGeometry(0, 0, 245, 33);
    auto *growing = new Label(&window);
    growing->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    growing->setAutoSize(true);
    growing->move(0, 40);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    const QString caption = QStringLiteral("\r\n").repeated(50'000'000);
    QElapsedTimer clock;
    clock.start();
    fixed->setCaption(caption);
    growing->setCaption(caption);
    window.repaint();
    const qint64 ms = clock.elapsed();
    QVERIFY2(ms < 10'000, qPrintable(QStringLiteral("%1 ms").arg(ms)));
    QCOMPARE(fixed->caption(), caption);
    QCOMPARE(fixed->size(), QSize(245, 33));
    QVERIFY(growing->height() > window.height()); // as tall as its lines, as far as a widget goes
}

void tst_Controls::fixedLabelWrapsAtBlanks_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("alignment");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("shown"); // lines that fit, as the label shows them
    QTest::addColumn<int>("shownAlignment");

    const int centred = Qt::AlignHCenter | Qt::AlignTop;
    const int left = Qt::AlignLeft | Qt::AlignTop;
    // The record holder's label: one line tall, centred.
    QTest::newRow("long holder's name") << QSize(245, 33) << centred
                                        << "Maria Francesca Bellavista Rossi\r\n" << "Maria Francesca" << centred;
    QTest::newRow("left, lines below cut") << QSize(245, 62) << left << "Maria Francesca Bellavista Rossi Ferri Bianchi"
                                           << "Maria Francesca\nBellavista Rossi Ferri" << left;
    QTest::newRow("blanks at a break dropped")
        << QSize(245, 62) << centred << "  Maria Francesca     Bellavista" << "  Maria Francesca\nBellavista" << centred;
    QTest::newRow("line ends still end lines")
        << QSize(245, 91) << centred << "Anna\r\nMaria Francesca Bellavista" << "Anna\nMaria Francesca\nBellavista"
        << centred;
    // A word wider than the label shows its beginning.
    QTest::newRow("one word too wide") << QSize(150, 62) << centred << "Pierfrancescomaria"
                                       << "Pierfrancescomaria" << left;
}

// A label without AutoSize breaks a caption too wide for it at blanks onto further lines,
// each aligned as the label says, and cuts what falls below it: it shows what a label of
// the lines that fit shows.
void tst_Controls::fixedLabelWrapsAtBlanks()
{
    QFETCH(QSize, size);
    QFETCH(int, alignment);
    QFETCH(QString, caption);
    QFETCH(QString, shown);
    QFETCH(int, shownAlignment);
    const auto rendered = [&](const QString &text, int align) {
        Label label;
        label.setFont(QFont(QStringLiteral("Liberation Sans"), 18));
        label.setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label.setAlignment(Qt::Alignment(align));
        label.resize(size);
        label.setCaption(text);
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        label.render(&image);
        return image;
    };
    QCOMPARE(rendered(caption, alignment), rendered(shown, shownAlignment));
}

void tst_Controls::windowSettings_data()
{
    QTest::addColumn<bool>("larger");
    QTest::newRow("smaller than the screen") << false;
    QTest::newRow("larger than the screen") << true;
}

// A fixed dialog frame keeps the window's size and offers no minimise or maximise; the
// window opens centred on its screen, or at its corner if it does not fit.
void tst_Controls::windowSettings()
{
    QFETCH(bool, larger);
    QWidget window;
    const QRect screen = window.screen()->availableGeometry();
    const QSize size = larger ? screen.size() + QSize(40, 30) : QSize(300, 200);
    window.resize(size);
    window.setProperty("borderStyle", 3);
    window.setProperty("startUpPosition", 1);
    finishLayout(&window);

    QCOMPARE(window.minimumSize(), size);
    QCOMPARE(window.maximumSize(), size);
    const Qt::WindowFlags flags = window.windowFlags();
    QVERIFY(!(flags & (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint)));
    QVERIFY(flags & Qt::WindowCloseButtonHint);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    if (larger) {
        QCOMPARE(window.pos(), screen.topLeft());
    } else {
        // Centred before the window manager's frame was known: off by at most its size.
        const QPoint off = window.geometry().center() - screen.center();
        const QSize frame = window.frameGeometry().size() - window.size();
        QVERIFY2(qAbs(off.x()) <= frame.width() && qAbs(off.y()) <= frame.height(),
                 qPrintable(QStringLiteral("%1, %2 off the centre").arg(off.x()).arg(off.y())));
    }
}

void tst_Controls::optionGroup()
{
    QWidget window;
    std::vector<OptionButton *> buttons;
    for (int i = 0; i < 3; ++i)
        buttons.push_back(new OptionButton(&window));

    buttons[0]->setValue(true);
    buttons[2]->setValue(true);
    QVERIFY(!buttons[0]->value());
    QVERIFY(buttons[2]->value());

    buttons[2]->setValue(false); // a group Qt would keep selected can be emptied
    for (OptionButton *b : buttons)
        QVERIFY(!b->value());

    QTest::mouseClick(buttons[1], Qt::LeftButton);
    QVERIFY(buttons[1]->value());
    QTest::mouseClick(buttons[0], Qt::LeftButton);
    QVERIFY(buttons[0]->value());
    QVERIFY(!buttons[1]->value());
}

void tst_Controls::clickOnTheSelectedButtonClicksAgain()
{
    QWidget window;
    auto *button = new OptionButton(&window);
    QSignalSpy clicks(button, &QAbstractButton::clicked);
    QTest::mouseClick(button, Qt::LeftButton);
    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(clicks.size(), 2);
    QVERIFY(button->value()); // still selected, not toggled off
}

void tst_Controls::groupIsOneContainer()
{
    QWidget window;
    auto *left = new QWidget(&window);
    auto *right = new QWidget(&window);
    auto *a = new OptionButton(left);
    auto *b = new OptionButton(right);
    a->setValue(true);
    b->setValue(true);
    QVERIFY(a->value());
    QVERIFY(b->value());
}

// A graphical option button shows its BackColor, pressed or not: a white button with a
// white picture is white all over above its caption, also while it is pressed.
void tst_Controls::pressedButtonKeepsItsBackColor()
{
    QWidget window;
    auto *button = new OptionButton(&window);
    button->setGeometry(8, 8, 121, 73); // as the answer buttons are laid out
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    QPixmap picture(73, 40);
    picture.fill(Qt::white);
    button->setIcon(picture);
    button->setIconSize(picture.size());
    button->setText(QStringLiteral("Minima"));
    button->setBackColor(0x00FFFFFF);
    button->setForeColor(0x00FF00FF);
    for (bool pressed : {true, false}) {
        button->setValue(pressed);
        QImage image(button->size(), QImage::Format_RGB32);
        image.fill(Qt::black);
        button->render(&image);
        // Inside the edges, above the caption.
        const QRect face(5, 5, button->width() - 10, button->height() - 10 - button->fontMetrics().height());
        int grey = 0;
        for (int y = face.top(); y <= face.bottom(); ++y)
            for (int x = face.left(); x <= face.right(); ++x)
                grey += image.pixel(x, y) != qRgb(255, 255, 255);
        QVERIFY2(grey == 0, qPrintable(QStringLiteral("%1: %2 pixels not white")
                                           .arg(pressed ? "pressed" : "up").arg(grey)));
    }
}

void tst_Controls::timer()
{
    TimerControl timer(20, false);
    QSignalSpy ticks(&timer, &TimerControl::timer);
    QTest::qWait(60);
    QCOMPARE(ticks.size(), 0);
    timer.setEnabled(true);
    QVERIFY(ticks.wait(500));
    timer.setEnabled(false);
    const qsizetype seen = ticks.size();
    QTest::qWait(60);
    QCOMPARE(ticks.size(), seen);
    QCOMPARE(timer.interval(), 20);
}

void tst_Controls::controlArrayBounds()
{
    FakePlatform platform;
    QWidget a, b;
    const ControlArray<QWidget> array(1, {&a, &b});
    QCOMPARE(array[1], &a);
    QCOMPARE(array[2], &b);
    QVERIFY_THROWS_EXCEPTION(ProgramEnded, array[0]);
    QVERIFY_THROWS_EXCEPTION(ProgramEnded, array[3]);
    QCOMPARE(platform.errors.size(), 2);
    QVERIFY(platform.errors[0].prompt.startsWith(QStringLiteral("Errore di run-time '340':")));
}

QTEST_MAIN(tst_Controls)
#include "tst_controls.moc"
