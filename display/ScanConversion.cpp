#include "display/ScanConversion.h"

#include <QPolygon>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace BrevoloDisplay::Pipeline {

namespace {

// Sorts a row's crossings or toggles, a few by insertion: they come mostly in order already.
void sortSmall(std::vector<std::int64_t> &values)
{
    // Past a few dozen, interleaved lists would make insertion quadratic.
    if (values.size() > 48) {
        std::sort(values.begin(), values.end());
        return;
    }
    for (std::size_t i = 1; i < values.size(); ++i) {
        const std::int64_t value = values[i];
        std::size_t j = i;
        for (; j > 0 && values[j - 1] > value; --j)
            values[j] = values[j - 1];
        values[j] = value;
    }
}

// Appends the row's spans between sorted toggles: the first pair, the second pair and so on, empty ones left out
// and touching ones joined. An odd last toggle, which closed outlines never give, is ignored.
void appendRow(std::int32_t y, const std::vector<std::int64_t> &toggles, PixelSpans &spans, std::size_t rowStart)
{
    for (std::size_t i = 0; i + 1 < toggles.size(); i += 2) {
        const auto left = static_cast<std::int32_t>(toggles[i]);
        const auto right = static_cast<std::int32_t>(toggles[i + 1]);
        if (left == right)
            continue;
        if (spans.size() > rowStart && spans.back().right == left)
            spans.back().right = right;
        else
            spans.push_back({y, left, right});
    }
}

std::int64_t floorDivide(std::int64_t numerator, std::int64_t denominator)
{
    const std::int64_t quotient = numerator / denominator;
    return quotient * denominator > numerator ? quotient - 1 : quotient;
}

// The exclusive-or of all regions, pairing neighbours so that no region is combined more than log2(n) times.
// The regions are used up.
QRegion exclusiveOrOfAll(std::vector<QRegion> &regions)
{
    if (regions.empty())
        return {};
    for (std::size_t step = 1; step < regions.size(); step *= 2)
        for (std::size_t i = 0; i + step < regions.size(); i += 2 * step)
            regions[i] ^= regions[i + step];
    return regions.front();
}

// Polygons joined into one outline at a time by PolyPolygonRegion. Qt's scan conversion keeps every edge that
// crosses a scan line in a sorted list, which grows quadratically with the edges side by side, so outlines stay
// small and are combined afterwards.
constexpr std::size_t polygonsPerOutline = 32;

} // namespace

bool ScanConvertible(std::span<const TPoint> points)
{
    return std::all_of(points.begin(), points.end(), [](TPoint p) {
        return std::llabs(p.x()) <= ScanCoordinateLimit && std::llabs(p.y()) <= ScanCoordinateLimit;
    });
}

void ScanConverter::addPolygon(std::span<const TPoint> polygon, RowRange rows)
{
    if (rows.first >= rows.end)
        return;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const TPoint from = polygon[i];
        const TPoint to = polygon[i + 1 < polygon.size() ? i + 1 : 0];
        if (from.y() == to.y())
            continue;
        const TPoint upper = from.y() < to.y() ? from : to;
        const TPoint lower = from.y() < to.y() ? to : from;
        // Each row's crossings decide its pixels alone, so an edge outside the rows plays no part.
        if (lower.y() <= rows.first || upper.y() >= rows.end)
            continue;
        const std::int64_t dy = std::int64_t(lower.y()) - upper.y();
        const std::int64_t dx = std::int64_t(lower.x()) - upper.x();
        const std::int64_t stepWhole = floorDivide(dx, dy);
        Edge edge;
        edge.dy = static_cast<std::int32_t>(dy);
        edge.stepWhole = static_cast<std::int32_t>(stepWhole);
        edge.stepRest = static_cast<std::int32_t>(dx - stepWhole * dy);
        edge.x = upper.x();
        edge.top = upper.y();
        edge.bottom = std::min(lower.y(), rows.end);
        if (edge.top < rows.first) {
            // The crossing `skipped` rows down, exactly: the upper end moved by skipped · dx / dy, rounded up, and
            // what that rounding moved it right, times dy.
            const std::int64_t skipped = std::int64_t(rows.first) - edge.top;
            const std::int64_t moved = skipped * dx;
            const std::int64_t whole = -floorDivide(-moved, dy);
            edge.x = static_cast<std::int32_t>(upper.x() + whole);
            edge.rest = static_cast<std::int32_t>(whole * dy - moved);
            edge.top = rows.first;
        }
        m_edges.push_back(edge);
    }
}

