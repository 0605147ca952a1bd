// Draws the program's pictures: the steaming tea mug icon and the button glyphs.
//
//   make_images RESOURCES_DIR
//
// writes, under RESOURCES_DIR,
//   icons/brevolo-16.png … brevolo-256.png   the icon, 32-bit with alpha, except
//   icons/brevolo-32.png                      the 32 × 32 icon with a 256-colour palette (index 0 transparent)
//   icons/brevolo.ico                         a Windows icon file holding the 256-colour 32 × 32 image and
//                                             32-bit images of 16, 32, 48 and 256 pixels
//   glyphs/*.bmp                              16-colour button glyphs; olive (the bottom-left pixel) is the
//                                             transparent colour, and a second image beside the first is the
//                                             grey disabled form
//   glyphs/*@2x.bmp                           the same glyphs drawn at twice the resolution for screens of
//                                             200 %: the shapes sampled twice as finely, not pixels doubled
//
// No text is drawn, so no fonts are needed, and nothing needs a display. The output depends only on this
// code and on the Qt build: the same build writes the same bytes every time.

#include "resources/CupShape.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <functional>
#include <utility>
#include <iostream>
#include <vector>

namespace {

// ---------------------------------------------------------------------------------------------------------
// Small binary writers: Windows bitmaps and icons are little-endian.

void putLe16(QByteArray &out, quint16 v)
{
    out.append(static_cast<char>(v & 0xFF));
    out.append(static_cast<char>(v >> 8));
}

void putLe32(QByteArray &out, quint32 v)
{
    for (int i = 0; i < 4; ++i)
        out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// The 40-byte BITMAPINFOHEADER; `height` is doubled by the caller for icon images (picture plus mask).
void putInfoHeader(QByteArray &out, int width, int height, int bitCount, quint32 imageBytes, quint32 coloursUsed)
{
    putLe32(out, 40);
    putLe32(out, static_cast<quint32>(width));
    putLe32(out, static_cast<quint32>(height)); // positive: rows are stored bottom-up
    putLe16(out, 1); // planes
    putLe16(out, static_cast<quint16>(bitCount));
    putLe32(out, 0); // BI_RGB, no compression
    putLe32(out, imageBytes);
    putLe32(out, 0); // horizontal resolution: unspecified
    putLe32(out, 0); // vertical resolution: unspecified
    putLe32(out, coloursUsed);
    putLe32(out, 0); // all colours important
}

int rowBytes(int width, int bitCount) // rows of a device-independent bitmap are padded to 4 bytes
{
    return ((width * bitCount + 31) / 32) * 4;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()) {
        std::cerr << "make_images: cannot write " << path.toStdString() << '\n';
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------------------------------------
// The icon: a mug of tea with three wisps of steam, drawn on a 64-unit square and scaled.

const QColor mugLight(0x5c, 0xb0, 0xd6);
const QColor mugDark(0x1d, 0x5c, 0x7e);
const QColor mugOutline(0x14, 0x34, 0x48);
const QColor glazeInside(0xe4, 0xee, 0xf3);
const QColor teaLight(0xc8, 0x7a, 0x2a);
const QColor teaDark(0x7c, 0x3f, 0x12);
const QColor steam(0x8f, 0xa1, 0xb2);

QImage drawIcon(int size)
{
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal scale = size / 64.0;
    p.scale(scale, scale);
    // Below about 2 device pixels a stroke fades into grey mush, so small icons get relatively thicker lines.
    const auto strokeWidth = [scale](qreal units, qreal minPixels) { return std::max(units, minPixels / scale); };

    // Steam: three S-shaped wisps rising from the tea. The middle one is the tallest.
    {
        const qreal width = strokeWidth(3.4, 1.6);
        p.setPen(QPen(steam, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        const std::array<std::array<qreal, 3>, 3> wisps{{{20.0, 21.0, 9.0}, {29.0, 20.0, 3.5}, {38.0, 21.0, 9.0}}};
        for (const auto &w : wisps) {
            const qreal x = w[0];
            const qreal bottom = w[1];
            const qreal top = w[2];
            const qreal third = (bottom - top) / 3.0;
            QPainterPath path(QPointF(x, bottom));
            path.cubicTo(QPointF(x - 6.0, bottom - third), QPointF(x + 6.0, bottom - 2.0 * third), QPointF(x, top));
            p.drawPath(path);
        }
    }

    // Handle: a thick ring on the right, half hidden behind the body.
    {
        const QRectF ring(38.0, 31.0, 19.0, 20.0);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(mugOutline, strokeWidth(8.0, 3.0), Qt::SolidLine, Qt::RoundCap));
        p.drawEllipse(ring);
        p.setPen(QPen(mugDark, strokeWidth(4.6, 1.2), Qt::SolidLine, Qt::RoundCap));
        p.drawEllipse(ring);
    }

    // Body: slightly narrower at the foot, with rounded bottom corners; light from the left.
    {
        const QPainterPath body = CupBodyPath();
        QLinearGradient shade(9.0, 0.0, 47.0, 0.0);
        shade.setColorAt(0.0, mugLight);
        shade.setColorAt(0.35, mugLight.darker(108));
        shade.setColorAt(1.0, mugDark);
        p.setBrush(shade);
        p.setPen(QPen(mugOutline, strokeWidth(2.0, 1.0), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(body);
    }

    // Rim and tea: the open top seen slightly from above, the tea a little below the rim.
    {
        const QRectF rim(9.0, 22.0, 38.0, 10.0);
        p.setBrush(glazeInside);
        p.setPen(QPen(mugOutline, strokeWidth(2.0, 1.0)));
        p.drawEllipse(rim);
        QRadialGradient tea(QPointF(24.0, 27.0), 17.0);
        tea.setColorAt(0.0, teaLight);
        tea.setColorAt(1.0, teaDark);
        p.setBrush(tea);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(12.0, 24.6, 32.0, 6.6));
    }

    // A soft highlight down the left of the body.
    {
        p.setPen(QPen(QColor(255, 255, 255, 110), strokeWidth(3.0, 1.0), Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(15.0, 36.0), QPointF(16.6, 51.0));
    }
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

// ---------------------------------------------------------------------------------------------------------
// Reduction of the 32 × 32 icon to 256 colours: one fully transparent entry and up to 255 opaque colours
// chosen by median cut, without dithering (at 32 pixels dithering only adds noise).

struct ColourCount
{
    QRgb colour;
    int count;
};

int channel(QRgb c, int which)
{
    return which == 0 ? qRed(c) : which == 1 ? qGreen(c) : qBlue(c);
}

QImage toIndexed256(const QImage &argb)
{
    // A pixel at least half covered counts as opaque; the icon's mask has no half measures.
    std::vector<ColourCount> colours;
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb c = argb.pixel(x, y);
            if (qAlpha(c) < 128)
                continue;
            const QRgb opaque = c | 0xFF000000u;
            auto it = std::find_if(colours.begin(), colours.end(),
                                   [opaque](const ColourCount &cc) { return cc.colour == opaque; });
            if (it == colours.end())
                colours.push_back({opaque, 1});
            else
                ++it->count;
        }
    std::sort(colours.begin(), colours.end(),
              [](const ColourCount &a, const ColourCount &b) { return a.colour < b.colour; });

    using Box = std::vector<ColourCount>;
    std::vector<Box> boxes;
    if (!colours.empty())
        boxes.push_back(colours);
    const auto range = [](const Box &box, int which) {
        int lo = 255;
        int hi = 0;
        for (const ColourCount &cc : box) {
            lo = std::min(lo, channel(cc.colour, which));
            hi = std::max(hi, channel(cc.colour, which));
        }
        return hi - lo;
    };
    const auto widestChannel = [&range](const Box &box) {
        int best = 0;
        for (int which = 1; which < 3; ++which)
            if (range(box, which) > range(box, best))
                best = which;
        return best;
    };
    while (boxes.size() < 255) {
        // Split the box with the widest spread of any channel at the median of its pixels.
        auto widest = std::max_element(boxes.begin(), boxes.end(), [&](const Box &a, const Box &b) {
            return range(a, widestChannel(a)) < range(b, widestChannel(b));
        });
        if (widest->size() < 2 || range(*widest, widestChannel(*widest)) == 0)
            break;
        Box box = *widest;
        const int which = widestChannel(box);
        std::stable_sort(box.begin(), box.end(), [which](const ColourCount &a, const ColourCount &b) {
            return channel(a.colour, which) < channel(b.colour, which);
        });
        int total = 0;
        for (const ColourCount &cc : box)
            total += cc.count;
        std::size_t cut = 1;
        for (int seen = box.front().count; cut + 1 < box.size() && seen * 2 < total; ++cut)
            seen += box[cut].count;
        *widest = Box(box.begin(), box.begin() + static_cast<std::ptrdiff_t>(cut));
        boxes.push_back(Box(box.begin() + static_cast<std::ptrdiff_t>(cut), box.end()));
    }

    QList<QRgb> table(256, qRgba(0, 0, 0, 0)); // index 0 is the transparent colour; unused entries stay black
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        qint64 r = 0;
        qint64 g = 0;
        qint64 b = 0;
        qint64 n = 0;
        for (const ColourCount &cc : boxes[i]) {
            r += qint64(qRed(cc.colour)) * cc.count;
            g += qint64(qGreen(cc.colour)) * cc.count;
            b += qint64(qBlue(cc.colour)) * cc.count;
            n += cc.count;
        }
        table[static_cast<int>(i) + 1] = qRgb(int((r + n / 2) / n), int((g + n / 2) / n), int((b + n / 2) / n));
    }
    for (int i = static_cast<int>(boxes.size()) + 1; i < 256; ++i)
        table[i] = qRgb(0, 0, 0);

    QImage indexed(argb.size(), QImage::Format_Indexed8);
    indexed.setColorTable(table);
    for (int y = 0; y < argb.height(); ++y)
        for (int x = 0; x < argb.width(); ++x) {
            const QRgb c = argb.pixel(x, y);
            int best = 0;
            if (qAlpha(c) >= 128) {
                int bestDistance = 1 << 30;
                for (int i = 1; i <= static_cast<int>(boxes.size()); ++i) {
                    const int dr = qRed(c) - qRed(table[i]);
                    const int dg = qGreen(c) - qGreen(table[i]);
                    const int db = qBlue(c) - qBlue(table[i]);
                    const int d = dr * dr + dg * dg + db * db;
                    if (d < bestDistance) {
                        bestDistance = d;
                        best = i;
                    }
                }
            }
            indexed.setPixel(x, y, static_cast<uint>(best));
        }
    return indexed;
}

// ---------------------------------------------------------------------------------------------------------
// The Windows icon file. Bitmap images are stored as a BITMAPINFOHEADER with doubled height, the colour
// table, the picture rows bottom-up and then a 1-bit AND mask (1 = transparent); the 256-pixel image is
// stored as PNG, which every icon reader since Windows Vista takes.

QByteArray andMask(const QImage &image, const std::function<bool(int, int)> &transparent)
{
    QByteArray mask;
    const int stride = rowBytes(image.width(), 1);
    for (int y = image.height() - 1; y >= 0; --y) {
        QByteArray row(stride, '\0');
        for (int x = 0; x < image.width(); ++x)
            if (transparent(x, y))
                row[x / 8] = static_cast<char>(row[x / 8] | (0x80 >> (x % 8)));
        mask += row;
    }
    return mask;
}

QByteArray iconImageIndexed8(const QImage &indexed)
{
    QByteArray out;
    const int w = indexed.width();
    const int h = indexed.height();
    const int stride = rowBytes(w, 8);
    QByteArray pixels;
    for (int y = h - 1; y >= 0; --y) {
        QByteArray row(stride, '\0');
        for (int x = 0; x < w; ++x)
            row[x] = static_cast<char>(indexed.pixelIndex(x, y));
        pixels += row;
    }
    const QByteArray mask = andMask(indexed, [&indexed](int x, int y) { return qAlpha(indexed.pixel(x, y)) == 0; });
    putInfoHeader(out, w, 2 * h, 8, static_cast<quint32>(pixels.size() + mask.size()), 256);
    for (int i = 0; i < 256; ++i) {
        const QRgb c = i < indexed.colorCount() ? indexed.color(i) : qRgb(0, 0, 0);
        out.append(static_cast<char>(qBlue(c)));
        out.append(static_cast<char>(qGreen(c)));
        out.append(static_cast<char>(qRed(c)));
        out.append('\0');
    }
    return out + pixels + mask;
}

QByteArray iconImageArgb32(const QImage &argb)
{
    QByteArray out;
    const int w = argb.width();
    const int h = argb.height();
    QByteArray pixels;
    for (int y = h - 1; y >= 0; --y)
        for (int x = 0; x < w; ++x) {
            const QRgb c = argb.pixel(x, y); // not premultiplied, as the icon format wants
            pixels.append(static_cast<char>(qBlue(c)));
            pixels.append(static_cast<char>(qGreen(c)));
            pixels.append(static_cast<char>(qRed(c)));
            pixels.append(static_cast<char>(qAlpha(c)));
        }
    const QByteArray mask = andMask(argb, [&argb](int x, int y) { return qAlpha(argb.pixel(x, y)) == 0; });
    putInfoHeader(out, w, 2 * h, 32, static_cast<quint32>(pixels.size() + mask.size()), 0);
    return out + pixels + mask;
}

QByteArray pngBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

struct IconEntry
{
    int size;
    int bitCount;
    int colourCount; // 0 for 256 or more colours
    QByteArray data;
};

QByteArray icoFile(const std::vector<IconEntry> &entries)
{
    QByteArray out;
    putLe16(out, 0); // reserved
    putLe16(out, 1); // type: icon
    putLe16(out, static_cast<quint16>(entries.size()));
    quint32 offset = 6 + 16 * static_cast<quint32>(entries.size());
    for (const IconEntry &e : entries) {
        out.append(static_cast<char>(e.size >= 256 ? 0 : e.size)); // 0 stands for 256
        out.append(static_cast<char>(e.size >= 256 ? 0 : e.size));
        out.append(static_cast<char>(e.colourCount));
        out.append('\0');
        putLe16(out, 1); // planes
        putLe16(out, static_cast<quint16>(e.bitCount));
        putLe32(out, static_cast<quint32>(e.data.size()));
        putLe32(out, offset);
        offset += static_cast<quint32>(e.data.size());
    }
    for (const IconEntry &e : entries)
        out += e.data;
    return out;
}

// ---------------------------------------------------------------------------------------------------------
// Button glyphs: pixel art on the sixteen standard Windows colours.

enum Colour : std::uint8_t {
    Black,
    Maroon,
    Green,
    Olive,
    Navy,
    Purple,
    Teal,
    Silver,
    Grey,
    Red,
    Lime,
    Yellow,
    Blue,
    Fuchsia,
    Aqua,
    White
};

constexpr std::array<QRgb, 16> palette16{
        0xFF000000, 0xFF800000, 0xFF008000, 0xFF808000, 0xFF000080, 0xFF800080, 0xFF008080, 0xFFC0C0C0,
        0xFF808080, 0xFFFF0000, 0xFF00FF00, 0xFFFFFF00, 0xFF0000FF, 0xFFFF00FF, 0xFF00FFFF, 0xFFFFFFFF,
};

constexpr Colour transparentColour = Olive; // the bottom-left pixel of every glyph

// A glyph is designed on a grid of glyph units, one pixel each at scale 1; at scale 2 every unit is two pixels
// wide and high, and shapes, outlines and shades are drawn at that finer resolution with their widths in units.
struct Glyph
{
    int width; // pixels
    int height; // pixels
    int scale; // pixels per unit
    std::vector<Colour> pixels;

    Glyph(int unitWidth, int unitHeight, int pixelsPerUnit)
        : width(unitWidth * pixelsPerUnit),
          height(unitHeight * pixelsPerUnit),
          scale(pixelsPerUnit),
          pixels(static_cast<std::size_t>(width * height), transparentColour)
    {
    }
    // The position in units of a pixel's centre: unit pixel x spans x - 0.5 to x + 0.5, so at scale 1 it is x
    // itself and at scale 2 the two pixels inside it sit a quarter unit either side.
    double unit(int pixel) const { return (pixel + 0.5) / scale - 0.5; }
    Colour at(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
    void set(int x, int y, Colour c)
    {
        if (x >= 0 && y >= 0 && x < width && y < height)
            pixels[static_cast<std::size_t>(y * width + x)] = c;
    }
    bool inside(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
};

// A shape in units: whether the point (x, y) lies inside it. Edges lie half a unit from whole values, so that
// at scale 1, where pixel centres are whole units, each pixel is plainly in or out.
using Mask = std::function<bool(double, double)>;

// Paints the pixels of `shape`: those at its edge (a neighbour up to one unit away, left, right, up or down,
// outside the shape) in `edge`, the rest in `fill`, except the inner pixels along the right and bottom edges,
// one unit wide, in `shade`, for a raised look. Concave corners get no shade, which would only speckle them.
void paintShape(Glyph &g, const Mask &shape, Colour edge, Colour fill, Colour shade)
{
    const int s = g.scale;
    const auto in = [&](int x, int y) { return g.inside(x, y) && shape(g.unit(x), g.unit(y)); };
    const auto isEdge = [&](int x, int y) {
        if (!in(x, y))
            return false;
        for (int k = 1; k <= s; ++k)
            if (!in(x - k, y) || !in(x + k, y) || !in(x, y - k) || !in(x, y + k))
                return true;
        return false;
    };
    // Inside the right (or bottom) edge: an edge pixel up to one unit further, with the outside one unit
    // beyond that.
    const auto alongFarEdge = [&](int x, int y) {
        for (int k = 1; k <= s; ++k)
            if ((isEdge(x + k, y) && !in(x + k + s, y)) || (isEdge(x, y + k) && !in(x, y + k + s)))
                return true;
        return false;
    };
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x) {
            if (!in(x, y))
                continue;
            if (isEdge(x, y))
                g.set(x, y, edge);
            else if (alongFarEdge(x, y))
                g.set(x, y, shade);
            else
                g.set(x, y, fill);
        }
}

// The unit pixels from (left, top), `width` by `height` of them.
Mask rect(int left, int top, int width, int height)
{
    return [=](double x, double y) {
        return x > left - 0.5 && x < left + width - 0.5 && y > top - 0.5 && y < top + height - 0.5;
    };
}

Mask unite(Mask a, Mask b)
{
    return [a = std::move(a), b = std::move(b)](double x, double y) { return a(x, y) || b(x, y); };
}

// A disc filling `diameter` unit pixels from (left, top). The squared radius is chosen per size so that the
// rows at scale 1 come out as tidy as hand-picked spans (a plain diameter / 2 leaves single-pixel bumps).
Mask disc(int left, int top, int diameter, double radiusSquared)
{
    const double cx = left + (diameter - 1) / 2.0;
    const double cy = top + (diameter - 1) / 2.0;
    return [=](double x, double y) { return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radiusSquared; };
}

Mask circle12(int left, int top)
{
    return disc(left, top, 12, 38);
}

Mask circle14(int left, int top)
{
    return disc(left, top, 14, 52);
}

Mask circle16(int left, int top)
{
    return disc(left, top, 16, 64);
}

Glyph plusGlyph(int scale)
{
    Glyph g(14, 14, scale);
    paintShape(g, unite(rect(4, 0, 6, 14), rect(0, 4, 14, 6)), Black, Lime, Green);
    return g;
}

Glyph minusGlyph(int scale)
{
    Glyph g(14, 14, scale);
    paintShape(g, rect(0, 4, 14, 6), Black, Red, Maroon);
    return g;
}

Glyph stopwatchGlyph(int scale)
{
    Glyph g(16, 16, scale);
    // Winding crown on top, on a short stem, and the lap button at one o'clock.
    paintShape(g, rect(6, 0, 4, 1), Black, Black, Black);
    paintShape(g, rect(7, 1, 2, 1), Black, Black, Black);
    paintShape(g, rect(12, 1, 2, 2), Black, Black, Black);
    // The case: a black rim, a silver bezel inside it and a white dial.
    const Mask caseShape = circle14(1, 2);
    paintShape(g, caseShape, Black, White, White);
    const auto nextToRim = [&g](int x, int y) {
        for (int dy = -g.scale; dy <= g.scale; ++dy)
            for (int dx = -g.scale; dx <= g.scale; ++dx)
                if (g.inside(x + dx, y + dy) && g.at(x + dx, y + dy) == Black)
                    return true;
        return false;
    };
    std::vector<QPoint> bezel;
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            if (g.at(x, y) == White && nextToRim(x, y))
                bezel.push_back({x, y});
    for (const QPoint &pt : bezel)
        g.set(pt.x(), pt.y(), Silver);
    // Quarter marks in grey, the black hub at the centre and the red hand pointing to two o'clock: a diagonal
    // one unit thick from (9, 7) to (11, 5).
    for (const Mask &mark : {rect(7, 4, 2, 1), rect(7, 13, 2, 1), rect(3, 8, 1, 2), rect(12, 8, 1, 2)})
        paintShape(g, mark, Grey, Grey, Grey);
    paintShape(g, rect(7, 8, 2, 2), Black, Black, Black);
    const Mask hand = [](double x, double y) { return std::abs(x + y - 16) < 0.5 && x > 8.5 && x < 11.5; };
    paintShape(g, hand, Red, Red, Red);
    return g;
}

Glyph stopGlyph(int scale)
{
    Glyph g(16, 16, scale);
    // A white sign with a black exclamation mark, then the red ring and the red bar over both. The bar is
    // the diagonal band three pixels wide; the mark's stem shows above it and its dot below.
    paintShape(g, circle16(0, 0), White, White, White);
    paintShape(g, rect(7, 3, 2, 6), Black, Black, Black);
    paintShape(g, rect(7, 11, 2, 2), Black, Black, Black);
    const Mask outer = circle16(0, 0);
    const Mask inner = circle12(2, 2);
    const Mask ring = [&](double x, double y) { return outer(x, y) && (!inner(x, y) || std::abs(x - y) < 1.5); };
    paintShape(g, ring, Red, Red, Red);
    return g;
}

Glyph checkGlyph(int scale)
{
    Glyph g(18, 18, scale);
    // Two diagonal bands five units wide meeting at (7, 12): a short arm falling to the right and a long
    // one rising to the right, each end cut square to its arm.
    const Mask shortArm = [](double x, double y) { return std::abs((y - x) - 5) < 2.5 && x + y > 8.5 && x + y < 21.5; };
    const Mask longArm = [](double x, double y) {
        return std::abs((x + y) - 19) < 2.5 && x - y < 12.5 && x - y > -7.5;
    };
    paintShape(g, unite(shortArm, longArm), Black, Lime, Lime);
    return g;
}

// The disabled form: the picture flattened to greys, with a white shadow one unit down and right of its
// dark parts, which reads as engraved on the button face.
Glyph disabledGlyph(const Glyph &normal)
{
    Glyph g(normal.width / normal.scale, normal.height / normal.scale, normal.scale);
    const int s = g.scale;
    const auto grey = [](Colour c) {
        const QRgb rgb = palette16[c];
        const int luminance = (299 * qRed(rgb) + 587 * qGreen(rgb) + 114 * qBlue(rgb)) / 1000;
        return luminance < 110 ? Grey : luminance < 220 ? Silver : White;
    };
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            if (normal.at(x, y) != transparentColour)
                g.set(x, y, grey(normal.at(x, y)));
    for (int y = s; y < g.height; ++y)
        for (int x = s; x < g.width; ++x)
            if (g.at(x, y) == transparentColour && g.at(x - s, y - s) == Grey)
                g.set(x, y, White);
    return g;
}

Glyph sideBySide(const Glyph &a, const Glyph &b)
{
    Glyph g(a.width + b.width, std::max(a.height, b.height), 1);
    g.scale = a.scale;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            g.set(x, y, a.at(x, y));
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
            g.set(a.width + x, y, b.at(x, y));
    return g;
}

// A 4-bit Windows bitmap file: file header, info header, 16 palette entries, rows bottom-up.
QByteArray bmp4(const Glyph &g)
{
    const int stride = rowBytes(g.width, 4);
    QByteArray pixels;
    for (int y = g.height - 1; y >= 0; --y) {
        QByteArray row(stride, '\0');
        for (int x = 0; x < g.width; ++x) {
            const int shift = (x % 2 == 0) ? 4 : 0; // the left pixel of a byte is its high nibble
            row[x / 2] = static_cast<char>(row[x / 2] | (g.at(x, y) << shift));
        }
        pixels += row;
    }
    constexpr quint32 headerBytes = 14 + 40 + 16 * 4;
    QByteArray out;
    out.append("BM");
    putLe32(out, headerBytes + static_cast<quint32>(pixels.size()));
    putLe32(out, 0); // reserved
    putLe32(out, headerBytes);
    putInfoHeader(out, g.width, g.height, 4, static_cast<quint32>(pixels.size()), 0);
    for (QRgb c : palette16) {
        out.append(static_cast<char>(qBlue(c)));
        out.append(static_cast<char>(qGreen(c)));
        out.append(static_cast<char>(qRed(c)));
        out.append('\0');
    }
    return out + pixels;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::cerr << "usage: make_images RESOURCES_DIR\n";
        return 2;
    }
    const QDir root(QString::fromLocal8Bit(argv[1]));
    if (!root.mkpath(QStringLiteral("icons")) || !root.mkpath(QStringLiteral("glyphs"))) {
        std::cerr << "make_images: cannot create the output folders\n";
        return 1;
    }
    bool ok = true;

    const QImage icon32 = toIndexed256(drawIcon(32));
    ok = ok && icon32.save(root.filePath(QStringLiteral("icons/brevolo-32.png")), "PNG");
    for (int size : {16, 48, 64, 128, 256})
        ok = ok && drawIcon(size).save(root.filePath(QStringLiteral("icons/brevolo-%1.png").arg(size)), "PNG");
    ok = ok
            && writeFile(root.filePath(QStringLiteral("icons/brevolo.ico")),
                         icoFile({
                                 {16, 32, 0, iconImageArgb32(drawIcon(16))},
                                 {32, 8, 0, iconImageIndexed8(icon32)},
                                 {32, 32, 0, iconImageArgb32(drawIcon(32))},
                                 {48, 32, 0, iconImageArgb32(drawIcon(48))},
                                 {256, 32, 0, pngBytes(drawIcon(256))},
                         }));

    const auto withDisabled = [](const Glyph &g) { return sideBySide(g, disabledGlyph(g)); };
    for (int scale : {1, 2}) {
        const auto glyphPath = [&root, scale](const char *name) {
            const QString suffix = scale == 1 ? QString() : QStringLiteral("@%1x").arg(scale);
            return root.filePath(QStringLiteral("glyphs/%1%2.bmp").arg(QLatin1String(name), suffix));
        };
        ok = ok && writeFile(glyphPath("plus"), bmp4(plusGlyph(scale)));
        ok = ok && writeFile(glyphPath("minus"), bmp4(minusGlyph(scale)));
        ok = ok && writeFile(glyphPath("stopwatch"), bmp4(withDisabled(stopwatchGlyph(scale))));
        ok = ok && writeFile(glyphPath("stop"), bmp4(withDisabled(stopGlyph(scale))));
        ok = ok && writeFile(glyphPath("check"), bmp4(withDisabled(checkGlyph(scale))));
    }
    if (!ok)
        std::cerr << "make_images: writing failed\n";
    return ok ? 0 : 1;
}
