// The program's boxes as the window manager shows them: openbox draws the title bar, so
// whether a title reads whole is only seen on a real X server. Each box's title bar is
// compared with that of a box made wide by a long text: the same title, whole, inks as
// many pixels; cut, with an ellipsis, fewer. And every box, frame and button included,
// lies within the screen's available area.

#include "runtime/desktopboxes.h"
#include "runtime/desktopsetup.h"
#include "runtime/services.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QInputDialog>
#include <QMap>
#include <QMessageBox>
#include <QProcess>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// What a box shows, seen from outside once it is up and has the focus.
struct SeenBox
{
    bool seen = false;
    QRect frame;
    QRect button;
    int titleInk = -1;
};

// The frame openbox draws around the window, as it tells it (Qt's own idea of it may stay
// empty if asked too early); null until the window is framed.
QMargins frameOf(const QWidget *box)
{
    QProcess xprop;
    xprop.start(QStringLiteral("xprop"), {QStringLiteral("-id"), QString::number(box->winId()),
                                          QStringLiteral("-notype"), QStringLiteral("_NET_FRAME_EXTENTS")});
    if (!xprop.waitForFinished(5000))
        return {};
    // _NET_FRAME_EXTENTS = left, right, top, bottom
    const QString out = QString::fromLatin1(xprop.readAllStandardOutput()).section(u'=', 1);
    const QStringList n = out.split(u',');
    if (n.size() != 4)
        return {};
    return QMargins(n[0].trimmed().toInt(), n[2].trimmed().toInt(), n[1].trimmed().toInt(), n[3].trimmed().toInt());
}

// The pixels of the title bar that stand out from their row, over the whole frame width:
// the title, the icon and the buttons.
int titleInk(const QWidget *box, QRect frame)
{
    const int bar = box->geometry().top() - frame.top();
    if (bar <= 0)
        return -1;
    const QImage image = box->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), bar).toImage();
    int ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        QMap<QRgb, int> counts;
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
        QRgb ground = 0;
        int most = -1;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            if (it.value() > most)
                std::tie(most, ground) = std::pair(it.value(), it.key());
        for (int x = 0; x < image.width(); ++x)
            ink += qAbs(qGray(image.pixel(x, y)) - qGray(ground)) > 40;
    }
    return ink;
}

} // namespace

class tst_Boxes : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void titleWholeAndOnScreen_data();
    void titleWholeAndOnScreen();

private:
    // Opens the box, and looks at it once it has the focus and its title bar stays the
    // same for three looks in a row; then closes it.
    SeenBox look(bool input, const QString &prompt, int buttons, const QString &title);
};

void tst_Boxes::initTestCase()
{
    QVERIFY2(QGuiApplication::platformName() == QLatin1String("xcb"),
             "needs a real X server with a window manager (tests/e2e/with-desktop.sh)");
}

SeenBox tst_Boxes::look(bool input, const QString &prompt, int buttons, const QString &title)
{
    SeenBox seen;
    QTimer poll;
    QElapsedTimer clock;
    clock.start();
    QImage last;
    int same = 0;
    connect(&poll, &QTimer::timeout, this, [&] {
        QWidget *box = QApplication::activeModalWidget();
        if (!box)
            return;
        if (clock.elapsed() > 10'000) { // never up as it should be: give up
            box->close();
            return;
        }
        if (!box->isActiveWindow())
            return;
        const QMargins frame = frameOf(box);
        if (frame.isNull())
            return;
        const int ink = titleInk(box, box->geometry() + frame);
        same = ink > 0 && ink == seen.titleInk ? same + 1 : 0;
        seen.titleInk = ink;
        if (same < 2)
            return;
        seen.seen = true;
        seen.frame = box->geometry() + frame;
        if (auto *message = qobject_cast<QMessageBox *>(box)) {
            const QAbstractButton *ok = message->button(QMessageBox::Ok);
            seen.button = QRect(ok->mapToGlobal(QPoint()), ok->size());
        }
        box->close();
    });
    poll.start(50);
    if (input)
        rt::askDesktopText(prompt, title);
    else
        rt::showDesktopMessage(prompt, buttons, title);
    return seen;
}

void tst_Boxes::titleWholeAndOnScreen_data()
{
    QTest::addColumn<bool>("input");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<int>("buttons");
    QTest::addColumn<QString>("title");

    const QString velmora = QStringLiteral("Velmora");
    const QString data = QStringLiteral("Data ") + rt::Date();
    QTest::newRow("name prompt") << true << "Come ti chiami?" << 0 << velmora;
    QTest::newRow("greeting") << false << " Mario vediamo se sei un vero campione  " << 48 << velmora;
    QTest::newRow("right answer") << false << "Bravo è esatto" << 0 << velmora;
    QTest::newRow("wrong answer") << false << "HAI SBAGLIATO" << 0 << velmora;
    QTest::newRow("right answers") << false << "Esatte 2" << 0 << velmora;
    QTest::newRow("wrong answers") << false << "Errate 9" << 0 << velmora;
    QTest::newRow("help") << false << "Per iniziare a giocare clicca sul pulsante che riporta il nome della figura"
                          << 64 << velmora;
    QTest::newRow("end of the countdown") << false << "Ciao a presto. Ore 0" << 0 << data;
    QTest::newRow("exit") << false << "Ciao Mario, alla prossima sfida!" << 0 << data;
    QTest::newRow("record") << false << "Ok ho registrato il tuo record, C A M P I O N E" << 0 << velmora;
    const QString pasted = QStringLiteral("Maria Francesca ").repeated(625);
    QTest::newRow("greeting, a pasted name")
        << false << QStringLiteral(" %1 vediamo se sei un vero campione  ").arg(pasted) << 48 << velmora;
    QTest::newRow("exit, a pasted name")
        << false << QStringLiteral("Ciao %1, alla prossima sfida!").arg(pasted) << 0 << data;
}

void tst_Boxes::titleWholeAndOnScreen()
{
    QFETCH(bool, input);
    QFETCH(QString, prompt);
    QFETCH(int, buttons);
    QFETCH(QString, title);

    const SeenBox box = look(input, prompt, buttons, title);
    QVERIFY2(box.seen, "the box never showed with the focus and a steady title bar");
    // The same title on a box some 700 px wide.
    const SeenBox wide = look(false, QStringLiteral("Velmora ").repeated(12), buttons, title);
    QVERIFY(wide.seen);
    QVERIFY2(wide.frame.width() >= box.frame.width() || prompt.size() > 1000,
             qPrintable(QStringLiteral("the reference box is %1 px wide, the box %2").arg(wide.frame.width()).arg(box.frame.width())));
    QVERIFY2(qAbs(box.titleInk - wide.titleInk) <= std::max(3, wide.titleInk / 50),
             qPrintable(QStringLiteral("the title bar inks %1 pixels on a box %2 px wide, %3 on one %4 px wide")
                            .arg(box.titleInk).arg(box.frame.width()).arg(wide.titleInk).arg(wide.frame.width())));

    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const auto where = [](QRect r) {
        return QStringLiteral("%1,%2 %3×%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    QVERIFY2(screen.contains(box.frame), qPrintable(where(box.frame) + " on a screen of " + where(screen)));
    QVERIFY(input || screen.contains(box.button));
}

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    rt::setUpDesktop(app);
    tst_Boxes test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_boxes.moc"
