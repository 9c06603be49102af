// The board in play on the 144-tile demo pile, drawn through the draw cache on
// the software renderer: the real tileset and overlays from assets/, grey mode
// on, one tile hovered and one selected, the free-tiles picture half faded.
// The baseline is the 16.7 ms frame of 60 Hz; a frame replayed on a recording
// device gives its draw calls and texture switches.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "engine/app/assetconnections.h"
#include "engine/assets/assetmanager.h"
#include "engine/base/crtrandom.h"
#include "engine/files/assetfolders.h"
#include "engine/render/renderer.h"
#include "engine/render/rendererimpl.h"
#include "engine/render/proxytexture.h"
#include "game/freetilespicture.h"
#include "game/layout.h"
#include "game/tilesets.h"
#include "platform/gpu/device.h"
#include "platform/gpu/recordingdevice.h"
#include "tests/support/glwindow.h"

namespace {

using namespace KS50;
namespace gpu = platform::gpu;

constexpr int32_t kWidth = 1024, kHeight = 768;
constexpr float kFrameSeconds = 1.0f / 60.0f;

struct Board {
    Board() {
        if (chdir(QX_SOURCE_DIR) != 0) std::abort();
        if (!testsupport::OpenGlWindow("bench", kWidth, kHeight)) std::abort();
        TRendererImpl::SetScreenSize(kWidth, kHeight);
        renderer = TRenderer::Instance();
        renderer->SetOption("initcache", "1");
        renderer->SetViewport(TRect{0, 0, kWidth, kHeight});
        renderer->SetClipRect(TRect{0, 0, kWidth, kHeight});
        //ConnectAssetHooks();
        ScanAssetFolder("assets", KString());
        Layout_t::InitStatics();
        TTilesets::Load("tilesets/tilesets.xml");
        TTilesets::SelectIndex(0);
        Layout_t::ReloadOverlays();
        for (int i = 0; i < 500 && TTilesets::Current()->atlas->GetLoadState() == 0; ++i) { manager.ServiceLoader(); usleep(10000); }
        if (getenv("DUMP")) {
            auto page = [](const TTextureRef& t) -> const void* {
                auto* p = dynamic_cast<TProxyTexture*>(t.get());
                return p ? p->GetTarget().get() : nullptr;
            };
            for (auto& e : TTilesets::Current()->entries) fprintf(stderr, "%s %p\n", e.sprite.c_str(), page(e.picture.GetTexture()));
            fprintf(stderr, "atlas state %d impl %p progress %f mgr %p\n", (int)TTilesets::Current()->atlas->GetLoadState(), (void*)TRendererImpl::Instance(), TTilesets::Current()->atlas->GetBuildProgress(), (void*)TAssetManager::Instance());
            auto e0 = TTilesets::Current()->entries[0].picture.GetTexture(); fprintf(stderr, "e0 %s\n", e0 ? e0->GetClassName() : "null");
            auto t = TTexture::Get("tilesets/classic/bamboo1?slow,proxyload"); fprintf(stderr, "opts %s\n", t ? t->GetClassName() : "null"); fprintf(stderr, "get %s\n", t ? t->GetClassName() : "null");
            StaticImage g; g.Load("textures/collgrey"); fprintf(stderr, "grey %p\n", page(g.GetTexture()));
            StaticImage o; o.Load("textures/over"); fprintf(stderr, "over %p\n", page(o.GetTexture()));
        }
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
            if (getenv("DUMP") && (call.kind == Kind::Texture || call.kind == Kind::Draw || call.kind == Kind::DrawIndexed)) fprintf(stderr, "%d %u %u\n", (int)call.kind, call.index, call.value);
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
};

Board& TheBoard() {
    static Board* board = new Board;
    return *board;
}

void BM_BoardFrame(benchmark::State& state) {
    Board& board = TheBoard();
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
