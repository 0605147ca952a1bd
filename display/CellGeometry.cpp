#include "display/CellGeometry.h"

#include "display/CharacterPatterns.h"
#include "display/ExtendedReal.h"

#include <algorithm>
#include <array>
#include <limits>

namespace BrevoloDisplay::Pipeline {

namespace {

// ---- Term arithmetic ------------------------------------------------------------------------------
//
// Every cell coordinate is one term in u (or v, or a matrix pitch) plus at most one term in the
// thickness t, each term a constant product or quotient such as (11·u)/2 or (6·t)/4. Both terms are
// formed, added and truncated with a 64-bit mantissa, rounding to nearest (ExtendedReal). The
// decimal point's right-hand corners depend on it: in a 32 x 32 cell t is the double just below
// 16/3, so 22 + (6·t)/4 lies just below 30 and truncates to 29, where double precision would round
// the sum up to 30 and give 30.

ExtendedReal term(double x, std::int8_t num, std::uint8_t den)
{
    return ExtendedReal::quotient(x, num, den);
}

// A double truncated toward zero, held within ±2^62 like every truncated term.
std::int64_t truncated(double value)
{
    return term(value, 1, 1).truncated();
}

std::int32_t pixel(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                              std::numeric_limits<std::int32_t>::max()));
}

// ---- Segment shapes -------------------------------------------------------------------------------

// A constant multiple num/den of u, v or t.
struct Term
{
    std::int8_t num;
    std::uint8_t den;
};

// Multiples of u or v: the grid in eighths of the cell.
enum GridTerm : std::uint8_t { g1, g1_5, g2, g2_5, g3_5, g4, g5_5, g6, g6_5, g7, kGridTerms };
constexpr Term kGridMultiples[kGridTerms] = {{1, 1}, {3, 2},  {2, 1}, {5, 2},  {7, 2},
                                             {4, 1}, {11, 2}, {6, 1}, {13, 2}, {7, 1}};

// Multiples of t; h is half the thickness.
enum ThickTerm : std::uint8_t {
    none,
    plusH,
    minusH,
    plusQuarterT,
    plusFiveQuartersT,
    plusThreeHalvesT,
    plusThirdT,
    minusThirdT,
    plusTwoThirdsT,
    minusTwoThirdsT,
    kThickTerms
};
constexpr Term kThickMultiples[kThickTerms] = {{0, 1}, {1, 2}, {-1, 2}, {1, 4}, {5, 4},
                                               {6, 4}, {1, 3}, {-1, 3}, {2, 3}, {-2, 3}};

// One coordinate relative to the cell's top-left corner: trunc(grid + thick) + adjust, where grid is
// a multiple of u (X) or v (Y), thick a multiple of t, and adjust whole pixels that keep
// neighbouring segments apart.
struct CoordinateForm
{
    GridTerm grid;
    ThickTerm thick;
    std::int8_t adjust;
};

struct PointForm
{
    CoordinateForm x;
    CoordinateForm y;
};

using ElementForm = std::array<PointForm, 6>;

constexpr ElementForm kLowerLeft = {{
        {{g1, none, 0}, {g7, plusH, -1}},
        {{g1, minusH, 0}, {g7, minusH, -1}},
        {{g1_5, minusH, 0}, {g4, plusH, 0}},
        {{g1_5, none, 0}, {g4, none, 0}},
        {{g1_5, plusH, 0}, {g4, plusH, 0}},
        {{g1, plusH, 0}, {g7, minusH, -1}},
}};

constexpr ElementForm kUpperLeft = {{
        {{g1_5, none, 0}, {g4, none, -1}},
        {{g1_5, minusH, 0}, {g4, minusH, -1}},
        {{g2, minusH, 0}, {g1, plusH, 0}},
        {{g2, none, 0}, {g1, minusH, 0}},
        {{g2, plusH, 0}, {g1, plusH, 0}},
        {{g1_5, plusH, 0}, {g4, minusH, -1}},
}};

