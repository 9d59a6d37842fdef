#pragma once

#include <QMargins>
#include <QRect>

class QString;
class QWidget;

namespace rt {

// Where the desktop's boxes may go, and how wide their title bars need them.

// The width a box needs for the window manager to show `title` whole in its title bar:
// the title in the desktop's title font, beside the window icon and three buttons.
int widthForTitle(const QString &title);

// The frame the window manager draws around `box`: as measured on another window shown,
// or, before any, as much as common title bars and borders take.
QMargins windowFrame(const QWidget *box);

// The area a box may take on the screen of `box`, frame excluded.
QRect roomOnScreen(const QWidget *box);

} // namespace rt
