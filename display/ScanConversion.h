#pragma once

// Polygons turned into rows of pixels under the alternate (odd-even) rule, without building a region: a solid fill
// can take the rows straight into the frame, and a region is made from them only where one is needed. The frames
// are drawn by this rule, self-intersecting polygons (bevel faces wider than the indicator, crossing segments)
// included.
//
// The rule: pixel (x, y) is covered when the point (x, y), its top-left corner, lies inside the polygon under the
// alternate rule. An edge counts on the rows from its upper end up to but not including its lower end, so
// horizontal edges count on no row; on a row it crosses at the smallest whole x not left of the exact crossing.
// A pixel is inside when an odd number of crossings lie at or left of it. A poly-polygon's crossings are all
// counted together, which is the exclusive-or of its polygons.
//
// Qt's QRegion(QPolygon, Qt::OddEvenFill) lists the same pixels (the tests compare them on well over a hundred
// thousand random polygons), but for some self-intersecting polygons its region is not in QRegion's canonical
// form: a band holds rectangles of two heights, and QRegion's own operations then disagree about a pixel (the
// quad (43, 16), (129, 130), (131, 113), (17, 199) at (130, 114): & keeps it, ^ and - drop it). The regions made
// here (RegionFromSpans) are canonical. Past the conversion's coordinate limit Qt's conversion takes over, for
// single polygons and for poly-polygons alike; the widget's frames keep their corners far inside that limit
// (within ±32767 pixels before turning, controls of at most 32767 pixels a side, device ratios up to 8), so they
// never use it.

#include "display/PointList.h"

#include <QRect>
#include <QRegion>

#include <cstdint>
#include <limits>
#include <span>
#include <vector>

namespace BrevoloDisplay::Pipeline {

// The pixels of one row from `left` up to but not including `right`.
struct PixelSpan
{
    std::int32_t y = 0;
    std::int32_t left = 0;
    std::int32_t right = 0;

    bool operator==(const PixelSpan &) const = default;
};

// Spans in rows from top to bottom and left to right within a row, none empty and none touching or overlapping
// another of its row.
using PixelSpans = std::vector<PixelSpan>;

// The largest coordinate, either sign, the conversion takes, in pixels. Qt's own conversion is proved the same up
// to there; beyond it, callers keep Qt's (ScanConvertible tells).
inline constexpr std::int32_t ScanCoordinateLimit = 1 << 24;

bool ScanConvertible(std::span<const TPoint> points);

// The rows from `first` up to but not including `end`: a conversion limited to them gives exactly the spans of
// those rows, and spends nothing on the others. By default every row.
struct RowRange
{
    std::int32_t first = std::numeric_limits<std::int32_t>::min();
    std::int32_t end = std::numeric_limits<std::int32_t>::max();
};

// Converts polygons under the alternate rule, also across polygons. Keeps its working lists between calls, so
// that converting shapes of a similar size allocates nothing.
class ScanConverter
{
public:
    // The spans of the poly-polygon: `polygonCount` polygons at most, of
    // `vertexCounts` corners each, stopping at a count below one or one that runs past the points. Each polygon is
    // closed from its last corner back to its first. The points have to be ScanConvertible, or differ from
    // such points by a whole-pixel move within the limit (as shapes moved to the origin do).
    void convert(std::span<const TPoint> points, std::span<const std::int32_t> vertexCounts, std::int32_t polygonCount,
                 PixelSpans &spans);

    // One polygon, on the given rows only.
    void convert(std::span<const TPoint> polygon, PixelSpans &spans, RowRange rows = {});

private:
    // Within twice the coordinate limit every quantity of an edge fits 32 bits: the crossing stays between the
    // edge's ends, and its steps are at most as long as the edge.
    struct Edge
    {
        std::int32_t x = 0; // the crossing on the current row, rounded up
        std::int32_t rest = 0; // how far, times dy, that rounding moved it right: 0 up to dy - 1
        std::int32_t stepWhole = 0; // dx / dy rounded down: the move of the exact crossing per row
        std::int32_t stepRest = 0; // what is left of it, times dy: 0 up to dy - 1
        std::int32_t dy = 0;
        std::int32_t top = 0;
        std::int32_t bottom = 0; // the first row the edge no longer counts on
    };

    void addPolygon(std::span<const TPoint> polygon, RowRange rows = {});
    void scan(PixelSpans &spans);

    std::vector<Edge> m_edges;
    std::vector<Edge> m_active;
    std::vector<std::int64_t> m_crossings;
};

// The exclusive-or of several span lists, each moved by its offset: on every row, each span's ends toggle
// coverage. Each list has to be in the order PixelSpans keeps.
struct PlacedSpans
{
    const PixelSpans *spans = nullptr;
    QPoint offset;
};
void ExclusiveOrOfSpans(std::span<const PlacedSpans> lists, PixelSpans &spans, std::vector<std::int64_t> &scratch,
                        std::vector<std::size_t> &cursors);

// The pixels both span lists cover.
void IntersectionOfSpans(std::span<const PixelSpan> first, std::span<const PixelSpan> second, PixelSpans &spans);

// A region's pixels as spans, for pixels that only Qt's conversion could give.
void SpansOfRegion(const QRegion &region, PixelSpans &spans);

// The pixels of one polygon under the alternate rule, whatever its coordinates: `converter`'s within the limit,
// Qt's beyond it; on the given rows only.
void PolygonSpans(std::span<const TPoint> polygon, ScanConverter &converter, PixelSpans &spans, RowRange rows = {});

// The region of exactly the spans' pixels, rows with the same spans joined into one band as QRegion keeps them.
// `rects` is working room, kept by the caller for its capacity.
QRegion RegionFromSpans(std::span<const PixelSpan> spans, std::vector<QRect> &rects);

// Qt's region of several polygons under the alternate rule, also across polygons: where two overlap, the overlap is
// outside, the counts read as ScanConverter::convert reads them. For corners past the coordinate limit, where the
// own conversion does not reach.
QRegion PolyPolygonRegion(const Tpoints &points, const Tintegers &vertexCounts, std::int32_t polygonCount);

// The smallest rectangle around the spans; empty for none.
QRect SpansBounds(std::span<const PixelSpan> spans);

} // namespace BrevoloDisplay::Pipeline
