/*
 * Shows the runtime's message and text boxes as modal Qt dialogs over the active window: a message
 * through DesktopMessageBox, with an icon picked from the buttons value, and a prompt through a
 * QInputDialog at least as wide as its title needs.
 */
#include "desktopboxes.h"

#include "boxgeometry.h"
#include "desktopmessagebox.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>

namespace rt {

namespace {

QMessageBox::Icon iconFor(int buttons)
{
    // Only bits 16 to 64 pick the icon; 48, as in the greeting, gives Warning.
    switch (buttons & 0x70) {
    case 16: return QMessageBox::Critical;
    case 32: return QMessageBox::Question;
    case 48: return QMessageBox::Warning;
    case 64: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

} // namespace

void showDesktopMessage(const QString &prompt, int buttons, const QString &title)
{
    DesktopMessageBox box(iconFor(buttons), title, prompt, QApplication::activeWindow());
    box.exec();
}

QString askDesktopText(const QString &prompt, const QString &title)
{
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setInputMode(QInputDialog::TextInput);
    dialog.setMinimumWidth(widthForTitle(title));
    return dialog.exec() == QDialog::Accepted ? dialog.textValue() : QString();
}

} // namespace rt
