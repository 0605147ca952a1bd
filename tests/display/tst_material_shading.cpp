/*
 * Exercises the material shading and tiling routines with Qt Test. DarkenBitmap and LightenBitmap
 * shift the colour bytes of 24-bit images, and PrepareMaterials builds dark, light and
 * shadow-shaded copies of a material. TileOrigins lists the grid of tile positions covering a
 * frame, and FillWithMaterial and FillTiledAsTexture paint a material tiled or stretched. Helpers
 * in the anonymous namespace build padded images, patterned materials and background-filled
 * canvases, and tilingMismatch checks a painted canvas pixel by pixel. Each slot ending in _data
 * supplies rows to the slot of the same name, which Qt Test runs once per row; slots share only
 * the two constants and build fresh images each time.
 */
#include "display/MaterialShading.h"

#include <QPainter>
#include <QRegion>
#include <QTest>

#include <vector>

using namespace BrevoloDisplay;
using namespace BrevoloDisplay::Pipeline;

// moc discovers the private slots and Qt Test runs them in declaration order, grouped here as byte
// shading, material preparation, tile origins and painting.
class TestMaterialShading : public QObject
{
    Q_OBJECT

private slots:
    void shadeBytes_data();
    void shadeBytes();
    void shadeBytes_eachChannelOnItsOwn();
    void shadeBytes_otherFormatUntouched();

    void prepareMaterials_byShadowMode_data();
    void prepareMaterials_byShadowMode();
    void prepareMaterials_fromOpaqueFormats_data();
    void prepareMaterials_fromOpaqueFormats();
    void prepareMaterials_translucentFlattenedOntoBlack();
    void prepareMaterials_empty_data();
    void prepareMaterials_empty();

    void tileOrigins_data();
    void tileOrigins();
    void tileOrigins_hugeFrame_computedOnDemand();

    void fill_coversFrame_data();
    void fill_coversFrame();
    void fill_stretch_nearestPixel_whateverPainterHints();
    void fill_honoursClip_data();
    void fill_honoursClip();
    void fill_emptyMaterial_drawsNothing();
    void textureFill_equalsSeparateTiles_data();
    void textureFill_equalsSeparateTiles();
    void fill_manyTiles_switchesToTextureAboveBound();
};

namespace {

// Written into row padding so the shading tests can prove that bytes past the last pixel of a row
// are never altered.
constexpr uchar kPadMarker = 0xA5;
// Opaque (alpha 0xFF), so it equals what QImage::pixel returns from an RGB32 canvas; any pixel
// still holding it was not painted.
constexpr QRgb kBackground = 0xFF123456;

// A 24-bit image of width 3 (9 colour bytes, 3 padding bytes a row) with every colour byte set to
// value and the padding set to the marker.
QImage paddedImage(uchar value)
{
    // 3 pixels of 3 bytes give 9 bytes a row, and QImage aligns each scan line to 4 bytes, so
    // bytesPerLine comes to 12.
    QImage image(3, 2, QImage::Format_RGB888);
    for (int y = 0; y < image.height(); ++y) {
        uchar *row = image.scanLine(y);
        std::fill(row, row + 9, value);
        // Fills up to bytesPerLine rather than a fixed 12, so the helper writes only inside the
        // row.
        std::fill(row + 9, row + image.bytesPerLine(), kPadMarker);
    }
    return image;
}

// A material whose every pixel differs from its neighbours, so any misplaced tile shows.
QImage patterned(int width, int height, QImage::Format format = QImage::Format_RGB888)
{
    // Built opaque in ARGB32 and then converted, so in lower-depth formats the colours are those
    // left after conversion; tests read them back through pixel() rather than recomputing the
    // formula.
    QImage image(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(20 + x * 7 % 230, 40 + y * 13 % 210, (x * 31 + y * 17) % 256));
    return image.convertToFormat(format);
}

// RGB32 keeps every pixel opaque, so painted and unpainted pixels compare directly as QRgb values.
QImage canvas(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(kBackground);
    return image;
}

// Empty when target holds the material tiled from (0, 0) inside area and the background outside.
QString tilingMismatch(const QImage &target, const QImage &material, const QRegion &area)
{
    for (int y = 0; y < target.height(); ++y) {
        for (int x = 0; x < target.width(); ++x) {
            // Tiling from the origin means pixel (x, y) takes material pixel (x mod width, y mod
            // height); with a 30x20 material, (65, 47) expects material pixel (5, 7).
            const QRgb expected = area.contains(QPoint(x, y))
                    ? material.pixel(x % material.width(), y % material.height())
                    : kBackground;
            if (target.pixel(x, y) != expected)
                return QStringLiteral("pixel (%1, %2) is %3, expected %4")
                        .arg(x)
                        .arg(y)
                        .arg(target.pixel(x, y), 8, 16)
                        .arg(expected, 8, 16);
        }
    }
    return {};
}

} // namespace

