#pragma once

// The polygons of one character cell of the segment display, lit and unlit.
//
// Segment cells draw a digit leaning to the right on a grid of eighths of the cell; every element
// is a six-cornered polygon. Matrix cells draw 35 rectangular dots of four corners. Coordinates are
// whole pixels: each is truncated toward zero from a real, never rounded to nearest.

#include "display/IndicatorTypes.h"
#include "display/PointList.h"

#include <cstdint>
#include <span>

namespace BrevoloDisplay::Pipeline {

// A rectangle in pixels, given by its edges: Right - Left is its width, Bottom - Top its height.
struct TRect
{
    std::int32_t Left = 0;
    std::int32_t Top = 0;
    std::int32_t Right = 0;
    std::int32_t Bottom = 0;

    bool operator==(const TRect &) const = default;
};

// The state of the control that shapes a cell besides its rectangle and character.
struct CellParams
{
    TQvIndicatorKind kind = ik7segment;
    TQvIndicatorStyle style = isNormal;
    bool moused = false;
    TQvMouseAction mouseAction = maNone;

    // While the pointer is over the control, a width-changing mouse action makes segments one step
    // thicker and matrix dots one step smaller.
    bool widened() const { return moused && (mouseAction == maWidth || mouseAction == maBoth); }

    bool operator==(const CellParams &) const = default;
};

// Lit and unlit elements as two poly-polygons: the points of all polygons back to back, the
// vertex count of each polygon in the same order, and the number of polygons.
struct PolygonLists
{
    Tpoints BlackPolyPoly;
    Tintegers blackVertex;
    std::int32_t BlackN = 0;
    Tpoints GrayPOlyPoly;
    Tintegers grayVertex;
    std::int32_t GrayN = 0;
};

// Segment thickness in pixels for a cell of width x height pixels: the smaller side divided by the
// style's divisor (8, 6, 5 for thin, normal, thick; 6, 5, 4.5 widened), at least 2, 3 or 4.
double SegmentThickness(TQvIndicatorStyle style, bool widened, std::int64_t width, std::int64_t height);

// Width (or height) in pixels of a matrix dot on a column (or row) pitch of `pitch` pixels, as the
// nearest double: 2x/3 - 1, 3x/4 - 1, x - 1 for thin, normal, thick (x/2 - 1, 2x/3 - 1, 3x/4 - 1
// widened), at least 1.5, 2.5 or 3.5.
double MatrixDotExtent(TQvIndicatorStyle style, bool widened, double pitch);

// Appends the polygon's points to `points` and its point count to `vertexCounts`. The caller
// counts the polygon.
void AddPolygon(Tpoints &points, Tintegers &vertexCounts, std::span<const TPoint> polygon);

// Sets `polygon` to the six points of element `index` (1 to 10 in the element order of
// CharacterPatterns.h), relative to the cell's top-left corner. Index 8 is the decimal point of a
// seven-segment cell and the upper colon dot of a nine-segment cell. An index outside 1 to 10
// gives six points at (0, 0).
void BuildSegment(const CellParams &params, TRect cell, int index, Tpoints &polygon);

// Sets `polygon` to the four corners of the matrix dot in `row` (1 to 7, top first) and `column`
// (1 to 5, left first), relative to the cell's top-left corner.
void BuildMatrixDot(const CellParams &params, TRect cell, int row, int column, Tpoints &polygon);

// Replaces the six outputs with the cell's polygons in element order, placed in the cell: every
// element once, lit or unlit, so the two counts add up to 8, 10 or 35. The point flag lights the
// decimal point of a segment cell; the matrix kind ignores it. The outputs keep their capacity, so
// rebuilding cells into the same lists stops allocating once they have grown.
void BuildCell(const CellParams &params, TRect cell, char16_t character, bool point, Tpoints &litPoints,
               Tpoints &unlitPoints, Tintegers &litVertex, Tintegers &unlitVertex, std::int32_t &litCount,
               std::int32_t &unlitCount);

// The same, into one pair of poly-polygons.
void BuildCell(const CellParams &params, TRect cell, char16_t character, bool point, PolygonLists &polygons);

} // namespace BrevoloDisplay::Pipeline
