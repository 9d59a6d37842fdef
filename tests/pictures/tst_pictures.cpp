// The committed pictures: every file the window loads is there, in the exact layout the
// window and the icon loader expect, and readable by Qt at its size.

#include <QFile>
#include <QImage>
#include <QSet>
#include <QtEndian>
#include <QtTest>

namespace {

enum Kind { Bmp24, Bmp8, Ico8, Ico4, Jpeg };

const QString ResourcesDir = QStringLiteral(VELMORA_RESOURCES_DIR);

quint16 le16(const QByteArray &b, int at)
{
    return qFromLittleEndian<quint16>(b.constData() + at);
}

quint32 le32(const QByteArray &b, int at)
{
    return qFromLittleEndian<quint32>(b.constData() + at);
}

quint16 be16(const QByteArray &b, int at)
{
    return qFromBigEndian<quint16>(b.constData() + at);
}

QByteArray readAll(const QString &name)
{
    QFile file(ResourcesDir + "/" + name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

Q_DECLARE_METATYPE(Kind)

class TestPictures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pictureFile_data();
    void pictureFile();
    void pointerMasks_data();
    void pointerMasks();
    void menuEntryIcon_data();
    void menuEntryIcon();
    void flagsCountable_data();
    void flagsCountable();
};

void TestPictures::pictureFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("bytes"); // -1: any
    QTest::addColumn<bool>("threeColours");

    QTest::newRow("sfondo") << "sfondo.jpg" << Jpeg << QSize(906, 711) << -1 << false;
    QTest::newRow("icona") << "icona.ico" << Ico8 << QSize(32, 32) << 2238 << false;
    QTest::newRow("puntatore") << "puntatore.ico" << Ico4 << QSize(32, 32) << 766 << false;
    QTest::newRow("puntatore_nota") << "puntatore_nota.ico" << Ico4 << QSize(32, 32) << 766 << false;
    QTest::newRow("tavolozza") << "tavolozza.bmp" << Bmp8 << QSize(886, 691) << 614686 << false;
    QTest::newRow("striscia") << "striscia.bmp" << Bmp24 << QSize(300, 100) << 90054 << false;
    QTest::newRow("chiave") << "chiave.bmp" << Bmp24 << QSize(50, 80) << 12214 << false;
    QTest::newRow("chiave_sfocata") << "chiave_sfocata.bmp" << Bmp24 << QSize(50, 80) << 12214 << false;

    const QSize buttons[] = {{84, 66}, {73, 62}, {86, 61}, {54, 54}, {72, 62}, {60, 51}, {51, 50}};
    const int buttonBytes[] = {16686, 13694, 15914, 8910, 13446, 9234, 7854};
    const QSize figures[] = {{103, 197}, {102, 197}, {95, 197}, {96, 201}, {90, 199}, {106, 236}, {90, 201}};
    const int figureBytes[] = {61518, 60730, 56790, 57942, 54182, 75574, 54726};
    for (int i = 0; i < 7; ++i) {
        const QString button = QString("pulsante%1.bmp").arg(i + 1);
        QTest::newRow(qPrintable(button)) << button << Bmp24 << buttons[i] << buttonBytes[i] << false;
        const QString figure = QString("figura%1.bmp").arg(i + 1);
        QTest::newRow(qPrintable(figure)) << figure << Bmp24 << figures[i] << figureBytes[i] << true;
    }
}

void TestPictures::pictureFile()
{
    QFETCH(QString, name);
    QFETCH(Kind, kind);
    QFETCH(QSize, size);
    QFETCH(int, bytes);
    QFETCH(bool, threeColours);

    const QByteArray data = readAll(name);
    QVERIFY2(!data.isEmpty(), qPrintable(name + " is missing or empty"));
    if (bytes >= 0)
        QCOMPARE(data.size(), bytes);

    switch (kind) {
    case Bmp24:
    case Bmp8: {
        const int bits = kind == Bmp24 ? 24 : 8;
        QVERIFY(data.size() >= 54);
        QCOMPARE(data.left(2), QByteArray("BM"));
        QCOMPARE(le32(data, 2), quint32(data.size()));
        QCOMPARE(le32(data, 10), quint32(54 + (bits == 8 ? 1024 : 0)));
        QCOMPARE(le32(data, 14), 40u);
        QCOMPARE(int(le32(data, 18)), size.width());
        QCOMPARE(int(le32(data, 22)), size.height()); // positive: bottom-up
        QCOMPARE(le16(data, 28), quint16(bits));
        QCOMPARE(le32(data, 30), 0u);
        break;
    }
    case Ico8:
    case Ico4: {
        const int bits = kind == Ico8 ? 8 : 4;
        QVERIFY(data.size() >= 62);
        QCOMPARE(le16(data, 0), quint16(0));
        QCOMPARE(le16(data, 2), quint16(1)); // icon, not cursor
        QCOMPARE(le16(data, 4), quint16(1));
        QCOMPARE(uchar(data[6]), uchar(size.width()));
        QCOMPARE(uchar(data[7]), uchar(size.height()));
        QCOMPARE(le16(data, 12), quint16(bits));
        QCOMPARE(le32(data, 14), quint32(data.size() - 22));
        QCOMPARE(le32(data, 18), 22u);
        QCOMPARE(le32(data, 22), 40u);
        QCOMPARE(int(le32(data, 30)), 2 * size.height()); // colour bitmap plus mask
        QCOMPARE(le16(data, 36), quint16(bits));
        QCOMPARE(le32(data, 38), 0u);
        break;
    }
    case Jpeg: {
        QCOMPARE(data.left(2), QByteArray("\xff\xd8"));
        QCOMPARE(data.mid(2, 2), QByteArray("\xff\xe0"));
        QCOMPARE(data.mid(6, 5), QByteArray("JFIF\0", 5));
        // Walk the segments up to the first frame header: it must be baseline, greyscale.
        int at = 2;
        int frame = -1;
        while (at + 4 <= data.size() && uchar(data[at]) == 0xff) {
            const uchar marker = uchar(data[at + 1]);
            if (marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc) {
                frame = marker;
                break;
            }
            at += 2 + be16(data, at + 2);
        }
        QCOMPARE(frame, 0xc0);
        QVERIFY(at + 10 <= data.size());
        QCOMPARE(int(be16(data, at + 5)), size.height());
        QCOMPARE(int(be16(data, at + 7)), size.width());
        QCOMPARE(int(uchar(data[at + 9])), 1);
        break;
    }
    }

    const QImage image = QImage::fromData(data);
    QVERIFY2(!image.isNull(), qPrintable(name + " does not load"));
    QCOMPARE(image.size(), size);

    if (threeColours) {
        const QSet<QRgb> allowed{qRgb(255, 255, 255), qRgb(0, 0, 0), qRgb(0xc0, 0xc0, 0xc0)};
        QSet<QRgb> found;
        const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < rgb.height(); ++y)
            for (int x = 0; x < rgb.width(); ++x)
                found.insert(rgb.pixel(x, y));
        QCOMPARE(found, allowed);
    }
}

