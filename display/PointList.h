#pragma once

// Flat lists of integer points and the three operations that carry them from the unrotated frame of
// the indicator (origin at its top-left corner, Y growing downward) into control coordinates.
// Angles are in tenths of a degree, positive turning counter-clockwise on the screen.

#include <QPoint>

#include <cstdint>
#include <span>
#include <vector>

namespace BrevoloDisplay::Pipeline {

static_assert(sizeof(int) == sizeof(std::int32_t), "QPoint must hold 32-bit coordinates");

using TPoint = QPoint;
using Tpoints = std::vector<TPoint>;
using Tintegers = std::vector<std::int32_t>;

// Round to nearest with ties to even (2.5 gives 2, 3.5 gives 4, -2.5 gives -2), whatever the
// floating-point environment's rounding mode; the result is a whole number held as a double.
double roundHalfEven(double value);

// A whole-pixel value for a real: rounded as above, then held within the 32-bit range.
std::int32_t roundToPixel(double value);

// Tenths of a degree in radians, multiplied before dividing.
double TenthsToRadians(std::int32_t angle);

// Rotates every point about the origin. Each point is rounded once.
void RotatePoints(std::span<TPoint> points, std::int32_t angle);

// Rotates every point about (cx, cy): the rotation about the origin, each point rounded on its own,
// plus the centre's correction, rounded separately. For odd sizes the result can lie one pixel off
// the exact rotation; callers rely on that exact outcome.
void RotatePointsAbout(std::span<TPoint> points, std::int32_t cx, std::int32_t cy, std::int32_t angle);

// Moves every point by (dx, dy) pixels.
void OffsetPoints(std::span<TPoint> points, std::int32_t dx, std::int32_t dy);

} // namespace BrevoloDisplay::Pipeline
