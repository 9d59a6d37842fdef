/*
 * Paints the program's 32 × 32 icons with QPainter and turns each into an Icon: a palette image
 * and a mask image. The window icon's shapes come only from windowIconShapes, which windowIcon,
 * windowIconAt and windowIconSvg all read, so the bitmap, scaled and SVG forms show the same
 * drawing. The two pointers are drawn without antialiasing and reduced to sixteen colours, the
 * window icon with antialiasing to 256 greys. fromPainted does the reduction for all three, hiding
 * every pixel under half opacity.
 */
#include "IconPainter.h"

#include "NotePaths.h"

#include <QPainter>

#include <cmath>

namespace {

const QList<QRgb> &windowsColours()
{
    // The sixteen colours of the standard Windows icon palette; black first, as the hidden
    // pixels need it.
    static const QList<QRgb> colours{
        qRgb(0, 0, 0),       qRgb(128, 0, 0),   qRgb(0, 128, 0),   qRgb(128, 128, 0),
        qRgb(0, 0, 128),     qRgb(128, 0, 128), qRgb(0, 128, 128), qRgb(192, 192, 192),
        qRgb(128, 128, 128), qRgb(255, 0, 0),   qRgb(0, 255, 0),   qRgb(255, 255, 0),
        qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255), qRgb(255, 255, 255)};
    return colours;
}

QImage blank()
{
    QImage image(32, 32, QImage::Format_ARGB32);
    // Unpainted pixels keep alpha 0, so fromPainted hides them.
    image.fill(Qt::transparent);
    return image;
}

// Moves a head sideways so its stem falls on whole pixels.
QPointF snapped(QPointF centre, double sp, bool stemUp, double stemWidth)
{
    // The offset matches the 0.02 sp inset in NotePaths::note, so for either stem direction `edge`
    // is the stem's right edge; an edge at 10.37 moves the head by -0.37 px.
    const double edge = NotePaths::stemJoin(NoteValue::Quarter, centre, sp, stemUp).x()
        + (stemUp ? -0.02 * sp : 0.02 * sp + stemWidth);
    return centre + QPointF(std::round(edge) - edge, 0);
}

} // namespace

IconPainter::Icon IconPainter::fromPainted(const QImage &argb, const QList<QRgb> &palette)
{
    Icon icon;
    icon.transparent = QImage(argb.size(), QImage::Format_RGB32);
    QImage opaque(argb.size(), QImage::Format_RGB32);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb c = argb.pixel(x, y);
            // Alpha from 128 up is shown; an antialiased rim at alpha 100 becomes hidden.
            const bool hidden = qAlpha(c) < 128;
            icon.transparent.setPixel(x, y, hidden ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
            // Hidden pixels are black, the first entry of both palettes used here; shown pixels
            // get full alpha before the reduction.
            opaque.setPixel(x, y, hidden ? qRgb(0, 0, 0) : (c | 0xff000000));
        }
    // Each pixel takes its nearest palette colour with no dithering, so flat areas stay flat.
    icon.indexed = opaque.convertToFormat(QImage::Format_Indexed8, palette,
                                          Qt::ThresholdDither | Qt::AvoidDither);
    // The table is set again so the image carries the given palette as it stands.
    icon.indexed.setColorTable(palette);
    return icon;
}

QList<std::pair<QPainterPath, QColor>> IconPainter::windowIconShapes()
{
    const auto square = [](QRectF r) {
        QPainterPath path;
        path.addRect(r);
        return path;
    };
    // Pixels per staff space on the 32-unit square; the stem is one unit wide.
    const double sp = 4.2;
    const double stem = 1.0;
    // Painted in this order: a grey frame, a light grey ring, a white field, then three notes on
    // top. The outer square covers every pixel, so nothing is hidden.
    return {
        {square(QRectF(0, 0, 32, 32)), QColor(0x80, 0x80, 0x80)},
        {square(QRectF(1, 1, 30, 30)), QColor(0xc0, 0xc0, 0xc0)},
        {square(QRectF(2, 2, 28, 28)), Qt::white},
        {NotePaths::note(NoteValue::Eighth, snapped(QPointF(6.2, 21.5), sp, true, stem), sp, true, stem), Qt::black},
        {NotePaths::note(NoteValue::Whole, QPointF(15.5, 25.5), sp, true, stem), Qt::black},
        {NotePaths::note(NoteValue::ThirtySecond, snapped(QPointF(22.3, 23.5), sp, true, stem), sp, true, stem),
         Qt::black},
    };
}

