// A whole frame of the segment display, side by side with Qt's own QLCDNumber:
// - RenderFrame (geometry, bitmap, clip region) of the main window's display, of the default display and of a
//   heavy one (twenty turned matrix cells with both materials and the clip region), as the steady state where the
//   frame's kept regions are found again and as a frame that keeps nothing;
// - the widget's own path from a text write (the setter, the render, the update request);
// - the copy that paintEvent makes of a finished frame;
// - QLCDNumber painting the same texts at the same sizes;
// - the main display's lit and unlit poly-polygons through Qt's region conversion and through the frame's own;
// - one segment cell and one matrix cell built from scratch, most of which is the corners' 64-bit-mantissa
//   arithmetic.
// Every allocation is counted (malloc and everything built on it), and each benchmark reports its allocations per
// iteration in the counter "allocs". At the end the program prints the ratios that matter, from the medians when
// run with repetitions.
//
// Run: ./bench_frame --benchmark_repetitions=5 --benchmark_report_aggregates_only=true

#include "bench/MainWindowDisplay.h"
#include "bench/RatioReporter.h"
#include "display/FrameDrawing.h"
#include "display/FrameLayout.h"
#include "display/IndicatorColors.h"
#include "display/MaterialShading.h"
#include "display/QuelvorLiquidIndicator.h"
#include "display/ScanConversion.h"
#include "display/QuelvorLiquidIndicatorPrivate.h"

#include <QApplication>
#include <QImage>
#include <QLCDNumber>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>

using namespace BrevoloDisplay;
using namespace BrevoloDisplay::Pipeline;
using BrevoloDisplay::internals;

// Allocation counting: the program's own malloc family counts every call and hands it to the C library. Qt's
// containers, images and regions allocate through malloc and operator new ends there too, so this sees all of
// them. Left out under AddressSanitizer, which brings its own allocator.
#if defined(__SANITIZE_ADDRESS__)
#  define BREVOLO_COUNT_ALLOCATIONS 0
#elif defined(__has_feature)
#  if __has_feature(address_sanitizer)
#    define BREVOLO_COUNT_ALLOCATIONS 0
#  endif
#endif
#ifndef BREVOLO_COUNT_ALLOCATIONS
#  define BREVOLO_COUNT_ALLOCATIONS 1
#endif

namespace {
std::atomic<std::uint64_t> allocationCount{0};
}

#if BREVOLO_COUNT_ALLOCATIONS
extern "C" {
void *__libc_malloc(std::size_t size);
void *__libc_calloc(std::size_t count, std::size_t size);
void *__libc_realloc(void *pointer, std::size_t size);
void *__libc_memalign(std::size_t alignment, std::size_t size);

void *malloc(std::size_t size) noexcept
{
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}

void *calloc(std::size_t count, std::size_t size) noexcept
{
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}

void *realloc(void *pointer, std::size_t size) noexcept
{
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(pointer, size);
}

void *memalign(std::size_t alignment, std::size_t size) noexcept
{
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    return __libc_memalign(alignment, size);
}

void *aligned_alloc(std::size_t alignment, std::size_t size) noexcept
{
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    return __libc_memalign(alignment, size);
}

int posix_memalign(void **result, std::size_t alignment, std::size_t size) noexcept
{
    allocationCount.fetch_add(1, std::memory_order_relaxed);
    void *memory = __libc_memalign(alignment, size);
    if (!memory)
        return 12; // ENOMEM
    *result = memory;
    return 0;
}
} // extern "C"
#endif

namespace {

std::uint64_t allocations()
{
    return allocationCount.load(std::memory_order_relaxed);
}

// Allocations per iteration since `before`.
void reportAllocations(benchmark::State &bench, std::uint64_t before)
{
#if BREVOLO_COUNT_ALLOCATIONS
    bench.counters["allocs"] = benchmark::Counter(double(allocations() - before), benchmark::Counter::kAvgIterations);
#else
    (void)bench;
    (void)before;
#endif
}

// A material with some structure in it, in the format the widget keeps its materials in.
QImage patternedMaterial(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            row[x] = qRgb((x * 37 + y * 11) & 0xFF, (x * 5 + y * 29) & 0xFF, (x * y) & 0xFF);
    }
    return image;
}

