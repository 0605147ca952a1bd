#include "display/tools/PaintedFrame.h"

#include <QPainter>

QImage PaintedFrame(const Frame& frame, const std::optional<QPolygon>& outline)
{
    const QImage& bitmap = frame.CanvasBitmap;
    if (bitmap.isNull())
        return {};
    QImage shown(bitmap.size(), QImage::Format_ARGB32);
    shown.fill(Qt::transparent);
    // The mask cuts the window to the turned indicator, the same region the control gives its mask.
    QRegion visible(shown.rect());
    if (outline)
        visible &= QRegion(*outline, Qt::OddEvenFill);
    if (frame.ClipRGN)
        visible &= *frame.ClipRGN;
    QPainter painter(&shown);
    painter.setClipRegion(visible);
    painter.drawImage(0, 0, bitmap);
    return shown;
}
