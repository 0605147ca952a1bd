// The display's materials: making the shaded copies (on a change of the back material or the shadow
// mode) and spreading a material over the main window's 193 x 65 frame (on every render).

#include "display/MaterialShading.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

using namespace BrevoloDisplay;
using namespace BrevoloDisplay::Pipeline;

namespace {

// Each byte is x*7 + y*13 cut to a byte, so bytes differ along a row and between rows; at y = 1, x
// = 2 it is 27. Rows run width * 3 bytes, three per pixel.
QImage patternedMaterial(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y) {
        uchar *row = image.scanLine(y);
        for (int x = 0; x < width * 3; ++x)
            row[x] = static_cast<uchar>(x * 7 + y * 13);
    }
    return image;
}

void BM_PrepareMaterials_256(benchmark::State &state)
{
    const QImage material = patternedMaterial(256, 256);
    for (auto _ : state) {
        BackMaterialCopies copies = PrepareMaterials(material, msmDark);
        benchmark::DoNotOptimize(copies.LD.constBits());
    }
    // Counted as 3 * 256 * 256 * 3 bytes, 589,824 per iteration.
    state.SetBytesProcessed(state.iterations() * 3 * 256 * 256 * 3);
}
BENCHMARK(BM_PrepareMaterials_256);

void BM_FillWithMaterial(benchmark::State &state, QSize materialSize, TQvMaterialMode mode)
{
    const QImage material = patternedMaterial(materialSize.width(), materialSize.height());
    const QSize frame(193, 65);
    QImage target(frame, QImage::Format_RGB32);
    target.fill(Qt::black);
    int draws = 0;
    for (auto _ : state) {
        // The painter is opened and ended inside each iteration, so every fill is finished on
        // `target` before the next starts.
        QPainter painter(&target);
        draws = FillWithMaterial(painter, material, mode, frame);
        painter.end();
        benchmark::DoNotOptimize(target.constBits());
        benchmark::ClobberMemory();
    }
    // `draws` holds the count from the last iteration only, reported as a counter.
    state.counters["draws"] = draws;
}
// A small tiled material and a larger stretched one, both over the same 193 x 65 frame.
BENCHMARK_CAPTURE(BM_FillWithMaterial, tile_10x10_over_193x65, QSize(10, 10), mmTile);
BENCHMARK_CAPTURE(BM_FillWithMaterial, stretch_64x64_over_193x65, QSize(64, 64), mmStretch);

} // namespace

BENCHMARK_MAIN();