void TestPictures::pointerMasks_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("hasTransparency");

    QTest::newRow("window icon fully opaque") << "icona.ico" << false;
    QTest::newRow("pointer") << "puntatore.ico" << true;
    QTest::newRow("note pointer") << "puntatore_nota.ico" << true;
}

// A mask written inverted or upside down shows a pointer as a black square, or hides it.
void TestPictures::pointerMasks()
{
    QFETCH(QString, name);
    QFETCH(bool, hasTransparency);

    const QImage image = QImage::fromData(readAll(name)).convertToFormat(QImage::Format_ARGB32);
    QVERIFY(!image.isNull());
    int hidden = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            hidden += qAlpha(image.pixel(x, y)) == 0;
    if (!hasTransparency) {
        QCOMPARE(hidden, 0);
        return;
    }
    // Mostly see-through, with the drawing opaque, and the corner where nothing is drawn clear.
    QVERIFY2(hidden > 512 && hidden < 1024 - 64, qPrintable(QString::number(hidden)));
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(image.pixel(31, 0)), 0);
}

void TestPictures::menuEntryIcon_data()
{
    QTest::addColumn<int>("pixels");
    for (int pixels : {16, 22, 24, 32, 48, 64, 128, 256, 512})
        QTest::addRow("%d", pixels) << pixels;
}

// The menu entry's icon is drawn at each size the desktop's icon theme asks for, so that
// no launcher blows up a small one, and as SVG.
void TestPictures::menuEntryIcon()
{
    QFETCH(int, pixels);
    const QImage image = QImage::fromData(readAll(QStringLiteral("velmora-%1.png").arg(pixels)));
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), QSize(pixels, pixels));
    const QImage window = QImage::fromData(readAll(QStringLiteral("icona.ico")));
    // The window icon's drawing.
    const QImage scaled = window.scaled(pixels, pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_RGB32);
    const QImage drawn = image.convertToFormat(QImage::Format_RGB32);
    int alike = 0;
    for (int y = 0; y < pixels; ++y)
        for (int x = 0; x < pixels; ++x)
            alike += qAbs(qGray(scaled.pixel(x, y)) - qGray(drawn.pixel(x, y))) < 64;
    QVERIFY2(alike > pixels * pixels * 4 / 5, qPrintable(QStringLiteral("%1 of %2 pixels alike").arg(alike).arg(pixels * pixels)));

    const QByteArray svg = readAll(QStringLiteral("velmora.svg"));
    QVERIFY(svg.contains("<svg") && svg.contains("viewBox=\"0 0 32 32\"") && svg.contains("<path"));
}

