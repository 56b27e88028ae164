// Cost of the user interface per frame: laying out, tinting and filling the draw list for a screen
// of widgets, hit-testing a press, and rasterising a label when its text changes.
//   BM_LabelText/100 and /1048576: a wrapped label given a text of that many characters from
//   outside (the megabyte is cut to TextLimit::LABEL_BYTES first): ms_per_change, the frame
//   that takes the new text (cut, laid out, rasterised); us_per_frame, each frame after it.
#include "engine/core/Screen.h"
#include "engine/core/World.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/core/Debug.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLimit.h"
#include "engine/ui/TextRasterizer.h"
#include "engine/ui/UISystem.h"

#include "bench/support/WidgetGrid.h"

#include <benchmark/benchmark.h>

#include <chrono>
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

void BM_LabelText(benchmark::State& state)
{
    const size_t characters = size_t(state.range(0));
    // Mixed text as a company or a page from outside would bring: CJK, digits, spaces.
    const std::string unit = "著作权人切切乐游戏工作室 2026 ";
    const size_t unitCharacters = 18;
    std::string text;
    while (text.size() / unit.size() * unitCharacters < characters) text += unit;
    // Two texts that differ in their first character, so that every change is one.
    const std::string texts[2] = {text, "新" + text.substr(3)};
    World::Reset();
    Screen::width = 540;
    Screen::height = 960;
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    GameObject* go = GameObject::Create("Label", canvas->transform());
    auto* rt = go->AddComponent<RectTransform>();
    rt->sizeDelta = {600, 1200};
    auto* label = go->AddComponent<Text>();
    label->fontSize = 30;
    DrawList2D list;
    Debug::SetEcho(false);
    double changeSeconds = 0, frameSeconds = 0;
    long frames = 0, changes = 0;
    for (auto _ : state) {
        label->text = texts[changes++ % 2];
        auto t0 = std::chrono::steady_clock::now();
        UISystem::Fill(list);
        auto t1 = std::chrono::steady_clock::now();
        for (int i = 0; i < 10; ++i) UISystem::Fill(list);
        auto t2 = std::chrono::steady_clock::now();
        changeSeconds += std::chrono::duration<double>(t1 - t0).count();
        frameSeconds += std::chrono::duration<double>(t2 - t1).count();
        frames += 10;
    }
    Debug::SetEcho(true);
    state.counters["ms_per_change"] = changes ? changeSeconds * 1e3 / double(changes) : 0;
    state.counters["us_per_frame"] = frames ? frameSeconds * 1e6 / double(frames) : 0;
    state.counters["bytes_laid_out"] = double(std::min(text.size(), TextLimit::LABEL_BYTES));
    World::Reset();
}
BENCHMARK(BM_LabelText)->Arg(100)->Arg(1 << 20)->Unit(benchmark::kMillisecond);

} // namespace
