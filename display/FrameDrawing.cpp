#include "display/FrameDrawing.h"

#include "display/DevicePixels.h"
#include "display/MaterialShading.h"

#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cmath>
#include <cstring>

Tpoints BevelFacePoints(std::int32_t iw, std::int32_t ih, std::int32_t o, std::int32_t w)
{
    return {
        {o, o}, {iw - o, o}, {iw - o - w, o + w}, {o + w, o + w},                         // top
        {o, o}, {o, ih - o}, {o + w, ih - o - w}, {o + w, o + w},                         // left
        {o, ih - o}, {o + w, ih - o - w}, {iw - o - w, ih - o - w}, {iw - o, ih - o},     // bottom
        {iw - o, ih - o}, {iw - o - w, ih - o - w}, {iw - o - w, o + w}, {iw - o, o},     // right
    };
}

BevelExtent BoundedBevel(std::int32_t indicatorWidth, std::int32_t indicatorHeight, std::int64_t inset,
                         std::int64_t width)
{
    // The faces' inner edges run at 45 degrees from the corners, so once inset + width reaches both sides of the
    // rectangle, a wider bevel covers the same pixels of it.
    const std::int64_t side = std::max<std::int64_t>(indicatorWidth, indicatorHeight);
    if (inset >= side || side > FrameCoordinateLimit)
        return {0, 0, false, false};
    const std::int64_t room = side - inset;
    // Reaching the far side already puts faces outside the rectangle; they are cut from there on.
    const bool bounded = width >= room;
    return {static_cast<std::int32_t>(inset), static_cast<std::int32_t>(bounded ? room : width), true, bounded};
}

int BevelQuarter(std::int32_t angle)
{
    const std::int64_t a = ((std::int64_t(angle) % 3600) + 3600) % 3600;
    if (a >= 450 && a <= 1350)
        return 2;
    if (a >= 2250 && a <= 3150)
        return 4;
    return a > 1350 && a < 2250 ? 3 : 1;
}

FacePairs QuarterFaces(int quarter)
{
    switch (quarter) {
    case 2: return {{faceTop, faceRight}, {faceLeft, faceBottom}};
    case 3: return {{faceBottom, faceRight}, {faceTop, faceLeft}};
    case 4: return {{faceLeft, faceBottom}, {faceRight, faceTop}};
    default: return {{faceTop, faceLeft}, {faceBottom, faceRight}};
    }
}

namespace {

// Polygons joined into one outline at a time. The scan conversion keeps every edge that crosses a scan line in a
// sorted list, which grows quadratically with the edges side by side, so outlines stay small and are combined
// afterwards.
constexpr std::size_t polygonsPerOutline = 32;

} // namespace

QRegion PolyPolygonRegion(const Tpoints& points, const Tintegers& vertexCounts, std::int32_t polygonCount)
{
    // Polygons become one outline: each is closed on its first point and joined to the next by a bridge from the
    // outline's first point, walked there and back. A bridge crosses every scan line twice at the same place, so
    // under the alternate rule it adds nothing, and the parity of the polygons adds up exactly as their
    // exclusive-or would, in one scan conversion instead of one per polygon.
    const auto polygons =
        std::min<std::size_t>(vertexCounts.size(), static_cast<std::size_t>(std::max(polygonCount, 0)));
    std::vector<QRegion> regions;
    regions.reserve((polygons + polygonsPerOutline - 1) / polygonsPerOutline);
    QPolygon outline;
    // Room for the outline starting at polygon `first`: its points and two bridge points per polygon, never
    // more than the points that are left, whatever the counts claim. The outline keeps its capacity when
    // cleared, so a frame allocates it once.
    const auto reserveOutline = [&](std::size_t first, std::size_t pointsAt) {
        std::size_t room = 0;
        for (std::size_t q = first; q < std::min(polygons, first + polygonsPerOutline); ++q)
            room += static_cast<std::size_t>(std::max(vertexCounts[q], 0)) + 2;
        room = std::min(room, points.size() - pointsAt + 2 * polygonsPerOutline);
        outline.reserve(static_cast<qsizetype>(room));
    };
    const auto flush = [&] {
        if (outline.size() >= 3)
            regions.emplace_back(outline, Qt::OddEvenFill);
        outline.clear();
    };
    std::size_t at = 0;
    for (std::size_t p = 0; p < polygons; ++p) {
        const auto count = static_cast<std::size_t>(std::max(vertexCounts[p], 0));
        if (count == 0 || at + count > points.size())
            break;
        if (outline.isEmpty())
            reserveOutline(p, at);
        const TPoint anchor = outline.isEmpty() ? points[at] : outline.front();
        for (std::size_t i = at; i < at + count; ++i)
            outline.append(points[i]);
        outline.append(points[at]);
        outline.append(anchor);
        at += count;
        if ((p + 1) % polygonsPerOutline == 0)
            flush();
    }
    flush();
    return ExclusiveOrOfAll(regions);
}