void ScanConverter::scan(PixelSpans &spans)
{
    spans.clear();
    m_active.clear();
    if (m_edges.empty())
        return;
    std::sort(m_edges.begin(), m_edges.end(), [](const Edge &a, const Edge &b) { return a.top < b.top; });
    // Room at once for what a shape needs: every edge active at most, and a span or two on each of its rows.
    m_active.reserve(m_edges.size());
    m_crossings.reserve(m_edges.size());
    const auto lowest = std::max_element(m_edges.begin(), m_edges.end(),
                                         [](const Edge &a, const Edge &b) { return a.bottom < b.bottom; });
    spans.reserve(std::min<std::size_t>(2 * std::size_t(std::int64_t(lowest->bottom) - m_edges.front().top), 4096));
    std::size_t next = 0;
    std::int32_t y = 0;
    while (next < m_edges.size() || !m_active.empty()) {
        if (m_active.empty())
            y = m_edges[next].top;
        for (; next < m_edges.size() && m_edges[next].top == y; ++next)
            m_active.push_back(m_edges[next]);
        m_crossings.clear();
        for (const Edge &edge : m_active)
            m_crossings.push_back(edge.x);
        sortSmall(m_crossings);
        appendRow(y, m_crossings, spans, spans.size());
        ++y;
        for (std::size_t i = 0; i < m_active.size();) {
            Edge &edge = m_active[i];
            if (edge.bottom == y) {
                edge = m_active.back();
                m_active.pop_back();
                continue;
            }
            edge.x += edge.stepWhole;
            edge.rest -= edge.stepRest;
            if (edge.rest < 0) {
                ++edge.x;
                edge.rest += edge.dy;
            }
            ++i;
        }
    }
    m_edges.clear();
}

void ScanConverter::convert(std::span<const TPoint> points, std::span<const std::int32_t> vertexCounts,
                            std::int32_t polygonCount, PixelSpans &spans)
{
    m_edges.clear();
    m_edges.reserve(points.size());
    const auto polygons =
            std::min<std::size_t>(vertexCounts.size(), static_cast<std::size_t>(std::max(polygonCount, 0)));
    std::size_t at = 0;
    for (std::size_t p = 0; p < polygons; ++p) {
        const auto count = static_cast<std::size_t>(std::max(vertexCounts[p], 0));
        if (count == 0 || at + count > points.size())
            break;
        addPolygon(points.subspan(at, count));
        at += count;
    }
    scan(spans);
}

void ScanConverter::convert(std::span<const TPoint> polygon, PixelSpans &spans, RowRange rows)
{
    m_edges.clear();
    m_edges.reserve(polygon.size());
    addPolygon(polygon, rows);
    scan(spans);
}

void ExclusiveOrOfSpans(std::span<const PlacedSpans> lists, PixelSpans &spans, std::vector<std::int64_t> &scratch,
                        std::vector<std::size_t> &cursors)
{
    spans.clear();
    cursors.assign(lists.size(), 0);
    constexpr std::int64_t noRow = std::numeric_limits<std::int64_t>::max();
    // The next row any list has a span on.
    const auto nextRow = [&] {
        std::int64_t row = noRow;
        for (std::size_t l = 0; l < lists.size(); ++l)
            if (cursors[l] < lists[l].spans->size())
                row = std::min<std::int64_t>(row, (*lists[l].spans)[cursors[l]].y + lists[l].offset.y());
        return row;
    };
    for (std::int64_t row = nextRow(); row != noRow; row = nextRow()) {
        scratch.clear();
        for (std::size_t l = 0; l < lists.size(); ++l) {
            const PixelSpans &list = *lists[l].spans;
            const QPoint offset = lists[l].offset;
            for (std::size_t &c = cursors[l]; c < list.size() && list[c].y + offset.y() == row; ++c) {
                scratch.push_back(list[c].left + offset.x());
                scratch.push_back(list[c].right + offset.x());
            }
        }
        // Each list's toggles come in order, and on most rows only one list has any.
        sortSmall(scratch);
        appendRow(static_cast<std::int32_t>(row), scratch, spans, spans.size());
    }
}

void IntersectionOfSpans(std::span<const PixelSpan> first, std::span<const PixelSpan> second, PixelSpans &spans)
{
    spans.clear();
    std::size_t i = 0;
    std::size_t j = 0;
    // Within a row both lists run left to right without overlaps, so the one that ends first can be dropped.
    while (i < first.size() && j < second.size()) {
        const PixelSpan &a = first[i];
        const PixelSpan &b = second[j];
        if (a.y != b.y) {
            (a.y < b.y ? i : j) += 1;
            continue;
        }
        const std::int32_t left = std::max(a.left, b.left);
        const std::int32_t right = std::min(a.right, b.right);
        if (left < right)
            spans.push_back({a.y, left, right});
        (a.right <= b.right ? i : j) += 1;
    }
}

void PolygonSpans(std::span<const TPoint> polygon, ScanConverter &converter, PixelSpans &spans, RowRange rows)
{
    if (ScanConvertible(polygon)) {
        converter.convert(polygon, spans, rows);
        return;
    }
    SpansOfRegion(QRegion(QPolygon(polygon.begin(), polygon.end()), Qt::OddEvenFill), spans);
    std::erase_if(spans, [rows](const PixelSpan &span) { return span.y < rows.first || span.y >= rows.end; });
}

