#include "display/FrameLayout.h"

#include <algorithm>
#include <cstdlib>

namespace BrevoloDisplay::Pipeline {

namespace {

bool isDecimalPoint(char16_t c)
{
    return c == u'.' || c == u',';
}

// The cell's polygons: found among the cells built before, or built and kept.
const PolygonLists &builtCell(const CellParams &params, TRect rect, CellContent content, FrameScratch &scratch)
{
    std::vector<BuiltCell> &built = scratch.builtCells;
    const auto found = std::find_if(built.begin(), built.end(), [&](const BuiltCell &cell) {
        return cell.content == content && cell.rect == rect && cell.params == params;
    });
    if (found != built.end())
        return found->polygons;
    if (built.empty())
        built.reserve(FrameScratch::builtCellCapacity);
    BuiltCell *cell = nullptr;
    if (built.size() < FrameScratch::builtCellCapacity) {
        cell = &built.emplace_back();
    } else {
        cell = &built[scratch.nextReplaced];
        scratch.nextReplaced = (scratch.nextReplaced + 1) % FrameScratch::builtCellCapacity;
    }
    cell->params = params;
    cell->rect = rect;
    cell->content = content;
    // Built where the lists have grown already, then copied: a new entry allocates each list once.
    PolygonLists &building = scratch.cell;
    BuildCell(params, rect, content.character, content.point, building.BlackPolyPoly, building.GrayPOlyPoly,
              building.blackVertex, building.grayVertex, building.BlackN, building.GrayN);
    cell->polygons = building;
    return cell->polygons;
}

} // namespace

void LayoutCells(QStringView text, std::int32_t signNumber, TQvIndicatorKind kind, std::vector<CellContent> &cells)
{
    cells.clear();
    if (signNumber <= 0)
        return;
    const auto wanted = static_cast<std::size_t>(signNumber);
    const bool pointsJoin = kind != ik5x7matrix;
    // The groups of the text from the left, at most as many as there are cells.
    for (qsizetype i = 0; i < text.size() && cells.size() < wanted; ++i) {
        const char16_t c = text[i].unicode();
        if (!pointsJoin) {
            cells.push_back({c, false});
        } else if (isDecimalPoint(c)) {
            // A point at the very start lights the point of a blank cell; one after another point shows itself.
            cells.push_back(i == 0 ? CellContent{u' ', true} : CellContent{c, false});
        } else {
            const bool pointFollows = i + 1 < text.size() && isDecimalPoint(text[i + 1].unicode());
            cells.push_back({c, pointFollows});
            if (pointFollows)
                ++i;
        }
    }
    // Right-aligned: blank cells in front of a short text.
    cells.insert(cells.begin(), wanted - cells.size(), CellContent{});
}

std::int64_t FrameMargin(const IndicatorState &state)
{
    std::int64_t margin = state.IndicatorGap;
    if (state.OuterBevel != bkNone)
        margin += state.OuterBevelWidth;
    if (state.InnerBevel != bkNone)
        margin += state.InnerBevelWidth;
    return margin;
}

CellSize CellSizeFor(const IndicatorState &state, std::int64_t margin)
{
    const std::int64_t height = state.IndicatorHeight;
    const std::int64_t width = state.IndicatorWidth;
    const std::int64_t signs = std::max<std::int64_t>(state.SignNumber, 1);
    std::int64_t cellHeight = height - 2 * margin;
    if (cellHeight <= 0 || cellHeight > height)
        cellHeight = height;
    const std::int64_t fullShare = width / signs;
    std::int64_t cellWidth = (width - 2 * margin) / signs;
    if (cellWidth <= 0 || cellWidth > fullShare)
        cellWidth = fullShare;
    return {static_cast<std::int32_t>(cellWidth), static_cast<std::int32_t>(cellHeight)};
}

void AppendPolygons(Tpoints &destinationPoints, const Tpoints &sourcePoints, Tintegers &destinationVertex,
                    const Tintegers &sourceVertex, std::int32_t &destinationCount, std::int32_t sourceCount)
{
    destinationPoints.insert(destinationPoints.end(), sourcePoints.begin(), sourcePoints.end());
    destinationVertex.insert(destinationVertex.end(), sourceVertex.begin(), sourceVertex.end());
    destinationCount += sourceCount;
}

void PlaceInControl(Tpoints &points, const IndicatorState &state, QSize control)
{
    // Turning by 0 gives every point back unchanged (its polar round trip rounds to the same pixel), so the
    // upright display, the common case, skips the trigonometry.
    if (state.IndicatorAngle != 0)
        RotatePointsAbout(points, state.IndicatorWidth / 2, state.IndicatorHeight / 2, state.IndicatorAngle);
    OffsetPoints(points, (control.width() - state.IndicatorWidth) / 2, (control.height() - state.IndicatorHeight) / 2);
}

Tpoints PlacedIndicatorCorners(const IndicatorState &state, QSize control)
{
    Tpoints corners{{0, 0},
                    {state.IndicatorWidth, 0},
                    {state.IndicatorWidth, state.IndicatorHeight},
                    {0, state.IndicatorHeight}};
    PlaceInControl(corners, state, control);
    return corners;
}

bool FrameGeometryFits(const IndicatorState &state)
{
    // More cells than the widest frame has pixels would all be empty. The first cell's top-left corner lies at
    // (margin, margin); how far the others reach is known once they are built (CellPointsFit). Bevels do not
    // count here: a bevel that is drawn is bounded by the drawing itself, and one that is not drawn is not in the
    // margin.
    return state.SignNumber <= FrameCoordinateLimit && std::llabs(FrameMargin(state)) <= FrameCoordinateLimit;
}

bool CellPointsFit(std::span<const TPoint> points)
{
    return std::all_of(points.begin(), points.end(), [](TPoint p) {
        return std::llabs(p.x()) <= FrameCoordinateLimit && std::llabs(p.y()) <= FrameCoordinateLimit;
    });
}

void BuildFramePolygons(const IndicatorState &state, bool moused, QSize control, PolygonLists &polygons,
                        FrameScratch &scratch)
{
    // Emptied, keeping the lists' capacity.
    const auto clear = [&] {
        polygons.BlackPolyPoly.clear();
        polygons.GrayPOlyPoly.clear();
        polygons.blackVertex.clear();
        polygons.grayVertex.clear();
        polygons.BlackN = 0;
        polygons.GrayN = 0;
        scratch.blackPerCell.clear();
        scratch.grayPerCell.clear();
    };
    clear();
    if (!FrameGeometryFits(state))
        return;

    const std::int64_t margin = FrameMargin(state);
    const CellSize size = CellSizeFor(state, margin);
    LayoutCells(state.IndicatorString, state.SignNumber, state.IndicatorKind, scratch.cells);

    const CellParams params{state.IndicatorKind, state.IndicatorStyle, moused, state.MouseAction};
    std::int32_t left = 0;
    for (const CellContent &content : scratch.cells) {
        const TRect rect{left, 0, left + size.width, size.height};
        const PolygonLists &cell = builtCell(params, rect, content, scratch);
        AppendPolygons(polygons.BlackPolyPoly, cell.BlackPolyPoly, polygons.blackVertex, cell.blackVertex,
                       polygons.BlackN, cell.BlackN);
        AppendPolygons(polygons.GrayPOlyPoly, cell.GrayPOlyPoly, polygons.grayVertex, cell.grayVertex, polygons.GrayN,
                       cell.GrayN);
        scratch.blackPerCell.push_back(cell.BlackN);
        scratch.grayPerCell.push_back(cell.GrayN);
        left += size.width;
    }

    const auto shift = static_cast<std::int32_t>(margin);
    OffsetPoints(polygons.BlackPolyPoly, shift, shift);
    OffsetPoints(polygons.GrayPOlyPoly, shift, shift);
    // The cells of a wide indicator with a large margin, or of an indicator too narrow for its margin (which then
    // take its full width from the margin on), can pass the limit: then none is drawn.
    if (!CellPointsFit(polygons.BlackPolyPoly) || !CellPointsFit(polygons.GrayPOlyPoly)) {
        clear();
        return;
    }
    PlaceInControl(polygons.BlackPolyPoly, state, control);
    PlaceInControl(polygons.GrayPOlyPoly, state, control);
}

} // namespace BrevoloDisplay::Pipeline
