#pragma once

// A rendered frame as one line of JSON, for scripts and tests:
//   {"width":W,"height":H,
//    "lit":{"n":BlackN,"counts":[...],"points":[[x,y],...]},
//    "unlit":{"n":GrayN,"counts":[...],"points":[[x,y],...]},
//    "clip":null or [[x,y,w,h],...],
//    "mask":null or [[x,y],...]}
// Points are in control coordinates (pixels, Y downward). "clip" is the clip region as its rectangles (null in
// the opaque mode, [] for an empty region); "mask" is the window outline last given to the control's mask.

#include "display/CellGeometry.h"

#include <QByteArray>
#include <QPolygon>
#include <QRegion>
#include <QSize>

#include <optional>

QByteArray FrameDumpJson(QSize control, const BrevoloDisplay::Pipeline::PolygonLists &polygons,
                         const std::optional<QRegion> &clip, const std::optional<QPolygon> &outline);
