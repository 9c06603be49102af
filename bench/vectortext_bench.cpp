// Vector text per frame on the software renderer: a page of 2,000 glyphs
// through the rasteriser with its span cache warm and cold, and a
// 2,000-character page of markup laid out again and drawn every frame; each
// beside the frame budget of a 60 Hz display.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <memory>
#include <string>

#include "bench/benchrenderer.h"
#include "engine/render/qxminivecdraw.h"
#include "engine/render/renderer.h"
#include "engine/render/textgraphic.h"
#include "platform/gpu/device.h"

namespace {

using namespace KS50;

constexpr int32_t kWidth = 1024, kHeight = 768;
constexpr double kBudgetMs = 1000.0 / 60.0;
// Freed memory the allocator keeps rather than hands back to the system.
constexpr int kKeptBytes = 256 << 20;
const TColor kWhite(1.0f, 1.0f, 1.0f, 1.0f);

// 2,000 characters of words, 2,000 glyphs with the spaces.
std::string Page(const char* extra) {
    const std::string words = "The quick brown fox jumps over the lazy dog; pack my box with "
                              "five dozen liquor jugs. ";
    std::string page;
    while (page.size() < 2000)
        page += words;
    page.resize(2000 - std::string(extra).size());
    return page + extra;
}

struct Screen {
    Screen() {
        // The software renderer gathers a frame's draws in a few megabytes
        // that it frees once the frame is drawn. With nothing allocated above
        // them, the allocator hands them back to the system after every frame
        // and the next frame faults them in again page by page: a still page
        // then costs about ten times its drawing, depending on the heap's
        // layout rather than on the rasteriser. Keeping freed memory makes the
        // three cases measure the drawing.
        mallopt(M_TRIM_THRESHOLD, kKeptBytes);
        renderer = benchsupport::OpenBenchRenderer(kWidth, kHeight);
        TQxMiniVecDraw::Instance();
    }
    void Frame(TTextGraphic& text) {
        if (!renderer->BeginDraw()) return;
        renderer->Begin2d();
        text.Draw(TVec2(8.0f, 8.0f), -1, 1.0f, 1.0f, TTextureRef());
        // Reading a pixel waits until the device has drawn the frame.
        uint32_t pixel = 0;
        platform::gpu::GetDevice()->ReadTarget(0, 0, 1, 1, &pixel);
        renderer->End2d();
        renderer->EndDraw(false);
    }
    TRenderer* renderer = nullptr;
};

// Glyph shapes scan-converted per frame; the rest are replayed from the span cache.
benchmark::Counter ConversionsPerFrame(int64_t conversions) {
    return benchmark::Counter(static_cast<double>(conversions), benchmark::Counter::kAvgIterations);
}

Screen& TheScreen() {
    static Screen screen;
    return screen;
}

void BM_GlyphPageWarmCache(benchmark::State& state) {
    Screen& screen = TheScreen();
    auto text = TTextGraphic::Create(Page("").c_str(), 1000, 760, 0, "", 14, &kWhite);
    screen.Frame(*text);
    const int64_t before = TQxMiniVecDraw::Instance()->GetConversionCount();
    for (auto _ : state)
        screen.Frame(*text);
    state.counters["lines"] = text->GetLineCount();
    state.counters["conversions"] =
        ConversionsPerFrame(TQxMiniVecDraw::Instance()->GetConversionCount() - before);
    state.counters["budget_ms"] = kBudgetMs;
}
BENCHMARK(BM_GlyphPageWarmCache)->Unit(benchmark::kMillisecond);

// A new drawer (made and calibrated outside the timing) has an empty span cache.
void BM_GlyphPageColdCache(benchmark::State& state) {
    Screen& screen = TheScreen();
    auto text = TTextGraphic::Create(Page("").c_str(), 1000, 760, 0, "", 14, &kWhite);
    int64_t conversions = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TQxMiniVecDraw::Destroy();
        TQxMiniVecDraw::Instance();
        state.ResumeTiming();
        screen.Frame(*text);
        conversions += TQxMiniVecDraw::Instance()->GetConversionCount();
    }
    state.counters["conversions"] = ConversionsPerFrame(conversions);
    state.counters["budget_ms"] = kBudgetMs;
}
BENCHMARK(BM_GlyphPageColdCache)->Unit(benchmark::kMillisecond);

void BM_MarkupPageLayoutAndDraw(benchmark::State& state) {
    Screen& screen = TheScreen();
    const std::string pages[2] = {Page("<b>bold</b> <a id='x'>link</a>"),
                                  Page("<i>tilt</i> <u>under</u>!")};
    auto text = TTextGraphic::Create(pages[0].c_str(), 1000, 760, 0, "", 14, &kWhite);
    int flip = 0;
    for (auto _ : state) {
        flip ^= 1;
        text->SetText(pages[flip].c_str());
        screen.Frame(*text);
    }
    state.counters["budget_ms"] = kBudgetMs;
}
BENCHMARK(BM_MarkupPageLayoutAndDraw)->Unit(benchmark::kMillisecond);

} // namespace
