// The display's per-render geometry: every cell is rebuilt and every vertex turned on each render.

#include "display/CellGeometry.h"
#include "display/PointList.h"

#include <benchmark/benchmark.h>

using namespace BrevoloDisplay;
using namespace BrevoloDisplay::Pipeline;

namespace {

// One cell of the main window's display: five nine-segment cells across 193 x 65 pixels.
void BM_BuildCell_NineSegment(benchmark::State &state)
{
    CellParams params;
    params.kind = ik9segment;
    PolygonLists out;
    const char16_t text[] = u"00:00";
    std::size_t i = 0;
    for (auto _ : state) {
        BuildCell(params, TRect{40, 7, 75, 58}, text[i], false, out);
        benchmark::DoNotOptimize(out.BlackPolyPoly.data());
        benchmark::ClobberMemory();
        i = (i + 1) % 5;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BuildCell_NineSegment);

void BM_BuildCell_Matrix(benchmark::State &state)
{
    CellParams params;
    params.kind = ik5x7matrix;
    PolygonLists out;
    char16_t c = 0x21;
    for (auto _ : state) {
        BuildCell(params, TRect{40, 7, 75, 58}, c, false, out);
        benchmark::DoNotOptimize(out.BlackPolyPoly.data());
        benchmark::ClobberMemory();
        c = c == 0x7E ? 0x21 : static_cast<char16_t>(c + 1);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_BuildCell_Matrix);

void BM_RotatePointsAbout_100(benchmark::State &state)
{
    Tpoints original;
    for (int i = 0; i < 100; ++i)
        original.emplace_back((i * 37) % 193, (i * 11) % 65);
    Tpoints points = original;
    for (auto _ : state) {
        points = original; // same capacity: a copy, no allocation
        RotatePointsAbout(points, 96, 32, 450);
        benchmark::DoNotOptimize(points.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_RotatePointsAbout_100);

} // namespace

BENCHMARK_MAIN();
