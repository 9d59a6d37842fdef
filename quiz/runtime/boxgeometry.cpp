#include "boxgeometry.h"

#include <QFontDatabase>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QString>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace rt {

int widthForTitle(const QString &title)
{
    const QFontMetrics metrics(QFontDatabase::systemFont(QFontDatabase::TitleFont));
    // Under openbox's default theme the icon and the three buttons take 109 px beside an
    // 8-point title; each grows with the title bar, itself as tall as the title's font.
    const int iconAndButtons = 6 * metrics.height();
    return metrics.horizontalAdvance(title) + iconAndButtons;
}

QMargins windowFrame(const QWidget *box)
{
    // A window not yet shown has no frame: take one that has. The box's own is not asked
    // for: asked before the window manager has framed it, it would stay unknown.
    const QWindow *own = box ? box->windowHandle() : nullptr;
    QMargins frame;
    for (const QWindow *window : QGuiApplication::topLevelWindows()) {
        if (!window->isVisible() || window == own)
            continue;
        const QMargins m = window->frameMargins();
        frame = QMargins(std::max(frame.left(), m.left()), std::max(frame.top(), m.top()),
                         std::max(frame.right(), m.right()), std::max(frame.bottom(), m.bottom()));
    }
    if (frame.isNull()) {
        const int title = QFontMetrics(QFontDatabase::systemFont(QFontDatabase::TitleFont)).height();
        frame = QMargins(5, 2 * title, 5, 5);
    }
    return frame;
}

QRect roomOnScreen(const QWidget *box)
{
    const QScreen *screen = box->screen() ? box->screen() : QGuiApplication::primaryScreen();
    return screen->availableGeometry() - windowFrame(box);
}

} // namespace rt
