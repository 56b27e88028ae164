// Cost of the user interface per frame: laying out, tinting and filling the draw list for a screen
// of widgets, hit-testing a press, and rasterising a label when its text changes.
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextRasterizer.h"
#include "engine/ui/UISystem.h"

#include "bench/support/WidgetGrid.h"

#include <benchmark/benchmark.h>

#include <string>

using namespace engine;

namespace {

// `n` widgets in a grid: every second one a button with an image and a label.
void BuildScreen(int n)
{
    World::Reset();
    Screen::width = 540;
    Screen::height = 960;
    BuildWidgetGrid(n);
}

void BM_FillScreenOfWidgets(benchmark::State& state)
{
    const int n = int(state.range(0));
    BuildScreen(n);
    DrawList2D list;
    UISystem::Fill(list); // rasterises the labels once
    for (auto _ : state) {
        UISystem::Fill(list);
        benchmark::DoNotOptimize(list.Quads().data());
    }
    state.counters["quads"] = double(list.Quads().size());
    state.counters["fill_us"] = benchmark::Counter(double(state.iterations()) * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    World::Reset();
}
BENCHMARK(BM_FillScreenOfWidgets)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_HitTestScreenOfWidgets(benchmark::State& state)
{
    BuildScreen(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(UISystem::WidgetAt({270, 700}));
    state.counters["raycast_us"] = benchmark::Counter(double(state.iterations()) * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    World::Reset();
}
BENCHMARK(BM_HitTestScreenOfWidgets)->Arg(200)->Unit(benchmark::kMicrosecond);

void BM_RasterizeOfferLine(benchmark::State& state)
{
    TextRasterRequest r;
    r.text = "是否观看广告获取500个金币？";
    r.pixelSize = 30;
    r.wrapWidth = 500;
    Texture out;
    for (auto _ : state) {
        TextRasterizer::Rasterize(r, out);
        benchmark::DoNotOptimize(out.pixels.data());
    }
    state.counters["raster_us"] = benchmark::Counter(double(state.iterations()) * 1e-6, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RasterizeOfferLine)->Unit(benchmark::kMicrosecond);

} // namespace