// Flat outer edge: P0 to P3 share the top line.
constexpr ElementForm kTopBar = {{
        {{g2, none, 1}, {g1, minusH, 0}},
        {{g2, plusH, 1}, {g1, minusH, 0}},
        {{g6_5, minusH, -1}, {g1, minusH, 0}},
        {{g6_5, none, -1}, {g1, minusH, 0}},
        {{g6_5, minusH, -1}, {g1, plusH, 0}},
        {{g2, plusH, 1}, {g1, plusH, 0}},
}};

constexpr ElementForm kUpperRight = {{
        {{g6_5, none, 0}, {g1, minusH, 0}},
        {{g6_5, plusH, 0}, {g1, plusH, 0}},
        {{g6, plusH, 0}, {g4, minusH, -1}},
        {{g6, none, 0}, {g4, none, -1}},
        {{g6, minusH, 0}, {g4, minusH, -1}},
        {{g6_5, minusH, 0}, {g1, plusH, 0}},
}};

constexpr ElementForm kLowerRight = {{
        {{g6, none, 0}, {g4, none, 0}},
        {{g6, plusH, 0}, {g4, plusH, 0}},
        {{g5_5, plusH, 0}, {g7, minusH, -1}},
        {{g5_5, none, 0}, {g7, plusH, -1}},
        {{g5_5, minusH, 0}, {g7, minusH, -1}},
        {{g6, minusH, 0}, {g4, plusH, 0}},
}};

// Flat outer edge: P3, P4, P5 and P0 share the bottom line.
constexpr ElementForm kBottomBar = {{
        {{g1, none, 1}, {g7, plusH, 0}},
        {{g1, plusH, 1}, {g7, minusH, 0}},
        {{g5_5, minusH, -1}, {g7, minusH, 0}},
        {{g5_5, none, -1}, {g7, plusH, 0}},
        {{g5_5, minusH, -1}, {g7, plusH, 0}},
        {{g1, plusH, 1}, {g7, plusH, 0}},
}};

constexpr ElementForm kMiddleBar = {{
        {{g1_5, none, 1}, {g4, none, 0}},
        {{g1_5, plusH, 1}, {g4, minusH, 0}},
        {{g6, minusH, -1}, {g4, minusH, 0}},
        {{g6, none, -1}, {g4, none, 0}},
        {{g6, minusH, -1}, {g4, plusH, 0}},
        {{g1_5, plusH, 1}, {g4, plusH, 0}},
}};

// Right of the lower end of the lower right segment, as tall as a segment is thick.
constexpr ElementForm kDecimalPoint = {{
        {{g5_5, plusQuarterT, 1}, {g7, none, 0}},
        {{g5_5, plusH, 1}, {g7, minusH, 0}},
        {{g5_5, plusFiveQuartersT, 0}, {g7, minusH, 0}},
        {{g5_5, plusThreeHalvesT, 0}, {g7, none, 0}},
        {{g5_5, plusFiveQuartersT, 0}, {g7, plusH, 0}},
        {{g5_5, plusH, 1}, {g7, plusH, 0}},
}};

// Centred at (4u, 2.5v).
constexpr ElementForm kUpperColonDot = {{
        {{g4, minusThirdT, 0}, {g2_5, plusTwoThirdsT, 0}},
        {{g4, minusTwoThirdsT, 0}, {g2_5, none, 0}},
        {{g4, minusThirdT, 0}, {g2_5, minusTwoThirdsT, 0}},
        {{g4, plusThirdT, 0}, {g2_5, minusTwoThirdsT, 0}},
        {{g4, plusTwoThirdsT, 0}, {g2_5, none, 0}},
        {{g4, plusThirdT, 0}, {g2_5, plusTwoThirdsT, 0}},
}};

// Centred at (3.5u, 5.5v), following the lean of the digit.
constexpr ElementForm kLowerColonDot = {{
        {{g3_5, minusThirdT, 0}, {g5_5, plusTwoThirdsT, 0}},
        {{g3_5, minusTwoThirdsT, 0}, {g5_5, none, 0}},
        {{g3_5, minusThirdT, 0}, {g5_5, minusTwoThirdsT, 0}},
        {{g3_5, plusThirdT, 0}, {g5_5, minusTwoThirdsT, 0}},
        {{g3_5, plusTwoThirdsT, 0}, {g5_5, none, 0}},
        {{g3_5, plusThirdT, 0}, {g5_5, plusTwoThirdsT, 0}},
}};

