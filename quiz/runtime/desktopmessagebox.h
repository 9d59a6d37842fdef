#pragma once

#include <QMessageBox>

class QLabel;

namespace rt {

// A message box that fits the desktop: as wide as its title bar needs to show its title
// whole, and never larger than the screen's available area, where it stays whole, its
// button included. A text too long for the screen is cut after the words that fit, with
// an ellipsis.
class DesktopMessageBox : public QMessageBox
{
    Q_OBJECT

public:
    DesktopMessageBox(Icon icon, const QString &title, const QString &text, QWidget *parent);

protected:
    void showEvent(QShowEvent *event) override;
    bool event(QEvent *event) override;

private:
    void fit();
    int minimumWidthFor() const;
    int heightFor(int width) const;
    static void breakText(QLabel *label, const QString &text, int width, int rows);
    void placeOnScreen(const QRect &room);

    bool m_fitted = false;
};

} // namespace rt
