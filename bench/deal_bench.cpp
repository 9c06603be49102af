// The layout's deal on the 144-tile demo pile, beside a plain depth-first
// solvable deal: free pairs removed in simulation with backtracking, faces
// given afterwards. The crossed-lines deal, whose search for crossing double
// pairs is four loops deep, beside the base deal on its own demo pile and on
// the 144-tile one.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/base/crtrandom.h"
#include "game/layout/layout.h"
#include "game/layout/layoutcrossedlines.h"
#include "game/layout/tilesets.h"

namespace {

// Counts the attempts of each deal (one pair-list rebuild per attempt).
class CountingLayout : public Layout_t {
public:
    void RebuildPairs() override {
        // Each deal attempt rebuilds the pair list once, so this count divided by the number of
        // deals gives attempts per deal.
        ++attempts;
        Layout_t::RebuildPairs();
    }
    int64_t attempts = 0;
};

void PrepareTileset() {
    // The static initialiser runs the setup once per process, whichever benchmark calls it first,
    // so later calls leave the tileset list alone.
    static const bool prepared = [] {
        Layout_t::InitStatics();
        Tileset& tileset = TTilesets::All().emplace_back();
        // Entries are indexed by face minus one, so faces 28 to 31 land in slots 27 to 30 and
        // faces 36 to 39 in slots 35 to 38.
        tileset.entries.resize(42);
        for (int32_t face = 28; face <= 31; ++face)
            tileset.entries[static_cast<size_t>(face) - 1].group = 1;
        for (int32_t face = 36; face <= 39; ++face)
            tileset.entries[static_cast<size_t>(face) - 1].group = 2;
        TTilesets::SelectIndex(0);
        return true;
    }();
    (void)prepared;
}

// Both paths are built at static initialisation from QX_SOURCE_DIR, with the same "::" prefix the
// other benchmarks put before a full path.
const std::string kLayouts = "::" + std::string(QX_SOURCE_DIR) + "/assets/layouts/";
const std::string kPile = kLayouts + "lantern.xml";

// Undoes a simulated removal: marks the tile present and sets its four grid cells back to 1. A
// tile's cells sit together at tile * 4, so tile 3 uses cells 12 to 15.
void PutBack(Layout_t& layout, int32_t tile) {
    layout.Tile(tile).SetPresent(true);
    for (int32_t cell = 0; cell < 4; ++cell) {
        const TileCell& c = layout.cells[static_cast<size_t>(tile) * 4 + cell];
        layout.grid.Set(c.layer, c.row, c.column, 1);
    }
}

// Removes free pairs until the pile is empty, backtracking from dead ends.
bool RemovePairs(Layout_t& layout, int32_t left, std::mt19937& random,
                 std::vector<int32_t>& order) {
    // All tiles are gone, so the recorded order is a complete removal sequence.
    if (left == 0) return true;
    std::vector<int32_t> free;
    // A failed listing or fewer than two free tiles is a dead end; the caller then tries its next
    // partner.
    if (!layout.ListFreeTiles(free) || free.size() < 2) return false;
    std::shuffle(free.begin(), free.end(), random);
    // The shuffled first free tile stays fixed at this depth, and each other free tile is tried as
    // its partner in turn. If none leads to an empty pile, this level fails and the caller
    // backtracks.
    for (size_t partner = 1; partner < free.size(); ++partner) {
        layout.RemoveTile(free[0], 0, false, false);
        layout.RemoveTile(free[partner], 0, false, false);
        order.push_back(free[0]);
        order.push_back(free[partner]);
        if (RemovePairs(layout, left - 2, random, order)) return true;
        // Before the next partner is tried, the pair is dropped from the order and both tiles go
        // back, so the layout matches the state on entry.
        order.resize(order.size() - 2);
        PutBack(layout, free[0]);
        PutBack(layout, free[partner]);
    }
    return false;
}

void DepthFirstDeal(Layout_t& layout, std::mt19937& random) {
    std::vector<int32_t> faces;
    layout.GetFaceList(faces);
    std::shuffle(faces.begin(), faces.end(), random);
    std::vector<int32_t> order;
    // When no full sequence exists, the backtracking has already restored every tile, and no faces
    // are set.
    if (!RemovePairs(layout, layout.presentCount, random, order)) return;
    // The removal was only a simulation, so every tile is put back before faces are given.
    for (int32_t tile : order)
        PutBack(layout, tile);
    // Positions i and i + 1 of each pair share faces[i / 2], wrapping when faces run out.
    // Positions 4 and 5, for example, both take faces[2], so the recorded order stays a valid way
    // to clear the pile.
    for (size_t i = 0; i < order.size(); ++i)
        layout.SetFace(order[i], faces[(i / 2) % faces.size()]);
}

void BM_Deal(benchmark::State& state) {
    PrepareTileset();
    CountingLayout layout;
    if (!layout.LoadXml(kPile)) state.SkipWithError("the demo pile does not load");
    // A fixed seed makes the sequence of deals, and so the attempt count, the same on every run.
    KS50::SeedRand(1);
    // Reset after LoadXml so that only attempts made inside the timed deals are counted.
    layout.attempts = 0;
    int64_t deals = 0;
    for (auto _ : state) {
        layout.Deal(true);
        ++deals;
    }
    // Average attempts per deal, taken over every deal the loop ran.
    state.counters["attempts"] =
        benchmark::Counter(static_cast<double>(layout.attempts) / static_cast<double>(deals));
}
BENCHMARK(BM_Deal)->Unit(benchmark::kMicrosecond);

void BM_DepthFirstDeal(benchmark::State& state) {
    PrepareTileset();
    Layout_t layout;
    if (!layout.LoadXml(kPile)) state.SkipWithError("the demo pile does not load");
    std::mt19937 random(1);
    for (auto _ : state) {
        DepthFirstDeal(layout, random);
        // Keeps a face written by the deal observable, so the deal cannot be optimised away.
        benchmark::DoNotOptimize(layout.Tile(0).face);
    }
}
BENCHMARK(BM_DepthFirstDeal)->Unit(benchmark::kMicrosecond);

// One deal after another on the named pile, each required to leave a move.
template <typename Variant> void DealOf(benchmark::State& state, const char* pile) {
    PrepareTileset();
    Variant layout;
    if (!layout.LoadXml(kLayouts + pile)) state.SkipWithError("the pile does not load");
    KS50::SeedRand(1);
    int64_t withoutMove = 0;
    for (auto _ : state) {
        layout.Deal(true);
        // An empty pair list after a deal means the player would have no move.
        if (layout.pairs.empty()) ++withoutMove;
    }
    state.counters["without a move"] = static_cast<double>(withoutMove);
}

void BM_BaseDeal(benchmark::State& state, const char* pile) {
    DealOf<Layout_t>(state, pile);
}
void BM_CrossedLinesDeal(benchmark::State& state, const char* pile) {
    DealOf<LayoutCrossedLines_t>(state, pile);
}
// Each variant is registered once per pile; the captured name becomes part of the benchmark name.
BENCHMARK_CAPTURE(BM_BaseDeal, crossroads, "crossroads.xml")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CrossedLinesDeal, crossroads, "crossroads.xml")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_BaseDeal, lantern, "lantern.xml")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CrossedLinesDeal, lantern, "lantern.xml")->Unit(benchmark::kMillisecond);

} // namespace
