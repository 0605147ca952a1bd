#pragma once

// Filling areas of a frame bitmap (32 bits per pixel): solid colours straight into its pixel rows, materials
// through a painter that is opened only when a material needs one.

#include "display/IndicatorTypes.h"
#include "display/ScanConversion.h"

#include <QImage>
#include <QPainter>
#include <QRect>
#include <QRegion>

#include <optional>
#include <span>

namespace BrevoloDisplay::Pipeline {

// What shows through a material's transparent pixels, wherever it is laid: the same black its shaded copies are
// flattened onto.
inline constexpr QRgb MaterialGround = 0xff000000;

// Calls spanAction(y, left, width) for every row of every rectangle of the region, cut to the bounds.
template<typename SpanAction>
void ForEachRowSpan(const QRegion &region, const QRect &bounds, SpanAction spanAction)
{
    for (const QRect &rect : region) {
        const QRect r = rect.intersected(bounds);
        if (r.isEmpty())
            continue;
        for (int y = r.top(); y <= r.bottom(); ++y)
            spanAction(y, r.left(), r.width());
    }
}

// A solid fill of the region, cut to the bitmap.
void FillRegion(QImage &image, const QRegion &region, QRgb color);

// A solid fill of the spans moved by `offset`, cut to the bitmap.
void FillSpans(QImage &image, std::span<const PixelSpan> spans, QRgb color, QPoint offset = {});

// Lays materials over a frame bitmap.
class FramePainter
{
public:
    // `devicePixelRatio` is that of a bitmap drawn at device resolution, 1 otherwise; the bitmap itself has ratio
    // 1 while it is drawn, so that regions and fills stay in its own pixels.
    FramePainter(QImage &image, qreal devicePixelRatio) : m_image(image), m_ratio(devicePixelRatio) { }

    // A material through a region: drawn only inside it, over MaterialGround where it is transparent.
    void fillRegionWithMaterial(const QRegion &region, const QImage &material, TQvMaterialMode mode);

    // A material over the whole frame. Tiles keep their size in logical pixels at device resolution, drawn
    // scaled by the painter; a stretched material covers the bitmap whatever its resolution.
    void fillWithMaterial(const QImage &material, TQvMaterialMode mode);

private:
    QPainter &painter();

    QImage &m_image;
    qreal m_ratio;
    std::optional<QPainter> m_painter;
};

} // namespace BrevoloDisplay::Pipeline
