#include "display/PointList.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace BrevoloDisplay::Pipeline {

namespace {

constexpr double kHalfPi = std::numbers::pi / 2;

// Coordinates that leave the 32-bit range are held at its ends instead of wrapping around: a
// wrapped coordinate would throw a polygon across the whole plane.
std::int32_t saturate(double whole)
{
    constexpr double lowest = std::numeric_limits<std::int32_t>::min();
    constexpr double highest = std::numeric_limits<std::int32_t>::max();
    if (!(whole > lowest)) // also catches NaN
        return std::numeric_limits<std::int32_t>::min();
    if (whole >= highest)
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(whole);
}

std::int32_t saturate(std::int64_t value)
{
    if (value < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    if (value > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(value);
}

// x² + y². Pixel coordinates (|x|, |y| <= 32767) keep it within 32 bits; the 64-bit unsigned sum
// also holds any pair of 32-bit coordinates without overflowing.
std::uint64_t squaredLength(std::int64_t x, std::int64_t y)
{
    const auto ax = static_cast<std::uint64_t>(x < 0 ? -x : x);
    const auto ay = static_cast<std::uint64_t>(y < 0 ? -y : y);
    return ax * ax + ay * ay;
}

// Direction of (x, y) counter-clockwise from the positive X axis as seen on the screen (Y grows
// downward, hence -y). Points on the Y axis get an exact quarter turn.
double baseAngle(std::int64_t x, std::int64_t y)
{
    if (x == 0)
        return y > 0 ? -kHalfPi : kHalfPi;
    return std::atan2(static_cast<double>(-y), static_cast<double>(x));
}

} // namespace

double TenthsToRadians(std::int32_t angle)
{
    return (static_cast<double>(angle) * std::numbers::pi) / 1800.0;
}

double roundHalfEven(double value)
{
    const double below = std::floor(value);
    const double fraction = value - below; // exact for every double
    if (fraction > 0.5)
        return below + 1;
    if (fraction < 0.5)
        return below;
    return std::fmod(below, 2.0) == 0 ? below : below + 1;
}

std::int32_t roundToPixel(double value)
{
    return saturate(roundHalfEven(value));
}

void RotatePoints(std::span<TPoint> points, std::int32_t angle)
{
    const double turn = TenthsToRadians(angle);
    for (TPoint &point : points) {
        const std::int64_t x = point.x();
        const std::int64_t y = point.y();
        const std::uint64_t square = squaredLength(x, y);
        // The distance is the root of a whole number, so only the origin has one that rounds to 0.
        if (square == 0)
            continue;
        const double r = std::sqrt(static_cast<double>(square));
        const double theta = baseAngle(x, y) + turn;
        point.setX(saturate(roundHalfEven(r * std::cos(theta))));
        // The sine term is rounded first and negated afterwards.
        point.setY(saturate(-roundHalfEven(r * std::sin(theta))));
    }
}

void RotatePointsAbout(std::span<TPoint> points, std::int32_t cx, std::int32_t cy, std::int32_t angle)
{
    RotatePoints(points, angle);

    // The correction is the centre minus the centre's own rotation about the origin.
    double ex = 0;
    double ey = 0;
    const std::uint64_t square = squaredLength(cx, cy);
    if (square != 0) {
        const double d = std::sqrt(static_cast<double>(square));
        const double phi = baseAngle(cx, cy) + TenthsToRadians(angle);
        ex = cx - d * std::cos(phi);
        ey = cy + d * std::sin(phi);
    }
    for (TPoint &point : points) {
        point.setX(saturate(static_cast<double>(point.x()) + roundHalfEven(ex)));
        point.setY(saturate(static_cast<double>(point.y()) + roundHalfEven(ey)));
    }
}

void OffsetPoints(std::span<TPoint> points, std::int32_t dx, std::int32_t dy)
{
    for (TPoint &point : points) {
        point.setX(saturate(std::int64_t{point.x()} + dx));
        point.setY(saturate(std::int64_t{point.y()} + dy));
    }
}

} // namespace BrevoloDisplay::Pipeline
