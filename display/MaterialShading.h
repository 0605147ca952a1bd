#pragma once

// Materials: the textures of the display. The back material's shaded copies (for the bevels and the
// unlit segments) are made here, once per change of the material or the shadow mode; every render
// then only spreads a prepared image over the frame, stretched or tiled.

#include "display/IndicatorTypes.h"

#include <QImage>
#include <QPoint>
#include <QSize>

#include <cstddef>
#include <cstdint>
#include <iterator>

class QPainter;

namespace BrevoloDisplay::Pipeline {

// Lowers every colour byte of a 24-bit image (QImage::Format_RGB888) by amount, flooring at 0.
// The walk is over raw rows: bytes 0 ... width * 3 - 1 of each scan line; the padding that fills a
// row up to a multiple of four bytes is left as it is. amount is held within 0 ... 255, so a
// negative amount changes nothing and one above 255 acts as 255. An image in any other format is
// left unchanged.
void DarkenBitmap(QImage &rgb888, int amount);

// Raises every colour byte by amount, capping at 255; otherwise as DarkenBitmap.
void LightenBitmap(QImage &rgb888, int amount);

// The back material's three shaded copies, each in Format_RGB888 with the material's size.
struct BackMaterialCopies
{
    QImage D; // darker by 64: the darker bevel faces
    QImage L; // lighter by 64: the lighter bevel faces
    QImage LD; // by the shadow mode: the unlit segments
};

// Makes the three copies of the back material. Each holds the picture's pixels in 24 bits at ratio
// 1; a material with transparency is flattened onto black (a pixel keeps its colour times its
// opacity), the same for every source format. msmDark darkens LD by 32, msmLight lightens it by 32, msmNone (and any
// value outside the enumeration) leaves it unshaded. A null or empty material gives three null images.
BackMaterialCopies PrepareMaterials(const QImage &backMaterial, TQvMaterialShadowMode shadowMode);

// The top-left corners at which a material of size material is drawn to tile a frame of size frame:
// columns i = 0 ... frame.width() div material.width() inclusive in the outer loop, rows
// j = 0 ... frame.height() div material.height() inclusive in the inner one, the corner of each at
// (i * width, j * height). The last column and row reach past the frame's edge, wholly when the
// frame is an exact multiple of the material. An empty material (either side 0 or less) gives no
// corners; a negative frame side counts as 0.
// The corners are computed on demand, so the range stays small even for a 1 x 1 material over a
// 32767 x 32767 frame.
class TileOrigins
{
public:
    TileOrigins(QSize material, QSize frame);

    class iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = QPoint;
        using difference_type = std::ptrdiff_t;
        using pointer = void;
        using reference = QPoint;

        iterator() = default;
        QPoint operator*() const;
        iterator &operator++();
        iterator operator++(int);
        friend bool operator==(const iterator &, const iterator &) = default;

    private:
        friend class TileOrigins;
        iterator(const TileOrigins *grid, std::int64_t index) : m_grid(grid), m_index(index) { }

        const TileOrigins *m_grid = nullptr;
        std::int64_t m_index = 0;
    };

    iterator begin() const { return iterator(this, 0); }
    iterator end() const { return iterator(this, count()); }

    std::int64_t columns() const { return m_columns; }
    std::int64_t rows() const { return m_rows; }
    std::int64_t count() const { return m_columns * m_rows; }

    // The corner of the index-th draw, counting in drawing order (column by column).
    QPoint at(std::int64_t index) const;

private:
    QSize m_tile;
    std::int64_t m_columns = 0;
    std::int64_t m_rows = 0;
};

static_assert(std::forward_iterator<TileOrigins::iterator>);

// True when a material has no pixels: nothing to spread, and the plain colours are drawn instead.
bool IsEmptyMaterial(const QImage &material);

// A material is its pixels: the picture with a device pixel ratio of 1, whatever ratio it came with (a resource
// named @2x, a grab of a widget, an icon's pixmap). Qt draws a picture of ratio 2 at half its size, so tiles would
// leave gaps and shaded copies would hold a quarter of it. Copies the pixels only when the ratio is not 1.
QImage MaterialPixels(const QImage &material);

// Above this many tile draws, FillWithMaterial paints the tiles as one texture fill instead.
inline constexpr std::int64_t kMaxSeparateTileDraws = 4096;

// Spreads a material's pixels (MaterialPixels) over the frame's rectangle (0, 0, frame width,
// frame height), through whatever clip the painter holds:
// - mmStretch (and any value outside the enumeration): drawn once, scaled to the frame, nearest
//   pixel (never smoothed, so the result is the same on every machine);
// - mmTile: drawn unscaled at every corner of TileOrigins. When there would be more than
//   kMaxSeparateTileDraws draws (a tiny material over a large frame), the same tiles are painted as
//   a single fill with the material as texture from (0, 0), which gives the same pixels.
// A null or empty material draws nothing, in both modes. Returns the number of draw calls made.
int FillWithMaterial(QPainter &painter, const QImage &material, TQvMaterialMode mode, QSize frame);

// The tiles of TileOrigins painted as one texture fill anchored at (0, 0), whatever their number.
// FillWithMaterial uses it above kMaxSeparateTileDraws. Draws nothing for an empty material.
void FillTiledAsTexture(QPainter &painter, const QImage &material, QSize frame);

} // namespace BrevoloDisplay::Pipeline