void TestPictures::flagsCountable_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("area");             // where the note lies in the picture
    QTest::addColumn<int>("flags");
    QTest::addColumn<bool>("headBesideTheFlags"); // the head lies on the flags' side of the stem

    const int flags[] = {0, 0, 1, 2, 3, 4}; // values 2 to 7
    for (int n = 2; n <= 7; ++n) {
        for (const char *kind : {"pulsante", "figura"}) {
            const QString name = QStringLiteral("%1%2.bmp").arg(kind).arg(n);
            QTest::newRow(qPrintable(name)) << name << QRect() << flags[n - 2] << true;
        }
    }
    // The strip: seven notes in seven equal slots, stems up; the whole note has no stem.
    const int stripFlags[] = {3, 0, 1, 0, 2, -1, 4};
    for (int slot = 0; slot < 7; ++slot) {
        if (stripFlags[slot] < 0)
            continue;
        const int left = 300 * slot / 7;
        QTest::addRow("striscia.bmp, note %d", slot + 1)
            << "striscia.bmp" << QRect(left, 0, 300 * (slot + 1) / 7 - left, 100) << stripFlags[slot] << false;
    }
}

// Telling the short values apart is what the game teaches: along the column just beside
// the stem, on its flags' side, every flag is a dark stroke of its own, at least 2 px
// thick, parted from the next by at least 2 px of the picture's ground, with no shading
// in between.
void TestPictures::flagsCountable()
{
    QFETCH(QString, name);
    QFETCH(QRect, area);
    QFETCH(int, flags);
    QFETCH(bool, headBesideTheFlags);

    const QImage image = QImage::fromData(readAll(name)).convertToFormat(QImage::Format_RGB32);
    QVERIFY(!image.isNull());
    if (area.isNull())
        area = image.rect();
    const int ground = qGray(image.pixel(area.topLeft()));
    const auto dark = [&](int x, int y) { return qGray(image.pixel(x, y)) < 128; };
    const auto clear = [&](int x, int y) { return qAbs(qGray(image.pixel(x, y)) - ground) <= 12; };

    // The stem: the columns of the longest dark runs from top to bottom.
    QList<std::pair<int, int>> longest; // per column: the longest dark run's length and end row
    int tallest = 0;
    for (int x = area.left(); x <= area.right(); ++x) {
        std::pair<int, int> best{0, 0};
        for (int y = area.top(), run = 0; y <= area.bottom(); ++y) {
            run = dark(x, y) ? run + 1 : 0;
            if (run > best.first)
                best = {run, y};
        }
        longest.append(best);
        tallest = std::max(tallest, best.first);
    }
    int stemRight = -1;
    for (int x = area.left(); x <= area.right(); ++x)
        if (longest[x - area.left()].first >= tallest * 4 / 5)
            stemRight = x;
    QVERIFY(stemRight >= 0 && tallest >= 20);
    const auto [length, bottom] = longest[stemRight - area.left()];
    const int top = bottom - length + 1;

    // Beside the stem, top to bottom: strokes parted by at least two clear pixels.
    const int x = stemRight + 2;
    QList<int> strokes; // the thickest dark run of each
    QStringList shading;
    for (int y = top; y <= bottom;) {
        if (clear(x, y)) {
            ++y;
            continue;
        }
        int thickest = 0;
        int from = y;
        for (int run = 0; y <= bottom && !(clear(x, y) && (y == bottom || clear(x, y + 1))); ++y) {
            run = dark(x, y) ? run + 1 : 0;
            thickest = std::max(thickest, run);
        }
        if (thickest >= 2)
            strokes.append(thickest);
        else
            shading.append(QStringLiteral("rows %1-%2").arg(from).arg(y - 1));
    }
    const auto list = [](const QList<int> &l) {
        QStringList s;
        for (int v : l)
            s << QString::number(v);
        return s.join(u',');
    };
    QVERIFY2(shading.isEmpty(), qPrintable(QStringLiteral("shading beside the stem at column %1: %2")
                                               .arg(x).arg(shading.join(QStringLiteral(", ")))));
    QVERIFY2(strokes.size() == flags + (headBesideTheFlags ? 1 : 0),
             qPrintable(QStringLiteral("%1 strokes (%2 px thick) at column %3, rows %4-%5")
                            .arg(strokes.size()).arg(list(strokes)).arg(x).arg(top).arg(bottom)));
}

QTEST_GUILESS_MAIN(TestPictures)
#include "tst_pictures.moc"
