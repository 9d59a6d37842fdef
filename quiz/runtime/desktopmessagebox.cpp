#include "desktopmessagebox.h"

#include "boxgeometry.h"

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QLabel>
#include <QLayout>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>

namespace rt {

namespace {

// Qt's box shows its text in the label of this name.
const char *const textLabelName = "qt_msgbox_label";

} // namespace

DesktopMessageBox::DesktopMessageBox(Icon icon, const QString &title, const QString &text, QWidget *parent)
    : QMessageBox(icon, title, text, QMessageBox::Ok, parent)
{
    // A player's name is shown as typed, never read as markup.
    setTextFormat(Qt::PlainText);
}

void DesktopMessageBox::showEvent(QShowEvent *event)
{
    QMessageBox::showEvent(event);
    fit();
    placeOnScreen(roomOnScreen(this));
}

bool DesktopMessageBox::event(QEvent *event)
{
    // Qt sizes the box to its text on every layout request (showing the box brings some),
    // which would undo the fit; the layout itself has been brought up to date already.
    if (event->type() == QEvent::LayoutRequest && m_fitted)
        return true;
    return QMessageBox::event(event);
}

void DesktopMessageBox::fit()
{
    auto *label = findChild<QLabel *>(QLatin1String(textLabelName));
    if (!label)
        return;
    const QRect room = roomOnScreen(this);
    // The text on one line, up to half the screen or 500 px, beyond which it wraps.
    const int wrapBeyond = std::min(room.width() / 2, 500);
    label->setWordWrap(false);
    int width = minimumWidthFor();
    if (width > wrapBeyond) {
        label->setWordWrap(true);
        width = std::max(wrapBeyond, minimumWidthFor());
    }
    width = std::min(std::max(width, widthForTitle(windowTitle())), room.width());
    int height = heightFor(width);
    if (minimumWidthFor() > width || height > room.height()) {
        // A word wider than the screen, or more text than it holds. The label keeps what
        // lies around it: the box's margins, icon and button; the rows it shows are
        // counted down until the box fits.
        setFixedSize(width, height);
        layout()->activate();
        const QSize around = size() - label->size();
        const QString text = label->text();
        const qreal row = QFontMetricsF(label->font()).lineSpacing();
        for (int rows = std::max(1, int((room.height() - around.height()) / row)); rows >= 1; --rows) {
            breakText(label, text, width - around.width(), rows);
            height = heightFor(width);
            if (height <= room.height())
                break;
        }
    }
    setFixedSize(width, std::min(height, room.height()));
    m_fitted = true;
}

int DesktopMessageBox::minimumWidthFor() const
{
    layout()->invalidate();
    return layout()->totalMinimumSize().width();
}

int DesktopMessageBox::heightFor(int width) const
{
    layout()->invalidate();
    layout()->activate();
    return layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width) : layout()->totalMinimumSize().height();
}

void DesktopMessageBox::breakText(QLabel *label, const QString &text, int width, int rows)
{
    // Lines broken at blanks where they can be, else within a word; the last row ends in
    // an ellipsis if any text is left over.
    const QFontMetricsF metrics(label->font());
    QTextLayout wrapping(text, label->font());
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    wrapping.setTextOption(option);
    QStringList lines;
    bool cut = false;
    wrapping.beginLayout();
    for (QTextLine line = wrapping.createLine(); line.isValid(); line = wrapping.createLine()) {
        if (lines.size() == rows) {
            cut = true;
            break;
        }
        line.setLineWidth(width);
        lines.append(text.mid(line.textStart(), line.textLength()));
    }
    wrapping.endLayout();
    if (cut) {
        const QString ellipsis = QStringLiteral("…");
        QString &last = lines.last();
        QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, last);
        characters.toEnd();
        while (characters.position() > 0
               && metrics.horizontalAdvance(last.left(characters.position()) + ellipsis) > width)
            characters.toPreviousBoundary();
        last = last.left(characters.position()) + ellipsis;
    }
    label->setWordWrap(false);
    label->setText(lines.join(u'\n'));
}

void DesktopMessageBox::placeOnScreen(const QRect &room)
{
    // Centred over the window it belongs to, or on the screen, and kept inside the room.
    const QWidget *over = parentWidget() ? parentWidget()->window() : nullptr;
    QRect place(QPoint(), size());
    place.moveCenter(over && over->isVisible() ? over->geometry().center() : room.center());
    place.moveLeft(std::clamp(place.left(), room.left(), room.right() + 1 - place.width()));
    place.moveTop(std::clamp(place.top(), room.top(), room.bottom() + 1 - place.height()));
    // A window's position is its frame's.
    const QMargins frame = windowFrame(this);
    move(place.topLeft() - QPoint(frame.left(), frame.top()));
}

} // namespace rt
