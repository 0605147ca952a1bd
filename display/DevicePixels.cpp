#include "display/DevicePixels.h"

#include <QTransform>

#include <algorithm>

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

QRegion RegionToDevice(const QRegion& logical, qreal devicePixelRatio)
{
    return QTransform::fromScale(devicePixelRatio, devicePixelRatio).map(logical);
}
