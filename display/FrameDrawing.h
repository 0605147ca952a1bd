#pragma once

// The second half of a frame: background, bevels, lit and unlit elements painted into the off-screen frame
// bitmap, and the region of what stays visible in the transparent modes.

#include "display/FrameLayout.h"
#include "display/IndicatorState.h"
#include "display/RegionCache.h"

#include <QImage>
#include <QPalette>
#include <QRegion>

#include <array>
#include <optional>

// The four faces of a bevel around the indicator rectangle, four points each in the order top, left, bottom,
// right, in the unturned indicator frame: `inset` pixels in from the edge and `width` pixels wide.
enum BevelFace { faceTop, faceLeft, faceBottom, faceRight };
Tpoints BevelFacePoints(std::int32_t indicatorWidth, std::int32_t indicatorHeight, std::int32_t inset,
                        std::int32_t width);

// The inset and width of a bevel as it is drawn, in pixels. Past the indicator's larger side a wider bevel only
// adds pixels outside the indicator rectangle while its scan conversion grows with its width, so the width is
// held to that side (`bounded`: inset plus width reach the side, and the faces are cut to the indicator
// rectangle, which keeps every pixel of it the same). An inset at or past that side leaves nothing inside the
// rectangle, and an indicator past the frame's coordinate limit draws no bevels: `drawn` is false.
struct BevelExtent
{
    std::int32_t inset = 0;
    std::int32_t width = 0;
    bool drawn = true;
    bool bounded = false;
};
BevelExtent BoundedBevel(std::int32_t indicatorWidth, std::int32_t indicatorHeight, std::int64_t inset,
                         std::int64_t width);

// Which quarter (1 to 4) an angle in tenths of a degree falls in, for the light falling from the upper left:
// the diagonals 450 and 1350 belong to quarter 2, 2250 and 3150 to quarter 4.
int BevelQuarter(std::int32_t angle);

// The faces that face the top and the left of the screen in that quarter (the first pair), and the other two.
struct FacePairs
{
    std::array<BevelFace, 2> first;
    std::array<BevelFace, 2> second;
};
FacePairs QuarterFaces(int quarter);

// A region of several polygons under the alternate rule, also across polygons: where two overlap, the overlap is
// outside.
QRegion PolyPolygonRegion(const Tpoints& points, const Tintegers& vertexCounts, std::int32_t polygonCount);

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
    QImage CanvasBitmap;            // 32 bits per pixel, the control's size
    PolygonLists polygons;          // lit and unlit elements in control coordinates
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
void RenderFrame(const IndicatorState& state, bool moused, QSize control, const FrameMaterials& materials,
                 const QPalette& palette, Frame& frame, qreal devicePixelRatio = 1);

// Rebuilds `frame.Premasked` from the bitmap and the clip region; without a clip region it is released. A
// control that paints itself inside an outline of its own (in the bitmap's pixels) gives it as `outline`: the
// premasked frame then holds the pixels inside both, or inside the outline alone without a clip region.
void PremaskFrame(Frame& frame, const std::optional<QRegion>& outline = std::nullopt);
