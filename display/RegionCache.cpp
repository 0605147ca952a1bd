#include "display/RegionCache.h"

#include "display/FrameDrawing.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Shapes are moved to the origin only while every corner stays well inside the integer range, so that the move
// itself cannot overflow; anything larger is converted where it stands, uncached. Pixels.
constexpr std::int64_t movableCoordinateLimit = std::int64_t(1) << 24;

bool movable(const TPoint* points, std::size_t pointCount)
{
    return std::all_of(points, points + pointCount, [](TPoint p) {
        return std::llabs(p.x()) <= movableCoordinateLimit && std::llabs(p.y()) <= movableCoordinateLimit;
    });
}

// FNV-1a over the vertex counts and the corners relative to the first one.
std::uint64_t shapeHash(const TPoint* points, const std::int32_t* vertexCounts, std::size_t polygons,
                        std::size_t pointCount)
{
    std::uint64_t hash = 14695981039346656037ULL;
    const auto mix = [&hash](std::int32_t value) {
        hash ^= static_cast<std::uint32_t>(value);
        hash *= 1099511628211ULL;
    };
    for (std::size_t i = 0; i < polygons; ++i)
        mix(vertexCounts[i]);
    const TPoint origin = points[0];
    for (std::size_t i = 0; i < pointCount; ++i) {
        mix(points[i].x() - origin.x());
        mix(points[i].y() - origin.y());
    }
    return hash;
}

} // namespace

QRegion ExclusiveOrOfAll(std::vector<QRegion>& regions)
{
    if (regions.empty())
        return {};
    for (std::size_t step = 1; step < regions.size(); step *= 2)
        for (std::size_t i = 0; i + step < regions.size(); i += 2 * step)
            regions[i] ^= regions[i + step];
    return regions.front();
}

PlacedShape ShapeRegionCache::groupShape(const TPoint* points, const std::int32_t* vertexCounts, std::size_t polygons,
                                         std::size_t pointCount)
{
    if (!movable(points, pointCount))
        return {PolyPolygonRegion(Tpoints(points, points + pointCount), Tintegers(vertexCounts, vertexCounts + polygons),
                                  static_cast<std::int32_t>(polygons)),
                QPoint()};
    const TPoint origin = points[0];
    const std::uint64_t hash = shapeHash(points, vertexCounts, polygons, pointCount);
    const auto same = [&](const Entry& entry) {
        return entry.hash == hash && entry.vertexCounts.size() == polygons && entry.points.size() == pointCount
            && std::equal(vertexCounts, vertexCounts + polygons, entry.vertexCounts.begin())
            && std::equal(points, points + pointCount, entry.points.begin(),
                          [origin](TPoint placed, TPoint stored) { return placed - origin == stored; });
    };
    const auto found = std::find_if(m_entries.begin(), m_entries.end(), same);
    if (found != m_entries.end())
        return {found->region, origin};

    Entry entry{hash, Tpoints(points, points + pointCount), Tintegers(vertexCounts, vertexCounts + polygons), {}};
    for (TPoint& p : entry.points)
        p -= origin;
    entry.region = PolyPolygonRegion(entry.points, entry.vertexCounts, static_cast<std::int32_t>(polygons));
    PlacedShape placed{entry.region, origin};
    if (m_entries.size() < capacity) {
        m_entries.push_back(std::move(entry));
    } else {
        m_entries[m_nextReplaced] = std::move(entry);
        m_nextReplaced = (m_nextReplaced + 1) % capacity;
    }
    return placed;
}

bool ShapeRegionCache::placeGroups(const Tpoints& points, const Tintegers& vertexCounts, std::int32_t polygonCount,
                                   const Tintegers& polygonsPerGroup, std::vector<PlacedShape>& shapes)
{
    shapes.clear();
    const auto polygons =
        std::min<std::size_t>(vertexCounts.size(), static_cast<std::size_t>(std::max(polygonCount, 0)));
    // The groups have to cover exactly the polygons, and the polygons exactly the points.
    std::size_t grouped = 0;
    bool countsValid = true;
    for (std::int32_t group : polygonsPerGroup) {
        countsValid = countsValid && group >= 0;
        grouped += static_cast<std::size_t>(std::max(group, 0));
    }
    std::size_t pointTotal = 0;
    countsValid = countsValid && grouped == polygons;
    for (std::size_t p = 0; countsValid && p < polygons; ++p) {
        countsValid = vertexCounts[p] > 0;
        pointTotal += static_cast<std::size_t>(std::max(vertexCounts[p], 0));
    }
    if (!countsValid || pointTotal != points.size())
        return false;

    std::size_t polygonAt = 0;
    std::size_t pointAt = 0;
    for (std::int32_t group : polygonsPerGroup) {
        const auto groupPolygons = static_cast<std::size_t>(group);
        if (groupPolygons == 0)
            continue;
        std::size_t groupPoints = 0;
        for (std::size_t p = polygonAt; p < polygonAt + groupPolygons; ++p)
            groupPoints += static_cast<std::size_t>(vertexCounts[p]);
        shapes.push_back(groupShape(points.data() + pointAt, vertexCounts.data() + polygonAt, groupPolygons,
                                    groupPoints));
        polygonAt += groupPolygons;
        pointAt += groupPoints;
    }
    return true;
}

QRegion ShapeRegionCache::polyPolygonRegion(const Tpoints& points, const Tintegers& vertexCounts,
                                            std::int32_t polygonCount, const Tintegers& polygonsPerGroup)
{
    if (!placeGroups(points, vertexCounts, polygonCount, polygonsPerGroup, m_shapes))
        return PolyPolygonRegion(points, vertexCounts, polygonCount);
    m_groups.clear();
    for (const PlacedShape& shape : m_shapes)
        m_groups.push_back(shape.region.translated(shape.offset));
    m_shapes.clear();
    QRegion region = ExclusiveOrOfAll(m_groups);
    m_groups.clear();
    return region;
}

bool ShapesApart(const std::vector<PlacedShape>& shapes)
{
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        const QRect bounds = shapes[i].region.boundingRect().translated(shapes[i].offset);
        for (std::size_t j = i + 1; j < shapes.size(); ++j)
            if (bounds.intersects(shapes[j].region.boundingRect().translated(shapes[j].offset)))
                return false;
    }
    return true;
}
