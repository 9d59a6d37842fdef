// Draws every picture of the window and writes them into one folder.
//   makepictures [--png PREVIEWDIR] [OUTPUTDIR]
// The output is the same, byte for byte, on every run.

#include "BackgroundPainter.h"
#include "BmpWriter.h"
#include "ColourQuantiser.h"
#include "IcoWriter.h"
#include "IconPainter.h"
#include "NotePicturePainter.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QStringList>

#include <cstdio>
#include <functional>

namespace {

// Empty unless --png names a folder; then each picture is also saved there as a PNG for
// inspection.
QString previewDir;

// Saves under the name's complete base name with .png, so "sfondo.jpg" becomes "sfondo.png"; a
// failed preview save does not count as a failure.
void preview(const QString &name, const QImage &image)
{
    if (!previewDir.isEmpty())
        image.save(previewDir + "/" + QFileInfo(name).completeBaseName() + ".png");
}

// 2835 dots per metre is about 72 dpi. With optimized and progressive writing off and the picture
// turned to 8-bit grey first, the result is a plain baseline greyscale JPEG at quality 90.
bool writeJpeg(const QString &path, QImage image)
{
    image.setDotsPerMeterX(2835);
    image.setDotsPerMeterY(2835);
    QImageWriter writer(path, "jpeg");
    writer.setQuality(90);
    writer.setOptimizedWrite(false);
    writer.setProgressiveScanWrite(false);
    return writer.write(image.convertToFormat(QImage::Format_Grayscale8));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const int png = args.indexOf("--png");
    // --png is taken only when another argument follows it; a trailing --png stays in args and, if
    // it comes first, is read as the output folder.
    if (png >= 0 && png + 1 < args.size()) {
        previewDir = args.at(png + 1);
        // Dropping the flag and its folder leaves the output folder, if given, as the first
        // argument.
        args.remove(png, 2);
        QDir().mkpath(previewDir);
    }
    // With no argument left, the folder fixed at build time by MAKEPICTURES_OUTPUT_DIR is used.
    const QDir out(args.isEmpty() ? QStringLiteral(MAKEPICTURES_OUTPUT_DIR) : args.first());
    if (!QDir().mkpath(out.path())) {
        std::fprintf(stderr, "makepictures: cannot create %s\n", qPrintable(out.path()));
        return 1;
    }

    // Each write is done before being ANDed in, so one failure doesn't stop later files; it only
    // makes the exit code 1.
    bool ok = true;
    // 24-bit bitmaps at 72 dpi: Qt's writer gives the bottom-up, 4-byte-padded layout
    // with a plain BITMAPINFOHEADER the window's loader reads.
    auto bmp24 = [&](const QString &name, const QImage &image) {
        preview(name, image);
        QImage rgb = image.convertToFormat(QImage::Format_RGB32);
        rgb.setDotsPerMeterX(2835);
        rgb.setDotsPerMeterY(2835);
        ok = rgb.save(out.filePath(name), "bmp") && ok;
    };
    auto icon = [&](const QString &name, const IconPainter::Icon &i, int bits) {
        // The preview shows a pixel as fully transparent wherever the mask's red channel is
        // non-zero, while the .ico gets the indexed picture and mask separately at the given bit
        // depth.
        QImage shown = i.indexed.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (qRed(i.transparent.pixel(x, y)))
                    shown.setPixel(x, y, qRgba(0, 0, 0, 0));
        preview(name, shown);
        ok = IcoWriter::write(out.filePath(name), i.indexed, i.transparent, bits) && ok;
    };

    const QImage background = BackgroundPainter::background();
    preview("sfondo.jpg", background);
    ok = writeJpeg(out.filePath("sfondo.jpg"), background) && ok;

    // The pastel picture is reduced to an 8-bit palette so it can be written as an 8-bit bitmap.
    const QImage pastel = ColourQuantiser::toIndexed8(BackgroundPainter::pastel());
    preview("tavolozza.bmp", pastel);
    ok = BmpWriter::write8(out.filePath("tavolozza.bmp"), pastel) && ok;

    icon("icona.ico", IconPainter::windowIcon(), 8);
    // The same icon for the desktop's menu entry, at the sizes of the desktop's icon
    // theme, and scalable.
    for (int pixels : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
        const QString name = QString("velmora-%1.png").arg(pixels);
        const QImage image = IconPainter::windowIconAt(pixels);
        preview(name, image);
        ok = image.save(out.filePath(name), "png") && ok;
    }
    {
        QFile svg(out.filePath("velmora.svg"));
        // Counts as written only if the file opens and more than zero bytes go in.
        ok = svg.open(QIODevice::WriteOnly) && svg.write(IconPainter::windowIconSvg()) > 0 && ok;
    }
    icon("puntatore.ico", IconPainter::pointer(), 4);
    icon("puntatore_nota.ico", IconPainter::notePointer(), 4);

    bmp24("striscia.bmp", NotePicturePainter::strip());
    bmp24("chiave.bmp", NotePicturePainter::clef());
    bmp24("chiave_sfocata.bmp", NotePicturePainter::blurredClef());
    // Buttons and figures are numbered 1 to 7, giving pulsante1.bmp to figura7.bmp.
    for (int n = 1; n <= 7; ++n) {
        bmp24(QString("pulsante%1.bmp").arg(n), NotePicturePainter::button(n));
        bmp24(QString("figura%1.bmp").arg(n), NotePicturePainter::figure(n));
    }

    if (!ok) {
        std::fprintf(stderr, "makepictures: could not write every file into %s\n",
                     qPrintable(out.path()));
        return 1;
    }
    return 0;
}
