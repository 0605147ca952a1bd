#pragma once

// Seeded random polygons of every sort the region tests need: convex, concave, self-intersecting and degenerate
// outlines, the same sequence on every platform and library.

#include "SeededRandom.h"

#include <QPolygon>
#include <QStringList>

#include <cmath>
#include <cstdint>

namespace RandomPolygons {

using Random = SeededRandom;

enum class Shape { convex, concave, selfIntersecting, degenerate };

// `count` corners around (0, 0) within `reach` pixels.
QPolygon randomPolygon(Random &random, Shape shape, int reach)
{
    const int count = random.between(3, 12);
    QPolygon polygon;
    switch (shape) {
    case Shape::convex:
    case Shape::concave: {
        // Corners in order of angle: on an ellipse for a convex outline, at random distances for a star.
        const double rx = random.between(1, reach);
        const double ry = random.between(1, reach);
        for (int i = 0; i < count; ++i) {
            const double angle = 2 * M_PI * (i + random.between(0, 99) / 100.0) / count;
            const double scale = shape == Shape::convex ? 1.0 : random.between(10, 100) / 100.0;
            polygon << QPoint(qRound(rx * scale * std::cos(angle)), qRound(ry * scale * std::sin(angle)));
        }
        break;
    }
    case Shape::selfIntersecting:
        for (int i = 0; i < count; ++i)
            polygon << QPoint(random.between(-reach, reach), random.between(-reach, reach));
        break;
    case Shape::degenerate: {
        // Collinear corners, repeated corners, spikes of no width and outlines of one or two corners.
        const QPoint step(random.between(-reach, reach) / 4, random.between(-reach, reach) / 4);
        const QPoint start(random.between(-reach, reach), random.between(-reach, reach));
        switch (random.between(0, 3)) {
        case 0:
            for (int i = 0; i < count; ++i)
                polygon << start + step * random.between(-4, 4);
            break;
        case 1:
            for (int i = 0; i < count; ++i)
                polygon << (i % 3 == 0 ? start : QPoint(random.between(-reach, reach), random.between(-reach, reach)));
            break;
        case 2:
            polygon << start << start + step << start << start - step << start;
            break;
        default:
            polygon << start;
            if (random.between(0, 1))
                polygon << start + step;
            break;
        }
        break;
    }
    }
    return polygon;
}

// A random whole-pixel move, kept inside `limit` on both axes.
QPoint randomMove(Random &random, int limit)
{
    return {random.between(-limit, limit), random.between(-limit, limit)};
}

// The corners, for a failure message.
inline QString describe(const QPolygon &polygon)
{
    QStringList corners;
    for (QPoint p : polygon)
        corners << QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y());
    return corners.join(QStringLiteral(" "));
}

} // namespace RandomPolygons