namespace {

// What shows through a material's transparent pixels, wherever it is laid: the same black its shaded copies are
// flattened onto.
constexpr QRgb materialGround = 0xff000000;

QRgb opaque(TColor color, const QPalette& palette)
{
    return ToQColor(ColorToRGB(color, palette)).rgb();
}

// Calls spanAction(y, left, width) for every row of every rectangle of the region moved by `offset`, cut to the
// bounds.
template <typename SpanAction>
void forEachRowSpan(const QRegion& region, const QRect& bounds, SpanAction spanAction, QPoint offset = {})
{
    for (const QRect& rect : region) {
        const QRect r = rect.translated(offset).intersected(bounds);
        if (r.isEmpty())
            continue;
        for (int y = r.top(); y <= r.bottom(); ++y)
            spanAction(y, r.left(), r.width());
    }
}

// A solid fill of the region straight into the 32-bit frame, row by row. The bitmap is detached once, not at
// every row.
void fillRegion(QImage& image, const QRegion& region, QRgb color, QPoint offset = {})
{
    uchar* const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    forEachRowSpan(
        region, image.rect(),
        [&](int y, int left, int width) {
            auto* row = reinterpret_cast<QRgb*>(bits + y * stride) + left;
            std::fill(row, row + width, color);
        },
        offset);
}

// A solid fill of the spans moved by `offset`, straight into the 32-bit frame and cut to it.
void fillSpans(QImage& image, std::span<const PixelSpan> spans, QRgb color, QPoint offset = {})
{
    uchar* const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    const std::int64_t width = image.width();
    const std::int64_t height = image.height();
    for (const PixelSpan& span : spans) {
        const std::int64_t y = std::int64_t(span.y) + offset.y();
        if (y < 0 || y >= height)
            continue;
        const std::int64_t left = std::max<std::int64_t>(std::int64_t(span.left) + offset.x(), 0);
        const std::int64_t right = std::min<std::int64_t>(std::int64_t(span.right) + offset.x(), width);
        if (left >= right)
            continue;
        auto* row = reinterpret_cast<QRgb*>(bits + y * stride);
        std::fill(row + left, row + right, color);
    }
}

// Solid fills go straight into the bitmap; a painter is opened only for the materials that need one.
class FramePainter {
public:
    // `devicePixelRatio` is that of a bitmap drawn at device resolution, 1 otherwise; the bitmap itself has ratio
    // 1 while it is drawn, so that regions and fills stay in its own pixels.
    FramePainter(QImage& image, qreal devicePixelRatio) : m_image(image), m_ratio(devicePixelRatio) {}

    QPainter& painter()
    {
        if (!m_painter)
            m_painter.emplace(&m_image);
        return *m_painter;
    }

    // A material through a region: drawn only inside it.
    void fillRegionWithMaterial(const QRegion& region, const QImage& material, TQvMaterialMode mode)
    {
        QPainter& p = painter();
        // save/restore rather than setClipping(false): Qt 6.4's raster engine ignores a complex clip region set
        // after clipping was switched off, and the material would then cover the whole frame.
        if (material.hasAlphaChannel())
            fillRegion(m_image, region, materialGround);
        p.save();
        p.setClipRegion(region);
        fillWithMaterial(material, mode);
        p.restore();
    }

