#pragma once

// The frame at device resolution. The geometry stays in logical pixels (what the control's size, the point lists
// and the window outline are measured in); only when a region is made from it for drawing is it carried to the
// device pixels of a screen whose ratio is not 1, so that edges are drawn as fine as the screen shows them.

#include "display/PointList.h"

#include <QPolygon>
#include <QRegion>
#include <QSize>

namespace BrevoloDisplay::Pipeline {

// The largest ratio drawn at device resolution. Screens go up to 4; above 8 the frame is drawn at ratio 1 and
// scaled up by the window system, which bounds the scan conversion of the regions.
inline constexpr qreal MaximumDevicePixelRatio = 8;

// Whether a frame is drawn at device resolution for this ratio: above 1 or below it, up to the maximum.
bool DrawsAtDeviceResolution(qreal devicePixelRatio);

// The size in device pixels of a frame `logical` pixels large: each side times the ratio, rounded to nearest.
QSize DeviceFrameSize(QSize logical, qreal devicePixelRatio);

// The points carried to device pixels, each coordinate times the ratio, rounded half to even, into `device`.
void PointsToDevice(const Tpoints &logical, qreal devicePixelRatio, Tpoints &device);

// The region of the turned indicator outline (logical points) in device pixels, under the alternate rule: at
// ratio 1 the region the control's mask has always been, at other ratios the outline's corners carried to the
// device first, so that its slanted edges are as fine as the screen.
QRegion OutlineRegion(const QPolygon &outline, qreal devicePixelRatio);

// The logical pixels that cover a region of device pixels: every logical pixel that overlaps any of its device
// pixels. A widget's mask is a region of logical pixels; this one leaves nothing of the device region out.
QRegion LogicalCover(const QRegion &device, qreal devicePixelRatio);

} // namespace BrevoloDisplay::Pipeline
