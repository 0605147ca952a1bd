// Fuzz target for the segment display widget: the input is read as a list of operations on a display that sits
// on a shown window, the way a form makes it: property writes with hostile values (counts up to 100000, sizes up
// to 100000, gaps of ±100000, angles anywhere in the 32-bit range, texts with unpaired surrogates, small
// materials in every kind of pixel format, enumeration values outside their type), Loaded at some point, the
// pointer entering and leaving, resizes, and the posted events being handled. After every operation the frame
// must be consistent; anything else is reported and aborts.
//
// Input layout: the first byte may unlock one very large cell count (kManyCellsKey); then one byte picks each
// operation and the bytes after it give its value, for at most kMaxOperations operations. Built with the deterministic driver (no libFuzzer), whose inputs are assembled from
// another target's tokens, the input only seeds a pseudo-random stream of operation bytes, so that every
// operation and value is reached.

#include "display/FrameDrawing.h"
#include "display/IndicatorColors.h"
#include "display/QuelvorLiquidIndicator.h"

#include <QApplication>
#include <QEnterEvent>
#include <QImage>
#include <QString>
#include <QWidget>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <random>
#include <span>
#include <vector>

namespace {

constexpr int kMaxOperations = 40;

// Bounds that keep every render of a run within milliseconds. The control allows up to 32767 × 32767 pixels (a
// 4 GiB frame), and Qt's polygon regions, of which a frame is built, slow down sharply once a polygon spans more
// than a few thousand rows (seconds for a bevel 16000 pixels wide): both are within the control's contract but
// beyond a fuzzing run. So a write is left out when it would make the control larger than kMaxControlPixels or
// taller than kMaxRows, a size written before Loaded (which the control does not follow) stays within
// kMaxStoredSize, and a bevel width is either within kMaxDrawnBevel or beyond the frame's coordinate range
// (where nothing is drawn).
constexpr std::int64_t kMaxControlPixels = std::int64_t{1} << 22;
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
    explicit Input(std::span<const std::uint8_t> bytes) : m_bytes(bytes) {}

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

[[noreturn]] void fail(const char* what, long long got, long long expected)
{
    std::fprintf(stderr, "fuzz_indicator: %s: got %lld, expected %lld\n", what, got, expected);
    std::abort();
}

int countValue(Input& in, bool& manyCellsAllowed)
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

int sizeValue(Input& in)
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

int bevelWidthValue(Input& in)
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

int gapValue(Input& in)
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

int angleValue(Input& in)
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

std::uint32_t colourValue(Input& in)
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
template <typename Enum>
Enum enumValue(Input& in, int count)
{
    return static_cast<Enum>(in.byte() % (count + 2));
}

// Characters that matter to the layout, to the patterns and to UTF-16.
constexpr std::array<char16_t, 24> kCharacters{
    u'0', u'1', u'8', u'9', u'.', u',', u':', u'-', u' ', u'A', u'z', u'~', u'\0', u'\x7F',
    0xD800, 0xDBFF, 0xDC00, 0xDFFF, 0xFFFF, 0xFEFF, 0x00E9, 0x0416, 0x3000, 0xFF10,
};

QString textValue(Input& in)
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

QImage materialValue(Input& in)
{
    static constexpr std::array kFormats{
        QImage::Format_Mono,     QImage::Format_MonoLSB,  QImage::Format_Indexed8, QImage::Format_RGB16,
        QImage::Format_ARGB32,   QImage::Format_RGB888,   QImage::Format_RGB32,    QImage::Format_Grayscale8,
        QImage::Format_Alpha8,   QImage::Format_RGBA64,   QImage::Format_ARGB32_Premultiplied,
    };
    const std::size_t pick = in.byte() % (kFormats.size() + 1);
    if (pick == kFormats.size())
        return {}; // no material
    const int width = in.byte() % 25;  // 0 gives a null image
    const int height = in.byte() % 25;
    QImage image(width, height, kFormats[pick]);
    if (image.isNull())
        return image;
    // Contents from a small generator, so that every byte of every row (padding included) is defined.
    std::uint32_t seed = in.word() | 1;
    for (int y = 0; y < height; ++y) {
        uchar* row = image.scanLine(y);
        for (qsizetype x = 0; x < image.bytesPerLine(); ++x) {
            seed = seed * 1103515245u + 12345u;
            row[x] = static_cast<uchar>(seed >> 16);
        }
    }
    if (image.format() == QImage::Format_Mono || image.format() == QImage::Format_MonoLSB ||
        image.format() == QImage::Format_Indexed8) {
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
QSize bounded(QSize size)
{
    return size.expandedTo(QSize(0, 0)).boundedTo(QSize(kMaxControlSide, kMaxControlSide));
}

bool affordable(QSize size)
{
    const QSize b = bounded(size);
    return std::int64_t{b.width()} * b.height() <= kMaxControlPixels && b.height() <= kMaxRows;
}

QSize turned(int width, int height, int angle)
{
    return bounded(TQuelvorLiquidIndicator::TurnedSize(width, height, angle));
}

// Whether a write of the indicator's size or angle stays within the bounds: before Loaded the value is only
// stored, afterwards the control takes the turned size.
bool affordableIndicator(const TQuelvorLiquidIndicator& lcd, int width, int height, int angle)
{
    if (!lcd.isLoaded())
        return width <= kMaxStoredSize && height <= kMaxStoredSize;
    return affordable(turned(width, height, angle));
}

// The size a resize to `wanted` leaves the control at: upright and quarter-turned displays follow it, any other
// angle keeps the turned size of the indicator.
QSize sizeAfterResize(const TQuelvorLiquidIndicator& lcd, QSize wanted)
{
    const double alpha = lcd.IndicatorAngle() * std::numbers::pi / 1800;
    if (std::fabs(std::sin(alpha)) < 0.0001 || std::fabs(std::cos(alpha)) < 0.0001)
        return bounded(wanted);
    return turned(lcd.IndicatorWidth(), lcd.IndicatorHeight(), lcd.IndicatorAngle());
}

std::int64_t sumOf(const Tintegers& counts)
{
    std::int64_t sum = 0;
    for (const std::int32_t count : counts)
        sum += count;
    return sum;
}

void checkPolygons(const TQuelvorLiquidIndicator& lcd)
{
    const PolygonLists& polygons = lcd.frame().polygons;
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
    if (lcd.width() > kMaxControlSide || lcd.height() > kMaxControlSide)
        fail("control side", std::max(lcd.width(), lcd.height()), kMaxControlSide);
    // A render at every change of the transparent mode: the clip region exists exactly in the transparent modes.
    if (lcd.frame().ClipRGN.has_value() != (lcd.TransparentMode() != tmNone))
        fail("clip region present in mode", lcd.frame().ClipRGN.has_value(), lcd.TransparentMode());
}

// Once the posted refreshes have been handled, the last render saw the control's current size.
void checkSettled(const TQuelvorLiquidIndicator& lcd)
{
    checkPolygons(lcd);
    const QImage& bitmap = lcd.frame().CanvasBitmap;
    // An empty control, or one whose frame would pass 2^26 pixels, has no bitmap.
    if (lcd.size().isEmpty() || static_cast<long long>(lcd.width()) * lcd.height() > (1LL << 26)) {
        if (!bitmap.isNull())
            fail("bitmap of an empty or oversized control", bitmap.width(), 0);
        return;
    }
    if (bitmap.width() != lcd.width())
        fail("bitmap width", bitmap.width(), lcd.width());
    if (bitmap.height() != lcd.height())
        fail("bitmap height", bitmap.height(), lcd.height());
}

void flushRefreshes()
{
    QCoreApplication::sendPostedEvents(nullptr, TQuelvorLiquidIndicator::CM_INDICATORREFRESH);
}

// Made once and kept to the end: destroying it among the static objects at exit would come after Qt's own
// statics are gone.
QApplication& application()
{
    static int argc = 1;
    static char name[] = "fuzz_indicator";
    static char* argv[] = {name, nullptr};
    static QApplication* const app = [] {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

// The operations, in the order their first byte selects them: the 25 write methods, then the rest.
enum Operation {
    opColorScheme,
    opSignNumber,
    opIndicatorWidth,
    opIndicatorHeight,
    opIndicatorAngle,
    opIndicatorGap,
    opIndicatorstring,
    opIndicatorKind,
    opInnerBevel,
    opOuterBevel,
    opInnerBevelWidth,
    opOuterBevelWidth,
    opBevelColor,
    opBackColor,
    opNumberForeColor,
    opNumberForeColor1,
    opNumberBackColor,
    opIndicatorStyle,
    opMouseAction,
    opTransparentMode,
    opBackMaterial,
    opForeMaterial,
    opMaterialShadowMode,
    opMaterialMode,
    opForeMaterialMode,
    opLoaded,
    opEnter,
    opLeave,
    opResize,
    opRefreshes,
    opAllEvents,
    operationCount
};

void run(Input& in)
{
    QWidget window;
    window.resize(320, 240);
    auto* lcd = new TQuelvorLiquidIndicator(&window);
    lcd->setGeometry(QRect(QPoint(8, 8), QSize(193, 65)));
    window.show();

    bool manyCellsAllowed = in.byte() == kManyCellsKey;
    for (int step = 0; step < kMaxOperations && !in.exhausted(); ++step) {
        switch (static_cast<Operation>(in.byte() % operationCount)) {
        case opColorScheme:
            lcd->setColorScheme(enumValue<TQvColorScheme>(in, 7));
            break;
        case opSignNumber: {
            const int count = countValue(in, manyCellsAllowed);
            lcd->setSignNumber(count);
            if (count > kManyCells) {
                checkPolygons(*lcd);
                lcd->setSignNumber(1 + in.byte() % 20);
            }
            break;
        }
        case opIndicatorWidth: {
            const int width = sizeValue(in);
            if (width <= 0 || affordableIndicator(*lcd, width, lcd->IndicatorHeight(), lcd->IndicatorAngle()))
                lcd->setIndicatorWidth(width);
            break;
        }
        case opIndicatorHeight: {
            const int height = sizeValue(in);
            if (height <= 0 || affordableIndicator(*lcd, lcd->IndicatorWidth(), height, lcd->IndicatorAngle()))
                lcd->setIndicatorHeight(height);
            break;
        }
        case opIndicatorAngle: {
            const int angle = angleValue(in);
            if (affordableIndicator(*lcd, lcd->IndicatorWidth(), lcd->IndicatorHeight(), angle))
                lcd->setIndicatorAngle(angle);
            break;
        }
        case opIndicatorGap:
            lcd->setIndicatorGap(gapValue(in));
            break;
        case opIndicatorstring:
            lcd->setIndicatorstring(textValue(in));
            break;
        case opIndicatorKind:
            lcd->setIndicatorKind(enumValue<TQvIndicatorKind>(in, 3));
            break;
        case opInnerBevel:
            lcd->setInnerBevel(enumValue<TQvBevelKind>(in, 3));
            break;
        case opOuterBevel:
            lcd->setOuterBevel(enumValue<TQvBevelKind>(in, 3));
            break;
        case opInnerBevelWidth:
            lcd->setInnerBevelWidth(bevelWidthValue(in));
            break;
        case opOuterBevelWidth:
            lcd->setOuterBevelWidth(bevelWidthValue(in));
            break;
        case opBevelColor:
            lcd->setBevelColor(colourValue(in));
            break;
        case opBackColor:
            lcd->setBackColor(colourValue(in));
            break;
        case opNumberForeColor:
            lcd->setNumberForeColor(colourValue(in));
            break;
        case opNumberForeColor1:
            lcd->setNumberForeColor1(colourValue(in));
            break;
        case opNumberBackColor:
            lcd->setNumberBackColor(colourValue(in));
            break;
        case opIndicatorStyle:
            lcd->setIndicatorStyle(enumValue<TQvIndicatorStyle>(in, 3));
            break;
        case opMouseAction:
            lcd->setMouseAction(enumValue<TQvMouseAction>(in, 4));
            break;
        case opTransparentMode:
            lcd->setTransparentMode(enumValue<TQvTransparentMode>(in, 3));
            break;
        case opBackMaterial:
            lcd->setBackMaterial(materialValue(in));
            break;
        case opForeMaterial:
            lcd->setForeMaterial(materialValue(in));
            break;
        case opMaterialShadowMode:
            lcd->setMaterialShadowMode(enumValue<TQvMaterialShadowMode>(in, 3));
            break;
        case opMaterialMode:
            lcd->setMaterialMode(enumValue<TQvMaterialMode>(in, 2));
            break;
        case opForeMaterialMode:
            lcd->setForeMaterialMode(enumValue<TQvMaterialMode>(in, 2));
            break;
        case opLoaded:
            // A form loads its controls once.
            if (!lcd->isLoaded())
                lcd->Loaded();
            break;
        case opEnter: {
            const QPointF at(in.byte() % 64, in.byte() % 64);
            QEnterEvent enter(at, at, at);
            QCoreApplication::sendEvent(lcd, &enter);
            break;
        }
        case opLeave: {
            QEvent leave(QEvent::Leave);
            QCoreApplication::sendEvent(lcd, &leave);
            break;
        }
        case opResize: {
            const QSize wanted(sizeValue(in), sizeValue(in));
            if (affordable(sizeAfterResize(*lcd, wanted)))
                lcd->resize(wanted);
            break;
        }
        case opRefreshes:
            flushRefreshes();
            checkSettled(*lcd);
            break;
        case opAllEvents:
            // Posted refreshes and the window's repaint: the frame is copied to the screen.
            QCoreApplication::processEvents();
            flushRefreshes();
            checkSettled(*lcd);
            break;
        case operationCount:
            break;
        }
        checkPolygons(*lcd);
    }
    flushRefreshes();
    checkSettled(*lcd);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    application();
#ifdef BREVOLO_FUZZ_SEEDED_STREAM
    std::uint64_t hash = 14695981039346656037u; // FNV-1a
    for (std::size_t i = 0; i < size; ++i)
        hash = (hash ^ data[i]) * 1099511628211u;
    std::mt19937_64 random(hash);
    std::vector<std::uint8_t> stream(std::min<std::size_t>(size * 8 + 32, 1024));
    for (std::uint8_t& byte : stream)
        byte = static_cast<std::uint8_t>(random());
    Input in(stream);
#else
    Input in(std::span(data, size));
#endif
    run(in);
    return 0;
}
