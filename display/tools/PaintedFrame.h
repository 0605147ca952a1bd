#pragma once

// What the display shows on screen, as an image: the frame bitmap through the clip region of the transparent
// modes and inside the window outline (the control's mask); every pixel outside either is transparent.

#include "display/FrameDrawing.h"

#include <QImage>
#include <QPolygon>

#include <optional>

// An ARGB32 image of the frame's size, painted the way the control's paint handler paints the frame. No clip
// region means the whole frame; no outline means the control has no mask.
QImage PaintedFrame(const Frame& frame, const std::optional<QPolygon>& outline);