void TestMaterialShading::shadeBytes_data()
{
    // The rows pin the clamping rule: darken subtracts the amount and floors at 0, lighten adds it
    // and caps at 255, zero or negative amounts change nothing, and amounts over 255 behave as
    // 255.
    QTest::addColumn<bool>("darken");
    QTest::addColumn<int>("amount");
    QTest::addColumn<int>("before");
    QTest::addColumn<int>("after");
    QTest::newRow("darken 64: 50 floors") << true << 64 << 50 << 0;
    QTest::newRow("darken 64: 64 reaches 0") << true << 64 << 64 << 0;
    // 200 - 64 = 136, clear of the floor.
    QTest::newRow("darken 64: 200") << true << 64 << 200 << 136;
    QTest::newRow("lighten 64: 191 reaches 255") << false << 64 << 191 << 255;
    QTest::newRow("lighten 64: 192 caps") << false << 64 << 192 << 255;
    QTest::newRow("lighten 64: 100") << false << 64 << 100 << 164;
    QTest::newRow("darken 32: 100") << true << 32 << 100 << 68;
    QTest::newRow("darken 0 leaves") << true << 0 << 77 << 77;
    // A negative amount must not turn darkening into lightening.
    QTest::newRow("darken negative leaves") << true << -5 << 77 << 77;
    QTest::newRow("lighten negative leaves") << false << -5 << 77 << 77;
    QTest::newRow("darken above 255 acts as 255") << true << 300 << 255 << 0;
    QTest::newRow("lighten above 255 acts as 255") << false << 1000 << 0 << 255;
}

void TestMaterialShading::shadeBytes()
{
    QFETCH(bool, darken);
    QFETCH(int, amount);
    QFETCH(int, before);
    QFETCH(int, after);
    QImage image = paddedImage(static_cast<uchar>(before));
    // Guards the helper's layout: if rows were not 12 bytes, the padding checks below would read
    // the wrong bytes.
    QCOMPARE(image.bytesPerLine(), 12);
    if (darken)
        DarkenBitmap(image, amount);
    else
        LightenBitmap(image, amount);
    for (int y = 0; y < image.height(); ++y) {
        const uchar *row = image.constScanLine(y);
        for (int x = 0; x < 9; ++x)
            QCOMPARE(int{row[x]}, after);
        // The padding still holds the marker, showing the shading walks width times three bytes
        // per row, not bytesPerLine.
        for (int x = 9; x < 12; ++x)
            QCOMPARE(row[x], kPadMarker);
    }
}

void TestMaterialShading::shadeBytes_eachChannelOnItsOwn()
{
    QImage image(1, 1, QImage::Format_RGB888);
    // Channels clamp independently: darken 64 gives 200 - 64 = 136, 50 floors to 0, and 100 - 64 =
    // 36; lighten 120 then caps 136 at 255, turns 0 into 120 and 36 into 156.
    image.setPixel(0, 0, qRgb(200, 50, 100));
    DarkenBitmap(image, 64);
    QCOMPARE(image.pixel(0, 0), qRgb(136, 0, 36));
    LightenBitmap(image, 120);
    QCOMPARE(image.pixel(0, 0), qRgb(255, 120, 156));
}

void TestMaterialShading::shadeBytes_otherFormatUntouched()
{
    // Only 24-bit images are shaded; a 32-bit image passes through both calls byte for byte.
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(qRgb(100, 100, 100));
    const QImage before = image.copy();
    DarkenBitmap(image, 64);
    LightenBitmap(image, 64);
    QCOMPARE(image, before);
}

void TestMaterialShading::prepareMaterials_byShadowMode_data()
{
    // For the source (10, 100, 240) the shadow copy moves by 32 in the mode's direction: msmDark
    // gives (0, 68, 208), msmLight gives (42, 132, 255), and msmNone leaves it as it is.
    QTest::addColumn<TQvMaterialShadowMode>("mode");
    QTest::addColumn<QRgb>("shadow");
    QTest::newRow("msmDark") << msmDark << qRgb(0, 68, 208);
    QTest::newRow("msmLight") << msmLight << qRgb(42, 132, 255);
    QTest::newRow("msmNone") << msmNone << qRgb(10, 100, 240);
}

