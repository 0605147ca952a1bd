#pragma once

// What the fuzz targets of the segment display share: the input read as a stream of values, the hostile values
// of each property (counts up to 100000, sizes up to 100000, gaps of ±100000, angles anywhere in the 32-bit range,
// texts with unpaired surrogates, small materials in every kind of pixel format, enumeration values outside their
// type), the bounds that keep a run within milliseconds and its memory small, and the checks of a frame's lists.

#include "display/FrameLayout.h"
#include "display/IndicatorColors.h"

#include <QImage>
#include <QList>
#include <QSize>
#include <QString>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <random>
#include <span>
#include <vector>

namespace fuzz {

using namespace BrevoloDisplay;
using namespace BrevoloDisplay::Pipeline;

// Bounds that keep every render of a run within milliseconds. The control allows up to 32767 × 32767 pixels (a
// 4 GiB frame), and Qt's polygon regions, of which a frame is built, slow down sharply once a polygon spans more
// than a few thousand rows (seconds for a bevel 16000 pixels wide): both are within the control's contract but
// beyond a fuzzing run. So a write is left out when it would make the control larger than kMaxControlPixels or
// taller than kMaxRows, a size written before Loaded (which the control does not follow) stays within
// kMaxStoredSize, and a bevel width is either within kMaxDrawnBevel or beyond the frame's coordinate range
// (where nothing is drawn).
constexpr std::int64_t kMaxControlPixels = std::int64_t{1} << 20;
constexpr int kMaxRows = 2000;
constexpr int kMaxStoredSize = 1000;
constexpr int kMaxDrawnBevel = 300;
constexpr int kMaxControlSide = 32767;

// Above this many cells a render takes long (every cell has all of its elements): such a count is written only by
// inputs that start with kManyCellsKey, once, and a small one is written right after it.
constexpr int kManyCells = 2000;
constexpr std::uint8_t kManyCellsKey = 0xA5;

class Input
{
public:
    explicit Input(std::span<const std::uint8_t> bytes) : m_bytes(bytes) { }

    bool exhausted() const { return m_at >= m_bytes.size(); }

    std::uint8_t byte() { return m_at < m_bytes.size() ? m_bytes[m_at++] : 0; }

    std::uint32_t word()
    {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value = value << 8 | byte();
        return value;
    }