void SpansOfRegion(const QRegion &region, PixelSpans &spans)
{
    spans.clear();
    // QRegion keeps its rectangles in bands of rows, left to right within a band; a polygon's region can have
    // rectangles that touch sideways, which become one span.
    for (auto band = region.begin(); band != region.end();) {
        auto bandEnd = band;
        while (bandEnd != region.end() && bandEnd->top() == band->top())
            ++bandEnd;
        for (int y = band->top(); y <= band->bottom(); ++y) {
            const std::size_t rowStart = spans.size();
            for (auto rect = band; rect != bandEnd; ++rect) {
                const PixelSpan span{y, rect->left(), rect->left() + rect->width()};
                if (spans.size() > rowStart && spans.back().right == span.left)
                    spans.back().right = span.right;
                else
                    spans.push_back(span);
            }
        }
        band = bandEnd;
    }
}

QRegion RegionFromSpans(std::span<const PixelSpan> spans, std::vector<QRect> &rects)
{
    rects.clear();
    // Where the band of the row above started in `rects`, and how many spans it has.
    std::size_t bandStart = 0;
    std::size_t bandSize = 0;
    for (std::size_t rowStart = 0; rowStart < spans.size();) {
        const std::int32_t y = spans[rowStart].y;
        std::size_t rowEnd = rowStart;
        while (rowEnd < spans.size() && spans[rowEnd].y == y)
            ++rowEnd;
        const std::size_t rowSize = rowEnd - rowStart;
        const bool continuesBand = bandSize == rowSize && rects[bandStart].bottom() == y - 1
                && std::equal(spans.begin() + qsizetype(rowStart), spans.begin() + qsizetype(rowEnd),
                              rects.begin() + qsizetype(bandStart), [](const PixelSpan &span, const QRect &rect) {
                                  return span.left == rect.left() && span.right == rect.left() + rect.width();
                              });
        if (continuesBand) {
            for (std::size_t r = bandStart; r < rects.size(); ++r)
                rects[r].setBottom(y);
        } else {
            bandStart = rects.size();
            bandSize = rowSize;
            for (std::size_t s = rowStart; s < rowEnd; ++s)
                rects.emplace_back(QPoint(spans[s].left, y), QPoint(spans[s].right - 1, y));
        }
        rowStart = rowEnd;
    }
    QRegion region;
    if (!rects.empty())
        region.setRects(rects.data(), static_cast<int>(rects.size()));
    return region;
}

QRegion PolyPolygonRegion(const Tpoints &points, const Tintegers &vertexCounts, std::int32_t polygonCount)
{
    // Polygons become one outline: each is closed on its first point and joined to the next by a bridge from the
    // outline's first point, walked there and back. A bridge crosses every scan line twice at the same place, so
    // under the alternate rule it adds nothing, and the parity of the polygons adds up exactly as their
    // exclusive-or would, in one scan conversion instead of one per polygon.
    const auto polygons =
            std::min<std::size_t>(vertexCounts.size(), static_cast<std::size_t>(std::max(polygonCount, 0)));
    std::vector<QRegion> regions;
    regions.reserve((polygons + polygonsPerOutline - 1) / polygonsPerOutline);
    QPolygon outline;
    // Room for the outline starting at polygon `first`: its points and two bridge points per polygon, never
    // more than the points that are left, whatever the counts claim. The outline keeps its capacity when
    // cleared, so a frame allocates it once.
    const auto reserveOutline = [&](std::size_t first, std::size_t pointsAt) {
        std::size_t room = 0;
        for (std::size_t q = first; q < std::min(polygons, first + polygonsPerOutline); ++q)
            room += static_cast<std::size_t>(std::max(vertexCounts[q], 0)) + 2;
        room = std::min(room, points.size() - pointsAt + 2 * polygonsPerOutline);
        outline.reserve(static_cast<qsizetype>(room));
    };
    const auto flush = [&] {
        if (outline.size() >= 3)
            regions.emplace_back(outline, Qt::OddEvenFill);
        outline.clear();
    };
    std::size_t at = 0;
    for (std::size_t p = 0; p < polygons; ++p) {
        const auto count = static_cast<std::size_t>(std::max(vertexCounts[p], 0));
        if (count == 0 || at + count > points.size())
            break;
        if (outline.isEmpty())
            reserveOutline(p, at);
        const TPoint anchor = outline.isEmpty() ? points[at] : outline.front();
        for (std::size_t i = at; i < at + count; ++i)
            outline.append(points[i]);
        outline.append(points[at]);
        outline.append(anchor);
        at += count;
        if ((p + 1) % polygonsPerOutline == 0)
            flush();
    }
    flush();
    return exclusiveOrOfAll(regions);
}

QRect SpansBounds(std::span<const PixelSpan> spans)
{
    if (spans.empty())
        return {};
    std::int32_t left = spans.front().left;
    std::int32_t right = spans.front().right;
    for (const PixelSpan &span : spans) {
        left = std::min(left, span.left);
        right = std::max(right, span.right);
    }
    return QRect(QPoint(left, spans.front().y), QPoint(right - 1, spans.back().y));
}

} // namespace BrevoloDisplay::Pipeline
