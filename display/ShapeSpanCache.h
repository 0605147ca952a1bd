#pragma once

// The pixel rows of the cells' shapes, kept from one render to the next. Scan-converting polygons is most of a
// frame's work, yet most of what is converted repeats: a countdown shows the same few digits over and over, each
// cell only moved sideways.

#include "display/PointList.h"
#include "display/ScanConversion.h"

#include <QPoint>
#include <QRect>

#include <cstdint>
#include <memory>
#include <vector>

namespace BrevoloDisplay::Pipeline {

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
bool ShapesApart(const std::vector<PlacedShape> &shapes);

// The pixel rows of groups of polygons (a cell's lit or unlit elements) under the alternate rule, kept by shape.
// The scan conversion decides each pixel from integer differences of the corners, so a polygon moved by whole
// pixels covers exactly its pixels moved: a group is stored moved to its first point, and the same shape anywhere
// in the frame is found again.
class ShapeSpanCache
{
public:
    // The spans of the whole poly-polygon, `polygonsPerGroup` telling how many polygons each group has, in order.
    // Counts that do not add up to the polygons given convert the poly-polygon in one go, uncached. False, with no
    // spans, for corners past the conversion's coordinate limit: that poly-polygon is Qt's to convert.
    bool polyPolygonSpans(const Tpoints &points, const Tintegers &vertexCounts, std::int32_t polygonCount,
                          const Tintegers &polygonsPerGroup, PixelSpans &spans);

    // Each non-empty group's spans as kept, with where they stand, in order; false, with no shapes, when the
    // counts do not add up or a corner is past the coordinate limit.
    bool placeGroups(const Tpoints &points, const Tintegers &vertexCounts, std::int32_t polygonCount,
                     const Tintegers &polygonsPerGroup, std::vector<PlacedShape> &shapes);

    // The exclusive-or of placed shapes' spans.
    void exclusiveOr(const std::vector<PlacedShape> &shapes, PixelSpans &spans);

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

    PlacedShape groupShape(const TPoint *points, const std::int32_t *vertexCounts, std::size_t polygons,
                           std::size_t pointCount);

    std::vector<Entry> m_entries;
    std::size_t m_nextReplaced = 0; // the oldest entry once the cache is full
    ScanConverter m_converter;
    // One conversion's shapes and their exclusive-or's working room, kept for their capacity.
    std::vector<PlacedShape> m_shapes;
    std::vector<PlacedSpans> m_placedSpans;
    std::vector<std::int64_t> m_toggles;
    std::vector<std::size_t> m_cursors;
};

} // namespace BrevoloDisplay::Pipeline