    // A material over the whole frame. Tiles keep their size in logical pixels at device resolution, drawn
    // scaled by the painter; a stretched material covers the bitmap whatever its resolution.
    void fillWithMaterial(const QImage& material, TQvMaterialMode mode)
    {
        QPainter& p = painter();
        if (mode != mmTile || m_ratio == 1) {
            FillWithMaterial(p, material, mode, m_image.size());
            return;
        }
        p.save();
        p.scale(m_ratio, m_ratio);
        const QSize logical(int(std::ceil(m_image.width() / m_ratio)), int(std::ceil(m_image.height() / m_ratio)));
        FillWithMaterial(p, material, mode, logical);
        p.restore();
    }

private:
    QImage& m_image;
    qreal m_ratio;
    std::optional<QPainter> m_painter;
};

struct FaceStyle
{
    QRgb color;
    const QImage* material;
};

// Appends the faces of one bevel to `faces`, in painting order: the first pair of the quarter, then the second.
void appendBevelFaces(const IndicatorState& state, QSize control, TQvBevelKind kind, std::int64_t inset,
                      std::int64_t width, const FacePairs& pairs, qreal deviceRatio,
                      std::vector<BevelFaceRegion>& faces)
{
    if (kind == bkNone)
        return;
    const BevelExtent extent = BoundedBevel(state.IndicatorWidth, state.IndicatorHeight, inset, width);
    if (!extent.drawn)
        return;
    Tpoints points = BevelFacePoints(state.IndicatorWidth, state.IndicatorHeight, extent.inset, extent.width);
    PlaceInControl(points, state, control);
    if (deviceRatio != 1)
        PointsToDevice(points, deviceRatio, points);
    ScanConverter converter;
    // The indicator rectangle as placed in the control, turned and centred like everything else.
    PixelSpans cut;
    if (extent.bounded) {
        Tpoints corners = PlacedIndicatorCorners(state, control);
        if (deviceRatio != 1)
            PointsToDevice(corners, deviceRatio, corners);
        PolygonSpans(corners, converter, cut);
    }
    PixelSpans uncut;
    const auto appendFace = [&](BevelFace face, bool firstPair) {
        BevelFaceRegion& added = faces.emplace_back();
        added.kind = kind;
        added.firstPair = firstPair;
        const std::span<const TPoint> quad(points.data() + 4 * face, 4);
        if (!extent.bounded) {
            PolygonSpans(quad, converter, added.spans);
            return;
        }
        PolygonSpans(quad, converter, uncut);
        IntersectionOfSpans(uncut, cut, added.spans);
    };
    for (BevelFace face : pairs.first)
        appendFace(face, true);
    for (BevelFace face : pairs.second)
        appendFace(face, false);
}

// The faces of both bevels, rebuilt only when something they are made from changed.
BevelRegions& bevelRegions(const IndicatorState& state, QSize control, qreal deviceRatio, BevelRegions& bevels)
{
    const BevelKey key{state.IndicatorWidth, state.IndicatorHeight, state.IndicatorAngle,   state.OuterBevel,
                       state.InnerBevel,     state.OuterBevelWidth, state.InnerBevelWidth, control,
                       deviceRatio};
    if (bevels.key == key)
        return bevels;
    bevels.key.reset();
    bevels.faces.clear();
    bevels.clip.reset();
    const FacePairs pairs = QuarterFaces(BevelQuarter(state.IndicatorAngle));
    appendBevelFaces(state, control, state.OuterBevel, 0, state.OuterBevelWidth, pairs, deviceRatio, bevels.faces);
    const std::int64_t innerInset = state.OuterBevel != bkNone ? state.OuterBevelWidth : 0;
    appendBevelFaces(state, control, state.InnerBevel, innerInset, state.InnerBevelWidth, pairs, deviceRatio,
                     bevels.faces);
    bevels.key = key;
    return bevels;
}

const QRegion& faceRegion(BevelFaceRegion& face, std::vector<QRect>& rects)
{
    if (!face.region)
        face.region = RegionFromSpans(face.spans, rects);
    return *face.region;
}

const QRegion& bevelClip(BevelRegions& bevels, std::vector<QRect>& rects)
{
    if (!bevels.clip) {
        bevels.clip.emplace();
        for (BevelFaceRegion& face : bevels.faces)
            *bevels.clip += faceRegion(face, rects);
    }
    return *bevels.clip;
}

// The ratio the bitmap is drawn at: the screen's when it is drawn at device resolution and that bitmap is not too
// large, else 1.
qreal drawingRatio(QSize control, qreal devicePixelRatio)
{
    if (!DrawsAtDeviceResolution(devicePixelRatio))
        return 1;
    const QSize device = DeviceFrameSize(control.expandedTo(QSize(0, 0)), devicePixelRatio);
    return qint64(device.width()) * device.height() <= MaximumFramePixels ? devicePixelRatio : 1;
}

// Sets the bitmap's ratio once its pixels are drawn, on every way out of the drawing.
struct RatioWhenDrawn
{
    QImage& image;
    qreal ratio;
    ~RatioWhenDrawn() { image.setDevicePixelRatio(ratio); }
};

} // namespace

