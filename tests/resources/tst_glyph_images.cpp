// Cutting button glyphs out of their bitmaps: the bottom-left colour becomes transparent, every other
// pixel keeps its colour, the n-th image is cut from the right place; and the committed glyph bitmaps
// have the sizes and colours the buttons expect.

#include "resources/GlyphImages.h"

#include <QFile>
#include <QIcon>
#include <QPixmap>
#include <QtTest>

namespace {

// Each letter in the test pictures maps to an opaque colour. '.' and any other character give
// fully transparent black. Olive is the colour the committed bitmaps have at their bottom left
// (see committedGlyphs), so it is the one cut away in most rows.
QRgb colourOf(char c)
{
    switch (c) {
    case 'o':
        return qRgb(0x80, 0x80, 0x00); // olive
    case 'r':
        return qRgb(0xFF, 0x00, 0x00);
    case 'g':
        return qRgb(0x00, 0x80, 0x00);
    case 'k':
        return qRgb(0x00, 0x00, 0x00);
    case 'w':
        return qRgb(0xFF, 0xFF, 0xFF);
    default:
        return qRgba(0, 0, 0, 0); // '.': transparent
    }
}

// A picture from rows of colour letters; '.' is a fully transparent pixel.
QImage picture(const QStringList &rows, QImage::Format format = QImage::Format_ARGB32)
{
    // The picture is always drawn in ARGB32 first. Its width comes from the first row, so every
    // row must be at least as long.
    QImage image(static_cast<int>(rows.first().size()), static_cast<int>(rows.size()), QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, colourOf(rows[y][x].toLatin1()));
    // Every format except Indexed8 is a plain conversion. Indexed8 needs an explicit palette.
    if (format != QImage::Format_Indexed8)
        return image.convertToFormat(format);
    // Like a 16-colour bitmap after loading: an exact palette, no dithering.
    const QList<QRgb> palette{colourOf('o'), colourOf('r'), colourOf('g'), colourOf('k'), colourOf('w')};
    // With threshold and no dithering, each pixel takes its exact palette entry. The palette holds
    // only the five opaque colours, and the one indexed row here uses no '.'.
    return image.convertToFormat(format, palette, Qt::ThresholdDither | Qt::AvoidDither);
}

// The constructor loads the file. A file that cannot be read gives a null image.
QImage glyphFile(const QString &name)
{
    return QImage(QStringLiteral(BREVOLO_SOURCE_DIR "/resources/glyphs/%1.bmp").arg(name));
}

// Alpha is ignored, and black, white and every grey count as grey.
bool isGrey(QRgb c)
{
    return qRed(c) == qGreen(c) && qGreen(c) == qBlue(c);
}

} // namespace

class TestGlyphImages : public QObject
{
    Q_OBJECT

private slots:
    // twoImages is 6 columns by 3 rows, which makes two images of 3 columns each. The first is
    // "rog", "ggo", "orr", and its olive pixels (olive is the bottom-left colour) become '.'. The
    // second is "wko", "wrr", "oww", which becomes "wk.", "wrr", ".ww".
    void cutsAndMasks_data()
    {
        QTest::addColumn<QImage>("bitmap");
        QTest::addColumn<int>("imageCount");
        QTest::addColumn<int>("index");
        QTest::addColumn<QImage>("expected");

        const QStringList twoImages{"rogwko", "ggowrr", "orroww"};
        QTest::newRow("first of two") << picture(twoImages) << 2 << 0 << picture({"r.g", "gg.", ".rr"});
        QTest::newRow("second of two") << picture(twoImages) << 2 << 1 << picture({"wk.", "wrr", ".ww"});
        // An Indexed8 source must still come out as the same ARGB32 image.
        QTest::newRow("indexed bitmap, as a BMP loads")
                << picture(twoImages, QImage::Format_Indexed8) << 2 << 1 << picture({"wk.", "wrr", ".ww"});
        QTest::newRow("one image") << picture({"ro", "or"}) << 1 << 0 << picture({"r.", ".r"});
        // 5 columns for 2 images give a width of 2 each, so the second image is columns 2 and 3
        // and the fifth column is never used. That image holds no olive, so nothing in it is cut
        // away.
        QTest::newRow("remainder column ignored") << picture({"rkgwk", "ogrwr"}) << 2 << 1 << picture({"gw", "rw"});
        // The transparent colour is the bitmap's bottom-left one, whatever it is; olive is then kept.
        QTest::newRow("white bottom-left") << picture({"wor", "wkw"}) << 1 << 0 << picture({".or", ".k."});
        // A half-transparent pixel of the transparent colour still counts as that colour.
        QImage faded = picture({"ro", "or"});
        // Olive at alpha 0x40 still matches the bottom-left olive on its colour channels, so it
        // too becomes transparent.
        faded.setPixel(1, 0, qRgba(0x80, 0x80, 0x00, 0x40));
        QTest::newRow("alpha ignored") << faded << 1 << 0 << picture({"r.", ".r"});
    }

