#include "display/DevicePixels.h"

#include <algorithm>
#include <cmath>

bool DrawsAtDeviceResolution(qreal devicePixelRatio)
{
    return devicePixelRatio != 1 && devicePixelRatio > 0 && devicePixelRatio <= MaximumDevicePixelRatio;
}

QSize DeviceFrameSize(QSize logical, qreal devicePixelRatio)
{
    return {qRound(logical.width() * devicePixelRatio), qRound(logical.height() * devicePixelRatio)};
}

void PointsToDevice(const Tpoints& logical, qreal devicePixelRatio, Tpoints& device)
{
    device.resize(logical.size());
    std::transform(logical.begin(), logical.end(), device.begin(), [devicePixelRatio](TPoint p) {
        return TPoint(roundToPixel(p.x() * devicePixelRatio), roundToPixel(p.y() * devicePixelRatio));
    });
}

QRegion OutlineRegion(const QPolygon& outline, qreal devicePixelRatio)
{
    if (devicePixelRatio == 1)
        return QRegion(outline, Qt::OddEvenFill);
    Tpoints device;
    PointsToDevice(Tpoints(outline.begin(), outline.end()), devicePixelRatio, device);
    return QRegion(QPolygon(device.begin(), device.end()), Qt::OddEvenFill);
}

QRegion LogicalCover(const QRegion& device, qreal devicePixelRatio)
{
    QRegion cover;
    for (const QRect& rect : device) {
        const QPoint first(int(std::floor(rect.left() / devicePixelRatio)), int(std::floor(rect.top() / devicePixelRatio)));
        const QPoint last(int(std::ceil((rect.right() + 1) / devicePixelRatio)) - 1,
                          int(std::ceil((rect.bottom() + 1) / devicePixelRatio)) - 1);
        cover += QRect(first, last);
    }
    return cover;
}
