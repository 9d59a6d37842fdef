/*
 * Brackets the opening of the display. catchMissingDisplay keeps the program's base name and
 * routes Qt's messages to holdOrEnd, which queues each message short of fatal and turns a fatal
 * one into a line on stderr and exit status 1. setUpDesktop first calls releaseStartUpMessages,
 * which reinstates the earlier handler and replays the queue through it in order. It then names
 * the application, loads Qt's Italian translations when present and adds the font substitutions.
 */
#include "desktopsetup.h"

#include <QApplication>
#include <QFont>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>
#include <cstdlib>
#include <utility>
#include <vector>

namespace rt {

namespace {

struct HeldMessage
{
    QtMsgType type;
    // Qt's contexts point at literals of the code that logs.
    const char *file;
    int line;
    const char *function;
    const char *category;
    QString text;
};

// A non-empty name marks that holdOrEnd has been installed.
QByteArray missingDisplayProgram;
QtMessageHandler handlerBeforeStartUp = nullptr;
std::vector<HeldMessage> heldMessages;

void holdOrEnd(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type != QtFatalMsg) {
        heldMessages.push_back({type, context.file, context.line, context.function, context.category, text});
        return;
    }
    // The only fatal error of the platform's start-up: no display.
    const QByteArray display = qgetenv("DISPLAY");
    if (display.isEmpty())
        std::fprintf(stderr, "%s: impossibile aprire un display (DISPLAY non è impostata)\n",
                     missingDisplayProgram.constData());
    else
        std::fprintf(stderr, "%s: impossibile aprire il display %s\n", missingDisplayProgram.constData(),
                     display.constData());
    std::fflush(stderr);
    // _Exit does not return, so Qt's own abort after a fatal message never comes, and no exit
    // handlers or static destructors run.
    std::_Exit(1);
}

// Passes on what Qt said while the display was being opened.
void releaseStartUpMessages()
{
    if (!missingDisplayProgram.isEmpty())
        qInstallMessageHandler(std::exchange(handlerBeforeStartUp, nullptr));
    missingDisplayProgram.clear();
    // exchange leaves the queue empty before the replay starts.
    for (const HeldMessage &m : std::exchange(heldMessages, {})) {
        const QMessageLogContext context(m.file, m.line, m.function, m.category);
        qt_message_output(m.type, context, m.text);
    }
}

} // namespace

void catchMissingDisplay(const char *programName)
{
    const QByteArray path(programName ? programName : "");
    // Without a slash, lastIndexOf gives -1 and the whole name is kept; "/usr/bin/quiz" gives
    // "quiz".
    missingDisplayProgram = path.mid(path.lastIndexOf('/') + 1);
    handlerBeforeStartUp = qInstallMessageHandler(holdOrEnd);
}

void installFontSubstitutes()
{
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    QFont::insertSubstitution(QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"));
    QFont::insertSubstitution(QStringLiteral("Arial Black"), QStringLiteral("Lato"));
}

void setUpDesktop(QApplication &app)
{
    releaseStartUpMessages();
    QApplication::setOrganizationName(QStringLiteral("Corvane"));
    QApplication::setApplicationName(QStringLiteral("Velmora"));
    QApplication::setApplicationVersion(QStringLiteral("3.00"));
    QApplication::setDesktopFileName(QStringLiteral("velmora"));

    // The dialogs' own buttons speak Italian, like the rest of the program.
    auto *translator = new QTranslator(&app);
    // When no such translation is found, the translator stays unused, owned by the application,
    // and the dialogs' buttons stay untranslated.
    if (translator->load(QLocale(QLocale::Italian, QLocale::Italy), QStringLiteral("qtbase"),
                         QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QApplication::installTranslator(translator);

    installFontSubstitutes();
}

} // namespace rt
