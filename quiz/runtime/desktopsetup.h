#pragma once

class QApplication;

namespace rt {

// Qt ends a program whose display it cannot open with an abort and a page of advice on
// reinstalling it. From this call until setUpDesktop(), made before the application is,
// that becomes one line on stderr naming the display, and exit status 1; whatever else Qt
// says meanwhile is held back, and passed on once the display is open.
void catchMissingDisplay(const char *programName);

// The program's identity, its Italian dialogs and the fonts of its layout, set up once
// before any window is made.
void setUpDesktop(QApplication &app);

// The layout names fonts this desktop lacks; each is drawn with its nearest equivalent.
void installFontSubstitutes();

} // namespace rt
