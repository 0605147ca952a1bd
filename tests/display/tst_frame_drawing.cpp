// The frame's pixels: bevel shades by angle, lit and unlit colours, the hover colour against the fore material,
// the clip region of the transparent modes, the back material's copies, and system colours through the palette.
// Everything goes through the pure RenderFrame with an explicit palette; no window is involved.

#include "display/BevelFaces.h"
#include "display/DevicePixels.h"
#include "display/FrameDrawing.h"
#include "display/FrameFills.h"
#include "display/MaterialShading.h"
#include "display/QuelvorLiquidIndicator.h"
#include "display/ScanConversion.h"
#include "display/ShapeSpanCache.h"

#include "SeededRandom.h"

#include <QtTest>

#include <limits>
#include <map>

using namespace BrevoloDisplay;
using namespace BrevoloDisplay::Pipeline;

namespace {

// The frame's pixel for a colour 0x00BBGGRR (red in the low byte).
QRgb pixelOf(TColor rgb)
{
    return qRgb(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
}

QPalette paletteWith(QColor window, QColor windowText)
{
    QPalette palette;
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::WindowText, windowText);
    return palette;
}

const QPalette &lightPalette()
{
    static const QPalette palette = paletteWith(QColor(240, 240, 240), Qt::black);
    return palette;
}

Frame render(const IndicatorState &state, bool moused = false, QSize control = QSize(),
             const FrameMaterials &materials = {}, const QPalette &palette = lightPalette())
{
    if (!control.isValid())
        control = QSize(state.IndicatorWidth, state.IndicatorHeight);
    Frame frame;
    RenderFrame(state, moused, control, materials, palette, frame);
    return frame;
}

// A pixel inside polygon `index` of a poly-polygon: the mean of its corners, checked to lie in the region.
QPoint pixelInside(const Tpoints &points, const Tintegers &counts, std::size_t index)
{
    std::size_t first = 0;
    for (std::size_t i = 0; i < index; ++i)
        first += std::size_t(counts[i]);
    QPoint sum;
    for (std::size_t i = 0; i < std::size_t(counts[index]); ++i)
        sum += points[first + i];
    return sum / counts[index];
}

QPoint litPixel(const Frame &frame, std::size_t index = 0)
{
    const PolygonLists &p = frame.polygons;
    return pixelInside(p.BlackPolyPoly, p.blackVertex, index);
}

QPoint unlitPixel(const Frame &frame, std::size_t index = 0)
{
    const PolygonLists &p = frame.polygons;
    return pixelInside(p.GrayPOlyPoly, p.grayVertex, index);
}

QRegion litRegion(const Frame &frame)
{
    const PolygonLists &p = frame.polygons;
    return PolyPolygonRegion(p.BlackPolyPoly, p.blackVertex, p.BlackN);
}

QRegion unlitRegion(const Frame &frame)
{
    const PolygonLists &p = frame.polygons;
    return PolyPolygonRegion(p.GrayPOlyPoly, p.grayVertex, p.GrayN);
}

// The default display (172 x 36, outer bevel raised 2 pixels, inner sunken 2, gap 2) showing a blank cell and an
// "8": the top rows 0-1 are the outer bevel, 2-3 the inner one, 4-5 the gap before the cells.
IndicatorState blankAndEight()
{
    IndicatorState state;
    state.SignNumber = 2;
    state.IndicatorString = QStringLiteral("8");
    return state;
}

// A picture of the frame's size whose every pixel differs from its neighbours, so that a material drawn anywhere
// but 1:1 in place is caught.
QImage gradient(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, qRgb((x * 3) % 256, (y * 7) % 256, (x + y * 5) % 256));
    return image;
}

