// The frame drawn for screens of other pixel ratios: the size and ratio of its bitmaps, the same geometry in
// logical pixels, the same picture at a finer resolution (not the 1x frame scaled up), tiles of a material that
// keep their logical size, and the fall-back to ratio 1 where a device frame would be too large.
// Everything goes through the pure RenderFrame; no window is involved.

#include "display/DevicePixels.h"
#include "display/FrameDrawing.h"
#include "FixedPalette.h"
#include "MainWindowDisplay.h"

#include <QtTest>

#include <algorithm>
#include <cmath>
#include <utility>

using namespace BrevoloDisplay;
using namespace BrevoloDisplay::Pipeline;

namespace {

// The main window's display, turned and in a transparency mode.
IndicatorState mainDisplay(const QString &text, std::int32_t angle, TQvTransparentMode mode)
{
    IndicatorState state = mainWindowDisplay(text);
    state.IndicatorAngle = angle;
    state.TransparentMode = mode;
    return state;
}

Frame render(const IndicatorState &state, QSize control, qreal ratio, const FrameMaterials &materials = {})
{
    Frame frame;
    RenderFrame(state, false, control, materials, fixedPalette(), frame, ratio);
    PremaskFrame(frame);
    return frame;
}

// The device pixel at the centre of logical pixel (x, y).
QPoint deviceCentre(int x, int y, qreal ratio)
{
    return {int(std::floor((x + 0.5) * ratio)), int(std::floor((y + 0.5) * ratio))};
}

// The frame's clip region as a picture of its bitmap's size, white inside; a lookup per pixel.
QImage clipPicture(const Frame &frame)
{
    QImage picture(frame.CanvasBitmap.size(), QImage::Format_RGB32);
    picture.fill(Qt::black);
    for (const QRect &rect : *frame.ClipRGN)
        for (int y = std::max(rect.top(), 0); y <= std::min(rect.bottom(), picture.height() - 1); ++y)
            for (int x = std::max(rect.left(), 0); x <= std::min(rect.right(), picture.width() - 1); ++x)
                picture.setPixel(x, y, qRgb(255, 255, 255));
    return picture;
}

// Whether the 3 x 3 pixels around (x, y) are one colour in the bitmap and in the clip picture: away from every
// edge, where any resolution must show the same.
bool awayFromEdges(const QImage &bitmap, const QImage &clip, int x, int y)
{
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
            const QPoint p(x + dx, y + dy);
            if (!bitmap.rect().contains(p) || bitmap.pixel(p) != bitmap.pixel(x, y)
                || clip.pixel(p) != clip.pixel(x, y))
                return false;
        }
    return true;
}

// Whether some ratio x ratio block of the bitmap holds two colours: an edge drawn inside a logical pixel, which
// a 1x frame scaled up never has.
bool hasMixedBlock(const QImage &image, int ratio)
{
    for (int y = 0; y + ratio <= image.height(); y += ratio)
        for (int x = 0; x + ratio <= image.width(); x += ratio)
            for (int dy = 0; dy < ratio; ++dy)
                for (int dx = 0; dx < ratio; ++dx)
                    if (image.pixel(x + dx, y + dy) != image.pixel(x, y))
                        return true;
    return false;
}

} // namespace

Q_DECLARE_METATYPE(IndicatorState)

class TestDeviceResolution : public QObject
{
    Q_OBJECT

private slots:
    void frameAtRatio_data()
    {
        QTest::addColumn<IndicatorState>("state");
        QTest::addColumn<qreal>("ratio");
        const IndicatorState upright = mainDisplay(QStringLiteral("12:34"), 0, tmBackOnly);
        const IndicatorState turned = mainDisplay(QStringLiteral("8.8:8"), 450, tmAll);
        for (qreal ratio : {1.0, 1.25, 1.5, 2.0, 3.0}) {
            QTest::addRow("upright at %g", ratio) << upright << ratio;
            QTest::addRow("turned at %g", ratio) << turned << ratio;
        }
    }

