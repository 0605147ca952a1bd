/*
 * Scan-converts groups of polygons into pixel spans and keeps each group's spans by shape, stored
 * relative to the group's first point, so the same shape moved by whole pixels is converted only
 * once. polyPolygonSpans checks the counts through placeGroups. placeGroups walks the groups in
 * order and asks groupShape for each one. groupShape either finds a matching entry or converts the
 * group and stores it, overwriting the oldest entry once the cache is full. The placed shapes are
 * then exclusive-or'ed into the output, and the member vectors are reused from call to call.
 */
#include "display/ShapeSpanCache.h"

#include <algorithm>
#include <cstdlib>

namespace BrevoloDisplay::Pipeline {

namespace {

// FNV-1a over the vertex counts and the corners relative to the first one.
std::uint64_t shapeHash(const TPoint *points, const std::int32_t *vertexCounts, std::size_t polygons,
                        std::size_t pointCount)
{
    // The standard 64-bit FNV offset basis and prime; each step mixes a whole 32-bit value rather
    // than a single byte.
    std::uint64_t hash = 14695981039346656037ULL;
    const auto mix = [&hash](std::int32_t value) {
        hash ^= static_cast<std::uint32_t>(value);
        hash *= 1099511628211ULL;
    };
    for (std::size_t i = 0; i < polygons; ++i)
        mix(vertexCounts[i]);
    // Needs at least one point; placeGroups only calls this for non-empty groups whose polygons
    // each have a vertex.
    const TPoint origin = points[0];
    for (std::size_t i = 0; i < pointCount; ++i) {
        mix(points[i].x() - origin.x());
        mix(points[i].y() - origin.y());
    }
    return hash;
}

} // namespace

PlacedShape ShapeSpanCache::groupShape(const TPoint *points, const std::int32_t *vertexCounts, std::size_t polygons,
                                       std::size_t pointCount)
{
    const TPoint origin = points[0];
    const std::uint64_t hash = shapeHash(points, vertexCounts, polygons, pointCount);
    // An equal hash alone is not taken as a match: the counts and every relative corner are
    // compared too, so a hash collision cannot return another shape's spans.
    const auto same = [&](const Entry &entry) {
        return entry.hash == hash && entry.vertexCounts.size() == polygons && entry.points.size() == pointCount
                && std::equal(vertexCounts, vertexCounts + polygons, entry.vertexCounts.begin())
                && std::equal(points, points + pointCount, entry.points.begin(),
                              [origin](TPoint placed, TPoint stored) { return placed - origin == stored; });
    };
    // Linear search over at most `capacity` entries.
    const auto found = std::find_if(m_entries.begin(), m_entries.end(), same);
    if (found != m_entries.end())
        return {found->spans, origin, found->bounds.translated(origin)};

    // The corners are within the coordinate limit, so their differences to the first one fit twice that.
    Entry entry{hash, Tpoints(points, points + pointCount), Tintegers(vertexCounts, vertexCounts + polygons), {}, {}};
    for (TPoint &p : entry.points)
        p -= origin;
    PixelSpans spans;
    m_converter.convert(entry.points, entry.vertexCounts, static_cast<std::int32_t>(polygons), spans);
    entry.bounds = SpansBounds(spans);
    entry.spans = std::make_shared<const PixelSpans>(std::move(spans));
    PlacedShape placed{entry.spans, origin, entry.bounds.translated(origin)};
    if (m_entries.empty())
        m_entries.reserve(capacity);
    if (m_entries.size() < capacity) {
        m_entries.push_back(std::move(entry));
    } else {
        // Overwrites in round-robin order: with capacity 96, the 97th new shape replaces entry 0
        // and the 98th replaces entry 1. Spans already handed out stay alive through their
        // shared_ptr.
        m_entries[m_nextReplaced] = std::move(entry);
        m_nextReplaced = (m_nextReplaced + 1) % capacity;
    }
    return placed;
}

bool ShapeSpanCache::placeGroups(const Tpoints &points, const Tintegers &vertexCounts, std::int32_t polygonCount,
                                 const Tintegers &polygonsPerGroup, std::vector<PlacedShape> &shapes)
{
    shapes.clear();
    // A negative polygonCount counts as zero polygons, and a count beyond vertexCounts is cut to
    // its size.
    const auto polygons =
            std::min<std::size_t>(vertexCounts.size(), static_cast<std::size_t>(std::max(polygonCount, 0)));
    // The groups have to cover exactly the polygons, and the polygons exactly the points.
    std::size_t grouped = 0;
    bool countsValid = true;
    for (std::int32_t group : polygonsPerGroup) {
        // A negative group makes the counts invalid, but it still adds zero so the sum stays
        // meaningful.
        countsValid = countsValid && group >= 0;
        grouped += static_cast<std::size_t>(std::max(group, 0));
    }
    std::size_t pointTotal = 0;
    countsValid = countsValid && grouped == polygons;
    for (std::size_t p = 0; countsValid && p < polygons; ++p) {
        // Every polygon needs at least one vertex; the loop stops at the first that has none.
        countsValid = vertexCounts[p] > 0;
        pointTotal += static_cast<std::size_t>(std::max(vertexCounts[p], 0));
    }
    // For example, vertexCounts {4, 4} with groups {1, 1} requires exactly 8 points.
    if (!countsValid || pointTotal != points.size() || !ScanConvertible(points))
        return false;

    std::size_t polygonAt = 0;
    std::size_t pointAt = 0;
    for (std::int32_t group : polygonsPerGroup) {
        const auto groupPolygons = static_cast<std::size_t>(group);
        // Groups with no polygons produce no shape, so `shapes` can hold fewer entries than
        // polygonsPerGroup.
        if (groupPolygons == 0)
            continue;
        std::size_t groupPoints = 0;
        for (std::size_t p = polygonAt; p < polygonAt + groupPolygons; ++p)
            groupPoints += static_cast<std::size_t>(vertexCounts[p]);
        shapes.push_back(
                groupShape(points.data() + pointAt, vertexCounts.data() + polygonAt, groupPolygons, groupPoints));
        polygonAt += groupPolygons;
        pointAt += groupPoints;
    }
    return true;
}

bool ShapeSpanCache::polyPolygonSpans(const Tpoints &points, const Tintegers &vertexCounts, std::int32_t polygonCount,
                                      const Tintegers &polygonsPerGroup, PixelSpans &spans)
{
    spans.clear();
    if (!ScanConvertible(points))
        return false;
    // Counts that do not add up fall back to converting the whole poly-polygon in one go; the
    // corners were already checked.
    if (!placeGroups(points, vertexCounts, polygonCount, polygonsPerGroup, m_shapes)) {
        m_converter.convert(points, vertexCounts, polygonCount, spans);
        return true;
    }
    exclusiveOr(m_shapes, spans);
    // Releases this call's references to the spans while keeping the vector's capacity.
    m_shapes.clear();
    return true;
}

void ShapeSpanCache::exclusiveOr(const std::vector<PlacedShape> &shapes, PixelSpans &spans)
{
    m_placedSpans.clear();
    for (const PlacedShape &shape : shapes)
        m_placedSpans.push_back({shape.spans.get(), shape.offset});
    ExclusiveOrOfSpans(m_placedSpans, spans, m_toggles, m_cursors);
    // PlacedSpans hold raw pointers into the shapes' spans, so none is kept past this call.
    m_placedSpans.clear();
}

bool ShapesApart(const std::vector<PlacedShape> &shapes)
{
    // Compares every pair of shapes; an empty or one-shape list counts as apart.
    for (std::size_t i = 0; i < shapes.size(); ++i)
        for (std::size_t j = i + 1; j < shapes.size(); ++j)
            if (shapes[i].bounds.intersects(shapes[j].bounds))
                return false;
    return true;
}

} // namespace BrevoloDisplay::Pipeline