// A material whose left half is wholly transparent and whose right half is half covered, over colours that must
// never show: whatever lies under a translucent pixel decides what the frame shows there.
QImage translucent(QSize size)
{
    QImage image(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            image.setPixel(x, y, x < size.width() / 2 ? qRgba(250, 0, 250, 0) : qRgba(200, 100, 40, 128));
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

FrameMaterials translucentMaterials(QSize size, bool withBack)
{
    FrameMaterials materials;
    if (withBack) {
        materials.back = translucent(size);
        BackMaterialCopies copies = PrepareMaterials(materials.back, msmNone);
        materials.backLight = copies.L;
        materials.backDark = copies.D;
        materials.backShadow = copies.LD;
    }
    materials.fore = translucent(size);
    return materials;
}

// How many pixels inside the window's outline differ from the bevels as their faces describe them: each face's four
// corners (inset and width as set, however wide) turned and centred like everything else, filled under the
// alternate rule in painting order, over the back colour. The indicator's margin has to keep the cells outside
// the outline, so that only the background and the bevels lie inside it; -1 when it does not.
int pixelsOffTheFaces(const IndicatorState &state)
{
    const QSize control =
            TQuelvorLiquidIndicator::TurnedSize(state.IndicatorWidth, state.IndicatorHeight, state.IndicatorAngle);
    const Frame frame = render(state, false, control);
    const Tpoints corners = PlacedIndicatorCorners(state, control);
    const QRegion outline = OutlineRegion(QPolygon(corners.begin(), corners.end()), 1);
    if (!((litRegion(frame) + unlitRegion(frame)) & outline).isEmpty())
        return -1;

    QImage expected(control, QImage::Format_RGB32);
    expected.fill(pixelOf(state.BackColor));
    const QRgb lighter = pixelOf(LighterColor(state.BevelColor, lightPalette()));
    const QRgb darker = pixelOf(DarkerColor(state.BevelColor, lightPalette()));
    const FacePairs pairs = QuarterFaces(BevelQuarter(state.IndicatorAngle));
    ScanConverter converter;
    PixelSpans spans;
    const auto paintBevel = [&](TQvBevelKind kind, int inset, int width) {
        if (kind == bkNone)
            return;
        Tpoints faces = BevelFacePoints(state.IndicatorWidth, state.IndicatorHeight, inset, width);
        PlaceInControl(faces, state, control);
        for (const bool first : {true, false}) {
            for (const BevelFace face : first ? pairs.first : pairs.second) {
                converter.convert(std::span<const TPoint>(faces.data() + 4 * face, 4), spans);
                FillSpans(expected, spans, (kind == bkUP) == first ? lighter : darker);
            }
        }
    };
    paintBevel(state.OuterBevel, 0, state.OuterBevelWidth);
    paintBevel(state.InnerBevel, state.OuterBevel != bkNone ? state.OuterBevelWidth : 0, state.InnerBevelWidth);

    int differing = 0;
    ForEachRowSpan(outline, expected.rect(), [&](int y, int left, int width) {
        for (int x = left; x < left + width; ++x)
            differing += frame.CanvasBitmap.pixel(x, y) != expected.pixel(x, y) ? 1 : 0;
    });
    return differing;
}

IndicatorState bevelled(int width, int height, int angle, TQvBevelKind outer, int outerWidth, TQvBevelKind inner,
                        int innerWidth)
{
    IndicatorState state;
    state.SignNumber = 2;
    state.IndicatorString = QStringLiteral("8");
    state.IndicatorWidth = width;
    state.IndicatorHeight = height;
    state.IndicatorAngle = angle;
    state.OuterBevel = outer;
    state.OuterBevelWidth = outerWidth;
    state.InnerBevel = inner;
    state.InnerBevelWidth = innerWidth;
    // The cells start below and right of the indicator, outside its outline.
    state.IndicatorGap = std::max(width, height) + 2;
    return state;
}

} // namespace

Q_DECLARE_METATYPE(IndicatorState)

class TestFrameDrawing : public QObject
{
    Q_OBJECT

private slots:
    void bevelQuarter_data()
    {
        QTest::addColumn<int>("angle");
        QTest::addColumn<int>("quarter");
        QTest::newRow("0") << 0 << 1;
        QTest::newRow("449") << 449 << 1;
        QTest::newRow("450 diagonal") << 450 << 2;
        QTest::newRow("900") << 900 << 2;
        QTest::newRow("1350 diagonal") << 1350 << 2;
        QTest::newRow("1351") << 1351 << 3;
        QTest::newRow("1800") << 1800 << 3;
        QTest::newRow("2250 diagonal") << 2250 << 4;
        QTest::newRow("2700") << 2700 << 4;
        QTest::newRow("3150 diagonal") << 3150 << 4;
        QTest::newRow("3151") << 3151 << 1;
        QTest::newRow("-450 is 3150") << -450 << 4;
        QTest::newRow("-900 is 2700") << -900 << 4;
        QTest::newRow("3600 is 0") << 3600 << 1;
        QTest::newRow("4050 is 450") << 4050 << 2;
        QTest::newRow("smallest int is 2752") << std::numeric_limits<int>::min() << 4;
    }

    void bevelQuarter()
    {
        QFETCH(int, angle);
        QFETCH(int, quarter);
        QCOMPARE(BevelQuarter(angle), quarter);
    }

    void quarterFaces_data()
    {
        QTest::addColumn<int>("quarter");
        QTest::addColumn<QList<int>>("first");
        QTest::addColumn<QList<int>>("second");
        QTest::newRow("1") << 1 << QList<int>{faceTop, faceLeft} << QList<int>{faceBottom, faceRight};
        QTest::newRow("2") << 2 << QList<int>{faceTop, faceRight} << QList<int>{faceLeft, faceBottom};
        QTest::newRow("3") << 3 << QList<int>{faceBottom, faceRight} << QList<int>{faceTop, faceLeft};
        QTest::newRow("4") << 4 << QList<int>{faceLeft, faceBottom} << QList<int>{faceRight, faceTop};
    }

    void quarterFaces()
    {
        QFETCH(int, quarter);
        QFETCH(QList<int>, first);
        QFETCH(QList<int>, second);
        const FacePairs pairs = QuarterFaces(quarter);
        QCOMPARE((QList<int>{pairs.first[0], pairs.first[1]}), first);
        QCOMPARE((QList<int>{pairs.second[0], pairs.second[1]}), second);
    }

    // The light falls from the upper left of the screen whatever the angle: a raised bevel is lighter on the
    // faces turned toward the top and the left, a sunken one darker there.
    void bevelShades_data()
    {
        QTest::addColumn<int>("outer");
        QTest::addColumn<int>("angle");
        QTest::addColumn<QPoint>("pixel");
        QTest::addColumn<bool>("lighter");
        // Upright, 172 x 36: outer faces at rows 0-1 and 34-35, columns 0-1 and 170-171.
        QTest::newRow("up 0 top") << int(bkUP) << 0 << QPoint(86, 0) << true;
        QTest::newRow("up 0 left") << int(bkUP) << 0 << QPoint(0, 18) << true;
        QTest::newRow("up 0 bottom") << int(bkUP) << 0 << QPoint(86, 35) << false;
        QTest::newRow("up 0 right") << int(bkUP) << 0 << QPoint(171, 18) << false;
        QTest::newRow("down 0 top") << int(bkDown) << 0 << QPoint(86, 0) << false;
        QTest::newRow("down 0 left") << int(bkDown) << 0 << QPoint(0, 18) << false;
        QTest::newRow("down 0 bottom") << int(bkDown) << 0 << QPoint(86, 35) << true;
        QTest::newRow("down 0 right") << int(bkDown) << 0 << QPoint(171, 18) << true;
        // A quarter turn in a 36 x 172 control: the unturned top face is now the left side, the right face the
        // top; both lit.
        QTest::newRow("up 900 unturned top, screen left") << int(bkUP) << 900 << QPoint(0, 86) << true;
        QTest::newRow("up 900 unturned right, screen top") << int(bkUP) << 900 << QPoint(18, 0) << true;
        QTest::newRow("up 900 unturned bottom, screen right") << int(bkUP) << 900 << QPoint(35, 86) << false;
        QTest::newRow("up 900 unturned left, screen bottom") << int(bkUP) << 900 << QPoint(18, 171) << false;
        // Upside down: the unturned bottom face is on top and lit.
        QTest::newRow("up 1800 screen top") << int(bkUP) << 1800 << QPoint(86, 0) << true;
        QTest::newRow("up 1800 screen right") << int(bkUP) << 1800 << QPoint(171, 18) << false;
        QTest::newRow("down 1800 screen left") << int(bkDown) << 1800 << QPoint(0, 18) << false;
    }

    void bevelShades()
    {
        QFETCH(int, outer);
        QFETCH(int, angle);
        QFETCH(QPoint, pixel);
        QFETCH(bool, lighter);
        IndicatorState state;
        state.OuterBevel = TQvBevelKind(outer);
        state.InnerBevel = bkNone;
        state.IndicatorAngle = angle;
        state.BevelColor = 0x604020; // red 0x20, green 0x40, blue 0x60
        const bool turned = angle % 1800 != 0;
        const Frame frame = render(state, false, turned ? QSize(36, 172) : QSize(172, 36));
        const QRgb expected = lighter ? qRgb(0x40, 0x60, 0x80) : qRgb(0x00, 0x20, 0x40);
        QCOMPARE(QString::number(frame.CanvasBitmap.pixel(pixel), 16), QString::number(expected, 16));
    }

    // The inner bevel lies inside the outer one and is shaded on its own: sunken by default.
    void innerBevel_insideTheOuter()
    {
        const Frame frame = render(IndicatorState{});
        const QImage &image = frame.CanvasBitmap;
        QCOMPARE(image.pixel(86, 1), qRgb(0xFD, 0xFD, 0xFD)); // outer top, raised: lighter
        QCOMPARE(image.pixel(86, 2), qRgb(0xBD, 0xBD, 0xBD)); // inner top, sunken: darker
        QCOMPARE(image.pixel(86, 33), qRgb(0xFD, 0xFD, 0xFD)); // inner bottom: lighter
        QCOMPARE(image.pixel(86, 34), qRgb(0xBD, 0xBD, 0xBD)); // outer bottom: darker
        QCOMPARE(image.pixel(86, 4), qRgb(0xDD, 0xDD, 0xDD)); // the gap shows the background
    }

    void litAndUnlitColours()
    {
        IndicatorState state = blankAndEight();
        state.NumberForeColor = 0x123456;
        state.NumberBackColor = 0xA0B0C0;
        state.BackColor = 0x0A0B0C;
        const Frame frame = render(state);
        // The blank cell gives eight unlit elements, the "8" seven lit segments and its unlit point.
        QCOMPARE(frame.polygons.BlackN, 7);
        QCOMPARE(frame.polygons.GrayN, 9);
        const QImage &image = frame.CanvasBitmap;
        for (std::size_t i = 0; i < 7; ++i) {
            const QPoint lit = litPixel(frame, i);
            QVERIFY(litRegion(frame).contains(lit));
            QCOMPARE(image.pixel(lit), qRgb(0x56, 0x34, 0x12));
        }
        for (std::size_t i = 0; i < 9; ++i) {
            const QPoint unlit = unlitPixel(frame, i);
            QVERIFY(unlitRegion(frame).contains(unlit));
            QCOMPARE(image.pixel(unlit), qRgb(0xC0, 0xB0, 0xA0));
        }
        QCOMPARE(image.pixel(5, 18), qRgb(0x0C, 0x0B, 0x0A)); // the gap: background
    }

    // The hover colour replaces the lit colour, and the fore material too, only with maColor or maBoth while
    // the mouse is over the control.
    void hoverColour_data()
    {
        QTest::addColumn<int>("action");
        QTest::addColumn<bool>("moused");
        QTest::addColumn<bool>("foreMaterial");
        QTest::addColumn<QString>("shows");
        QTest::newRow("none, hovered") << int(maNone) << true << false << "fore";
        QTest::newRow("colour, not hovered") << int(maColor) << false << false << "fore";
        QTest::newRow("colour, hovered") << int(maColor) << true << false << "hover";
        QTest::newRow("both, hovered") << int(maBoth) << true << false << "hover";
        QTest::newRow("width, hovered") << int(maWidth) << true << false << "fore";
        QTest::newRow("material, not hovered") << int(maColor) << false << true << "material";
        QTest::newRow("material, none hovered") << int(maNone) << true << true << "material";
        QTest::newRow("material, colour hovered") << int(maColor) << true << true << "hover";
        QTest::newRow("material, both hovered") << int(maBoth) << true << true << "hover";
        QTest::newRow("material, width hovered") << int(maWidth) << true << true << "material";
    }

    void hoverColour()
    {
        QFETCH(int, action);
        QFETCH(bool, moused);
        QFETCH(bool, foreMaterial);
        QFETCH(QString, shows);
        IndicatorState state = blankAndEight();
        state.MouseAction = TQvMouseAction(action);
        state.NumberForeColor = 0x204060;
        state.NumberForeColor1 = 0x0000FF;
        FrameMaterials materials;
        if (foreMaterial) {
            materials.fore = QImage(4, 4, QImage::Format_RGB32);
            materials.fore.fill(qRgb(10, 200, 30));
        }
        const Frame frame = render(state, moused, QSize(), materials);
        const QRgb expected = shows == u"hover" ? qRgb(255, 0, 0)
                : shows == u"fore"              ? qRgb(0x60, 0x40, 0x20)
                                                : qRgb(10, 200, 30);
        for (std::size_t i = 0; i < std::size_t(frame.polygons.BlackN); ++i)
            QCOMPARE(frame.CanvasBitmap.pixel(litPixel(frame, i)), expected);
        // The unlit elements and the background never change with the hover, nor take the fore material.
        QCOMPARE(frame.CanvasBitmap.pixel(unlitPixel(frame)), pixelOf(state.NumberBackColor));
        QCOMPARE(frame.CanvasBitmap.pixel(5, 18), pixelOf(state.BackColor));
    }

    // What stays visible in the transparent modes: bevels and lit elements, the unlit ones only with tmBackOnly,
    // the background never.
    void clipRegion_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("hasClip");
        QTest::addColumn<bool>("unlitVisible");
        QTest::newRow("none") << int(tmNone) << false << false;
        QTest::newRow("all") << int(tmAll) << true << false;
        QTest::newRow("back only") << int(tmBackOnly) << true << true;
    }

    void clipRegion()
    {
        QFETCH(int, mode);
        QFETCH(bool, hasClip);
        QFETCH(bool, unlitVisible);
        IndicatorState state = blankAndEight();
        state.TransparentMode = TQvTransparentMode(mode);
        const Frame frame = render(state);
        QCOMPARE(frame.ClipRGN.has_value(), hasClip);
        if (!hasClip)
            return;
        const QRegion &clip = *frame.ClipRGN;
        QVERIFY(clip.contains(QPoint(86, 0))); // outer bevel
        QVERIFY(clip.contains(QPoint(86, 3))); // inner bevel
        QVERIFY(!clip.contains(QPoint(86, 4))); // gap
        QVERIFY(!clip.contains(QPoint(5, 18))); // gap at the side
        QVERIFY(clip.contains(litPixel(frame)));
        QCOMPARE(clip.contains(unlitPixel(frame)), unlitVisible);
        // Nothing else: the eight faces and the elements, and not a pixel more.
        QRegion expected = litRegion(frame);
        if (unlitVisible)
            expected += unlitRegion(frame);
        for (const auto &[inset, width] : {std::pair{0, 2}, std::pair{2, 2}}) {
            Tpoints faces = BevelFacePoints(172, 36, inset, width);
            for (int face = 0; face < 4; ++face)
                expected += QRegion(QPolygon(faces.begin() + 4 * face, faces.begin() + 4 * face + 4));
        }
        QCOMPARE(clip, expected);
        // The frame itself is painted in full whatever the mode.
        QCOMPARE(frame.CanvasBitmap.pixel(5, 18), pixelOf(state.BackColor));
        QCOMPARE(frame.CanvasBitmap.pixel(unlitPixel(frame)), pixelOf(state.NumberBackColor));
    }

    // Nothing lit: the clip region holds the bevels alone.
    void clipRegion_nothingLit()
    {
        IndicatorState state;
        state.TransparentMode = tmAll;
        const Frame frame = render(state);
        QCOMPARE(frame.polygons.BlackN, 0);
        QVERIFY(frame.ClipRGN);
        QCOMPARE(frame.ClipRGN->boundingRect(), QRect(0, 0, 172, 36));
        QVERIFY(!frame.ClipRGN->contains(QPoint(86, 4)));
        QVERIFY(!frame.ClipRGN->intersects(unlitRegion(frame)));
    }

    // Without an outer bevel the inner one starts at the indicator's edge, and is all of the bevels there is.
    void innerBevelOnly_startsAtTheEdge()
    {
        IndicatorState state = blankAndEight();
        state.OuterBevel = bkNone;
        state.InnerBevel = bkDown;
        state.TransparentMode = tmAll;
        state.BevelColor = 0x808080;
        const Frame frame = render(state);
        const QImage &image = frame.CanvasBitmap;
        QCOMPARE(image.pixel(86, 0), qRgb(0x60, 0x60, 0x60)); // sunken: darker on top
        QCOMPARE(image.pixel(0, 18), qRgb(0x60, 0x60, 0x60));
        QCOMPARE(image.pixel(86, 35), qRgb(0xA0, 0xA0, 0xA0));
        QCOMPARE(image.pixel(86, 2), pixelOf(state.BackColor)); // the gap follows at once
        QRegion faces;
        const Tpoints points = BevelFacePoints(172, 36, 0, 2);
        for (int face = 0; face < 4; ++face)
            faces += QRegion(QPolygon(points.begin() + 4 * face, points.begin() + 4 * face + 4));
        QCOMPARE(frame.ClipRGN->subtracted(litRegion(frame)), faces);
        // The margin lost the outer bevel's width: the cells start at 2 + 2 = 4.
        QCOMPARE(frame.polygons.GrayPOlyPoly.front().y() >= 4, true);
    }

    // A back material textures the background, the bevels (lighter and darker copies) and the unlit elements
    // (the shadow copy); the lit elements stay a solid colour.
    void backMaterial_texturesAllButTheLit()
    {
        IndicatorState state = blankAndEight();
        FrameMaterials materials;
        materials.back = gradient(QSize(172, 36));
        BackMaterialCopies copies = PrepareMaterials(materials.back, msmDark);
        materials.backLight = copies.L;
        materials.backDark = copies.D;
        materials.backShadow = copies.LD;
        const Frame frame = render(state, false, QSize(), materials);
        const QImage &image = frame.CanvasBitmap;
        const QPoint background(5, 18), lighterFace(86, 0), darkerFace(86, 35), unlit = unlitPixel(frame);
        QCOMPARE(image.pixel(background), materials.back.pixel(background));
        QCOMPARE(image.pixel(lighterFace), copies.L.pixel(lighterFace));
        QCOMPARE(image.pixel(darkerFace), copies.D.pixel(darkerFace));
        QCOMPARE(image.pixel(unlit), copies.LD.pixel(unlit));
        QVERIFY(copies.LD.pixel(unlit) != materials.back.pixel(unlit));
        for (std::size_t i = 0; i < std::size_t(frame.polygons.BlackN); ++i)
            QCOMPARE(image.pixel(litPixel(frame, i)), pixelOf(state.NumberForeColor));
    }

    // A frame bitmap is reused from render to render; what an earlier state left in it must never show through a
    // translucent material. The state is rendered twice, since a fault may only show once the bitmap was reused.
    void reusedFrame_matchesAFreshOne_data()
    {
        QTest::addColumn<IndicatorState>("before");
        QTest::addColumn<QSize>("beforeControl");
        QTest::addColumn<bool>("withBack");
        IndicatorState otherColours = blankAndEight();
        otherColours.BackColor = 0x00FF00;
        otherColours.NumberForeColor = 0xFF0000;
        otherColours.NumberBackColor = 0x0000FF;
        IndicatorState otherText = blankAndEight();
        otherText.IndicatorString = QStringLiteral("1.");
        otherText.IndicatorKind = ik5x7matrix;
        const QSize same(172, 36);
        QTest::newRow("other colours") << otherColours << same << true;
        QTest::newRow("other text and kind") << otherText << same << true;
        QTest::newRow("other size") << otherColours << QSize(90, 20) << true;
        QTest::newRow("fore material alone") << otherColours << same << false;
    }

    void reusedFrame_matchesAFreshOne()
    {
        QFETCH(IndicatorState, before);
        QFETCH(QSize, beforeControl);
        QFETCH(bool, withBack);
        const IndicatorState state = blankAndEight();
        const QSize control(172, 36);
        const FrameMaterials materials = translucentMaterials(control, withBack);
        Frame reused;
        RenderFrame(before, false, beforeControl, materials, lightPalette(), reused);
        for (int round = 0; round < 2; ++round) {
            RenderFrame(state, false, control, materials, lightPalette(), reused);
            QCOMPARE(reused.CanvasBitmap, render(state, false, control, materials).CanvasBitmap);
        }
    }

    // A frame keeps its bevels' regions, its cells' shapes and its built cells from render to render; whatever
    // they are made of changes, the reused frame shows what a fresh one shows, pixel for pixel and in its clip
    // region, and so does going back to where it started.
    void reusedFrame_keptRegionsFollowEveryChange_data()
    {
        QTest::addColumn<IndicatorState>("changed");
        QTest::addColumn<QSize>("control");
        QTest::addColumn<bool>("moused");
        QTest::addColumn<qreal>("ratio");
        const QSize control(172, 36);
        const auto with = [](auto change) {
            IndicatorState state = blankAndEight();
            state.IndicatorString = QStringLiteral("8.3");
            state.TransparentMode = tmBackOnly;
            change(state);
            return state;
        };
        QTest::newRow("nothing") << with([](IndicatorState &) {}) << control << false << 1.0;
        QTest::newRow("turned into another quarter")
                << with([](IndicatorState &s) { s.IndicatorAngle = 1800; }) << control << false << 1.0;
        QTest::newRow("turned within the quarter")
                << with([](IndicatorState &s) { s.IndicatorAngle = 100; }) << QSize(178, 66) << false << 1.0;
        QTest::newRow("outer bevel wider")
                << with([](IndicatorState &s) { s.OuterBevelWidth = 5; }) << control << false << 1.0;
        QTest::newRow("inner bevel wider")
                << with([](IndicatorState &s) { s.InnerBevelWidth = 4; }) << control << false << 1.0;
        QTest::newRow("outer bevel sunken")
                << with([](IndicatorState &s) { s.OuterBevel = bkDown; }) << control << false << 1.0;
        QTest::newRow("inner bevel gone")
                << with([](IndicatorState &s) { s.InnerBevel = bkNone; }) << control << false << 1.0;
        QTest::newRow("indicator taller")
                << with([](IndicatorState &s) { s.IndicatorHeight = 40; }) << QSize(172, 40) << false << 1.0;
        QTest::newRow("control larger") << with([](IndicatorState &) {}) << QSize(190, 50) << false << 1.0;
        QTest::newRow("device ratio 2") << with([](IndicatorState &) {}) << control << false << 2.0;
        QTest::newRow("device ratio 1.5") << with([](IndicatorState &) {}) << control << false << 1.5;
        QTest::newRow("other text") << with([](IndicatorState &s) { s.IndicatorString = QStringLiteral("3.8"); })
                                    << control << false << 1.0;
        QTest::newRow("thicker segments under the mouse")
                << with([](IndicatorState &s) { s.MouseAction = maWidth; }) << control << true << 1.0;
        QTest::newRow("thin style") << with([](IndicatorState &s) { s.IndicatorStyle = isThin; }) << control << false
                                    << 1.0;
        QTest::newRow("matrix cells") << with([](IndicatorState &s) { s.IndicatorKind = ik5x7matrix; }) << control
                                      << false << 1.0;
        QTest::newRow("nine segments") << with([](IndicatorState &s) { s.IndicatorKind = ik9segment; }) << control
                                       << false << 1.0;
        QTest::newRow("one cell more") << with([](IndicatorState &s) { s.SignNumber += 1; }) << control << false << 1.0;
        QTest::newRow("point moved") << with([](IndicatorState &s) { s.IndicatorString = QStringLiteral("83."); })
                                     << control << false << 1.0;
    }

    void reusedFrame_keptRegionsFollowEveryChange()
    {
        QFETCH(IndicatorState, changed);
        QFETCH(QSize, control);
        QFETCH(bool, moused);
        QFETCH(qreal, ratio);
        IndicatorState start = blankAndEight();
        start.IndicatorString = QStringLiteral("8.3");
        start.TransparentMode = tmBackOnly;
        const QSize startControl(172, 36);
        const auto fresh = [](const IndicatorState &state, bool hover, QSize size, qreal deviceRatio) {
            Frame frame;
            RenderFrame(state, hover, size, {}, lightPalette(), frame, deviceRatio);
            return frame;
        };
        Frame reused;
        RenderFrame(start, false, startControl, {}, lightPalette(), reused);
        RenderFrame(changed, moused, control, {}, lightPalette(), reused, ratio);
        const Frame expected = fresh(changed, moused, control, ratio);
        QCOMPARE(reused.CanvasBitmap, expected.CanvasBitmap);
        QCOMPARE(*reused.ClipRGN ^ *expected.ClipRGN, QRegion());
        RenderFrame(start, false, startControl, {}, lightPalette(), reused);
        QCOMPARE(reused.CanvasBitmap, fresh(start, false, startControl, 1).CanvasBitmap);
    }

    // The opaque mode fills solid cells one by one where they cannot overlap, the transparent modes fill the
    // combined region they also clip with: the bitmaps are the same, upright or turned (where the cells' extents
    // overlap), at device resolution, and where thick segments of neighbouring cells cross.
    void solidCells_sameBitmapWithAndWithoutClip_data()
    {
        QTest::addColumn<IndicatorState>("state");
        QTest::addColumn<bool>("moused");
        QTest::addColumn<qreal>("ratio");
        QTest::addColumn<bool>("cellsApart"); // whether both lists take the cell-by-cell fill
        IndicatorState upright;
        upright.SignNumber = 5;
        upright.IndicatorString = QStringLiteral("03:5.9");
        IndicatorState turned = upright;
        turned.IndicatorAngle = 450;
        IndicatorState matrix = upright;
        matrix.IndicatorKind = ik5x7matrix;
        IndicatorState crowded = upright;
        crowded.IndicatorWidth = 40;
        crowded.IndicatorGap = -6;
        crowded.MouseAction = maWidth;
        QTest::newRow("upright") << upright << false << 1.0 << true;
        QTest::newRow("turned") << turned << false << 1.0 << false;
        QTest::newRow("matrix") << matrix << false << 1.0 << true;
        QTest::newRow("device ratio 1.5") << upright << false << 1.5 << true;
        QTest::newRow("crowded thick segments") << crowded << true << 1.0 << false;
    }

    void solidCells_sameBitmapWithAndWithoutClip()
    {
        QFETCH(IndicatorState, state);
        QFETCH(bool, moused);
        QFETCH(qreal, ratio);
        QFETCH(bool, cellsApart);
        const QRect bounds = QRect(0, 0, state.IndicatorWidth, state.IndicatorHeight);
        const QSize control = ratio == 1 && state.IndicatorAngle == 0 ? bounds.size() : QSize(200, 120);
        state.TransparentMode = tmNone;
        Frame opaqueFrame;
        RenderFrame(state, moused, control, {}, lightPalette(), opaqueFrame, ratio);
        state.TransparentMode = tmBackOnly;
        Frame clippedFrame;
        RenderFrame(state, moused, control, {}, lightPalette(), clippedFrame, ratio);
        QCOMPARE(opaqueFrame.CanvasBitmap, clippedFrame.CanvasBitmap);
        const PolygonLists &polygons = opaqueFrame.polygons;
        std::vector<PlacedShape> lit;
        std::vector<PlacedShape> unlit;
        ShapeSpanCache cache;
        QVERIFY(cache.placeGroups(polygons.BlackPolyPoly, polygons.blackVertex, polygons.BlackN,
                                  opaqueFrame.scratch.blackPerCell, lit));
        QVERIFY(cache.placeGroups(polygons.GrayPOlyPoly, polygons.grayVertex, polygons.GrayN,
                                  opaqueFrame.scratch.grayPerCell, unlit));
        QCOMPARE(ShapesApart(lit) && ShapesApart(unlit), cellsApart);
    }

    // One rule wherever a material is laid: its transparent pixels show black, as its shaded copies do. The left
    // half of the material is wholly transparent.
    void materialTransparency_showsBlack_data()
    {
        QTest::addColumn<bool>("withBack");
        QTest::addColumn<QString>("area");
        QTest::addColumn<QRgb>("expected");
        QTest::newRow("background") << true << "background" << qRgb(0, 0, 0);
        QTest::newRow("lighter bevel face") << true << "lighter" << qRgb(64, 64, 64);
        QTest::newRow("darker bevel face") << true << "darker" << qRgb(0, 0, 0);
        QTest::newRow("unlit, shadow copy") << true << "unlit" << qRgb(0, 0, 0);
        QTest::newRow("lit over the back material") << true << "lit" << qRgb(0, 0, 0);
        QTest::newRow("lit over the back colour") << false << "lit" << qRgb(0, 0, 0);
    }

    void materialTransparency_showsBlack()
    {
        QFETCH(bool, withBack);
        QFETCH(QString, area);
        QFETCH(QRgb, expected);
        IndicatorState state;
        state.SignNumber = 4;
        state.IndicatorString = QStringLiteral("8888");
        state.BackColor = 0xFFFFFF;
        const QSize control(172, 36);
        const Frame frame = render(state, false, control, translucentMaterials(control, withBack));
        const std::map<QString, QPoint> places{{"background", QPoint(5, 18)},
                                               {"lighter", QPoint(20, 0)},
                                               {"darker", QPoint(20, 35)},
                                               {"unlit", unlitPixel(frame)},
                                               {"lit", litPixel(frame)}};
        const QPoint place = places.at(area);
        QVERIFY(place.x() < control.width() / 2);
        QCOMPARE(frame.CanvasBitmap.pixel(place), expected);
    }

    // A bevel that is not drawn takes no part in the frame, however wide it is set; one that is drawn wider than
    // the indicator is held to it and shows the same pixels as one exactly as wide as the indicator.
    void bevelWidth_beyondTheIndicator_data()
    {
        QTest::addColumn<int>("outer");
        QTest::addColumn<int>("inner");
        QTest::addColumn<int>("wide");
        QTest::addColumn<int>("reference");
        QTest::newRow("undrawn outer 200") << int(bkNone) << int(bkDown) << 200 << 2;
        QTest::newRow("undrawn outer, largest") << int(bkNone) << int(bkUP) << std::numeric_limits<int>::max() << 2;
        QTest::newRow("drawn outer 16000") << int(bkUP) << int(bkDown) << 16000 << 60;
        QTest::newRow("drawn outer, largest") << int(bkDown) << int(bkNone) << std::numeric_limits<int>::max() << 60;
    }

    void bevelWidth_beyondTheIndicator()
    {
        QFETCH(int, outer);
        QFETCH(int, inner);
        QFETCH(int, wide);
        QFETCH(int, reference);
        IndicatorState state;
        state.SignNumber = 2;
        state.IndicatorString = QStringLiteral("42");
        state.IndicatorWidth = 60;
        state.IndicatorHeight = 30;
        state.OuterBevel = TQvBevelKind(outer);
        state.InnerBevel = TQvBevelKind(inner);
        state.TransparentMode = tmAll;
        state.OuterBevelWidth = reference;
        const Frame expected = render(state);
        state.OuterBevelWidth = wide;
        const Frame frame = render(state);
        QCOMPARE(frame.CanvasBitmap, expected.CanvasBitmap);
        // Cells pushed out of the frame by a wide bevel may still be listed; only the frame's pixels count.
        const QRegion inside(0, 0, 60, 30);
        QCOMPARE(*frame.ClipRGN & inside, *expected.ClipRGN & inside);
        if (outer == bkNone)
            QCOMPARE(frame.polygons.BlackN, expected.polygons.BlackN);
    }

    // A bevel wider than the room inside the indicator reaches past it and is cut to it; inside the window's
    // outline a turned frame still shows exactly the faces its inset and width describe, turned and rounded corner
    // by corner, not faces of a narrower bevel, whose corners round differently.
    void wideBevel_showsItsFaces_data()
    {
        QTest::addColumn<IndicatorState>("state");
        QTest::newRow("47 x 67 at -300, outer 8, inner 132 sunken") << bevelled(47, 67, -300, bkDown, 8, bkDown, 132);
        QTest::newRow("193 x 65 at 450, inner 300 raised") << bevelled(193, 65, 450, bkUP, 1, bkUP, 300);
        QTest::newRow("60 x 30 at 900, outer 100") << bevelled(60, 30, 900, bkUP, 100, bkNone, 2);
        QTest::newRow("47 x 67 at -300, not wider than the room") << bevelled(47, 67, -300, bkDown, 8, bkDown, 20);
    }

    void wideBevel_showsItsFaces()
    {
        QFETCH(IndicatorState, state);
        QCOMPARE(pixelsOffTheFaces(state), 0);
    }

    // The same for turned indicators of every shape with bevels of every width, most of them wider than the room.
    void wideBevel_showsItsFaces_random()
    {
        SeededRandom random(20261224);
        const TQvBevelKind kinds[] = {bkUP, bkDown, bkNone};
        for (int i = 0; i < 400 / randomCaseDivisor; ++i) {
            const int width = random.between(4, 120);
            const int height = random.between(4, 120);
            const int side = std::max(width, height);
            const IndicatorState state =
                    bevelled(width, height, random.between(-3600, 3600), kinds[random.between(0, 2)],
                             random.between(1, side), kinds[random.between(0, 2)], random.between(1, 3 * side));
            const int differing = pixelsOffTheFaces(state);
            if (differing != 0)
                QFAIL(qPrintable(QStringLiteral("case %1: %2 x %3 at %4, outer %5 %6, inner %7 %8: %9 pixels")
                                         .arg(i)
                                         .arg(state.IndicatorWidth)
                                         .arg(state.IndicatorHeight)
                                         .arg(state.IndicatorAngle)
                                         .arg(int(state.OuterBevel))
                                         .arg(state.OuterBevelWidth)
                                         .arg(int(state.InnerBevel))
                                         .arg(state.InnerBevelWidth)
                                         .arg(differing)));
        }
    }

    // A system colour is looked up in the palette at every render: the window's background for clBtnFace.
    void systemColour_followsThePalette_data()
    {
        QTest::addColumn<QColor>("window");
        QTest::addColumn<QRgb>("lighter");
        QTest::newRow("light") << QColor(240, 240, 240) << qRgb(255, 255, 255);
        QTest::newRow("dark") << QColor(0x20, 0x24, 0x28) << qRgb(0x40, 0x44, 0x48);
    }

    void systemColour_followsThePalette()
    {
        QFETCH(QColor, window);
        QFETCH(QRgb, lighter);
        IndicatorState state = blankAndEight();
        state.BackColor = clBtnFace;
        state.BevelColor = clBtnFace;
        state.NumberForeColor = clWindowText;
        const Frame frame = render(state, false, QSize(), {}, paletteWith(window, QColor(200, 210, 220)));
        QCOMPARE(frame.CanvasBitmap.pixel(5, 18), window.rgb());
        QCOMPARE(frame.CanvasBitmap.pixel(86, 0), lighter);
        QCOMPARE(frame.CanvasBitmap.pixel(litPixel(frame)), qRgb(200, 210, 220));
    }
};

QTEST_GUILESS_MAIN(TestFrameDrawing)
#include "tst_frame_drawing.moc"
