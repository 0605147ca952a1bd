#include "resources/GlyphImages.h"

#include <QPixmap>

QImage glyphImage(const QImage& bitmap, int imageCount, int index)
{
    if (bitmap.isNull() || imageCount < 1 || index < 0 || index >= imageCount)
        return {};
    const int width = bitmap.width() / imageCount;
    if (width < 1)
        return {};

    // Compare colours without alpha: a 16-colour bitmap has none, and its transparent colour is the one
    // of the bottom-left pixel of the whole bitmap, which is also that of the first image.
    const QImage source = bitmap.convertToFormat(QImage::Format_ARGB32);
    const QRgb transparent = source.pixel(0, source.height() - 1) & RGB_MASK;
    QImage image(width, source.height(), QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(source.constScanLine(y)) + index * width;
        auto* out = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb rgb = in[x] & RGB_MASK;
            out[x] = rgb == transparent ? qRgba(0, 0, 0, 0) : (rgb | 0xFF000000u);
        }
    }
    return image;
}

QIcon glyphIcon(const QImage& bitmap, int imageCount)
{
    QIcon icon;
    // Converted once here; glyphImage's own conversion of an ARGB32 bitmap is then a shallow copy.
    const QImage source = bitmap.convertToFormat(QImage::Format_ARGB32);
    const QImage normal = glyphImage(source, imageCount, 0);
    if (normal.isNull())
        return icon;
    icon.addPixmap(QPixmap::fromImage(normal), QIcon::Normal);
    if (imageCount >= 2)
        icon.addPixmap(QPixmap::fromImage(glyphImage(source, imageCount, 1)), QIcon::Disabled);
    return icon;
}

QIcon glyphIcon(const QString& path, int imageCount)
{
    return glyphIcon(QImage(path), imageCount);
}