void TestMaterialShading::prepareMaterials_byShadowMode()
{
    QFETCH(TQvMaterialShadowMode, mode);
    QFETCH(QRgb, shadow);
    QImage material(5, 3, QImage::Format_RGB888); // 15 colour bytes and one byte of padding a row
    material.fill(QColor(10, 100, 240));
    const BackMaterialCopies copies = PrepareMaterials(material, mode);
    for (const QImage *copy : {&copies.D, &copies.L, &copies.LD}) {
        QCOMPARE(copy->format(), QImage::Format_RGB888);
        QCOMPARE(copy->size(), material.size());
    }
    // D and L do not depend on the mode: D is the source darkened by 64, (0, 36, 176), and L is
    // the source lightened by 64, (74, 164, 255).
    QImage expectD(material.size(), QImage::Format_RGB888);
    expectD.fill(QColor(0, 36, 176));
    QImage expectL(material.size(), QImage::Format_RGB888);
    expectL.fill(QColor(74, 164, 255));
    QImage expectLD(material.size(), QImage::Format_RGB888);
    expectLD.fill(QColor(shadow));
    QCOMPARE(copies.D, expectD);
    QCOMPARE(copies.L, expectL);
    QCOMPARE(copies.LD, expectLD);
    QCOMPARE(material.pixel(4, 2), qRgb(10, 100, 240)); // the source keeps its colours
}

void TestMaterialShading::prepareMaterials_fromOpaqueFormats_data()
{
    // Opaque sources of other formats are converted to RGB888 before shading, so the msmNone
    // shadow copy equals a plain conversion.
    QTest::addColumn<QImage>("material");
    QImage indexed(4, 2, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(10, 100, 240), qRgb(200, 0, 50), qRgb(255, 255, 255)});
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 4; ++x)
            indexed.setPixel(x, y, static_cast<uint>((x + y) % 3));
    QTest::newRow("indexed 8-bit") << indexed;
    QTest::newRow("RGB16") << patterned(7, 3, QImage::Format_RGB16);
    QTest::newRow("opaque ARGB32") << patterned(6, 4, QImage::Format_ARGB32);
    QTest::newRow("RGB32") << patterned(3, 5, QImage::Format_RGB32);
    QTest::newRow("mono") << patterned(9, 2, QImage::Format_Mono);
}

void TestMaterialShading::prepareMaterials_fromOpaqueFormats()
{
    QFETCH(QImage, material);
    // The expected shadow copy for msmNone, compared whole, including format and size.
    const QImage flat = material.convertToFormat(QImage::Format_RGB888);
    const BackMaterialCopies copies = PrepareMaterials(material, msmNone);
    QCOMPARE(copies.LD, flat);
    QCOMPARE(copies.D.format(), QImage::Format_RGB888);
    for (int y = 0; y < material.height(); ++y) {
        for (int x = 0; x < material.width(); ++x) {
            const QRgb source = material.pixel(x, y);
            const QRgb dark = copies.D.pixel(x, y);
            const QRgb light = copies.L.pixel(x, y);
            // Checked per channel against the source colours: D floors at source minus 64 and L
            // caps at source plus 64.
            QCOMPARE(qRed(dark), std::max(qRed(source) - 64, 0));
            QCOMPARE(qBlue(dark), std::max(qBlue(source) - 64, 0));
            QCOMPARE(qGreen(light), std::min(qGreen(source) + 64, 255));
        }
    }
}

void TestMaterialShading::prepareMaterials_translucentFlattenedOntoBlack()
{
    // Translucent pixels are flattened onto black before shading: (255, 100, 50) at alpha 128
    // becomes (128, 50, 25), roughly each channel times 128/255.
    QImage material(3, 1, QImage::Format_ARGB32);
    material.setPixel(0, 0, qRgba(255, 100, 50, 128));
    material.setPixel(1, 0, qRgba(200, 200, 200, 0));
    material.setPixel(2, 0, qRgba(1, 2, 3, 255));
    const BackMaterialCopies copies = PrepareMaterials(material, msmNone);
    QCOMPARE(copies.LD.format(), QImage::Format_RGB888);
    QCOMPARE(copies.LD.pixel(0, 0), qRgb(128, 50, 25));
    // Alpha 0 leaves black, whatever the colour channels hold.
    QCOMPARE(copies.LD.pixel(1, 0), qRgb(0, 0, 0));
    QCOMPARE(copies.LD.pixel(2, 0), qRgb(1, 2, 3));
    // Lightening the flattened black pixel gives 64 per channel, so shading is applied after
    // flattening.
    QCOMPARE(copies.L.pixel(1, 0), qRgb(64, 64, 64));
}

