#include "resources/GlyphImages.h"

#include "resources/ImageFile.h"

#include <QFileInfo>
#include <QPixmap>

QImage glyphImage(const QImage &bitmap, int imageCount, int index)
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
        const auto *in = reinterpret_cast<const QRgb *>(source.constScanLine(y)) + index * width;
        auto *out = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb rgb = in[x] & RGB_MASK;
            out[x] = rgb == transparent ? qRgba(0, 0, 0, 0) : (rgb | 0xFF000000u);
        }
    }
    return image;
}

namespace {

// Adds the bitmap's normal and disabled images, shown at 1 / ratio of their pixel size; false when the bitmap
// gives no image.
bool addGlyphImages(QIcon &icon, const QImage &bitmap, int imageCount, qreal ratio)
{
    // Converted once here; glyphImage's own conversion of an ARGB32 bitmap is then a shallow copy.
    const QImage source = bitmap.convertToFormat(QImage::Format_ARGB32);
    const auto add = [&](const QImage &image, QIcon::Mode mode) {
        QPixmap pixmap = QPixmap::fromImage(image);
        pixmap.setDevicePixelRatio(ratio);
        icon.addPixmap(pixmap, mode);
    };
    const QImage normal = glyphImage(source, imageCount, 0);
    if (normal.isNull())
        return false;
    add(normal, QIcon::Normal);
    if (imageCount >= 2)
        add(glyphImage(source, imageCount, 1), QIcon::Disabled);
    return true;
}

} // namespace

QIcon glyphIcon(const QImage &bitmap, int imageCount)
{
    return glyphIcon(bitmap, QImage(), imageCount);
}

QIcon glyphIcon(const QImage &bitmap, const QImage &doubleBitmap, int imageCount)
{
    QIcon icon;
    if (addGlyphImages(icon, bitmap, imageCount, 1) && !doubleBitmap.isNull())
        addGlyphImages(icon, doubleBitmap, imageCount, 2);
    return icon;
}

QString doubleResolutionPath(const QString &path)
{
    const qsizetype dot = path.lastIndexOf(u'.');
    const qsizetype slash = path.lastIndexOf(u'/');
    const qsizetype end = dot > slash ? dot : path.size();
    return path.left(end) + QStringLiteral("@2x") + path.mid(end);
}

QIcon glyphIcon(const QString &path, int imageCount)
{
    const QString doublePath = doubleResolutionPath(path);
    return glyphIcon(ReadImageFile(path), QFileInfo::exists(doublePath) ? ReadImageFile(doublePath) : QImage(),
                     imageCount);
}
