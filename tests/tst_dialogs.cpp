/*
 * Drives the desktop platform's modal message and input boxes from a polling timer, checking what
 * each box shows and what the platform call returns. Each test arms whenBoxOpens before making the
 * blocking call, so the timer fires inside the box's own event loop. There it reads the box, then
 * answers by clicking, typing or closing it. The data functions supply flag values, typed text and
 * very long prompts. The last test only destroys a platform early and waits, leaving a sanitizer
 * build to catch any use of it by the warm-up.
 */
#include "runtime/desktopplatform.h"
#include "runtime/desktopsetup.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

using namespace rt;

// The desktop's own modal boxes, answered from a timer as a person would.
class tst_Dialogs : public QObject
{
    Q_OBJECT

private slots:
    void messageBox_data();
    void messageBox();
    void inputBox_data();
    void inputBox();
    void inputBoxSpeaksItalian();
    void boxStaysOnTheScreen_data();
    void boxStaysOnTheScreen();
    void platformGoneBeforeItsWarmUp();

private:
    // Calls act on the first modal box that opens; rejects it after a time-out so a
    // failing test cannot hang.
    void whenBoxOpens(std::function<void(QWidget *)> act);
};

// It polls every 10 ms because the box is opened inside the blocking platform call that follows,
// and the timer keeps firing in that call's nested event loop. The clock is shared with the lambda
// so it can give up after 5000 ms; on time-out it only stops polling and never calls act.
void tst_Dialogs::whenBoxOpens(std::function<void(QWidget *)> act)
{
    auto *poll = new QTimer(this);
    auto started = std::make_shared<QElapsedTimer>();
    started->start();
    connect(poll, &QTimer::timeout, this, [poll, started, act] {
        // activeModalWidget is non-null only once the box is shown modally. The timer is stopped
        // before act runs, so no later tick can act a second time while act is still inside the
        // box.
        if (QWidget *box = QApplication::activeModalWidget()) {
            poll->deleteLater();
            poll->stop();
            act(box);
        } else if (started->elapsed() > 5000) {
            poll->deleteLater();
            poll->stop();
        }
    });
    poll->start(10);
}

// Each row pairs the flags value passed to showMessage with the QMessageBox icon expected: 0 gives
// none, 48 a warning and 64 information.
void tst_Dialogs::messageBox_data()
{
    QTest::addColumn<int>("buttons");
    QTest::addColumn<int>("icon");
    QTest::newRow("0: no icon") << 0 << int(QMessageBox::NoIcon);
    QTest::newRow("48: exclamation") << 48 << int(QMessageBox::Warning);
    QTest::newRow("64: information") << 64 << int(QMessageBox::Information);
}

void tst_Dialogs::messageBox()
{
    QFETCH(int, buttons);
    QFETCH(int, icon);
    DesktopPlatform desktop;
    QString text, title;
    int shownIcon = -1;
    int buttonCount = -1;
    // The lambda captures by reference, which works because it runs inside the modal showMessage
    // call, before the compares below read the results.
    whenBoxOpens([&](QWidget *widget) {
        auto *box = qobject_cast<QMessageBox *>(widget);
        // A box of another type is closed unread, so the fields keep their -1 defaults and the
        // compares fail instead of the test hanging.
        if (!box) {
            widget->close();
            return;
        }
        text = box->text();
        title = box->windowTitle();
        shownIcon = box->icon();
        buttonCount = int(box->buttons().size());
        box->button(QMessageBox::Ok)->click();
    });

    // The blanks at both ends and the markup must reach the box unchanged, and only a single Ok
    // button is expected.
    desktop.showMessage(QStringLiteral(" <b>Mario</b> vediamo  "), buttons, QStringLiteral("Velmora"));

    QCOMPARE(text, QStringLiteral(" <b>Mario</b> vediamo  "));
    QCOMPARE(title, QStringLiteral("Velmora"));
    QCOMPARE(shownIcon, icon);
    QCOMPARE(buttonCount, 1);
}

// A confirmed field returns its text with any blanks kept, an empty confirmed field returns an
// empty string, and Escape returns an empty string even after typing.
void tst_Dialogs::inputBox_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("confirmed");
    QTest::addColumn<QString>("result");
    QTest::newRow("a name") << "Mario" << true << "Mario";
    QTest::newRow("blanks kept") << "  Anna " << true << "  Anna ";
    QTest::newRow("empty field") << "" << true << "";
    QTest::newRow("cancelled") << "Mario" << false << "";
}

