// Loading a string file that is nothing but "<Row" marks, beside a plain scan
// of the same bytes for those marks: the load should cost a small multiple of
// the scan at every size, not grow with the square of the file.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/kstring.h"
#include "engine/files/fileregistry.h"
#include "engine/files/stringtable.h"

namespace {

constexpr char kRowMark[] = "<Row";
constexpr int64_t kKilobyte = 1024;

std::string RowMarks(int64_t bytes) {
    std::string text;
    while (static_cast<int64_t>(text.size()) < bytes)
        text += kRowMark;
    text.resize(static_cast<size_t>(bytes));
    return text;
}

void BM_LoadRowMarks(benchmark::State& state) {
    const std::string text = RowMarks(state.range(0));
    const KS50::KString name("bench:rowmarks.xml");
    KS50::RegisterMemoryFile(name, text.data(), text.size());
    for (auto _ : state) {
        KS50::TStringTable table;
        benchmark::DoNotOptimize(table.Load(name));
    }
    KS50::RegisterMemoryFile(name, nullptr, 0);
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

void BM_ScanRowMarks(benchmark::State& state) {
    const std::string text = RowMarks(state.range(0));
    const std::string_view view(text);
    for (auto _ : state) {
        int64_t rows = 0;
        for (size_t at = view.find(kRowMark); at != std::string_view::npos;
             at = view.find(kRowMark, at + 1))
            ++rows;
        benchmark::DoNotOptimize(rows);
    }
    state.SetBytesProcessed(state.iterations() * state.range(0));
}

} // namespace

BENCHMARK(BM_LoadRowMarks)
    ->Arg(64 * kKilobyte)
    ->Arg(256 * kKilobyte)
    ->Arg(512 * kKilobyte)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanRowMarks)
    ->Arg(64 * kKilobyte)
    ->Arg(256 * kKilobyte)
    ->Arg(512 * kKilobyte)
    ->Unit(benchmark::kMillisecond);
