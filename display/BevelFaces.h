#pragma once

// The bevels around the indicator: the corners of their faces, which faces the light falls on at a given angle,
// and the faces' pixels as a frame paints them, kept while nothing they are made from changes.

#include "display/IndicatorState.h"
#include "display/PointList.h"
#include "display/ScanConversion.h"

#include <QRect>
#include <QRegion>
#include <QSize>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace BrevoloDisplay::Pipeline {

// The four faces of a bevel around the indicator rectangle, four points each in the order top, left, bottom,
// right, in the unturned indicator frame: `inset` pixels in from the edge and `width` pixels wide.
enum BevelFace { faceTop, faceLeft, faceBottom, faceRight };
Tpoints BevelFacePoints(std::int32_t indicatorWidth, std::int32_t indicatorHeight, std::int32_t inset,
                        std::int32_t width);

// The inset and width of a bevel as it is drawn, in pixels. A bevel whose inset plus width reach the indicator's
// larger side has faces that reach past the indicator rectangle: they are cut to it (`bounded`), and converted
// only on the rows the rectangle covers, so that a wider bevel costs no more. Inside the rectangle such a face is
// still exactly the face of the width as set: its corners are turned and rounded as they are, since corners of a
// narrower bevel would round differently and move the faces' slanted edges by a pixel here and there. The width
// is held only where inset plus width would pass the frame's coordinate limit (32767 pixels), beyond which no
// corner is turned. Even an inset at or past the larger side is drawn: its faces lie outside the rectangle, but
// their turned and rounded edges can reach a pixel into it. An inset or an indicator past the coordinate limit
// draws no bevel: `drawn` is false.
struct BevelExtent
{
    std::int32_t inset = 0;
    std::int32_t width = 0;
    bool drawn = true;
    bool bounded = false;
};
BevelExtent BoundedBevel(std::int32_t indicatorWidth, std::int32_t indicatorHeight, std::int64_t inset,
                         std::int64_t width);

// Which quarter (1 to 4) an angle in tenths of a degree falls in, for the light falling from the upper left:
// the diagonals 450 and 1350 belong to quarter 2, 2250 and 3150 to quarter 4.
int BevelQuarter(std::int32_t angle);

// The faces that face the top and the left of the screen in that quarter (the first pair), and the other two.
struct FacePairs
{
    std::array<BevelFace, 2> first;
    std::array<BevelFace, 2> second;
};
FacePairs QuarterFaces(int quarter);

// Everything the bevels' pixels are made from. Colours and materials are not in it: they are chosen when the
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

    bool operator==(const BevelKey &) const = default;
};

// One face of a bevel as painted: its pixels, already cut to the indicator rectangle where the bevel is bounded,
// and whether it is of the first pair of its quarter (lighter on a raised bevel).
struct BevelFaceRegion
{
    PixelSpans spans;
    std::optional<QRegion> region; // made from the spans the first time a material is laid through the face
    TQvBevelKind kind = bkNone;
    bool firstPair = true;
};

// The faces of both bevels in painting order, and their union as the clip region collects it, made the first time
// a transparent mode needs it.
struct BevelRegions
{
    std::optional<BevelKey> key;
    std::vector<BevelFaceRegion> faces;
    std::optional<QRegion> clip;
};

// Brings `bevels` up to date with the state: the outer bevel's faces, then the inner one's, each pair in the
// quarter's order, placed in the control like the cells and, at a device ratio other than 1, in device pixels.
// Rebuilt only when something they are made from changed.
void UpdateBevelRegions(const IndicatorState &state, QSize control, qreal deviceRatio, BevelRegions &bevels);

// A face's region, made from its spans the first time it is asked for. `rects` is working room, kept by the caller
// for its capacity.
const QRegion &FaceRegion(BevelFaceRegion &face, std::vector<QRect> &rects);

// The union of all faces' regions, made the first time it is asked for.
const QRegion &BevelClip(BevelRegions &bevels, std::vector<QRect> &rects);

} // namespace BrevoloDisplay::Pipeline