QImage IconPainter::windowIconAt(int pixels)
{
    QImage image(pixels, pixels, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // For 64 pixels the factor is 2, so each 32-unit shape doubles.
    p.scale(pixels / 32.0, pixels / 32.0);
    for (const auto &[path, colour] : windowIconShapes())
        p.fillPath(path, colour);
    return image;
}

QByteArray IconPainter::windowIconSvg()
{
    QByteArray svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"32\" height=\"32\" viewBox=\"0 0 32 32\">\n";
    const auto number = [](double v) { return QByteArray::number(v, 'f', 3); };
    for (const auto &[path, colour] : windowIconShapes()) {
        QByteArray d;
        // Each curve is one CurveToElement and two CurveToDataElements, written as "C x y x y x
        // y", an SVG cubic.
        for (int i = 0; i < path.elementCount(); ++i) {
            const QPainterPath::Element e = path.elementAt(i);
            switch (e.type) {
            case QPainterPath::MoveToElement: d += "M"; break;
            case QPainterPath::LineToElement: d += "L"; break;
            case QPainterPath::CurveToElement: d += "C"; break;
            case QPainterPath::CurveToDataElement: d += " "; break;
            }
            d += number(e.x) + " " + number(e.y);
        }
        // NotePaths builds its paths with the winding rule, which maps to SVG's "nonzero".
        svg += "  <path fill=\"" + colour.name().toLatin1() + "\" fill-rule=\""
               + (path.fillRule() == Qt::WindingFill ? "nonzero" : "evenodd") + "\" d=\"" + d + "\"/>\n";
    }
    return svg + "</svg>\n";
}

IconPainter::Icon IconPainter::windowIcon()
{
    QImage image = blank();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    for (const auto &[path, colour] : windowIconShapes())
        p.fillPath(path, colour);
    p.end();

    // Index i holds grey level i, so black is index 0.
    QList<QRgb> greys;
    for (int i = 0; i < 256; ++i)
        greys.append(qRgb(i, i, i));
    return fromPainted(image, greys);
}

IconPainter::Icon IconPainter::pointer()
{
    QImage image = blank();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    // Staff lines rising to the right, and three beamed notes sitting on them.
    p.setPen(QPen(QColor(128, 128, 128), 1));
    // Each line climbs 8 pixels across the picture; the lowest runs from y 28 to y 20.
    for (int i = 0; i < 3; ++i)
        p.drawLine(QPointF(1, 28 - 4 * i), QPointF(30, 20 - 4 * i));
    const double sp = 4.0;
    QVector<QPointF> heads;
    // The heads are snapped with the same 1.6 stem width that beamed is given, so the stems land
    // on whole pixels.
    for (QPointF h : {QPointF(6, 26), QPointF(15, 23.5), QPointF(24, 21)})
        heads.append(snapped(h, sp, true, 1.6));
    p.fillPath(NotePaths::beamed(heads, sp, 1, 1.6), Qt::black);
    p.end();
    return fromPainted(image, windowsColours());
}

IconPainter::Icon IconPainter::notePointer()
{
    QImage image = blank();
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing, false);
    // An ear facing right, towards the notes.
    QPainterPath ear;
    ear.moveTo(11, 30);
    ear.cubicTo(6, 30, 5, 26, 4, 22);
    ear.cubicTo(2, 15, 3, 9, 9, 9);
    ear.cubicTo(14, 9, 15, 14, 13, 18);
    ear.cubicTo(11, 21, 12, 24, 13, 27);
    ear.cubicTo(13.5, 29, 12.5, 30, 11, 30);
    ear.closeSubpath();
    p.setPen(QPen(QColor(128, 128, 128), 1));
    p.setBrush(QColor(192, 192, 192));
    p.drawPath(ear);
    QPainterPath fold;
    fold.moveTo(6, 21);
    fold.cubicTo(5, 15, 7, 12, 9, 12);
    fold.cubicTo(11, 12, 11, 15, 9, 17);
    p.setBrush(Qt::NoBrush);
    p.drawPath(fold);

    // Sound reaching the ear.
    p.setPen(QPen(Qt::black, 1));
    p.drawLine(QPointF(16, 13), QPointF(18, 11));
    p.drawLine(QPointF(16, 17), QPointF(19, 16));

    const double sp = 3.6;
    const QPointF a = snapped(QPointF(21, 23), sp, true, 1.4);
    const QPointF b = snapped(QPointF(27.5, 20), sp, true, 1.4);
    p.fillPath(NotePaths::beamed({a, b}, sp, 1, 1.4), Qt::black);
    // The heads are painted blue over the black ones that beamed already drew.
    p.fillPath(NotePaths::head(NoteValue::Quarter, a, sp), QColor(0, 0, 255));
    p.fillPath(NotePaths::head(NoteValue::Quarter, b, sp), QColor(0, 0, 255));
    p.end();
    return fromPainted(image, windowsColours());
}
