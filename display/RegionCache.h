#pragma once

// Regions and pixel rows a frame keeps from one render to the next. Scan-converting polygons is most of a frame's
// work, yet most of what is converted repeats: the bevels stay put while the text changes, and a countdown shows
// the same few digits over and over, each cell only moved sideways.

#include "display/IndicatorTypes.h"
#include "display/PointList.h"
#include "display/ScanConversion.h"

#include <QPoint>
#include <QPolygon>
#include <QRegion>
#include <QSize>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// The exclusive-or of all regions, pairing neighbours so that no region is combined more than log2(n) times.
// The regions are used up.
QRegion ExclusiveOrOfAll(std::vector<QRegion>& regions);

// A shape's pixel rows as they are kept, the move in whole pixels that puts them where they stand, and their
// bounding rectangle there.
struct PlacedShape
{
    std::shared_ptr<const PixelSpans> spans;
    QPoint offset;
    QRect bounds;
};

// Whether no two of the shapes, where they stand, share a pixel of their bounding rectangles: their exclusive-or
// is then simply all of them, and a solid fill can take them one by one.
bool ShapesApart(const std::vector<PlacedShape>& shapes);

// The pixel rows of groups of polygons (a cell's lit or unlit elements) under the alternate rule, kept by shape.
// The scan conversion decides each pixel from integer differences of the corners, so a polygon moved by whole
// pixels covers exactly its pixels moved: a group is stored moved to its first point, and the same shape anywhere
// in the frame is found again.
class ShapeSpanCache {
public:
    // The spans of the whole poly-polygon, `polygonsPerGroup` telling how many polygons each group has, in order.
    // Counts that do not add up to the polygons given convert the poly-polygon in one go, uncached. False, with no
    // spans, for corners past the conversion's coordinate limit: that poly-polygon is Qt's to convert.
    bool polyPolygonSpans(const Tpoints& points, const Tintegers& vertexCounts, std::int32_t polygonCount,
                          const Tintegers& polygonsPerGroup, PixelSpans& spans);

    // The region of the whole poly-polygon: the pixels PolyPolygonRegion gives.
    QRegion polyPolygonRegion(const Tpoints& points, const Tintegers& vertexCounts, std::int32_t polygonCount,
                              const Tintegers& polygonsPerGroup);

    // Each non-empty group's spans as kept, with where they stand, in order; false, with no shapes, when the
    // counts do not add up or a corner is past the coordinate limit.
    bool placeGroups(const Tpoints& points, const Tintegers& vertexCounts, std::int32_t polygonCount,
                     const Tintegers& polygonsPerGroup, std::vector<PlacedShape>& shapes);

    // The exclusive-or of placed shapes' spans.
    void exclusiveOr(const std::vector<PlacedShape>& shapes, PixelSpans& spans);

    std::size_t size() const { return m_entries.size(); }

    // Shapes kept at most: enough for every digit, lit and unlit, with and without its point, at two sizes.
    static constexpr std::size_t capacity = 96;

private:
    struct Entry
    {
        std::uint64_t hash = 0;
        Tpoints points; // moved so that the first point is at the origin
        Tintegers vertexCounts;
        std::shared_ptr<const PixelSpans> spans;
        QRect bounds; // of the spans as kept
    };

    PlacedShape groupShape(const TPoint* points, const std::int32_t* vertexCounts, std::size_t polygons,
                           std::size_t pointCount);

    std::vector<Entry> m_entries;
    std::size_t m_nextReplaced = 0; // the oldest entry once the cache is full
    ScanConverter m_converter;
    // One conversion's shapes and their exclusive-or's working room, kept for their capacity.
    std::vector<PlacedShape> m_shapes;
    std::vector<PlacedSpans> m_placedSpans;
    std::vector<std::int64_t> m_toggles;
    std::vector<std::size_t> m_cursors;
    PixelSpans m_spans;
    std::vector<QRect> m_rects;
};

// Everything the bevels' regions are made from. Colours and materials are not in it: they are chosen when the
// faces are painted.
struct BevelKey
{
    std::int32_t indicatorWidth = 0;
    std::int32_t indicatorHeight = 0;
    std::int32_t angle = 0;
    TQvBevelKind outer = bkNone;
    TQvBevelKind inner = bkNone;
    std::int32_t outerWidth = 0;
    std::int32_t innerWidth = 0;
    QSize control;
    double deviceRatio = 1;

    bool operator==(const BevelKey&) const = default;
};

// One face of a bevel as painted: its pixels, already cut to the indicator rectangle where the bevel is bounded,
// and whether it is of the first pair of its quarter (lighter on a raised bevel).
struct BevelFaceRegion
{
    PixelSpans spans;
    std::optional<QRegion> region; // made from the spans the first time a material is laid through the face
    TQvBevelKind kind = bkNone;
    bool firstPair = true;
};

// The faces of both bevels in painting order, and their union as the clip region collects it, made the first time
// a transparent mode needs it.
struct BevelRegions
{
    std::optional<BevelKey> key;
    std::vector<BevelFaceRegion> faces;
    std::optional<QRegion> clip;
};

// The control's turned outline in the frame's device pixels, for the frame drawn at a ratio other than 1, and what
// it was made from: none when the outline covers the whole frame.
struct DeviceOutline
{
    QPolygon outline;
    qreal ratio = 1;
    QSize bitmap;
    std::optional<QRegion> region;
};

struct FrameRegionCache
{
    BevelRegions bevels;
    std::optional<DeviceOutline> deviceOutline;
    ShapeSpanCache shapes;
    std::vector<PlacedShape> placed; // one render's cells, kept for its capacity
    PixelSpans spans;                // one poly-polygon's, kept for its capacity
    std::vector<QRect> rects;        // a region's rectangles while it is built, kept for their capacity
};