    // A value in 0 … n − 1.
    std::uint32_t below(std::uint32_t n) { return word() % n; }

private:
    std::span<const std::uint8_t> m_bytes;
    std::size_t m_at = 0;
};

[[noreturn]] inline void fail(const char *what, long long got, long long expected)
{
    std::fprintf(stderr, "fuzz: %s: got %lld, expected %lld\n", what, got, expected);
    std::abort();
}

inline int countValue(Input &in, bool &manyCellsAllowed)
{
    switch (in.byte() % 8) {
    case 0:
        return -static_cast<int>(in.byte()); // not positive: ignored
    case 1:
        return std::numeric_limits<int>::min();
    case 2:
        if (manyCellsAllowed) {
            manyCellsAllowed = false;
            return kManyCells + 1 + static_cast<int>(in.below(100000 - kManyCells));
        }
        return 41 + in.byte();
    default:
        return 1 + in.byte() % 40;
    }
}

inline int sizeValue(Input &in)
{
    switch (in.byte() % 8) {
    case 0:
        return 1 + static_cast<int>(in.below(100000));
    case 1:
        return -static_cast<int>(in.byte()); // not positive: ignored
    case 2:
        return 1 + in.byte() % 4;
    case 3:
        return std::numeric_limits<int>::max();
    default:
        return 1 + static_cast<int>(in.below(400));
    }
}

inline int bevelWidthValue(Input &in)
{
    switch (in.byte() % 8) {
    case 0:
        return std::numeric_limits<int>::max();
    case 1:
        return kMaxControlSide + 1 + static_cast<int>(in.below(100000)); // beyond the frame's coordinates
    case 2:
        return 1 + static_cast<int>(in.below(kMaxDrawnBevel));
    case 3:
        return -static_cast<int>(in.byte());
    default:
        return 1 + in.byte() % 12;
    }
}

inline int gapValue(Input &in)
{
    switch (in.byte() % 8) {
    case 0:
        return static_cast<int>(in.below(200001)) - 100000;
    case 1:
        return in.byte() % 2 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
    default:
        return static_cast<int>(in.byte() % 50) - 20;
    }
}

inline int angleValue(Input &in)
{
    switch (in.byte() % 6) {
    case 0:
        return static_cast<int>(in.word()); // anywhere in the 32-bit range
    case 1:
        return (static_cast<int>(in.byte()) - 128) * 450; // eighth turns, both ways
    case 2:
        return in.byte() % 2 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
    default:
        return static_cast<int>(in.below(7201)) - 3600;
    }
}

inline std::uint32_t colourValue(Input &in)
{
    switch (in.byte() % 4) {
    case 0:
        return SystemColor(in.byte()); // a system colour, valid or not
    case 1:
        return in.word(); // any 32-bit value
    default:
        return in.word() & 0xFFFFFFu;
    }
}

// A value of an enumeration with `count` values, now and then one past its end.
template<typename Enum>
Enum enumValue(Input &in, int count)
{
    return static_cast<Enum>(in.byte() % (count + 2));
}

// Characters that matter to the layout, to the patterns and to UTF-16.
constexpr std::array<char16_t, 24> kCharacters{
        u'0',  u'1',    u'8',   u'9',   u'.',   u',',   u':',   u'-',   u' ',   u'A',   u'z',   u'~',
        u'\0', u'\x7F', 0xD800, 0xDBFF, 0xDC00, 0xDFFF, 0xFFFF, 0xFEFF, 0x00E9, 0x0416, 0x3000, 0xFF10,
};

inline QString textValue(Input &in)
{
    const std::uint8_t form = in.byte();
    if (form % 16 == 0) // a long text, of which only as much is read as the cells can show
        return QString(static_cast<qsizetype>(in.below(200000)), QChar(kCharacters[in.byte() % kCharacters.size()]));
    const int length = in.byte() % 24;
    QString text;
    for (int i = 0; i < length; ++i) {
        const std::uint8_t pick = in.byte();
        const char16_t c = pick < 224 ? kCharacters[pick % kCharacters.size()] : static_cast<char16_t>(in.word());
        text.append(QChar(c));
    }
    return text;
}

inline QImage materialValue(Input &in)
{
    static constexpr std::array kFormats{
            QImage::Format_Mono,
            QImage::Format_MonoLSB,
            QImage::Format_Indexed8,
            QImage::Format_RGB16,
            QImage::Format_ARGB32,
            QImage::Format_RGB888,
            QImage::Format_RGB32,
            QImage::Format_Grayscale8,
            QImage::Format_Alpha8,
            QImage::Format_RGBA64,
            QImage::Format_ARGB32_Premultiplied,
    };
    const std::size_t pick = in.byte() % (kFormats.size() + 1);
    if (pick == kFormats.size())
        return {}; // no material
    const int width = in.byte() % 25; // 0 gives a null image
    const int height = in.byte() % 25;
    QImage image(width, height, kFormats[pick]);
    if (image.isNull())
        return image;
    // Contents from a small generator, so that every byte of every row (padding included) is defined.
    std::uint32_t seed = in.word() | 1;
    for (int y = 0; y < height; ++y) {
        uchar *row = image.scanLine(y);
        for (qsizetype x = 0; x < image.bytesPerLine(); ++x) {
            seed = seed * 1103515245u + 12345u;
            row[x] = static_cast<uchar>(seed >> 16);
        }
    }
    if (image.format() == QImage::Format_Mono || image.format() == QImage::Format_MonoLSB
        || image.format() == QImage::Format_Indexed8) {
        // A colour table of any length, none included: pixels may index past its end.
        QList<QRgb> table;
        const int entries = in.byte() % 4 == 0 ? 0 : in.byte() % 6;
        for (int i = 0; i < entries; ++i)
            table.append(in.word());
        image.setColorTable(table);
    }
    return image;
}

// The size the control takes in the parent, as the platform bounds it.
inline QSize bounded(QSize size)
{
    return size.expandedTo(QSize(0, 0)).boundedTo(QSize(kMaxControlSide, kMaxControlSide));
}

inline bool affordable(QSize size)
{
    const QSize b = bounded(size);
    return std::int64_t{b.width()} * b.height() <= kMaxControlPixels && b.height() <= kMaxRows;
}

inline std::int64_t sumOf(const Tintegers &counts)
{
    std::int64_t sum = 0;
    for (const std::int32_t count : counts)
        sum += count;
    return sum;
}

// The vertex counts and the point lists of a frame agree.
inline void CheckPolygonLists(const PolygonLists &polygons)
{
    if (polygons.BlackN != static_cast<std::int64_t>(polygons.blackVertex.size()))
        fail("BlackN against blackVertex", polygons.BlackN, static_cast<long long>(polygons.blackVertex.size()));
    if (polygons.GrayN != static_cast<std::int64_t>(polygons.grayVertex.size()))
        fail("GrayN against grayVertex", polygons.GrayN, static_cast<long long>(polygons.grayVertex.size()));
    if (sumOf(polygons.blackVertex) != static_cast<std::int64_t>(polygons.BlackPolyPoly.size()))
        fail("lit vertex counts against points", sumOf(polygons.blackVertex),
             static_cast<long long>(polygons.BlackPolyPoly.size()));
    if (sumOf(polygons.grayVertex) != static_cast<std::int64_t>(polygons.GrayPOlyPoly.size()))
        fail("unlit vertex counts against points", sumOf(polygons.grayVertex),
             static_cast<long long>(polygons.GrayPOlyPoly.size()));
}

// The bytes a run reads its operations from. Under libFuzzer they are the input. Built with the deterministic
// driver, whose inputs are assembled from another target's tokens, the input only seeds a pseudo-random stream,
// so that every operation and value is reached.
inline std::vector<std::uint8_t> OperationBytes(const std::uint8_t *data, std::size_t size)
{
#ifdef BREVOLO_FUZZ_SEEDED_STREAM
    std::uint64_t hash = 14695981039346656037u; // FNV-1a
    for (std::size_t i = 0; i < size; ++i)
        hash = (hash ^ data[i]) * 1099511628211u;
    std::mt19937_64 random(hash);
    std::vector<std::uint8_t> stream(std::min<std::size_t>(size * 8 + 32, 1024));
    for (std::uint8_t &byte : stream)
        byte = static_cast<std::uint8_t>(random());
    return stream;
#else
    return {data, data + size};
#endif
}

} // namespace fuzz
