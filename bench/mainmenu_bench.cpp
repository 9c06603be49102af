// The main menu of the game's own content, with its scene room, updated and
// drawn as a frame on the software renderer. The baseline is the 16.7 ms
// frame of 60 Hz; draw calls are counted by replaying one frame on a
// recording device. "new_scene" is the share of frames in which some part of
// the scene's held updates ran: the others draw the picture of the frame before.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "bench/benchrenderer.h"
#include "engine/app/platform.h"
#include "engine/app/platformdata.h"
#include "engine/render/renderer.h"
#include "engine/render/rendererimpl.h"
#include "game/presentation/fonttable.h"
#include "game/scenes/heldupdates.h"
#include "game/support/termins.h"
#include "game/ui/mainmenu.h"
#include "game/ui/mybutton.h"
#include "game/ui/uiinfoholder.h"
#include "platform/gpu/device.h"
#include "platform/gpu/recordingdevice.h"
#include "platform/os/currentfolder.h"

namespace {

using namespace KS50;

constexpr int32_t kWidth = 1024, kHeight = 768;
constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr int kLoadFrames = 2000;
constexpr uint32_t kBlack = 0xff000000u;

struct Menu {
    Menu() {
        renderer = benchsupport::OpenBenchRenderer(kWidth, kHeight);
        // The game's content, as the game reads it.
        platform::SetCurrentFolder(QX_SOURCE_DIR);
        RecordStartupPaths();
        new TPlatform(new TPlatformData("", 0, true));
        TTermins::Instance()->Load("termins.txt");
        TFontTable::Instance()->Load("fonts.xml");
        InterfaceInfo.LoadFile("ui/interface.xml");
        menu = std::make_unique<TMainMenu>();
        // No player dialog over the frame.
        menu->m_needPlayerCheck = false;
        if (!menu->m_play || !menu->m_scene) std::abort();
        menu->Show();
        // The pictures load on the background loader: frames until the
        // first button shows.
        for (int i = 0; i < kLoadFrames && Frame() == kBlack; ++i) {
        }
        if (Frame() == kBlack) std::abort();
    }
    // The colour at the first button's place once the frame is drawn.
    uint32_t Frame() {
        if (!renderer->BeginDraw()) std::abort();
        renderer->Begin2d();
        menu->Update(kFrameSeconds);
        menu->Draw();
        // Reading a pixel waits until the device has drawn the frame.
        uint32_t pixel = 0;
        platform::gpu::GetDevice()->ReadTarget(menu->m_play->GetX() + 20, menu->m_play->GetY() + 20,
                                               1, 1, &pixel);
        renderer->End2d();
        renderer->EndDraw(false);
        return pixel;
    }
    // The device's draw calls in one frame.
    int CountDrawCalls() {
        platform::gpu::RecordingDevice recorder;
        platform::gpu::InstallDevice(&recorder);
        Frame();
        platform::gpu::InstallDevice(nullptr);
        TRendererImpl::OnDeviceEvent(TDeviceEvent::Reset);
        return static_cast<int>(
            recorder.CallsOf(platform::gpu::RecordingDevice::Kind::Draw).size());
    }

    TRenderer* renderer = nullptr;
    std::unique_ptr<TMainMenu> menu;
};

Menu& TheMenu() {
    static Menu* menu = new Menu;
    return *menu;
}

void BM_MainMenuFrame(benchmark::State& state) {
    Menu& menu = TheMenu();
    int64_t newScenes = 0;
    for (auto _ : state) {
        menu.Frame();
        newScenes += menu.menu->m_sceneUpdates.HasRun() ? 1 : 0;
    }
    state.counters["new_scene"] =
        static_cast<double>(newScenes) / static_cast<double>(state.iterations());
    state.counters["draw_calls"] = menu.CountDrawCalls();
    state.counters["budget_ms"] = kFrameSeconds * 1000.0f;
}

} // namespace

BENCHMARK(BM_MainMenuFrame)->Unit(benchmark::kMillisecond);