void TestMaterialShading::prepareMaterials_empty_data()
{
    // A null image and images with a zero dimension all count as empty.
    QTest::addColumn<QImage>("material");
    QTest::newRow("null") << QImage();
    QTest::newRow("zero width") << QImage(0, 5, QImage::Format_RGB32);
    QTest::newRow("zero height") << QImage(5, 0, QImage::Format_RGB888);
}

void TestMaterialShading::prepareMaterials_empty()
{
    QFETCH(QImage, material);
    for (TQvMaterialShadowMode mode : {msmDark, msmLight, msmNone}) {
        const BackMaterialCopies copies = PrepareMaterials(material, mode);
        // Empty input yields three null copies for every mode, not zero-sized images.
        QVERIFY(copies.D.isNull());
        QVERIFY(copies.L.isNull());
        QVERIFY(copies.LD.isNull());
    }
}

void TestMaterialShading::tileOrigins_data()
{
    QTest::addColumn<QSize>("material");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<QList<int>>("xs");
    QTest::addColumn<QList<int>>("ys");
    // Builds 0, step, 2*step and so on, count values in all.
    auto steps = [](int step, int count) {
        QList<int> values;
        for (int i = 0; i < count; ++i)
            values << i * step;
        return values;
    };
    // Origins are multiples of the material size starting at 0, one more than frame divided by
    // material in each direction: 100/30 = 3 gives four columns, 0 to 90, and 50/20 = 2 gives
    // three rows.
    QTest::newRow("30x20 over 100x50") << QSize(30, 20) << QSize(100, 50) << QList<int>{0, 30, 60, 90}
                                       << QList<int>{0, 20, 40};
    // 90/30 = 3 still gives four columns, so a tile that starts exactly at the frame edge is
    // included.
    QTest::newRow("30x20 over 90x40, last wholly outside")
            << QSize(30, 20) << QSize(90, 40) << QList<int>{0, 30, 60, 90} << QList<int>{0, 20, 40};
    QTest::newRow("10x10 over 193x65") << QSize(10, 10) << QSize(193, 65) << steps(10, 20) << steps(10, 7);
    // A frame smaller than one tile, an empty frame and a negative frame all still yield the
    // single origin (0, 0).
    QTest::newRow("larger than frame") << QSize(300, 100) << QSize(193, 65) << QList<int>{0} << QList<int>{0};
    QTest::newRow("empty frame") << QSize(10, 10) << QSize(0, 0) << QList<int>{0} << QList<int>{0};
    QTest::newRow("negative frame as empty") << QSize(10, 10) << QSize(-25, -1) << QList<int>{0} << QList<int>{0};
    // A material with a zero dimension yields no origins at all.
    QTest::newRow("zero-width material") << QSize(0, 10) << QSize(193, 65) << QList<int>{} << QList<int>{};
    QTest::newRow("zero-height material") << QSize(10, 0) << QSize(193, 65) << QList<int>{} << QList<int>{};
}

void TestMaterialShading::tileOrigins()
{
    QFETCH(QSize, material);
    QFETCH(QSize, frame);
    QFETCH(QList<int>, xs);
    QFETCH(QList<int>, ys);
    // Expected origins go column by column, all rows of x = 0 before x = step, matching the order
    // TileOrigins yields them.
    std::vector<QPoint> expected;
    for (int x : xs) // columns outside, rows inside
        for (int y : ys)
            expected.emplace_back(x, y);
    const TileOrigins tiles(material, frame);
    const std::vector<QPoint> actual(tiles.begin(), tiles.end());
    QCOMPARE(actual, expected);
    // count is 64-bit and must equal both the number of origins iterated and columns times rows.
    QCOMPARE(tiles.count(), static_cast<std::int64_t>(expected.size()));
    QCOMPARE(tiles.columns() * tiles.rows(), tiles.count());
}