// One display to draw, with the two texts it alternates between so that every frame differs from the last.
struct Scene
{
    IndicatorState state;
    QSize control;
    FrameMaterials materials;
    std::array<QString, 2> texts;
};

enum class SceneId { main, mainTransparent, defaults, heavy };

// The main window's display: five nine-segment cells on 193 x 65 in the window's own colours.
Scene mainScene()
{
    Scene scene;
    IndicatorState &s = scene.state;
    s.SignNumber = 5;
    s.IndicatorWidth = 193;
    s.IndicatorHeight = 65;
    s.IndicatorGap = 4;
    s.IndicatorKind = ik9segment;
    s.OuterBevelWidth = 1;
    s.BevelColor = clBtnFace;
    s.BackColor = clBtnFace;
    s.NumberForeColor = clWindowText;
    s.NumberBackColor = clBtnFace;
    scene.control = QSize(193, 65);
    scene.texts = {QStringLiteral("00:00"), QStringLiteral("02:59")};
    return scene;
}

Scene makeScene(SceneId id)
{
    switch (id) {
    case SceneId::main:
        return mainScene();
    case SceneId::mainTransparent: {
        Scene scene = mainScene();
        scene.state.TransparentMode = tmAll;
        return scene;
    }
    case SceneId::defaults: {
        // A freshly made display: ten seven-segment cells on 172 x 36.
        Scene scene;
        scene.control = QSize(172, 36);
        scene.texts = {QStringLiteral("3.14159"), QStringLiteral("2.71828")};
        return scene;
    }
    case SceneId::heavy: {
        // Twenty matrix cells on 400 x 80, turned by 45 degrees in a control of the turned size, the back
        // material tiled, the fore material stretched, only the drawn areas kept.
        Scene scene;
        IndicatorState &s = scene.state;
        s.SignNumber = 20;
        s.IndicatorWidth = 400;
        s.IndicatorHeight = 80;
        s.IndicatorAngle = 450;
        s.IndicatorKind = ik5x7matrix;
        s.TransparentMode = tmAll;
        s.MaterialMode = mmTile;
        s.ForeMaterialMode = mmStretch;
        scene.control = TQuelvorLiquidIndicator::TurnedSize(s.IndicatorWidth, s.IndicatorHeight, s.IndicatorAngle);
        scene.materials.back = patternedMaterial(16, 16);
        BackMaterialCopies copies = PrepareMaterials(scene.materials.back, s.MaterialShadowMode);
        scene.materials.backDark = copies.D;
        scene.materials.backLight = copies.L;
        scene.materials.backShadow = copies.LD;
        scene.materials.fore = patternedMaterial(64, 64);
        scene.texts = {QStringLiteral("TEA 12:34 STEEPING!!"), QStringLiteral("0123456789ABCDEFGHIJ")};
        return scene;
    }
    }
    return {};
}

// `ratio` other than 1 draws the frame for a HiDPI screen, in its device pixels. Without `keepRegions` every
// render starts with none of what a frame keeps between renders (bevels, cell shapes, built cells): the cost of
// the first frame after a change of size or of a text never shown before.
void BM_RenderFrame(benchmark::State &bench, SceneId id, qreal ratio = 1, bool keepRegions = true)
{
    Scene scene = makeScene(id);
    const QPalette palette = QApplication::palette();
    Frame frame;
    // Warm-up with both texts: the bitmap and the lists reach their size.
    for (const QString &text : scene.texts) {
        scene.state.IndicatorString = text;
        RenderFrame(scene.state, false, scene.control, scene.materials, palette, frame, ratio);
    }
    std::size_t next = 0;
    const std::uint64_t before = allocations();
    for (auto _ : bench) {
        scene.state.IndicatorString = scene.texts[next];
        next ^= 1;
        if (!keepRegions) {
            frame.regions = FrameRegionCache();
            frame.scratch = FrameScratch();
        }
        RenderFrame(scene.state, false, scene.control, scene.materials, palette, frame, ratio);
        benchmark::DoNotOptimize(frame.CanvasBitmap.constBits());
        benchmark::ClobberMemory();
    }
    reportAllocations(bench, before);
    bench.counters["lit"] = frame.polygons.BlackN;
    bench.counters["unlit"] = frame.polygons.GrayN;
}
BENCHMARK_CAPTURE(BM_RenderFrame, main, SceneId::main);
BENCHMARK_CAPTURE(BM_RenderFrame, main_tmAll, SceneId::mainTransparent);
BENCHMARK_CAPTURE(BM_RenderFrame, defaults, SceneId::defaults);
BENCHMARK_CAPTURE(BM_RenderFrame, heavy, SceneId::heavy);
BENCHMARK_CAPTURE(BM_RenderFrame, main_ratio1_5, SceneId::main, 1.5);
BENCHMARK_CAPTURE(BM_RenderFrame, main_ratio2, SceneId::main, 2.0);
BENCHMARK_CAPTURE(BM_RenderFrame, main_ratio3, SceneId::main, 3.0);
BENCHMARK_CAPTURE(BM_RenderFrame, main_nothingKept, SceneId::main, 1.0, false);
BENCHMARK_CAPTURE(BM_RenderFrame, heavy_nothingKept, SceneId::heavy, 1.0, false);

