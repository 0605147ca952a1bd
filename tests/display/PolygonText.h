#pragma once

// Readable failure messages for point lists: "(5,58) (1,51) ...".

#include "display/PointList.h"

#include <QString>
#include <QStringList>

#include <span>

inline QString polygonText(std::span<const BrevoloDisplay::Pipeline::TPoint> points)
{
    QStringList parts;
    for (const QPoint &p : points)
        parts << QStringLiteral("(%1,%2)").arg(p.x()).arg(p.y());
    return parts.join(QLatin1Char(' '));
}