const ElementForm *elementForm(TQvIndicatorKind kind, int index)
{
    switch (index) {
    case 1:
        return &kLowerLeft;
    case 2:
        return &kUpperLeft;
    case 3:
        return &kTopBar;
    case 4:
        return &kUpperRight;
    case 5:
        return &kLowerRight;
    case 6:
        return &kBottomBar;
    case 7:
        return &kMiddleBar;
    case 8:
        return kind == ik9segment ? &kUpperColonDot : &kDecimalPoint;
    case 9:
        return &kLowerColonDot;
    case 10:
        return &kDecimalPoint;
    default:
        return nullptr;
    }
}

// Every (grid, thick) pair the elements use on one axis, numbered in the order first met, so that
// each coordinate sum of a cell is formed once however many corners share it.
struct AxisPairs
{
    static constexpr std::size_t most = std::size_t{kGridTerms} * std::size_t{kThickTerms};
    std::array<std::array<std::int8_t, kThickTerms>, kGridTerms> number{}; // -1: not used
    std::array<GridTerm, most> grid{};
    std::array<ThickTerm, most> thick{};
    std::size_t count = 0;
};

constexpr AxisPairs axisPairs(CoordinateForm PointForm::*axis)
{
    constexpr const ElementForm *forms[] = {
            &kLowerLeft, &kUpperLeft, &kTopBar,       &kUpperRight,    &kLowerRight,
            &kBottomBar, &kMiddleBar, &kDecimalPoint, &kUpperColonDot, &kLowerColonDot,
    };
    AxisPairs pairs;
    for (auto &row : pairs.number)
        row.fill(-1);
    for (const ElementForm *form : forms) {
        for (const PointForm &corner : *form) {
            const CoordinateForm coordinate = corner.*axis;
            if (pairs.number[coordinate.grid][coordinate.thick] >= 0)
                continue;
            pairs.number[coordinate.grid][coordinate.thick] = static_cast<std::int8_t>(pairs.count);
            pairs.grid[pairs.count] = coordinate.grid;
            pairs.thick[pairs.count] = coordinate.thick;
            ++pairs.count;
        }
    }
    return pairs;
}

constexpr AxisPairs kXPairs = axisPairs(&PointForm::x);
constexpr AxisPairs kYPairs = axisPairs(&PointForm::y);

// A cell's coordinates before the adjustments: trunc(grid + thick) for every pair the elements use,
// formed from u and v (an eighth of its width and height) and the thickness t.
struct SegmentGrid
{
    std::array<std::int64_t, kXPairs.count> x;
    std::array<std::int64_t, kYPairs.count> y;
};

SegmentGrid segmentGrid(const CellParams &params, TRect cell)
{
    const std::int64_t width = std::int64_t{cell.Right} - cell.Left;
    const std::int64_t height = std::int64_t{cell.Bottom} - cell.Top;
    const double u = static_cast<double>(width) / 8;
    const double v = static_cast<double>(height) / 8;
    const double t = SegmentThickness(params.style, params.widened(), width, height);

    std::array<ExtendedReal, kGridTerms> xTerms;
    std::array<ExtendedReal, kGridTerms> yTerms;
    std::array<ExtendedReal, kThickTerms> thickTerms;
    for (std::size_t i = 0; i < kGridTerms; ++i) {
        xTerms[i] = term(u, kGridMultiples[i].num, kGridMultiples[i].den);
        yTerms[i] = term(v, kGridMultiples[i].num, kGridMultiples[i].den);
    }
    for (std::size_t i = 0; i < kThickTerms; ++i)
        thickTerms[i] = term(t, kThickMultiples[i].num, kThickMultiples[i].den);

    SegmentGrid grid{};
    for (std::size_t i = 0; i < kXPairs.count; ++i)
        grid.x[i] = (xTerms[kXPairs.grid[i]] + thickTerms[kXPairs.thick[i]]).truncated();
    for (std::size_t i = 0; i < kYPairs.count; ++i)
        grid.y[i] = (yTerms[kYPairs.grid[i]] + thickTerms[kYPairs.thick[i]]).truncated();
    return grid;
}

