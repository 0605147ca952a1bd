#pragma once

// The first half of a frame: the text laid out over the character cells, every cell's polygons collected into
// the frame's lit and unlit poly-polygons, and those placed in the control (margin, rotation, centring).

#include "display/CellGeometry.h"
#include "display/IndicatorState.h"

#include <QSize>
#include <QStringView>

#include <cstdint>
#include <span>
#include <vector>

namespace BrevoloDisplay::Pipeline {

// One cell's share of the text: the character it shows and whether its decimal point is lit.
struct CellContent
{
    char16_t character = u' ';
    bool point = false;

    friend bool operator==(const CellContent &, const CellContent &) = default;
};

// Replaces `cells` with exactly `signNumber` cells (none when it is not positive) showing `text` aligned to the
// right. With the segment kinds a decimal point ("." or ",") joins the character before it; a leading point gets
// a blank cell of its own with the point lit, and a point that follows another point shows as itself. With the
// matrix kind every character takes a cell. A text that needs more cells keeps its left part, and only as much of
// it is read as the cells can show.
void LayoutCells(QStringView text, std::int32_t signNumber, TQvIndicatorKind kind, std::vector<CellContent> &cells);

// Distance in pixels from the indicator's edge to the cells: the gap plus the width of each bevel that is drawn.
// May be negative, since the gap may be.
std::int64_t FrameMargin(const IndicatorState &state);

// The size of one character cell in pixels. A margin that leaves no room (or a negative one, which would make
// cells larger than the indicator) gives the indicator's height, or its width shared among the cells.
struct CellSize
{
    std::int32_t width = 0;
    std::int32_t height = 0;
};
CellSize CellSizeFor(const IndicatorState &state, std::int64_t margin);

// Appends the source poly-polygon to the destination one.
void AppendPolygons(Tpoints &destinationPoints, const Tpoints &sourcePoints, Tintegers &destinationVertex,
                    const Tintegers &sourceVertex, std::int32_t &destinationCount, std::int32_t sourceCount);

// Turns points of the indicator frame about its centre and centres them in a control of the given size: the
// placement shared by the cells, the bevels and the window outline.
void PlaceInControl(Tpoints &points, const IndicatorState &state, QSize control);

// The indicator rectangle's four corners, placed in the control like everything else: the window's outline.
Tpoints PlacedIndicatorCorners(const IndicatorState &state, QSize control);

// Pixel coordinates of a frame stay within this, so that the rotation's squares fit in 32 bits.
inline constexpr std::int64_t FrameCoordinateLimit = 32767;

// Whether the cells can be laid out at all: no more cells than the widest frame has pixels, and a margin that does
// not carry the first cell's corner past ±32767 pixels. Cells that pass this are built, and then drawn only if
// every point of theirs, margin included, stays within ±32767 pixels (CellPointsFit), where the rotation's integer
// squares fit 32 bits. Cells beyond that are not drawn at all: they would take seconds to draw and lie outside the
// indicator. The bevels are bounded separately when they are drawn (BoundedBevel).
bool FrameGeometryFits(const IndicatorState &state);

// Whether every point lies within ±FrameCoordinateLimit on both axes.
bool CellPointsFit(std::span<const TPoint> points);

// A cell's polygons as built, and everything they were built from.
struct BuiltCell
{
    CellParams params;
    TRect rect;
    CellContent content;
    PolygonLists polygons;
};

// Working lists reused from one frame to the next, so a render of an unchanged size allocates nothing.
struct FrameScratch
{
    std::vector<CellContent> cells;
    PolygonLists cell; // where a cell is built before it is kept, keeping its capacity
    // Cells built in earlier frames, found again by all they are built from: a countdown shows the same few
    // characters in each cell over and over. The oldest is replaced once there are builtCellCapacity.
    std::vector<BuiltCell> builtCells;
    std::size_t nextReplaced = 0;
    static constexpr std::size_t builtCellCapacity = 64;
    // How many lit and unlit polygons each cell added, cell by cell from the left.
    Tintegers blackPerCell;
    Tintegers grayPerCell;
};

// Rebuilds `polygons` for the whole frame, in control coordinates: every cell from left to right, each with all
// of its elements, lit or unlit.
void BuildFramePolygons(const IndicatorState &state, bool moused, QSize control, PolygonLists &polygons,
                        FrameScratch &scratch);

} // namespace BrevoloDisplay::Pipeline