void tst_Dialogs::inputBox()
{
    QFETCH(QString, typed);
    QFETCH(bool, confirmed);
    QFETCH(QString, result);
    DesktopPlatform desktop;
    QString prompt, title, startText = QStringLiteral("<not seen>");
    // Keys go to the dialog's line edit, and Return or Escape ends it as a user would. startText
    // records the field before typing, so the check below can prove it opens empty.
    whenBoxOpens([&](QWidget *widget) {
        auto *dialog = qobject_cast<QInputDialog *>(widget);
        if (!dialog) {
            widget->close();
            return;
        }
        prompt = dialog->labelText();
        title = dialog->windowTitle();
        auto *field = dialog->findChild<QLineEdit *>();
        startText = field->text();
        QTest::keyClicks(field, typed);
        QTest::keyClick(field, confirmed ? Qt::Key_Return : Qt::Key_Escape);
    });

    QCOMPARE(desktop.askText(QStringLiteral("Come ti chiami?"), QStringLiteral("Velmora")), result);
    QCOMPARE(prompt, QStringLiteral("Come ti chiami?"));
    QCOMPARE(title, QStringLiteral("Velmora"));
    QCOMPARE(startText, QString()); // the field opens empty
}

void tst_Dialogs::inputBoxSpeaksItalian()
{
    DesktopPlatform desktop;
    QStringList captions;
    // Every button's caption is collected with the & mnemonic markers removed. Closing the box
    // then makes askText return an empty string, and the captions are printed if the expected one
    // is missing.
    whenBoxOpens([&](QWidget *widget) {
        for (QAbstractButton *button : widget->findChildren<QAbstractButton *>())
            captions << button->text().remove(u'&');
        widget->close();
    });
    QCOMPARE(desktop.askText(QStringLiteral("Come ti chiami?"), QStringLiteral("Velmora")), QString());
    QVERIFY2(captions.contains(QStringLiteral("Annulla")), qPrintable(captions.join(u',')));
}

void tst_Dialogs::boxStaysOnTheScreen_data()
{
    QTest::addColumn<QString>("prompt");
    // The 16-character name is repeated 625 times, which gives 10,000 characters. The one-word row
    // has no spaces at which the text could wrap.
    const QString name = QStringLiteral("Maria Francesca ").repeated(625); // 10,000 characters pasted
    QTest::newRow("greeting, a pasted name") << QStringLiteral(" %1 vediamo se sei un vero campione  ").arg(name);
    QTest::newRow("greeting, one word") << QStringLiteral(" %1 vediamo se sei un vero campione  ").arg(QString(10'000, u'a'));
    QTest::newRow("farewell, a pasted name") << QStringLiteral("Ciao %1, alla prossima sfida!").arg(name);
}

// However long its text, a box lies within the screen's available area, frame included:
// its text wraps and is cut with an ellipsis, its first words shown, and its button can be
// reached.
void tst_Dialogs::boxStaysOnTheScreen()
{
    QFETCH(QString, prompt);
    DesktopPlatform desktop;
    QRect frame, button;
    QString shown;
    whenBoxOpens([&](QWidget *widget) {
        auto *box = qobject_cast<QMessageBox *>(widget);
        if (box) {
            frame = box->frameGeometry();
            // The button's rectangle is taken in global coordinates so that it can be compared
            // with the screen's available geometry.
            button = QRect(box->button(QMessageBox::Ok)->mapToGlobal(QPoint()), box->button(QMessageBox::Ok)->size());
            shown = box->text();
        }
        widget->close();
    });
    desktop.showMessage(prompt, 48, QStringLiteral("Velmora"));

    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const auto where = [](QRect r) {
        return QStringLiteral("%1,%2 %3×%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
    };
    QVERIFY2(screen.contains(frame), qPrintable(where(frame) + " on a screen of " + where(screen)));
    QVERIFY(screen.contains(button));
    QVERIFY2(shown.endsWith(u'…'), qPrintable(shown.right(20)));
    // Dropping the ellipsis and the newlines must leave a prefix of the prompt, so wrapping may
    // only insert line breaks, never change or drop other characters.
    QVERIFY(prompt.startsWith(shown.chopped(1).remove(u'\n'))); // broken into lines
    // More than 200 characters must remain visible, so a box cut down to a stub does not pass.
    QVERIFY2(shown.size() > 200, qPrintable(QString::number(shown.size())));
}

// The audio warm-up falls due 150 ms after the platform is made; a platform that is gone
// by then takes its warm-up with it (the sanitizer build sees any use after free).
void tst_Dialogs::platformGoneBeforeItsWarmUp()
{
    auto desktop = std::make_unique<DesktopPlatform>();
    desktop.reset();
    // 400 ms outlasts the 150 ms warm-up, so its timer would have come due during the wait.
    QTest::qWait(400);
}

int main(int argc, char *argv[])
{
    // A QApplication rather than a gui-only one is needed because the tests open widget dialogs.
    // The desktop set-up is applied once, before any test runs.
    QApplication app(argc, argv);
    rt::setUpDesktop(app);
    tst_Dialogs test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_dialogs.moc"