std::array<TPoint, 6> segmentPoints(const SegmentGrid &grid, const ElementForm *form)
{
    std::array<TPoint, 6> points{};
    if (!form)
        return points;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const PointForm &corner = (*form)[i];
        const std::int64_t x = grid.x[std::size_t(kXPairs.number[corner.x.grid][corner.x.thick])];
        const std::int64_t y = grid.y[std::size_t(kYPairs.number[corner.y.grid][corner.y.thick])];
        points[i] = TPoint(pixel(x + corner.x.adjust), pixel(y + corner.y.adjust));
    }
    return points;
}

// ---- Matrix dots ----------------------------------------------------------------------------------

// The dot grid of one cell: inset M from both sides, column and row pitch, and the dot's size.
struct MatrixGrid
{
    std::int64_t inset;
    double columnPitch;
    double rowPitch;
    std::int64_t dotWidth;
    std::int64_t dotHeight;
};

MatrixGrid matrixGrid(const CellParams &params, TRect cell)
{
    const std::int64_t width = std::int64_t{cell.Right} - cell.Left;
    const std::int64_t height = std::int64_t{cell.Bottom} - cell.Top;
    const double u = static_cast<double>(width) / 8;
    const std::int64_t inset = term(u, 1, 2).truncated() + 1;
    const double columnPitch = static_cast<double>(width - 2 * inset) / 5;
    const double rowPitch = static_cast<double>(height) / 7;
    const bool widened = params.widened();
    return {inset, columnPitch, rowPitch, truncated(MatrixDotExtent(params.style, widened, columnPitch)),
            truncated(MatrixDotExtent(params.style, widened, rowPitch))};
}

// Left edge of the dots of a column (1 to 5) and top edge of the dots of a row (1 to 7), relative to
// the cell: the first column starts M pixels in, the first row at the cell's top.
std::int64_t columnLeft(const MatrixGrid &grid, int column)
{
    return (ExtendedReal::fromInteger(grid.inset) + term(grid.columnPitch, std::int8_t(column - 1), 1)).truncated();
}

std::int64_t rowTop(const MatrixGrid &grid, int row)
{
    return term(grid.rowPitch, std::int8_t(row - 1), 1).truncated();
}

std::array<TPoint, 4> dotPoints(const MatrixGrid &grid, std::int64_t x0, std::int64_t y0)
{
    const std::int64_t x1 = x0 + grid.dotWidth;
    const std::int64_t y1 = y0 + grid.dotHeight;
    return {TPoint(pixel(x0), pixel(y0)), TPoint(pixel(x1), pixel(y0)), TPoint(pixel(x1), pixel(y1)),
            TPoint(pixel(x0), pixel(y1))};
}

// Only thin, normal and thick exist; anything else is read as normal.
std::size_t styleIndex(TQvIndicatorStyle style)
{
    return style <= isThick ? style : isNormal;
}

} // namespace

double SegmentThickness(TQvIndicatorStyle style, bool widened, std::int64_t width, std::int64_t height)
{
    // Divisors of the smaller side, normal and widened, and the least thickness, per style.
    struct Row
    {
        double normal;
        double widened;
        double bound;
    };
    static constexpr Row kRows[] = {{8, 6, 2}, {6, 5, 3}, {5, 4.5, 4}};
    const Row &row = kRows[styleIndex(style)];
    const double divisor = widened ? row.widened : row.normal;
    const double t = std::min(static_cast<double>(width) / divisor, static_cast<double>(height) / divisor);
    return t < row.bound ? row.bound : t;
}

double MatrixDotExtent(TQvIndicatorStyle style, bool widened, double pitch)
{
    // Fractions of the pitch, normal and widened, and the least extent, per style; one pixel of
    // the pitch is left between neighbouring dots.
    struct Row
    {
        Term normal;
        Term widened;
        double bound;
    };
    static constexpr Row kRows[] = {{{2, 3}, {1, 2}, 1.5}, {{3, 4}, {2, 3}, 2.5}, {{1, 1}, {3, 4}, 3.5}};
    const Row &row = kRows[styleIndex(style)];
    const Term fraction = widened ? row.widened : row.normal;
    const double extent = (term(pitch, fraction.num, fraction.den) + ExtendedReal::fromInteger(-1)).toDouble();
    return extent < row.bound ? row.bound : extent;
}

