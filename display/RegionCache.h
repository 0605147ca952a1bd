#pragma once

// Regions a frame keeps from one render to the next. Scan-converting polygons into regions is most of a frame's
// work, yet most of what is converted repeats: the bevels stay put while the text changes, and a countdown shows
// the same few digits over and over, each cell only moved sideways.

#include "display/IndicatorTypes.h"
#include "display/PointList.h"

#include <QPoint>
#include <QRegion>
#include <QSize>

#include <cstdint>
#include <optional>
#include <vector>

// The exclusive-or of all regions, pairing neighbours so that no region is combined more than log2(n) times.
// The regions are used up.
QRegion ExclusiveOrOfAll(std::vector<QRegion>& regions);

// A region as it is kept, and the move in whole pixels that puts it where it stands.
struct PlacedShape
{
    QRegion region;
    QPoint offset;
};

// Whether no two of the shapes, where they stand, share a pixel of their bounding rectangles: their exclusive-or
// is then simply all of them, and a solid fill can take them one by one.
bool ShapesApart(const std::vector<PlacedShape>& shapes);

// The regions of groups of polygons (a cell's lit or unlit elements) under the alternate rule, kept by shape.
// A polygon's region moved by whole pixels is the region of the moved polygon, since the scan conversion
// decides each pixel from integer differences of the corners; so a group is stored moved to its first point,
// and the same shape anywhere in the frame is found again.
class ShapeRegionCache {
public:
    // The region of the whole poly-polygon, `polygonsPerGroup` telling how many polygons each group has, in
    // order. Counts that do not add up to the polygons given convert the poly-polygon in one go, uncached.
    QRegion polyPolygonRegion(const Tpoints& points, const Tintegers& vertexCounts, std::int32_t polygonCount,
                              const Tintegers& polygonsPerGroup);

    // Each non-empty group's region as kept, with where it stands, in order; false, with no shapes, when the
    // counts do not add up.
    bool placeGroups(const Tpoints& points, const Tintegers& vertexCounts, std::int32_t polygonCount,
                     const Tintegers& polygonsPerGroup, std::vector<PlacedShape>& shapes);

    std::size_t size() const { return m_entries.size(); }

    // Shapes kept at most: enough for every digit, lit and unlit, with and without its point, at two sizes.
    static constexpr std::size_t capacity = 96;

private:
    struct Entry
    {
        std::uint64_t hash = 0;
        Tpoints points; // moved so that the first point is at the origin
        Tintegers vertexCounts;
        QRegion region;
    };

    PlacedShape groupShape(const TPoint* points, const std::int32_t* vertexCounts, std::size_t polygons,
                           std::size_t pointCount);

    std::vector<Entry> m_entries;
    std::size_t m_nextReplaced = 0; // the oldest entry once the cache is full
    // One conversion's shapes and moved regions, kept for their capacity.
    std::vector<PlacedShape> m_shapes;
    std::vector<QRegion> m_groups;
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
    QRegion region;
    TQvBevelKind kind = bkNone;
    bool firstPair = true;
};

// The faces of both bevels in painting order, and their union as the clip region collects it.
struct BevelRegions
{
    std::optional<BevelKey> key;
    std::vector<BevelFaceRegion> faces;
    QRegion clip;
};

struct FrameRegionCache
{
    BevelRegions bevels;
    ShapeRegionCache shapes;
    std::vector<PlacedShape> placed; // one render's cells, kept for its capacity
};