void RenderFrame(const IndicatorState& state, bool moused, QSize control, const FrameMaterials& materials,
                 const QPalette& palette, Frame& frame, qreal devicePixelRatio)
{
    frame.ClipRGN.reset();
    if (state.TransparentMode != tmNone)
        frame.ClipRGN = QRegion();
    BuildFramePolygons(state, moused, control, frame.polygons, frame.scratch);
    frame.devicePixelRatio = devicePixelRatio;
    const qreal ratio = drawingRatio(control, devicePixelRatio);

    // The bitmap is only allocated anew when the control's size changed.
    QSize size = control.expandedTo(QSize(0, 0));
    if (ratio != 1)
        size = DeviceFrameSize(size, ratio);
    if (qint64(size.width()) * size.height() > MaximumFramePixels)
        size = QSize(0, 0);
    if (frame.CanvasBitmap.size() != size || frame.CanvasBitmap.format() != QImage::Format_RGB32)
        frame.CanvasBitmap = size.isEmpty() ? QImage() : QImage(size, QImage::Format_RGB32);
    QImage& image = frame.CanvasBitmap;
    if (image.isNull())
        return;
    image.setDevicePixelRatio(1);
    const RatioWhenDrawn ratioWhenDrawn{image, ratio};
    // The lit or unlit polygons in the bitmap's pixels.
    const auto inBitmap = [&](const Tpoints& points) -> const Tpoints& {
        if (ratio == 1)
            return points;
        PointsToDevice(points, ratio, frame.deviceScratch);
        return frame.deviceScratch;
    };

    FramePainter painter(image, ratio);
    const bool textured = !IsEmptyMaterial(materials.back);
    // Every render starts from the same background, whatever the reused bitmap held before: a material is laid
    // onto black, as its shaded copies are, so its transparent parts never show an earlier frame.
    if (textured) {
        image.fill(materialGround);
        painter.fillWithMaterial(materials.back, state.MaterialMode);
    } else {
        image.fill(opaque(state.BackColor, palette));
    }

    const FaceStyle lighter{opaque(LighterColor(state.BevelColor, palette), palette),
                            textured ? &materials.backLight : nullptr};
    const FaceStyle darker{opaque(DarkerColor(state.BevelColor, palette), palette),
                           textured ? &materials.backDark : nullptr};
    FrameRegionCache& kept = frame.regions;
    BevelRegions& bevels = bevelRegions(state, control, ratio, kept.bevels);
    // The clip region is still empty here: the bevels are the first to be added to it.
    if (frame.ClipRGN)
        *frame.ClipRGN = bevelClip(bevels, kept.rects);
    for (BevelFaceRegion& face : bevels.faces) {
        // A raised bevel is lighter on its first pair of faces, a sunken one on its second.
        const FaceStyle& style = (face.kind == bkUP) == face.firstPair ? lighter : darker;
        if (style.material)
            painter.fillRegionWithMaterial(faceRegion(face, kept.rects), *style.material, state.MaterialMode);
        else
            fillSpans(image, face.spans, style.color);
    }

    // The lit or unlit elements: a solid colour goes straight from their pixel rows into the bitmap, and a region
    // is made only for the clip or for a material to be laid through. Where the cells' kept shapes cannot
    // overlap, a solid fill without a region takes them one by one; otherwise their exclusive-or is formed first.
    // Returns the region when one is needed.
    const auto drawElements = [&](const Tpoints& points, const Tintegers& vertexCounts, std::int32_t count,
                                  const Tintegers& perCell, std::optional<QRgb> solid,
                                  bool regionNeeded) -> std::optional<QRegion> {
        std::vector<PlacedShape>& placed = kept.placed;
        PixelSpans& spans = kept.spans;
        bool converted = kept.shapes.placeGroups(points, vertexCounts, count, perCell, placed);
        if (converted) {
            if (solid && !regionNeeded && ShapesApart(placed)) {
                for (const PlacedShape& shape : placed)
                    fillSpans(image, *shape.spans, *solid, shape.offset);
                placed.clear();
                return std::nullopt;
            }
            kept.shapes.exclusiveOr(placed, spans);
            placed.clear();
        } else {
            converted = kept.shapes.polyPolygonSpans(points, vertexCounts, count, perCell, spans);
        }
        if (!converted) {
            QRegion region = PolyPolygonRegion(points, vertexCounts, count);
            if (solid)
                fillRegion(image, region, *solid);
            return region;
        }
        if (solid)
            fillSpans(image, spans, *solid);
        if (!regionNeeded)
            return std::nullopt;
        return RegionFromSpans(spans, kept.rects);
    };

    const PolygonLists& polygons = frame.polygons;
    if (!polygons.BlackPolyPoly.empty()) {
        const bool hoverColor = moused && (state.MouseAction == maColor || state.MouseAction == maBoth);
        const bool solid = IsEmptyMaterial(materials.fore) || hoverColor;
        const QRgb color = opaque(hoverColor ? state.NumberForeColor1 : state.NumberForeColor, palette);
        const std::optional<QRegion> lit =
            drawElements(inBitmap(polygons.BlackPolyPoly), polygons.blackVertex, polygons.BlackN,
                         frame.scratch.blackPerCell, solid ? std::optional<QRgb>(color) : std::nullopt,
                         frame.ClipRGN || !solid);
        if (frame.ClipRGN)
            *frame.ClipRGN += *lit;
        if (!solid)
            painter.fillRegionWithMaterial(*lit, materials.fore, state.ForeMaterialMode);
    }
    if (!polygons.GrayPOlyPoly.empty()) {
        const bool clipped = frame.ClipRGN && state.TransparentMode == tmBackOnly;
        const std::optional<QRegion> unlit = drawElements(
            inBitmap(polygons.GrayPOlyPoly), polygons.grayVertex, polygons.GrayN, frame.scratch.grayPerCell,
            textured ? std::nullopt : std::optional<QRgb>(opaque(state.NumberBackColor, palette)),
            clipped || textured);
        if (clipped)
            *frame.ClipRGN += *unlit;
        if (textured)
            painter.fillRegionWithMaterial(*unlit, materials.backShadow, state.MaterialMode);
    }
}

void PremaskFrame(Frame& frame, const std::optional<QRegion>& outline)
{
    const QImage& source = frame.CanvasBitmap;
    if ((!frame.ClipRGN && !outline) || source.isNull()) {
        frame.Premasked = QImage();
        return;
    }
    QRegion visible = frame.ClipRGN ? *frame.ClipRGN : *outline;
    if (frame.ClipRGN && outline)
        visible &= *outline;
    QImage& target = frame.Premasked;
    if (target.size() != source.size() || target.format() != QImage::Format_ARGB32_Premultiplied)
        target = QImage(source.size(), QImage::Format_ARGB32_Premultiplied);
    target.setDevicePixelRatio(source.devicePixelRatio());
    target.fill(Qt::transparent);
    // The frame's pixels are 0xffRRGGBB: already opaque premultiplied pixels, copied as they are.
    forEachRowSpan(visible, source.rect(), [&](int y, int left, int width) {
        std::memcpy(reinterpret_cast<QRgb*>(target.scanLine(y)) + left,
                    reinterpret_cast<const QRgb*>(source.constScanLine(y)) + left,
                    static_cast<std::size_t>(width) * sizeof(QRgb));
    });
}
