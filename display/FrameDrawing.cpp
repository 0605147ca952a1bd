#include "display/FrameDrawing.h"

#include "display/DevicePixels.h"
#include "display/FrameFills.h"
#include "display/MaterialShading.h"

#include <cstring>

namespace BrevoloDisplay::Pipeline {

namespace {

QRgb opaque(TColor color, const QPalette &palette)
{
    return ToQColor(ColorToRGB(color, palette)).rgb();
}

struct FaceStyle
{
    QRgb color;
    const QImage *material;
};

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
    QImage &image;
    qreal ratio;
    ~RatioWhenDrawn() { image.setDevicePixelRatio(ratio); }
};

} // namespace

void RenderFrame(const IndicatorState &state, bool moused, QSize control, const FrameMaterials &materials,
                 const QPalette &palette, Frame &frame, qreal devicePixelRatio)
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
    QImage &image = frame.CanvasBitmap;
    if (image.isNull())
        return;
    image.setDevicePixelRatio(1);
    const RatioWhenDrawn ratioWhenDrawn{image, ratio};
    // The lit or unlit polygons in the bitmap's pixels.
    const auto inBitmap = [&](const Tpoints &points) -> const Tpoints & {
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
        image.fill(MaterialGround);
        painter.fillWithMaterial(materials.back, state.MaterialMode);
    } else {
        image.fill(opaque(state.BackColor, palette));
    }

    const FaceStyle lighter{opaque(LighterColor(state.BevelColor, palette), palette),
                            textured ? &materials.backLight : nullptr};
    const FaceStyle darker{opaque(DarkerColor(state.BevelColor, palette), palette),
                           textured ? &materials.backDark : nullptr};
    FrameRegionCache &kept = frame.regions;
    BevelRegions &bevels = kept.bevels;
    UpdateBevelRegions(state, control, ratio, bevels);
    // The clip region is still empty here: the bevels are the first to be added to it.
    if (frame.ClipRGN)
        *frame.ClipRGN = BevelClip(bevels, kept.rects);
    for (BevelFaceRegion &face : bevels.faces) {
        // A raised bevel is lighter on its first pair of faces, a sunken one on its second.
        const FaceStyle &style = (face.kind == bkUP) == face.firstPair ? lighter : darker;
        if (style.material)
            painter.fillRegionWithMaterial(FaceRegion(face, kept.rects), *style.material, state.MaterialMode);
        else
            FillSpans(image, face.spans, style.color);
    }

    // The lit or unlit elements: a solid colour goes straight from their pixel rows into the bitmap, and a region
    // is made only for the clip or for a material to be laid through. Where the cells' kept shapes cannot
    // overlap, a solid fill without a region takes them one by one; otherwise their exclusive-or is formed first.
    // Returns the region when one is needed.
    const auto drawElements = [&](const Tpoints &points, const Tintegers &vertexCounts, std::int32_t count,
                                  const Tintegers &perCell, std::optional<QRgb> solid,
                                  bool regionNeeded) -> std::optional<QRegion> {
        std::vector<PlacedShape> &placed = kept.placed;
        PixelSpans &spans = kept.spans;
        bool converted = kept.shapes.placeGroups(points, vertexCounts, count, perCell, placed);
        if (converted) {
            if (solid && !regionNeeded && ShapesApart(placed)) {
                for (const PlacedShape &shape : placed)
                    FillSpans(image, *shape.spans, *solid, shape.offset);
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
                FillRegion(image, region, *solid);
            return region;
        }
        if (solid)
            FillSpans(image, spans, *solid);
        if (!regionNeeded)
            return std::nullopt;
        return RegionFromSpans(spans, kept.rects);
    };

    const PolygonLists &polygons = frame.polygons;
    if (!polygons.BlackPolyPoly.empty()) {
        const bool hoverColor = moused && (state.MouseAction == maColor || state.MouseAction == maBoth);
        const bool solid = IsEmptyMaterial(materials.fore) || hoverColor;
        const QRgb color = opaque(hoverColor ? state.NumberForeColor1 : state.NumberForeColor, palette);
        const std::optional<QRegion> lit = drawElements(
                inBitmap(polygons.BlackPolyPoly), polygons.blackVertex, polygons.BlackN, frame.scratch.blackPerCell,
                solid ? std::optional<QRgb>(color) : std::nullopt, frame.ClipRGN || !solid);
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

void PremaskFrame(Frame &frame, const std::optional<QRegion> &outline)
{
    const QImage &source = frame.CanvasBitmap;
    if ((!frame.ClipRGN && !outline) || source.isNull()) {
        frame.Premasked = QImage();
        return;
    }
    QRegion visible = frame.ClipRGN ? *frame.ClipRGN : *outline;
    if (frame.ClipRGN && outline)
        visible &= *outline;
    QImage &target = frame.Premasked;
    if (target.size() != source.size() || target.format() != QImage::Format_ARGB32_Premultiplied)
        target = QImage(source.size(), QImage::Format_ARGB32_Premultiplied);
    target.setDevicePixelRatio(source.devicePixelRatio());
    target.fill(Qt::transparent);
    // The frame's pixels are 0xffRRGGBB: already opaque premultiplied pixels, copied as they are.
    ForEachRowSpan(visible, source.rect(), [&](int y, int left, int width) {
        std::memcpy(reinterpret_cast<QRgb *>(target.scanLine(y)) + left,
                    reinterpret_cast<const QRgb *>(source.constScanLine(y)) + left,
                    static_cast<std::size_t>(width) * sizeof(QRgb));
    });
}

} // namespace BrevoloDisplay::Pipeline