    // Size, ratio and geometry follow the ratio as they must, and every pixel away from an edge shows at the
    // ratio what it shows at 1, in the bitmap and in the clip region alike.
    void frameAtRatio()
    {
        QFETCH(IndicatorState, state);
        QFETCH(qreal, ratio);
        const QSize control = state.IndicatorAngle == 0 ? QSize(193, 65) : QSize(182, 182);
        const Frame logical = render(state, control, 1);
        const Frame device = render(state, control, ratio);

        const QSize deviceSize(qRound(control.width() * ratio), qRound(control.height() * ratio));
        QCOMPARE(device.CanvasBitmap.size(), deviceSize);
        QCOMPARE(device.CanvasBitmap.devicePixelRatio(), ratio);
        QCOMPARE(device.Premasked.size(), deviceSize);
        QCOMPARE(device.Premasked.devicePixelRatio(), ratio);
        QCOMPARE(device.devicePixelRatio, ratio);
        // The geometry is that of the logical pixels at every ratio.
        QVERIFY(device.polygons.BlackPolyPoly == logical.polygons.BlackPolyPoly);
        QVERIFY(device.polygons.blackVertex == logical.polygons.blackVertex);
        QVERIFY(device.polygons.GrayPOlyPoly == logical.polygons.GrayPOlyPoly);
        QVERIFY(device.polygons.grayVertex == logical.polygons.grayVertex);
        // The clip region covers the same area, within a logical pixel at each side.
        QVERIFY(device.ClipRGN && logical.ClipRGN);
        const QRect deviceBounds = device.ClipRGN->boundingRect();
        const QRect logicalBounds = logical.ClipRGN->boundingRect();
        for (const auto &[deviceEdge, logicalEdge] :
             {std::pair(deviceBounds.left(), logicalBounds.left()), std::pair(deviceBounds.top(), logicalBounds.top()),
              std::pair(deviceBounds.right() + 1, logicalBounds.right() + 1),
              std::pair(deviceBounds.bottom() + 1, logicalBounds.bottom() + 1)})
            QVERIFY2(std::abs(deviceEdge - logicalEdge * ratio) <= ratio,
                     qPrintable(QStringLiteral("edge %1 against %2").arg(deviceEdge).arg(logicalEdge)));

        const QImage logicalClip = clipPicture(logical);
        const QImage deviceClip = clipPicture(device);
        int compared = 0;
        for (int y = 0; y < control.height(); ++y)
            for (int x = 0; x < control.width(); ++x) {
                if (!awayFromEdges(logical.CanvasBitmap, logicalClip, x, y))
                    continue;
                const QPoint at = deviceCentre(x, y, ratio);
                QVERIFY2(device.CanvasBitmap.pixel(at) == logical.CanvasBitmap.pixel(x, y),
                         qPrintable(QStringLiteral("colour at (%1, %2)").arg(x).arg(y)));
                QVERIFY2(deviceClip.pixel(at) == logicalClip.pixel(x, y),
                         qPrintable(QStringLiteral("clip region at (%1, %2)").arg(x).arg(y)));
                ++compared;
            }
        // Most of the frame lies away from edges; a wrong size or placement cannot slip through untested.
        QVERIFY(compared > control.width() * control.height() / 3);

        if (ratio == std::floor(ratio) && ratio > 1)
            QVERIFY(hasMixedBlock(device.CanvasBitmap, int(ratio)));
    }

    // Tiles keep their size in logical pixels: at ratio 2 each material pixel covers 2 x 2 device pixels.
    void tiledMaterial_keepsItsLogicalSize()
    {
        IndicatorState state;
        state.OuterBevel = bkNone;
        state.InnerBevel = bkNone;
        state.MaterialMode = mmTile;
        QImage tile(7, 5, QImage::Format_RGB32);
        for (int y = 0; y < tile.height(); ++y)
            for (int x = 0; x < tile.width(); ++x)
                tile.setPixel(x, y, qRgb(x * 30, y * 50, 100));
        FrameMaterials materials;
        materials.back = tile;
        const QSize control(172, 36);
        const Frame logical = render(state, control, 1, materials);
        const Frame device = render(state, control, 2, materials);
        // Rows 0 and 1 are background: the gap of 2 pixels comes before the cells.
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < control.width(); ++x)
                for (const QPoint &d : {QPoint(0, 0), QPoint(1, 1)})
                    QVERIFY2(device.CanvasBitmap.pixel(2 * x + d.x(), 2 * y + d.y())
                                     == logical.CanvasBitmap.pixel(x, y),
                             qPrintable(QStringLiteral("(%1, %2)").arg(x).arg(y)));
    }

    void drawnAtRatioOne_data()
    {
        QTest::addColumn<QSize>("control");
        QTest::addColumn<qreal>("ratio");
        // 2800 x 2800 is 7.84 million pixels; three times as fine it would be 70.6 million, above the limit.
        QTest::newRow("device frame too large") << QSize(2800, 2800) << 3.0;
        QTest::newRow("ratio above the maximum") << QSize(172, 36) << 10.0;
        QTest::newRow("ratio not positive") << QSize(172, 36) << 0.0;
    }

    // Where a device frame cannot be drawn, the logical one is, rather than none.
    void drawnAtRatioOne()
    {
        QFETCH(QSize, control);
        QFETCH(qreal, ratio);
        IndicatorState state;
        state.IndicatorWidth = control.width();
        state.IndicatorHeight = control.height();
        const Frame frame = render(state, control, ratio);
        QCOMPARE(frame.CanvasBitmap.size(), control);
        QCOMPARE(frame.CanvasBitmap.devicePixelRatio(), 1.0);
        QCOMPARE(frame.devicePixelRatio, ratio);
    }
};

QTEST_GUILESS_MAIN(TestDeviceResolution)
#include "tst_device_resolution.moc"
