// The board in play on the 144-tile demo pile, drawn through the draw cache on
// the software renderer: the real tileset and overlays from assets/, grey mode
// on, one tile hovered and one selected, the free-tiles picture half faded.
// The baseline is the 16.7 ms frame of 60 Hz; a frame replayed on a recording
// device gives its draw calls and texture switches.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "bench/benchrenderer.h"
#include "engine/app/assetconnections.h"
#include "engine/assets/assetmanager.h"
#include "engine/base/crtrandom.h"
#include "engine/files/assetfolders.h"
#include "engine/render/proxytexture.h"
#include "engine/render/renderer.h"
#include "game/freetilespicture.h"
#include "game/layout.h"
#include "game/tilesets.h"
#include "platform/gpu/device.h"
#include "platform/gpu/recordingdevice.h"

namespace {

using namespace KS50;
namespace gpu = platform::gpu;

constexpr int32_t kWidth = 1024, kHeight = 768;
constexpr float kFrameSeconds = 1.0f / 60.0f;

// The atlas page a proxy draws from; null for any other texture.
const TTexture* PageOf(const TTextureRef& texture) {
    const auto* proxy = dynamic_cast<const TProxyTexture*>(texture.get());
    return proxy ? proxy->GetTarget().get() : nullptr;
}

// True when the tile faces and both overlays were packed onto one page, which
// is what keeps the frame to a few texture switches.
bool SharesOnePage(const Tileset& tileset) {
    const TTexture* page = PageOf(tileset.entries.front().picture.GetTexture());
    if (!page) return false;
    for (const TileInfo& entry : tileset.entries)
        if (PageOf(entry.picture.GetTexture()) != page) return false;
    for (const char* overlay : {"textures/over", "textures/collgrey"}) {
        StaticImage image;
        image.Load(overlay);
        if (PageOf(image.GetTexture()) != page) return false;
    }
    return true;
}

struct Board {
    Board() {
        if (chdir(QX_SOURCE_DIR) != 0) std::abort();
        renderer = benchsupport::OpenBenchRenderer(kWidth, kHeight);
        // A load waited for inside a frame lets the renderer's frame mutex go.
        ConnectAssetHooks();
        ScanAssetFolder("assets", KString());
        Layout_t::InitStatics();
        TTilesets::Load("tilesets/tilesets.xml");
        TTilesets::SelectIndex(0);
        Layout_t::ReloadOverlays();
        packed = SharesOnePage(*TTilesets::Current());
        SeedRand(7);
        if (!layout.LoadXml("layouts/lantern.xml") || layout.itemCount != 144) std::abort();
        layout.Deal(true);
        std::vector<int32_t> free;
        if (!layout.ListFreeTiles(free) || free.size() < 2) std::abort();
        layout.greyMode = true;
        layout.selected = free[0];
        layout.candidate = layout.hoveredTile = free[1];
        freeTiles.image.Load("textures/loc/show_free_tiles");
        freeTiles.image.SetPosition(512, 700, false);
        freeTiles.tween.Set(0.5f);
    }
    void Frame() {
        if (!renderer->BeginDraw()) std::abort();
        renderer->Begin2d();
        layout.DrawSelf();
        freeTiles.Draw();
        // Reading a pixel waits until the device has drawn the frame.
        uint32_t pixel = 0;
        gpu::GetDevice()->ReadTarget(0, 0, 1, 1, &pixel);
        renderer->End2d();
        renderer->EndDraw(false);
    }
    // Draw calls and texture switches of one frame, replayed on a recorder.
    void Count(int& draws, int& switches) {
        gpu::RecordingDevice recorder;
        gpu::InstallDevice(&recorder);
        Frame();
        gpu::InstallDevice(nullptr);
        draws = switches = 0;
        uint32_t bound = 0;
        for (const auto& call : recorder.calls) {
            using Kind = gpu::RecordingDevice::Kind;
            if (call.kind == Kind::Draw || call.kind == Kind::DrawIndexed) ++draws;
            if (call.kind == Kind::Texture && call.index == 0 && call.value != bound) {
                bound = call.value;
                if (bound != 0) ++switches;
            }
        }
    }

    TAssetManager manager;
    TRenderer* renderer = nullptr;
    Layout_t layout;
    FreeTilesPicture freeTiles;
    bool packed = false;
};

Board& TheBoard() {
    static Board* board = new Board;
    return *board;
}

void BM_BoardFrame(benchmark::State& state) {
    Board& board = TheBoard();
    if (!board.packed) {
        state.SkipWithError("the tileset and its overlays are not on one atlas page");
        return;
    }
    board.Frame();
    for (auto _ : state)
        board.Frame();
    int draws = 0, switches = 0;
    board.Count(draws, switches);
    state.counters["draw_calls"] = draws;
    state.counters["texture_switches"] = switches;
    state.counters["budget_ms"] = kFrameSeconds * 1000.0f;
}
BENCHMARK(BM_BoardFrame)->Unit(benchmark::kMillisecond);

} // namespace