void TestMaterialShading::tileOrigins_hugeFrame_computedOnDemand()
{
    // 32768 columns times 32768 rows is 2^30 origins; the test reaches them only through count and
    // at, never by iterating.
    const TileOrigins tiles(QSize(1, 1), QSize(32767, 32767));
    QCOMPARE(tiles.columns(), std::int64_t{32768});
    QCOMPARE(tiles.count(), std::int64_t{32768} * 32768);
    // Index i maps to column i / rows and row i % rows, so 32767 is the last origin of column 0
    // and 32768 starts column 1.
    QCOMPARE(tiles.at(32767), QPoint(0, 32767));
    QCOMPARE(tiles.at(32768), QPoint(1, 0));
    QCOMPARE(tiles.at(tiles.count() - 1), QPoint(32767, 32767));
}

void TestMaterialShading::fill_coversFrame_data()
{
    QTest::addColumn<QSize>("materialSize");
    QTest::addColumn<QSize>("frame");
    QTest::addColumn<int>("draws");
    // The return value counts draws: 4 x 3 = 12, and 90x40 also gives 12 because the tiles at x =
    // 90 and y = 40 are counted.
    QTest::newRow("30x20 over 100x50") << QSize(30, 20) << QSize(100, 50) << 12;
    QTest::newRow("30x20 over 90x40") << QSize(30, 20) << QSize(90, 40) << 12;
    // 193/10 = 19 gives 20 columns and 65/10 = 6 gives 7 rows, so 140 draws; for 7x3, 27 + 1 = 28
    // columns and 21 + 1 = 22 rows.
    QTest::newRow("10x10 over 193x65") << QSize(10, 10) << QSize(193, 65) << 140;
    QTest::newRow("7x3 over 193x65") << QSize(7, 3) << QSize(193, 65) << 28 * 22;
}

void TestMaterialShading::fill_coversFrame()
{
    QFETCH(QSize, materialSize);
    QFETCH(QSize, frame);
    QFETCH(int, draws);
    const QImage material = patterned(materialSize.width(), materialSize.height());
    QImage target = canvas(frame.width(), frame.height());
    {
        QPainter painter(&target);
        QCOMPARE(FillWithMaterial(painter, material, mmTile, frame), draws);
    }
    // The frame equals the canvas here, so every pixel must carry the tiled material.
    const QString mismatch = tilingMismatch(target, material, QRegion(target.rect()));
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

void TestMaterialShading::fill_stretch_nearestPixel_whateverPainterHints()
{
    QImage material(2, 2, QImage::Format_RGB888);
    // Stretched over a 10x10 frame, each material pixel covers a 5x5 block.
    const QRgb colours[2][2] = {{qRgb(255, 0, 0), qRgb(0, 255, 0)}, {qRgb(0, 0, 255), qRgb(250, 250, 0)}};
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            material.setPixel(x, y, colours[y][x]);
    for (bool smoothHint : {false, true}) {
        QImage target = canvas(12, 12);
        {
            QPainter painter(&target);
            // Both hint settings must give hard-edged blocks, and the hint must read the same
            // after the fill.
            painter.setRenderHint(QPainter::SmoothPixmapTransform, smoothHint);
            QCOMPARE(FillWithMaterial(painter, material, mmStretch, QSize(10, 10)), 1);
            QCOMPARE(painter.testRenderHint(QPainter::SmoothPixmapTransform), smoothHint);
        }
        for (int y = 0; y < 12; ++y) {
            for (int x = 0; x < 12; ++x) {
                // Rows and columns 10 and 11 lie outside the frame and keep the background.
                const QRgb expected = x < 10 && y < 10 ? colours[y / 5][x / 5] : kBackground;
                QCOMPARE(target.pixel(x, y), expected);
            }
        }
    }
}

void TestMaterialShading::fill_honoursClip_data()
{
    QTest::addColumn<TQvMaterialMode>("mode");
    QTest::newRow("tile") << mmTile;
    QTest::newRow("stretch") << mmStretch;
}

void TestMaterialShading::fill_honoursClip()
{
    QFETCH(TQvMaterialMode, mode);
    // Stretched over a frame of its own size, the material lands unscaled, like a single tile.
    const QImage material = mode == mmTile ? patterned(9, 7) : patterned(40, 30);
    // Two overlapping rectangles form a non-rectangular clip; painting outside it must leave the
    // background.
    const QRegion clip = QRegion(QRect(5, 4, 20, 15)).united(QRect(28, 20, 6, 9));
    QImage target = canvas(40, 30);
    {
        QPainter painter(&target);
        painter.setClipRegion(clip);
        FillWithMaterial(painter, material, mode, target.size());
    }
    const QString mismatch = tilingMismatch(target, material, clip);
    QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
}

void TestMaterialShading::fill_emptyMaterial_drawsNothing()
{
    for (TQvMaterialMode mode : {mmStretch, mmTile}) {
        // A null image and a zero-width one must both return 0 and leave the canvas equal to a
        // fresh one.
        for (const QImage &material : {QImage(), QImage(0, 4, QImage::Format_RGB888)}) {
            QImage target = canvas(8, 8);
            {
                QPainter painter(&target);
                QCOMPARE(FillWithMaterial(painter, material, mode, target.size()), 0);
            }
            QCOMPARE(target, canvas(8, 8));
        }
    }
}

void TestMaterialShading::textureFill_equalsSeparateTiles_data()
{
    QTest::addColumn<QImage>("material");
    QTest::addColumn<bool>("clipped");
    // The rows cover formats where a texture fill could differ from separate draws: indexed,
    // two-colour mono, translucent ARGB32 blended over the background, and a 1x1 material, with
    // and without a clip.
    QTest::newRow("RGB888") << patterned(7, 5) << false;
    QTest::newRow("RGB888 clipped") << patterned(7, 5) << true;
    QTest::newRow("indexed 8-bit") << patterned(4, 6, QImage::Format_Indexed8) << false;
    QImage mono(5, 3, QImage::Format_Mono);
    mono.setColorTable({qRgb(200, 30, 0), qRgb(0, 60, 220)});
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            mono.setPixel(x, y, static_cast<uint>((x * y + x) % 2));
    QTest::newRow("mono, two colours") << mono << true;
    QImage translucent(3, 4, QImage::Format_ARGB32);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 3; ++x)
            translucent.setPixel(x, y, qRgba(250 - 60 * x, 30 * y, 90, 40 + 70 * x));
    QTest::newRow("translucent ARGB32") << translucent << false;
    QTest::newRow("1x1") << patterned(1, 1) << true;
}

