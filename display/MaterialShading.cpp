#include "display/MaterialShading.h"

#include <QBrush>
#include <QPainter>
#include <QRect>

#include <algorithm>
#include <limits>

namespace BrevoloDisplay::Pipeline {

namespace {

// Applies change to every colour byte of a 24-bit image, row by row, leaving each row's padding.
template<typename ByteChange>
void ChangeColourBytes(QImage &rgb888, ByteChange change)
{
    if (rgb888.format() != QImage::Format_RGB888 || rgb888.isNull())
        return;
    const qsizetype rowBytes = qsizetype{rgb888.width()} * 3;
    const qsizetype stride = rgb888.bytesPerLine();
    const int height = rgb888.height();
    uchar *row = rgb888.bits();
    // Blocks of a fixed 16 bytes let the compiler treat a block as one vector at -O2.
    constexpr qsizetype kBlock = 16;
    for (int y = 0; y < height; ++y, row += stride) {
        qsizetype x = 0;
        for (; x + kBlock <= rowBytes; x += kBlock) {
            for (qsizetype k = 0; k < kBlock; ++k)
                row[x + k] = change(row[x + k]);
        }
        for (; x < rowBytes; ++x)
            row[x] = change(row[x]);
    }
}

// The picture of a material in 24 bits. Transparent and translucent pixels are composed onto
// black: the stored colour under a transparent pixel is left over from whatever made the image and
// must not show.
QImage To24Bit(const QImage &material)
{
    if (!material.hasAlphaChannel())
        return material.convertToFormat(QImage::Format_RGB888);
    QImage flat(material.size(), QImage::Format_RGB888);
    flat.fill(Qt::black);
    QPainter painter(&flat);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.drawImage(QPoint(0, 0), material);
    return flat;
}

QSize NonNegative(QSize size)
{
    return QSize(std::max(size.width(), 0), std::max(size.height(), 0));
}

} // namespace

bool IsEmptyMaterial(const QImage &material)
{
    return material.isNull() || material.width() <= 0 || material.height() <= 0;
}

QImage MaterialPixels(const QImage &material)
{
    QImage pixels = material;
    pixels.setDevicePixelRatio(1);
    return pixels;
}

void DarkenBitmap(QImage &rgb888, int amount)
{
    const int step = std::clamp(amount, 0, 255);
    if (step == 0)
        return;
    ChangeColourBytes(rgb888, [step](uchar byte) { return static_cast<uchar>(std::max<int>(byte, step) - step); });
}

void LightenBitmap(QImage &rgb888, int amount)
{
    const int step = std::clamp(amount, 0, 255);
    if (step == 0)
        return;
    ChangeColourBytes(rgb888,
                      [step](uchar byte) { return static_cast<uchar>(std::min<int>(byte, 255 - step) + step); });
}

BackMaterialCopies PrepareMaterials(const QImage &backMaterial, TQvMaterialShadowMode shadowMode)
{
    if (IsEmptyMaterial(backMaterial))
        return {};
    const QImage picture = To24Bit(MaterialPixels(backMaterial));
    BackMaterialCopies copies{picture, picture, picture};
    DarkenBitmap(copies.D, 64);
    LightenBitmap(copies.L, 64);
    switch (shadowMode) {
    case msmDark:
        DarkenBitmap(copies.LD, 32);
        break;
    case msmLight:
        LightenBitmap(copies.LD, 32);
        break;
    case msmNone:
        break;
    }
    return copies;
}

TileOrigins::TileOrigins(QSize material, QSize frame) : m_tile(material)
{
    if (material.width() <= 0 || material.height() <= 0)
        return;
    const QSize area = NonNegative(frame);
    m_columns = std::int64_t{area.width() / material.width()} + 1;
    m_rows = std::int64_t{area.height() / material.height()} + 1;
}

QPoint TileOrigins::at(std::int64_t index) const
{
    // Columns are the outer loop; column i never starts past the frame, so i * width fits an int.
    const auto column = static_cast<int>(index / m_rows);
    const auto row = static_cast<int>(index % m_rows);
    return QPoint(column * m_tile.width(), row * m_tile.height());
}

QPoint TileOrigins::iterator::operator*() const
{
    return m_grid->at(m_index);
}

TileOrigins::iterator &TileOrigins::iterator::operator++()
{
    ++m_index;
    return *this;
}

TileOrigins::iterator TileOrigins::iterator::operator++(int)
{
    iterator before = *this;
    ++m_index;
    return before;
}

int FillWithMaterial(QPainter &painter, const QImage &picture, TQvMaterialMode mode, QSize frame)
{
    if (IsEmptyMaterial(picture))
        return 0;
    const QImage material = MaterialPixels(picture);
    if (mode == mmTile) {
        const TileOrigins tiles(material.size(), frame);
        if (tiles.count() > kMaxSeparateTileDraws) {
            FillTiledAsTexture(painter, material, frame);
            return 1;
        }
        for (const QPoint origin : tiles)
            painter.drawImage(origin, material);
        return static_cast<int>(tiles.count());
    }
    // Nearest-pixel scaling keeps a stretched material's pixels the same whatever the caller's
    // painter was set up for.
    const bool smooth = painter.testRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.drawImage(QRect(QPoint(0, 0), NonNegative(frame)), material);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    return 1;
}

void FillTiledAsTexture(QPainter &painter, const QImage &picture, QSize frame)
{
    if (IsEmptyMaterial(picture))
        return;
    const QImage material = MaterialPixels(picture);
    const TileOrigins tiles(material.size(), frame);
    constexpr std::int64_t kIntMax = std::numeric_limits<int>::max();
    // The area the separate tiles would cover, past the frame's edge included.
    const auto width = static_cast<int>(std::min(tiles.columns() * material.width(), kIntMax));
    const auto height = static_cast<int>(std::min(tiles.rows() * material.height(), kIntMax));
    painter.save();
    painter.setBrushOrigin(0, 0);
    painter.fillRect(QRect(0, 0, width, height), QBrush(material));
    painter.restore();
}

} // namespace BrevoloDisplay::Pipeline
