#pragma once

#include <QColor>
#include <QImage>
#include <QPainterPath>

#include <utility>

// The 32 × 32 icons. Each comes as a palette image plus a mask of hidden pixels, ready for
// IcoWriter.
class IconPainter
{
public:
    struct Icon
    {
        QImage indexed;     // Format_Indexed8
        QImage transparent; // white where the mask hides the pixel
    };

    static Icon windowIcon();  // 256 greys, nothing hidden
    // The same drawing at any size, for the desktop's menu entry, and as SVG.
    static QImage windowIconAt(int pixels);
    static QByteArray windowIconSvg();
    static Icon pointer();     // 16 colours
    static Icon notePointer(); // 16 colours

private:
    static Icon fromPainted(const QImage &argb, const QList<QRgb> &palette);
    // The window icon's shapes, on a 32-unit square, in the order they are painted.
    static QList<std::pair<QPainterPath, QColor>> windowIconShapes();
};
