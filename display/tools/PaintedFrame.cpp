#include "display/tools/PaintedFrame.h"

#include "display/DevicePixels.h"
#include "display/QuelvorLiquidIndicatorPrivate.h"

#include <QPainter>

using namespace BrevoloDisplay;
using namespace BrevoloDisplay::Pipeline;
using BrevoloDisplay::internals;

QImage PaintedFrame(const Frame &frame, const std::optional<QPolygon> &outline)
{
    if (frame.CanvasBitmap.isNull())
        return {};
    // Drawn pixel for pixel: the bitmap's own ratio would make the painter scale it.
    QImage bitmap = frame.CanvasBitmap;
    const qreal ratio = bitmap.devicePixelRatio();
    bitmap.setDevicePixelRatio(1);
    QImage shown(bitmap.size(), QImage::Format_ARGB32);
    shown.fill(Qt::transparent);
    // The mask cuts the window to the turned indicator, the same region the control gives its mask.
    QRegion visible(shown.rect());
    if (outline)
        visible &= OutlineRegion(*outline, ratio);
    if (frame.ClipRGN)
        visible &= *frame.ClipRGN;
    QPainter painter(&shown);
    painter.setClipRegion(visible);
    painter.drawImage(0, 0, bitmap);
    painter.end();
    shown.setDevicePixelRatio(ratio);
    return shown;
}

Frame FrameAtRatio(const TQuelvorLiquidIndicator &indicator, qreal devicePixelRatio)
{
    const TQuelvorLiquidIndicator::Private &inside = internals(indicator);
    if (inside.frame().devicePixelRatio == devicePixelRatio)
        return inside.frame();
    Frame frame;
    RenderFrame(inside.state(), inside.isMoused(), indicator.size(), inside.materials(), indicator.palette(), frame,
                devicePixelRatio);
    PremaskFrame(frame);
    return frame;
}