void AddPolygon(Tpoints &points, Tintegers &vertexCounts, std::span<const TPoint> polygon)
{
    points.insert(points.end(), polygon.begin(), polygon.end());
    vertexCounts.push_back(static_cast<std::int32_t>(polygon.size()));
}

void BuildSegment(const CellParams &params, TRect cell, int index, Tpoints &polygon)
{
    const auto points = segmentPoints(segmentGrid(params, cell), elementForm(params.kind, index));
    polygon.assign(points.begin(), points.end());
}

void BuildMatrixDot(const CellParams &params, TRect cell, int row, int column, Tpoints &polygon)
{
    const MatrixGrid grid = matrixGrid(params, cell);
    const auto points = dotPoints(grid, columnLeft(grid, column), rowTop(grid, row));
    polygon.assign(points.begin(), points.end());
}

void BuildCell(const CellParams &params, TRect cell, char16_t character, bool point, Tpoints &litPoints,
               Tpoints &unlitPoints, Tintegers &litVertex, Tintegers &unlitVertex, std::int32_t &litCount,
               std::int32_t &unlitCount)
{
    litPoints.clear();
    unlitPoints.clear();
    litVertex.clear();
    unlitVertex.clear();
    litCount = 0;
    unlitCount = 0;

    // Reserving the exact need first means at most one allocation per list, none once it is big enough.
    const auto reserve = [&](std::size_t elements, std::size_t lit, std::size_t corners) {
        litPoints.reserve(lit * corners);
        litVertex.reserve(lit);
        unlitPoints.reserve((elements - lit) * corners);
        unlitVertex.reserve(elements - lit);
    };
    const auto place = [&](bool lit, std::span<TPoint> polygon) {
        OffsetPoints(polygon, cell.Left, cell.Top);
        if (lit) {
            AddPolygon(litPoints, litVertex, polygon);
            ++litCount;
        } else {
            AddPolygon(unlitPoints, unlitVertex, polygon);
            ++unlitCount;
        }
    };

    if (params.kind == ik5x7matrix) {
        const MatrixGlyph &glyph = matrixPattern(character);
        std::size_t lit = 0;
        for (int r = 1; r <= 7; ++r) {
            const std::string_view row = glyph.row(r);
            lit += static_cast<std::size_t>(std::count(row.begin(), row.end(), '1'));
        }
        reserve(35, lit, 4);

        const MatrixGrid grid = matrixGrid(params, cell);
        std::array<std::int64_t, 5> lefts{};
        for (int c = 1; c <= 5; ++c)
            lefts[std::size_t(c - 1)] = columnLeft(grid, c);
        for (int r = 1; r <= 7; ++r) {
            const std::int64_t top = rowTop(grid, r);
            for (int c = 1; c <= 5; ++c) {
                auto dot = dotPoints(grid, lefts[std::size_t(c - 1)], top);
                place(glyph.lit(r, c), dot);
            }
        }
        return;
    }

    const SegmentPattern pattern = segmentPattern(params.kind, character, point);
    const std::string_view text = pattern.text();
    reserve(text.size(), static_cast<std::size_t>(std::count(text.begin(), text.end(), '1')), 6);

    const SegmentGrid grid = segmentGrid(params, cell);
    for (int i = 1; i <= static_cast<int>(text.size()); ++i) {
        auto segment = segmentPoints(grid, elementForm(params.kind, i));
        place(pattern.lit(i), segment);
    }
}

void BuildCell(const CellParams &params, TRect cell, char16_t character, bool point, PolygonLists &polygons)
{
    BuildCell(params, cell, character, point, polygons.BlackPolyPoly, polygons.GrayPOlyPoly, polygons.blackVertex,
              polygons.grayVertex, polygons.BlackN, polygons.GrayN);
}

} // namespace BrevoloDisplay::Pipeline
