#pragma once

#include <QPainterPath>

// The body of the cup in the program's icon, on the icon's 64-unit square (y growing downward): slightly narrower at
// the foot, with rounded bottom corners. The icon's generator paints it; the tray's pictures cut the cup from it.
inline QPainterPath CupBodyPath()
{
    QPainterPath body;
    body.moveTo(9.0, 27.0);
    body.lineTo(12.0, 53.0);
    body.quadTo(12.8, 60.0, 19.0, 60.0);
    body.lineTo(37.0, 60.0);
    body.quadTo(43.2, 60.0, 44.0, 53.0);
    body.lineTo(47.0, 27.0);
    body.closeSubpath();
    return body;
}
