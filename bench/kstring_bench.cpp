// Engine strings against std::string on the common paths: sequential index
// access, appending in a loop, and formatting.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "engine/base/format.h"
#include "engine/base/kstring.h"

using KS50::KString;

namespace {

std::string MixedText(int64_t codePoints) {
    // Every fourth code point (i % 4 == 0) is the two-byte UTF-8 é, and the rest are 'a'. Four
    // code points therefore take 5 bytes.
    std::string text;
    for (int64_t i = 0; i < codePoints; ++i)
        text += i % 4 ? "a" : "\xC3\xA9";
    return text;
}

void KStringSequentialAt(benchmark::State& state) {
    const auto codePoints = static_cast<int32_t>(state.range(0));
    const KString text(MixedText(codePoints).c_str());
    for (auto _ : state) {
        int64_t sum = 0;
        for (int32_t i = 0; i < codePoints; ++i)
            sum += text.At(i);
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * codePoints);
}
// Two sizes: the time per code point must not grow with the length.
BENCHMARK(KStringSequentialAt)->Arg(10000)->Arg(100000);

// The std::string equivalent decodes the same UTF-8 walking forwards.
void StdStringSequentialWalk(benchmark::State& state) {
    const std::string text = MixedText(state.range(0));
    for (auto _ : state) {
        int64_t sum = 0;
        for (size_t i = 0; i < text.size();) {
            const auto lead = static_cast<unsigned char>(text[i]);
            // Handles one- and two-byte sequences, the only kinds MixedText makes. For é, 0xC3
            // gives 3 << 6 = 192, and 0xA9 gives 0x29 = 41, which sum to 233.
            sum += lead < 0x80 ? lead : ((lead & 0x1F) << 6) | (text[i + 1] & 0x3F);
            i += lead < 0x80 ? 1 : 2;
        }
        benchmark::DoNotOptimize(sum);
    }
    // Items are code points, the same unit as KStringSequentialAt, so the rates compare directly.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(StdStringSequentialWalk)->Arg(100000);

void KStringAppendLoop(benchmark::State& state) {
    const KString piece("word ");
    for (auto _ : state) {
        KString text;
        // Every iteration starts from an empty string, so growth from zero is part of each
        // measurement.
        for (int64_t i = 0; i < state.range(0); ++i)
            text += piece;
        benchmark::DoNotOptimize(text.CStr());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(KStringAppendLoop)->Arg(100)->Arg(1000)->Arg(10000);

void StdStringAppendLoop(benchmark::State& state) {
    const std::string piece("word ");
    for (auto _ : state) {
        std::string text;
        for (int64_t i = 0; i < state.range(0); ++i)
            text += piece;
        benchmark::DoNotOptimize(text.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(StdStringAppendLoop)->Arg(100)->Arg(1000)->Arg(10000);

void KStringFormat(benchmark::State& state) {
    for (auto _ : state) {
        // Uses the same format and arguments as StdStringSnprintf.
        KString text = KS50::Format("Failed to open flat file %s (%d)", "assets/ui/x.png", 42);
        benchmark::DoNotOptimize(text.CStr());
    }
}
BENCHMARK(KStringFormat);

void StdStringSnprintf(benchmark::State& state) {
    for (auto _ : state) {
        char buffer[256];
        std::snprintf(buffer, sizeof buffer, "Failed to open flat file %s (%d)", "assets/ui/x.png",
                      42);
        // Copying into a std::string makes both sides end with a string object.
        std::string text(buffer);
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(StdStringSnprintf);

} // namespace
