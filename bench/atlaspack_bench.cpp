// Packing 500 and 2,000 rectangles of mixed sizes into atlas pages of at most 2048 by
// 2048, the way the atlas builds its pages: size a page from what is left,
// pack it (growing it until all fit or it reaches the largest size), keep what
// was placed, repeat. Reports the pages made and how much of them is filled.
// Most of the time goes to the records that do not fit a full page: each
// still cuts the free leaves it passes on its way to failing.

#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <vector>

#include "engine/render/atlaspage.h"
#include "engine/render/rectanglepacker.h"

namespace {

constexpr int32_t kMaxSide = 2048;

// Mostly small pictures (icons, frames), some medium, a few large; one in
// eight may not turn.
std::vector<KS50::TImageInfo> MixedRecords(int count) {
    std::mt19937 random(2024);
    std::uniform_int_distribution<int32_t> small(8, 64), medium(64, 256), large(256, 512);
    std::uniform_int_distribution<int> kind(0, 99);
    std::vector<KS50::TImageInfo> records(static_cast<size_t>(count));
    for (KS50::TImageInfo& record : records) {
        const int roll = kind(random);
        auto& side = roll < 80 ? small : roll < 97 ? medium : large;
        record.right = side(random);
        record.bottom = side(random);
        record.noRotate = kind(random) < 12;
    }
    return records;
}

struct TPackResult {
    int pages = 0;
    double pageArea = 0.0;
};

TPackResult PackIntoPages(std::vector<KS50::TImageInfo*> pending) {
    TPackResult result;
    while (!pending.empty()) {
        KS50::TAtlasPageSize size = KS50::SizeAtlasPage(pending, kMaxSide);
        const int32_t placed = KS50::PackAtlasPage(pending, kMaxSide, size);
        ++result.pages;
        result.pageArea += static_cast<double>(size.width) * size.height;
        pending.erase(pending.begin(), pending.begin() + placed);
    }
    return result;
}

void BM_PackRectangles(benchmark::State& state) {
    const std::vector<KS50::TImageInfo> original = MixedRecords(static_cast<int>(state.range(0)));
    double imageArea = 0.0;
    for (const KS50::TImageInfo& record : original)
        imageArea += static_cast<double>(record.Width()) * record.Height();
    TPackResult result;
    for (auto _ : state) {
        state.PauseTiming();
        std::vector<KS50::TImageInfo> records = original;
        std::vector<KS50::TImageInfo*> pending;
        for (KS50::TImageInfo& record : records)
            pending.push_back(&record);
        state.ResumeTiming();
        result = PackIntoPages(std::move(pending));
        benchmark::DoNotOptimize(result);
    }
    state.counters["pages"] = result.pages;
    state.counters["fill"] = imageArea / result.pageArea;
}
BENCHMARK(BM_PackRectangles)->Arg(500)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace
