/*
 * Fills regions and spans of a 32-bit frame bitmap. Solid colours are written straight into its
 * rows through one bits() pointer. Materials are drawn by a QPainter that FramePainter opens on
 * first use and keeps. Transparent materials are laid over MaterialGround first.
 */
#include "display/FrameFills.h"

#include "display/MaterialShading.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace BrevoloDisplay::Pipeline {

void FillRegion(QImage &image, const QRegion &region, QRgb color)
{
    // The bitmap is detached once, not at every row.
    uchar *const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    ForEachRowSpan(region, image.rect(), [&](int y, int left, int width) {
        // Each pixel is one QRgb, so a row starts `y * stride` bytes in and the span is `left`
        // pixels further.
        auto *row = reinterpret_cast<QRgb *>(bits + y * stride) + left;
        std::fill(row, row + width, color);
    });
}

void FillSpans(QImage &image, std::span<const PixelSpan> spans, QRgb color, QPoint offset)
{
    uchar *const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    const std::int64_t width = image.width();
    const std::int64_t height = image.height();
    for (const PixelSpan &span : spans) {
        // 64-bit sums keep a span plus its offset from overflowing int before clamping.
        const std::int64_t y = std::int64_t(span.y) + offset.y();
        if (y < 0 || y >= height)
            continue;
        // Spans are half-open, [left, right). For example, left 5 and right 20 moved by -10 in a
        // bitmap 8 wide become 0 to 8.
        const std::int64_t left = std::max<std::int64_t>(std::int64_t(span.left) + offset.x(), 0);
        const std::int64_t right = std::min<std::int64_t>(std::int64_t(span.right) + offset.x(), width);
        if (left >= right)
            continue;
        auto *row = reinterpret_cast<QRgb *>(bits + y * stride);
        std::fill(row + left, row + right, color);
    }
}

QPainter &FramePainter::painter()
{
    // Opened on the first material and kept, so later material fills reuse one painter.
    if (!m_painter)
        m_painter.emplace(&m_image);
    return *m_painter;
}

void FramePainter::fillRegionWithMaterial(const QRegion &region, const QImage &material, TQvMaterialMode mode)
{
    QPainter &p = painter();
    // save/restore rather than setClipping(false): Qt 6.4's raster engine ignores a complex clip region set after
    // clipping was switched off, and the material would then cover the whole frame.
    if (material.hasAlphaChannel())
        FillRegion(m_image, region, MaterialGround);
    p.save();
    p.setClipRegion(region);
    fillWithMaterial(material, mode);
    p.restore();
}

void FramePainter::fillWithMaterial(const QImage &material, TQvMaterialMode mode)
{
    QPainter &p = painter();
    // Only tiles at a ratio other than 1 need scaling; a stretched material is already sized to
    // the bitmap's pixels.
    if (mode != mmTile || m_ratio == 1) {
        FillWithMaterial(p, material, mode, m_image.size());
        return;
    }
    p.save();
    p.scale(m_ratio, m_ratio);
    // Rounded up so the tiles reach the last device pixel. For example, width 301 at ratio 2 gives
    // 151 logical pixels, covering 302.
    const QSize logical(int(std::ceil(m_image.width() / m_ratio)), int(std::ceil(m_image.height() / m_ratio)));
    FillWithMaterial(p, material, mode, logical);
    p.restore();
}

} // namespace BrevoloDisplay::Pipeline