    void cutsAndMasks()
    {
        QFETCH(QImage, bitmap);
        QFETCH(int, imageCount);
        QFETCH(int, index);
        QFETCH(QImage, expected);
        const QImage image = glyphImage(bitmap, imageCount, index);
        // Every cut comes back as ARGB32, even from an Indexed8 bitmap.
        QCOMPARE(image.format(), QImage::Format_ARGB32);
        QCOMPARE(image, expected);
    }

    // `two` is 4 columns wide. A count of 5 would leave each image less than one column, and index
    // 2 is past two images.
    void invalidRequestsGiveNull_data()
    {
        QTest::addColumn<QImage>("bitmap");
        QTest::addColumn<int>("imageCount");
        QTest::addColumn<int>("index");
        const QImage two = picture({"rgow", "orrw"});
        QTest::newRow("null bitmap") << QImage() << 1 << 0;
        QTest::newRow("no images") << two << 0 << 0;
        QTest::newRow("negative count") << two << -2 << 0;
        QTest::newRow("negative index") << two << 2 << -1;
        QTest::newRow("index past the end") << two << 2 << 2;
        QTest::newRow("more images than columns") << two << 5 << 0;
    }

    void invalidRequestsGiveNull()
    {
        QFETCH(QImage, bitmap);
        QFETCH(int, imageCount);
        QFETCH(int, index);
        QVERIFY(glyphImage(bitmap, imageCount, index).isNull());
    }

    // The bitmap holds two 2-column images, with olive at the bottom left. Normal shows the first
    // ("rk", "og" becomes "rk", ".g"), and Disabled shows the second ("wk", "ow" becomes "wk",
    // ".w"). The disabled look is therefore the bitmap's own second image.
    void iconHoldsNormalAndDisabledImages()
    {
        const QImage bitmap = picture({"rkwk", "ogow"});
        const QIcon icon = glyphIcon(bitmap, 2);
        const auto shown = [&icon](QIcon::Mode mode) {
            // Converted so that the comparison with an ARGB32 picture does not depend on the
            // pixmap's own format.
            return icon.pixmap(QSize(2, 2), mode).toImage().convertToFormat(QImage::Format_ARGB32);
        };
        QCOMPARE(shown(QIcon::Normal), picture({"rk", ".g"}));
        QCOMPARE(shown(QIcon::Disabled), picture({"wk", ".w"}));
        // A null bitmap gives a null icon rather than an empty one with null pixmaps.
        QVERIFY(glyphIcon(QImage(), 2).isNull());
    }

