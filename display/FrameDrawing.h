#pragma once

// The second half of a frame: background, bevels, lit and unlit elements painted into the off-screen frame
// bitmap, and the region of what stays visible in the transparent modes.

#include "display/BevelFaces.h"
#include "display/FrameLayout.h"
#include "display/IndicatorState.h"
#include "display/ScanConversion.h"
#include "display/ShapeSpanCache.h"

#include <QImage>
#include <QPalette>
#include <QPolygon>
#include <QRect>
#include <QRegion>
#include <QSize>

#include <optional>
#include <vector>

namespace BrevoloDisplay::Pipeline {

// The control's turned outline in the frame's device pixels, for the frame drawn at a ratio other than 1, and what
// it was made from: none when the outline covers the whole frame.
struct DeviceOutline
{
    QPolygon outline;
    qreal ratio = 1;
    QSize bitmap;
    std::optional<QRegion> region;
};

// What the next render can take over from this one: the bevels stay put while the text changes, and the cells'
// shapes repeat.
struct FrameRegionCache
{
    BevelRegions bevels;
    std::optional<DeviceOutline> deviceOutline;
    ShapeSpanCache shapes;
    std::vector<PlacedShape> placed; // one render's cells, kept for its capacity
    PixelSpans spans; // one poly-polygon's, kept for its capacity
    std::vector<QRect> rects; // a region's rectangles while it is built, kept for their capacity
};

// The pictures a frame is textured with: the back material and its three shaded copies, and the fore material.
// An empty image is no material.
struct FrameMaterials
{
    QImage back;
    QImage backLight;
    QImage backDark;
    QImage backShadow;
    QImage fore;
};

// A rendered frame and what it was built from. Kept by the control between renders so that an unchanged size
// reuses the bitmap and the lists.
struct Frame
{
    QImage CanvasBitmap; // 32 bits per pixel, the control's size
    PolygonLists polygons; // lit and unlit elements in control coordinates
    std::optional<QRegion> ClipRGN; // what stays visible; none in the opaque mode
    // In the transparent modes, the frame as painting shows it: the clip region's pixels opaque, all others
    // transparent. Blending it is one pass, where copying through a clip of hundreds of rectangles is not.
    QImage Premasked;
    FrameScratch scratch;
    // The screen's device pixels per logical pixel the frame was asked for. When it is drawn at device
    // resolution the bitmaps have that ratio set and that many times the control's size; the polygon lists and
    // the clip region's shape stay those of the logical geometry, the region itself in the bitmap's pixels.
    qreal devicePixelRatio = 1;
    Tpoints deviceScratch; // one polygon list at a time in device pixels
    FrameRegionCache regions; // what the next render can take over from this one
};

// The largest frame bitmap allocated, in pixels: 256 MiB at 32 bits, Qt's own default limit for reading images.
// A larger control gets no bitmap and shows nothing rather than freezing.
inline constexpr qint64 MaximumFramePixels = qint64(1) << 26;

// Rebuilds the whole frame from the state: geometry, bitmap and clip region. Colours are resolved through the
// palette, so system colours follow the desktop's theme. A control size whose bitmap cannot be allocated gives
// an empty bitmap and nothing drawn. With a device pixel ratio other than 1 the bitmap and the clip region are
// drawn in device pixels (see DevicePixels.h), unless that bitmap would be too large: then at ratio 1.
void RenderFrame(const IndicatorState &state, bool moused, QSize control, const FrameMaterials &materials,
                 const QPalette &palette, Frame &frame, qreal devicePixelRatio = 1);

// Rebuilds `frame.Premasked` from the bitmap and the clip region; without a clip region it is released. A
// control that paints itself inside an outline of its own (in the bitmap's pixels) gives it as `outline`: the
// premasked frame then holds the pixels inside both, or inside the outline alone without a clip region.
void PremaskFrame(Frame &frame, const std::optional<QRegion> &outline = std::nullopt);

} // namespace BrevoloDisplay::Pipeline