void TestMaterialShading::textureFill_equalsSeparateTiles()
{
    QFETCH(QImage, material);
    QFETCH(bool, clipped);
    // A frame smaller than the 40x30 canvas, whose edges do not fall on tile boundaries for these
    // material sizes.
    const QSize frame(37, 23);
    const QRegion clip = QRegion(QRect(3, 2, 25, 14)).united(QRect(20, 10, 15, 12));
    QImage separate = canvas(40, 30);
    QImage texture = separate.copy();
    {
        QPainter painter(&separate);
        if (clipped)
            painter.setClipRegion(clip);
        const int draws = FillWithMaterial(painter, material, mmTile, frame);
        // For this frame the canvas gets one draw per origin, as many as TileOrigins counts.
        QCOMPARE(draws, static_cast<int>(TileOrigins(material.size(), frame).count()));
    }
    {
        QPainter painter(&texture);
        if (clipped)
            painter.setClipRegion(clip);
        FillTiledAsTexture(painter, material, frame);
    }
    // Guards against both canvases matching only because nothing was painted.
    QVERIFY(separate != canvas(40, 30));
    QCOMPARE(texture, separate);
}

void TestMaterialShading::fill_manyTiles_switchesToTextureAboveBound()
{
    // The switch depends on the number of origins: 4096 are still drawn one by one, and any more
    // become one texture fill.
    const QImage dot = patterned(1, 1);
    QImage target = canvas(64, 64);
    {
        QPainter painter(&target);
        // 64 x 64 = 4096 draws: the bound itself, drawn one by one.
        QCOMPARE(FillWithMaterial(painter, dot, mmTile, QSize(63, 63)), 4096);
        // 64 x 65 draws: one texture fill.
        QCOMPARE(FillWithMaterial(painter, dot, mmTile, QSize(63, 64)), 1);
    }

    // A 1 x 1 and a 2 x 2 material over the largest frame the display renders, onto a small canvas.
    for (const QImage &material : {dot, patterned(2, 2)}) {
        target = canvas(64, 64);
        {
            QPainter painter(&target);
            // 32768 x 32768 origins far exceed the bound, so one texture fill returns 1, and the
            // visible 64x64 corner must still show the tiling from (0, 0).
            QCOMPARE(FillWithMaterial(painter, material, mmTile, QSize(32767, 32767)), 1);
        }
        const QString mismatch = tilingMismatch(target, material, QRegion(target.rect()));
        QVERIFY2(mismatch.isEmpty(), qPrintable(mismatch));
    }
}

// QTEST_GUILESS_MAIN creates a QCoreApplication, which is enough here because all painting targets
// QImage.
QTEST_GUILESS_MAIN(TestMaterialShading)
#include "tst_material_shading.moc"
