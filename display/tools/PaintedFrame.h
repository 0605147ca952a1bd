#pragma once

// What the display shows on screen, as an image: the frame bitmap through the clip region of the transparent
// modes and inside the window outline (the control's mask); every pixel outside either is transparent.

#include "display/FrameDrawing.h"
#include "display/QuelvorLiquidIndicator.h"

#include <QImage>
#include <QPolygon>

#include <optional>

// An ARGB32 image of the frame's size, painted the way the control's paint handler paints the frame. No clip
// region means the whole frame; no outline means the control has no mask. A frame drawn at device resolution
// gives an image of its device pixels, cut to the outline drawn in them as the control paints it.
QImage PaintedFrame(const BrevoloDisplay::Pipeline::Frame &frame, const std::optional<QPolygon> &outline);

// The control's frame as a screen of the given pixel ratio shows it: the control's own when it was drawn at that
// ratio, else one drawn anew from the control's state, size, materials and palette.
BrevoloDisplay::Pipeline::Frame FrameAtRatio(const TQuelvorLiquidIndicator &indicator, qreal devicePixelRatio);
