/*
 * Carries the display's logical geometry to device pixels and back. It scales frame sizes and
 * point lists by the ratio, and scan-converts the indicator outline into a region of device pixels
 * through PolygonSpans and RegionFromSpans. LogicalCover widens such a region to the logical
 * pixels it touches, for a widget mask.
 */
#include "display/DevicePixels.h"

#include "display/ScanConversion.h"

#include <algorithm>
#include <cmath>

namespace BrevoloDisplay::Pipeline {

bool DrawsAtDeviceResolution(qreal devicePixelRatio)
{
    // A NaN ratio fails the comparison with 0, so it is drawn at ratio 1.
    return devicePixelRatio != 1 && devicePixelRatio > 0 && devicePixelRatio <= MaximumDevicePixelRatio;
}

QSize DeviceFrameSize(QSize logical, qreal devicePixelRatio)
{
    return {qRound(logical.width() * devicePixelRatio), qRound(logical.height() * devicePixelRatio)};
}

void PointsToDevice(const Tpoints &logical, qreal devicePixelRatio, Tpoints &device)
{
    device.resize(logical.size());
    std::transform(logical.begin(), logical.end(), device.begin(), [devicePixelRatio](TPoint p) {
        return TPoint(roundToPixel(p.x() * devicePixelRatio), roundToPixel(p.y() * devicePixelRatio));
    });
}

QRegion OutlineRegion(const QPolygon &outline, qreal devicePixelRatio)
{
    Tpoints device(outline.begin(), outline.end());
    // At ratio 1 the corners are scan-converted exactly as given.
    if (devicePixelRatio != 1)
        PointsToDevice(device, devicePixelRatio, device);
    ScanConverter converter;
    PixelSpans spans;
    PolygonSpans(device, converter, spans);
    std::vector<QRect> rects;
    return RegionFromSpans(spans, rects);
}

QRegion LogicalCover(const QRegion &device, qreal devicePixelRatio)
{
    QRegion cover;
    // Device pixel d spans d / ratio to (d + 1) / ratio in logical pixels: it overlaps logical pixels
    // floor(d / ratio) up to ceil((d + 1) / ratio) - 1.
    const auto firstLogical = [devicePixelRatio](int d) { return int(std::floor(d / devicePixelRatio)); };
    // Example at ratio 1.5: device pixel 1 spans 0.67 to 1.33, so floor gives 0 and ceil(1.33) - 1
    // gives 1, covering logical pixels 0 and 1.
    const auto lastLogical = [devicePixelRatio](int d) { return int(std::ceil((d + 1) / devicePixelRatio)) - 1; };
    // QRect's right() and bottom() are inclusive, so each edge maps through the first or last
    // device pixel.
    for (const QRect &rect : device)
        cover += QRect(QPoint(firstLogical(rect.left()), firstLogical(rect.top())),
                       QPoint(lastLogical(rect.right()), lastLogical(rect.bottom())));
    return cover;
}

} // namespace BrevoloDisplay::Pipeline