// The pieces of the main display's render, to see where its time and its allocations go.
void BM_BuildFramePolygons(benchmark::State &bench)
{
    Scene scene = makeScene(SceneId::main);
    PolygonLists polygons;
    FrameScratch scratch;
    for (const QString &text : scene.texts) {
        scene.state.IndicatorString = text;
        BuildFramePolygons(scene.state, false, scene.control, polygons, scratch);
    }
    std::size_t next = 0;
    const std::uint64_t before = allocations();
    for (auto _ : bench) {
        scene.state.IndicatorString = scene.texts[next];
        next ^= 1;
        BuildFramePolygons(scene.state, false, scene.control, polygons, scratch);
        benchmark::DoNotOptimize(polygons.BlackPolyPoly.data());
        benchmark::ClobberMemory();
    }
    reportAllocations(bench, before);
}
BENCHMARK(BM_BuildFramePolygons);

// One cell's polygons from scratch, as a frame builds a cell it has not kept: a nine-segment "8" with its point at
// the main display's cell size, and a matrix "A" at the heavy display's. Most of it is the corners' arithmetic.
void BM_BuildCell(benchmark::State &bench, TQvIndicatorKind kind, TRect cell, char16_t character)
{
    const CellParams params{kind, isNormal, false, maNone};
    PolygonLists polygons;
    BuildCell(params, cell, character, true, polygons);
    for (auto _ : bench) {
        BuildCell(params, cell, character, true, polygons);
        benchmark::DoNotOptimize(polygons.BlackPolyPoly.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK_CAPTURE(BM_BuildCell, segment_main, ik9segment, TRect{0, 0, 35, 51}, u'8');
BENCHMARK_CAPTURE(BM_BuildCell, matrix_heavy, ik5x7matrix, TRect{0, 0, 20, 80}, u'A');

// The main display's lit or unlit poly-polygon for its first text.
struct MainPolyPolygon
{
    Tpoints points;
    Tintegers counts;
    std::int32_t count = 0;

    explicit MainPolyPolygon(bool lit)
    {
        Scene scene = makeScene(SceneId::main);
        scene.state.IndicatorString = scene.texts[0];
        PolygonLists polygons;
        FrameScratch scratch;
        BuildFramePolygons(scene.state, false, scene.control, polygons, scratch);
        points = lit ? polygons.BlackPolyPoly : polygons.GrayPOlyPoly;
        counts = lit ? polygons.blackVertex : polygons.grayVertex;
        count = lit ? polygons.BlackN : polygons.GrayN;
    }
};

void BM_PolyPolygonRegion(benchmark::State &bench, bool lit)
{
    const MainPolyPolygon polyPolygon(lit);
    const Tpoints &points = polyPolygon.points;
    const Tintegers &counts = polyPolygon.counts;
    const std::int32_t n = polyPolygon.count;
    const std::uint64_t before = allocations();
    int rects = 0;
    for (auto _ : bench) {
        const QRegion region = PolyPolygonRegion(points, counts, n);
        rects = region.rectCount();
        benchmark::DoNotOptimize(rects);
    }
    reportAllocations(bench, before);
    bench.counters["polygons"] = n;
    bench.counters["rects"] = rects;
}
BENCHMARK_CAPTURE(BM_PolyPolygonRegion, main_lit, true);
BENCHMARK_CAPTURE(BM_PolyPolygonRegion, main_unlit, false);

// The same poly-polygons through the frame's own scan conversion: to pixel rows, and on to a region from them.
void BM_PolyPolygonSpans(benchmark::State &bench, bool lit, bool toRegion)
{
    const MainPolyPolygon polyPolygon(lit);
    const Tpoints &points = polyPolygon.points;
    const Tintegers &counts = polyPolygon.counts;
    const std::int32_t n = polyPolygon.count;
    ScanConverter converter;
    PixelSpans spans;
    std::vector<QRect> rects;
    const std::uint64_t before = allocations();
    int rectCount = 0;
    for (auto _ : bench) {
        converter.convert(points, counts, n, spans);
        if (toRegion)
            rectCount = RegionFromSpans(spans, rects).rectCount();
        benchmark::DoNotOptimize(spans.data());
        benchmark::DoNotOptimize(rectCount);
    }
    reportAllocations(bench, before);
    bench.counters["spans"] = double(spans.size());
}
BENCHMARK_CAPTURE(BM_PolyPolygonSpans, main_lit, true, false);
BENCHMARK_CAPTURE(BM_PolyPolygonSpans, main_unlit, false, false);
BENCHMARK_CAPTURE(BM_PolyPolygonSpans, main_lit_region, true, true);

// The widget's own path: a loaded display on a shown window, written a new text each time. The update request
// it posts is not handled here; BM_Widget_SetIndicatorstringAndRepaint paints each time as well.
void widgetBench(benchmark::State &bench, bool repaint)
{
    MainWindowDisplay form;
    const std::array<QString, 2> texts{QStringLiteral("00:01"), QStringLiteral("02:59")};
    for (const QString &text : texts) {
        form.lcd->setIndicatorstring(text);
        if (repaint)
            form.lcd->repaint();
    }
    std::size_t next = 0;
    const quint64 rendersBefore = internals(*form.lcd).renderCount();
    const std::uint64_t before = allocations();
    for (auto _ : bench) {
        form.lcd->setIndicatorstring(texts[next]);
        next ^= 1;
        if (repaint)
            form.lcd->repaint();
        benchmark::ClobberMemory();
    }
    reportAllocations(bench, before);
    bench.counters["renders"] = benchmark::Counter(double(internals(*form.lcd).renderCount() - rendersBefore),
                                                   benchmark::Counter::kAvgIterations);
    QCoreApplication::sendPostedEvents();
}

void BM_Widget_SetIndicatorstring(benchmark::State &bench)
{
    widgetBench(bench, false);
}
BENCHMARK(BM_Widget_SetIndicatorstring);

void BM_Widget_SetIndicatorstringAndRepaint(benchmark::State &bench)
{
    widgetBench(bench, true);
}
BENCHMARK(BM_Widget_SetIndicatorstringAndRepaint);

// What paintEvent does with a finished frame, into an image like a window's backing store: a copy of the frame,
// or in the transparent modes a blend of the premasked frame.
void BM_Paint(benchmark::State &bench, SceneId id)
{
    Scene scene = makeScene(id);
    scene.state.IndicatorString = scene.texts[0];
    Frame frame;
    RenderFrame(scene.state, false, scene.control, scene.materials, QApplication::palette(), frame);
    PremaskFrame(frame);
    QImage target(scene.control, QImage::Format_ARGB32_Premultiplied);
    target.fill(Qt::transparent);
    const std::uint64_t before = allocations();
    for (auto _ : bench) {
        QPainter painter(&target);
        painter.drawImage(0, 0, frame.ClipRGN ? frame.Premasked : frame.CanvasBitmap);
        painter.end();
        benchmark::DoNotOptimize(target.constBits());
        benchmark::ClobberMemory();
    }
    reportAllocations(bench, before);
    bench.counters["clip_rects"] = frame.ClipRGN ? frame.ClipRGN->rectCount() : 0;
}
// The painting benchmarks, ours and QLCDNumber's, count the whole process's CPU time, because Qt's raster engine
// hands long span lists (a complex clip) to its thread pool; the others run on one thread.
BENCHMARK_CAPTURE(BM_Paint, main, SceneId::main)->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(BM_Paint, main_tmAll, SceneId::mainTransparent)->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(BM_Paint, heavy, SceneId::heavy)->MeasureProcessCPUTime();

// For comparison: copying the frame through its clip region, which the premasked blend replaces. Both must leave
// the same pixels over a background that is neither black nor white.
void BM_PaintThroughClip(benchmark::State &bench, SceneId id)
{
    Scene scene = makeScene(id);
    scene.state.IndicatorString = scene.texts[0];
    Frame frame;
    RenderFrame(scene.state, false, scene.control, scene.materials, QApplication::palette(), frame);
    PremaskFrame(frame);
    if (!frame.ClipRGN) {
        bench.SkipWithError("the scene has no clip region");
        return;
    }
    QImage clipped(scene.control, QImage::Format_ARGB32_Premultiplied);
    clipped.fill(QColor(40, 90, 160));
    QImage target = clipped.copy();
    {
        QPainter painter(&clipped);
        painter.setClipRegion(*frame.ClipRGN);
        painter.drawImage(0, 0, frame.CanvasBitmap);
    }
    {
        QPainter painter(&target);
        painter.drawImage(0, 0, frame.Premasked);
    }
    if (clipped != target) {
        bench.SkipWithError("the premasked frame paints differently");
        return;
    }

    const std::uint64_t before = allocations();
    for (auto _ : bench) {
        QPainter painter(&target);
        painter.setClipRegion(*frame.ClipRGN);
        painter.drawImage(0, 0, frame.CanvasBitmap);
        painter.end();
        benchmark::DoNotOptimize(target.constBits());
        benchmark::ClobberMemory();
    }
    reportAllocations(bench, before);
}
BENCHMARK_CAPTURE(BM_PaintThroughClip, main_tmAll, SceneId::mainTransparent)->MeasureProcessCPUTime();

// Qt's QLCDNumber showing the same texts at the same size, painted whole into an image each time.
void BM_QLCDNumber(benchmark::State &bench, int digits, QSize size, QString first, QString second)
{
    QLCDNumber lcd(digits);
    lcd.resize(size);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    const std::array<QString, 2> texts{first, second};

    // Make sure the widget really paints, and paints the text: two texts give two different pictures.
    std::array<QImage, 2> pictures;
    for (std::size_t i = 0; i < 2; ++i) {
        image.fill(Qt::transparent);
        lcd.display(texts[i]);
        lcd.render(&image);
        pictures[i] = image.copy();
    }
    if (pictures[0] == pictures[1] || pictures[0].pixel(size.width() / 2, size.height() / 2) == 0) {
        bench.SkipWithError("QLCDNumber did not paint");
        return;
    }

    std::size_t next = 0;
    const std::uint64_t before = allocations();
    for (auto _ : bench) {
        lcd.display(texts[next]);
        next ^= 1;
        lcd.render(&image);
        benchmark::DoNotOptimize(image.constBits());
        benchmark::ClobberMemory();
    }
    reportAllocations(bench, before);
}
BENCHMARK_CAPTURE(BM_QLCDNumber, main, 5, QSize(193, 65), QStringLiteral("00:00"), QStringLiteral("02:59"))
        ->MeasureProcessCPUTime();
BENCHMARK_CAPTURE(BM_QLCDNumber, defaults, 10, QSize(172, 36), QStringLiteral("3.14159"), QStringLiteral("2.71828"))
        ->MeasureProcessCPUTime();

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios({
            {"BM_RenderFrame/main", "BM_QLCDNumber/main", "target <= 0.2"},
            {"BM_RenderFrame/main_nothingKept", "BM_QLCDNumber/main", "the first frame of a new size"},
            {"BM_RenderFrame/defaults", "BM_QLCDNumber/defaults", ""},
            {"BM_RenderFrame/heavy", "BM_QLCDNumber/main", ""},
            {"BM_Widget_SetIndicatorstring", "BM_RenderFrame/main", "the widget's overhead"},
            {"BM_Widget_SetIndicatorstringAndRepaint", "BM_QLCDNumber/main", ""},
            {"BM_Paint/main", "BM_QLCDNumber/main", "target <= 0.1"},
            {"BM_Paint/main_tmAll", "BM_QLCDNumber/main", "target <= 0.1"},
            {"BM_PaintThroughClip/main_tmAll", "BM_QLCDNumber/main", "(the clipped copy it replaced)"},
    });
    benchmark::Shutdown();
    return 0;
}
