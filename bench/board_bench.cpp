// The whole board screen of a level at rest, updated and drawn as the game
// draws a frame in its default letterboxed full screen (the back buffer
// cleared, then the game's render callback): background, bottom panel, texts,
// buttons, the 144 tiles of the first city's demo level after the deal, and
// whatever effects still run then. The software renderer draws on two
// threads, as on a machine with two cores, unless LP_NUM_THREADS says
// otherwise; the baseline is the 16.7 ms frame of 60 Hz. A frame replayed on
// a recording device gives its draw calls and texture switches.

#include <benchmark/benchmark.h>

#include <cstdlib>

#include "bench/benchrenderer.h"
#include "engine/app/assetconnections.h"
#include "engine/app/platform.h"
#include "engine/app/platformdata.h"
#include "engine/base/crtrandom.h"
#include "engine/render/renderer.h"
#include "engine/render/rendererimpl.h"
#include "game/board/boardmahjong.h"
#include "game/gameapp.h"
#include "game/layout/layout.h"
#include "game/presentation/fonttable.h"
#include "game/player/progress.h"
#include "game/player/stages.h"
#include "game/support/termins.h"
#include "game/layout/tilesets.h"
#include "game/ui/flywindow.h"
#include "game/ui/gamecursors.h"
#include "game/ui/mywindowmanager.h"
#include "game/ui/roomwindow.h"
#include "game/ui/uiinfoholder.h"
#include "platform/gpu/device.h"
#include "platform/gpu/recordingdevice.h"
#include "platform/os/currentfolder.h"

namespace {

using namespace KS50;
namespace gpu = platform::gpu;

constexpr int32_t kWidth = 1024, kHeight = 768;
constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr const char* kRendererThreads = "2";
// The demo level of 144 tiles in the first city, dealt as the scripted runs deal it.
constexpr int32_t kStage = 0, kLevel = 5;
constexpr unsigned kSeed = 5;
// Frames at rest before the measure: once the board is in play, the
// free-tiles picture fades in, stays and fades out, 7 s in all.
constexpr int kFramesToRest = 8 * 60;

struct BoardScreen {
    BoardScreen() {
        setenv("LP_NUM_THREADS", kRendererThreads, 0);
        renderer = benchsupport::OpenBenchRenderer(kWidth, kHeight);
        // The game's content, as the game reads it.
        platform::SetCurrentFolder(QX_SOURCE_DIR);
        RecordStartupPaths();
        new TPlatform(new TPlatformData("", 0, true));
        // A load waited for inside a frame lets the renderer's frame mutex go.
        ConnectAssetHooks();
        TTermins::Instance()->Load("termins.txt");
        TStages::Instance().Load("stages.xml");
        LoadGameCursors("cursors.xml");
        TFontTable::Instance()->Load("fonts.xml");
        TTilesets::Load("tilesets/tilesets.xml");
        InterfaceInfo.LoadFile("ui/interface.xml");
        TTilesets::SelectIndex(0);
        Layout_t::InitStatics();
        SeedRand(kSeed);
        TProgress::Instance().Current().m_stage = kStage;
        TProgress::Instance().Current().m_level = kLevel;
        TMyWindowManager::Instance()->ShowScreen(new TRoomWindow(), false, 0);
        for (int quiet = 0; quiet < kFramesToRest; ++quiet) {
            Frame();
            if (!AtRest()) quiet = 0;
        }
    }
    // The board in play with no dialog over it. A dialog (the help page of a
    // first level) is closed once it has flown in, as a player closes it.
    static bool AtRest() {
        TMyWindowManager* manager = TMyWindowManager::Instance();
        auto* dialog = dynamic_cast<TFlyWindow*>(manager->GetTopModal());
        if (dialog && dialog->m_state == TFlyWindow::Shown) dialog->SetResult(0);
        const TBoardMahjong* board = TBoardMahjong::Instance();
        return board->state == 3 && board->tileEffects.IsEmpty() && !board->dialogShadow &&
               !manager->GetTopModal();
    }
    void Frame() {
        TMyWindowManager::Instance()->Update(kFrameSeconds);
        TRendererImpl::ClearBackBuffer();
        GameRender();
        // Reading a pixel waits until the device has drawn the frame.
        uint32_t pixel = 0;
        gpu::GetDevice()->ReadTarget(0, 0, 1, 1, &pixel);
    }
    // Draw calls and texture switches of one frame, replayed on a recorder.
    void Count(int& draws, int& switches) {
        gpu::RecordingDevice recorder;
        gpu::InstallDevice(&recorder);
        Frame();
        gpu::InstallDevice(nullptr);
        // The renderer's state caches hold what the recorder was sent.
        TRendererImpl::OnDeviceEvent(TDeviceEvent::Reset);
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

    TRenderer* renderer = nullptr;
};

BoardScreen& TheBoardScreen() {
    static BoardScreen* screen = new BoardScreen;
    return *screen;
}

void BM_BoardScreenFrame(benchmark::State& state) {
    BoardScreen& screen = TheBoardScreen();
    for (auto _ : state)
        screen.Frame();
    int draws = 0, switches = 0;
    screen.Count(draws, switches);
    state.counters["draw_calls"] = draws;
    state.counters["texture_switches"] = switches;
    state.counters["budget_ms"] = kFrameSeconds * 1000.0f;
    state.counters["renderer_threads"] = std::atoi(std::getenv("LP_NUM_THREADS"));
}
BENCHMARK(BM_BoardScreenFrame)->Unit(benchmark::kMillisecond);

} // namespace
