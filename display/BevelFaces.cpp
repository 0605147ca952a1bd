/*
 * Works out the bevels drawn around the indicator. Each bevel's four trapezoid faces are built in
 * the unturned indicator frame, placed in the control, scaled to device pixels and scan-converted
 * to spans; when the bevel reaches the far side, the spans are intersected with the indicator
 * rectangle. The angle decides which two faces form the first pair. UpdateBevelRegions caches all
 * faces in a BevelRegions keyed by every input, and FaceRegion and BevelClip turn the spans into
 * QRegions only when asked. UpdateBevelRegions must run before either, since a rebuild drops their
 * regions.
 */
#include "display/BevelFaces.h"

#include "display/DevicePixels.h"
#include "display/FrameLayout.h"

#include <algorithm>
#include <span>

namespace BrevoloDisplay::Pipeline {

Tpoints BevelFacePoints(std::int32_t iw, std::int32_t ih, std::int32_t o, std::int32_t w)
{
    // Each face joins an outer edge to the matching edge w further in, so the four quads meet on
    // the diagonals. With iw 100, ih 40, o 0 and w 5, the top face is (0,0), (100,0), (95,5),
    // (5,5).
    return {
            {o, o},
            {iw - o, o},
            {iw - o - w, o + w},
            {o + w, o + w}, // top
            {o, o},
            {o, ih - o},
            {o + w, ih - o - w},
            {o + w, o + w}, // left
            {o, ih - o},
            {o + w, ih - o - w},
            {iw - o - w, ih - o - w},
            {iw - o, ih - o}, // bottom
            {iw - o, ih - o},
            {iw - o - w, ih - o - w},
            {iw - o - w, o + w},
            {iw - o, o}, // right
    };
}

BevelExtent BoundedBevel(std::int32_t indicatorWidth, std::int32_t indicatorHeight, std::int64_t inset,
                         std::int64_t width)
{
    // Boundedness is measured against the larger side. At 100 x 40 with inset 0 and width 50, the
    // bevel is not bounded, since 50 is below 100.
    const std::int64_t side = std::max<std::int64_t>(indicatorWidth, indicatorHeight);
    if (inset > FrameCoordinateLimit || side > FrameCoordinateLimit)
        return {0, 0, false, false};
    // Reaching the far side already puts faces outside the rectangle; they are cut from there on. Every corner
    // stays within the limit: inset + width at most, and the far side less inset and width at least -limit.
    const bool bounded = inset + width >= side;
    // With the limit at 32767, an inset of 32000 and a width of 1000 give a drawn width of 767.
    const std::int64_t drawnWidth = std::min(width, FrameCoordinateLimit - inset);
    return {static_cast<std::int32_t>(inset), static_cast<std::int32_t>(drawnWidth), true, bounded};
}

int BevelQuarter(std::int32_t angle)
{
    // The double modulo brings negative angles into 0 to 3599: -900 becomes 2700, which is quarter
    // 4.
    const std::int64_t a = ((std::int64_t(angle) % 3600) + 3600) % 3600;
    if (a >= 450 && a <= 1350)
        return 2;
    if (a >= 2250 && a <= 3150)
        return 4;
    // Angles below 450 or above 3150 fall in quarter 1.
    return a > 1350 && a < 2250 ? 3 : 1;
}

FacePairs QuarterFaces(int quarter)
{
    switch (quarter) {
    case 2:
        return {{faceTop, faceRight}, {faceLeft, faceBottom}};
    case 3:
        return {{faceBottom, faceRight}, {faceTop, faceLeft}};
    case 4:
        return {{faceLeft, faceBottom}, {faceRight, faceTop}};
    default:
        // Any quarter other than 2, 3 or 4 is treated as quarter 1.
        return {{faceTop, faceLeft}, {faceBottom, faceRight}};
    }
}

namespace {

// Appends the faces of one bevel to `faces`, in painting order: the first pair of the quarter, then the second.
void appendBevelFaces(const IndicatorState &state, QSize control, TQvBevelKind kind, std::int64_t inset,
                      std::int64_t width, const FacePairs &pairs, qreal deviceRatio,
                      std::vector<BevelFaceRegion> &faces)
{
    // A kind of bkNone adds no faces, so the list ends with zero, four or eight entries.
    if (kind == bkNone)
        return;
    const BevelExtent extent = BoundedBevel(state.IndicatorWidth, state.IndicatorHeight, inset, width);
    if (!extent.drawn)
        return;
    Tpoints points = BevelFacePoints(state.IndicatorWidth, state.IndicatorHeight, extent.inset, extent.width);
    PlaceInControl(points, state, control);
    // Points are converted in place; at ratio 1 they already are device pixels.
    if (deviceRatio != 1)
        PointsToDevice(points, deviceRatio, points);
    ScanConverter converter;
    // The indicator rectangle as placed in the control, turned and centred like everything else, and its rows.
    PixelSpans cut;
    RowRange rows;
    if (extent.bounded) {
        Tpoints corners = PlacedIndicatorCorners(state, control);
        if (deviceRatio != 1)
            PointsToDevice(corners, deviceRatio, corners);
        PolygonSpans(corners, converter, cut);
        // An empty cut gives the empty row range {0, 0}.
        rows = cut.empty() ? RowRange{0, 0} : RowRange{cut.front().y, cut.back().y + 1};
    }
    PixelSpans uncut;
    const auto appendFace = [&](BevelFace face, bool firstPair) {
        BevelFaceRegion &added = faces.emplace_back();
        added.kind = kind;
        added.firstPair = firstPair;
        // A face's four corners start at four times its enum value, matching the order of
        // BevelFacePoints.
        const std::span<const TPoint> quad(points.data() + 4 * face, 4);
        if (!extent.bounded) {
            PolygonSpans(quad, converter, added.spans);
            return;
        }
        // Scanning only the rectangle's rows keeps a very wide bounded face from costing more; the
        // intersection then trims it to the rectangle.
        PolygonSpans(quad, converter, uncut, rows);
        IntersectionOfSpans(uncut, cut, added.spans);
    };
    for (BevelFace face : pairs.first)
        appendFace(face, true);
    for (BevelFace face : pairs.second)
        appendFace(face, false);
}

} // namespace

void UpdateBevelRegions(const IndicatorState &state, QSize control, qreal deviceRatio, BevelRegions &bevels)
{
    const BevelKey key{state.IndicatorWidth, state.IndicatorHeight, state.IndicatorAngle,  state.OuterBevel,
                       state.InnerBevel,     state.OuterBevelWidth, state.InnerBevelWidth, control,
                       deviceRatio};
    // With an equal key the faces and any regions already made are still current, so nothing is
    // done.
    if (bevels.key == key)
        return;
    bevels.key.reset();
    bevels.faces.clear();
    // Dropping the clip makes BevelClip rebuild the union from the new faces.
    bevels.clip.reset();
    const FacePairs pairs = QuarterFaces(BevelQuarter(state.IndicatorAngle));
    appendBevelFaces(state, control, state.OuterBevel, 0, state.OuterBevelWidth, pairs, deviceRatio, bevels.faces);
    // The inner bevel starts inside the outer one only when an outer bevel is drawn; with none it
    // starts at the edge.
    const std::int64_t innerInset = state.OuterBevel != bkNone ? state.OuterBevelWidth : 0;
    appendBevelFaces(state, control, state.InnerBevel, innerInset, state.InnerBevelWidth, pairs, deviceRatio,
                     bevels.faces);
    bevels.key = key;
}

const QRegion &FaceRegion(BevelFaceRegion &face, std::vector<QRect> &rects)
{
    // Built once per face; later calls return the cached region until a rebuild clears the faces.
    if (!face.region)
        face.region = RegionFromSpans(face.spans, rects);
    return *face.region;
}

const QRegion &BevelClip(BevelRegions &bevels, std::vector<QRect> &rects)
{
    // The union reuses each face's cached region and makes any that are missing.
    if (!bevels.clip) {
        bevels.clip.emplace();
        for (BevelFaceRegion &face : bevels.faces)
            *bevels.clip += FaceRegion(face, rects);
    }
    return *bevels.clip;
}

} // namespace BrevoloDisplay::Pipeline