    void committedGlyphs_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("imageCount");
        QTest::addColumn<QSize>("imageSize");
        QTest::newRow("plus") << "plus" << 1 << QSize(14, 14);
        QTest::newRow("minus") << "minus" << 1 << QSize(14, 14);
        QTest::newRow("stopwatch") << "stopwatch" << 2 << QSize(16, 16);
        QTest::newRow("stop") << "stop" << 2 << QSize(16, 16);
        QTest::newRow("check") << "check" << 2 << QSize(18, 18);
        QTest::newRow("plus@2x") << "plus@2x" << 1 << QSize(28, 28);
        QTest::newRow("minus@2x") << "minus@2x" << 1 << QSize(28, 28);
        QTest::newRow("stopwatch@2x") << "stopwatch@2x" << 2 << QSize(32, 32);
        QTest::newRow("stop@2x") << "stop@2x" << 2 << QSize(32, 32);
        QTest::newRow("check@2x") << "check@2x" << 2 << QSize(36, 36);
    }

    void committedGlyphs()
    {
        QFETCH(QString, name);
        QFETCH(int, imageCount);
        QFETCH(QSize, imageSize);

        QFile file(QStringLiteral(BREVOLO_SOURCE_DIR "/resources/glyphs/%1.bmp").arg(name));
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The length check makes bytes 28 and 29, the bits-per-pixel field after the 14-byte file
        // header, readable. Only its low byte is compared.
        QVERIFY(bytes.startsWith("BM") && bytes.size() > 30);
        QCOMPARE(int(bytes[28]), 4); // bits per pixel: a 16-colour bitmap

        const QImage bitmap = glyphFile(name);
        // The images of one bitmap sit side by side, so the width is the image width times the
        // count and the height is one image's height.
        QCOMPARE(bitmap.size(), QSize(imageSize.width() * imageCount, imageSize.height()));
        QVERIFY(bitmap.colorCount() <= 16);
        // The bottom-left pixel must be olive, the colour glyphImage makes transparent.
        QCOMPARE(bitmap.pixel(0, bitmap.height() - 1), qRgb(0x80, 0x80, 0x00));

        for (int i = 0; i < imageCount; ++i) {
            const QImage image = glyphImage(bitmap, imageCount, i);
            QCOMPARE(image.size(), imageSize);
            // opaque must be more than one row's worth of pixels, and less than the whole area, so
            // at least one pixel stays transparent.
            int opaque = 0;
            int coloured = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QRgb c = image.pixel(x, y);
                    if (qAlpha(c) == 0)
                        continue;
                    ++opaque;
                    // A pixel counts as coloured when its channels differ. The normal image needs
                    // at least one such pixel, and the disabled image none.
                    coloured += isGrey(c) ? 0 : 1;
                }
            // Something to see, and a transparent surround for the button face to show through.
            QVERIFY(opaque > imageSize.width());
            QVERIFY(opaque < imageSize.width() * imageSize.height());
            if (i == 0)
                QVERIFY2(coloured > 0, "the normal image has colour");
            else
                QVERIFY2(coloured == 0, "the disabled image is grey");
        }
    }

    void doubleResolutionPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        // "@2x" goes before the file name's extension, or at the end when there is none. A dot in
        // a folder name is not taken as an extension.
        QTest::newRow("resource") << ":/glyphs/plus.bmp"
                                  << ":/glyphs/plus@2x.bmp";
        QTest::newRow("no extension") << "glyphs/plus"
                                      << "glyphs/plus@2x";
        QTest::newRow("dot in a folder only") << "a.b/plus"
                                              << "a.b/plus@2x";
    }

    void doubleResolutionPath()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        // The free function is qualified because this slot of the same name hides it inside the
        // class.
        QCOMPARE(::doubleResolutionPath(path), expected);
    }

    void iconOffersDoubleResolution_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("imageCount");
        QTest::addColumn<QSize>("imageSize");
        QTest::newRow("stopwatch") << "stopwatch" << 2 << QSize(16, 16);
        QTest::newRow("stop") << "stop" << 2 << QSize(16, 16);
        QTest::newRow("check") << "check" << 2 << QSize(18, 18);
    }

    // At ratio 2 the icon shows the double-resolution images, whose round and slanted edges are drawn inside
    // the 2 x 2 blocks a doubled 1x image would have; at ratio 1 the 1x images, as before.
    void iconOffersDoubleResolution()
    {
        QFETCH(QString, name);
        QFETCH(int, imageCount);
        QFETCH(QSize, imageSize);
        const QString path = QStringLiteral(BREVOLO_SOURCE_DIR "/resources/glyphs/%1.bmp").arg(name);
        const QIcon icon = glyphIcon(path, imageCount);
        const QImage single = glyphFile(name);
        const QImage twice = glyphFile(name + QStringLiteral("@2x"));
        // The Normal mode is the bitmap's first image, and Disabled is its second.
        for (const auto &[mode, index] : {std::pair(QIcon::Normal, 0), std::pair(QIcon::Disabled, 1)}) {
            const QPixmap atOne = icon.pixmap(imageSize, 1.0, mode);
            QCOMPARE(atOne.toImage().convertToFormat(QImage::Format_ARGB32), glyphImage(single, imageCount, index));
            // The pixmap asked for at ratio 2 must equal the image cut from the @2x file, not the
            // 1x image scaled up.
            const QPixmap atTwo = icon.pixmap(imageSize, 2.0, mode);
            QCOMPARE(atTwo.devicePixelRatio(), 2.0);
            QImage shown = atTwo.toImage().convertToFormat(QImage::Format_ARGB32);
            shown.setDevicePixelRatio(1);
            QCOMPARE(shown, glyphImage(twice, imageCount, index));
            // Scans the 2 x 2 blocks at even coordinates. Any block whose four pixels are not all
            // equal shows the picture is finer than a doubled 1x image. The @2x sizes are 32 and
            // 36, both even, so x + 1 and y + 1 stay inside.
            bool finer = false;
            for (int y = 0; y < shown.height() && !finer; y += 2)
                for (int x = 0; x < shown.width() && !finer; x += 2)
                    finer = shown.pixel(x, y) != shown.pixel(x + 1, y) || shown.pixel(x, y) != shown.pixel(x, y + 1)
                            || shown.pixel(x, y) != shown.pixel(x + 1, y + 1);
            QVERIFY2(finer, "the double-resolution image is more than the 1x one doubled");
        }
    }
};

// QIcon and QPixmap need a GUI application, so this test does not use the GUI-less main.
QTEST_MAIN(TestGlyphImages)
#include "tst_glyph_images.moc"
