// A scripted dialog of 200 windows (100 images, 100 buttons) all showing one
// picture, updated and drawn as a frame of the window manager on the software
// renderer, beside the same 200 sprites drawn in one 2D pass. The baseline is
// the 16.7 ms frame of 60 Hz. Each frame is read back once before timing: both
// must light the same pixels, or the benchmark stops with an error; a frame
// replayed on a recording device gives the draw calls.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/benchrenderer.h"
#include "engine/assets/assetmanager.h"
#include "engine/base/tasklist.h"
#include "engine/render/deviceevent.h"
#include "engine/render/drawparams.h"
#include "engine/render/renderer.h"
#include "engine/render/rendererimpl.h"
#include "engine/render/texture.h"
#include "engine/script/screen.h"
#include "engine/script/windowhost.h"
#include "engine/script/windowmanager.h"
#include "engine/script/windowscript.h"
#include "platform/gpu/device.h"
#include "platform/gpu/recordingdevice.h"
#include "tests/support/imagefixtures.h"
#include "tests/support/tempfolder.h"

namespace {

using namespace KS50;
namespace gpu = platform::gpu;

constexpr int32_t kWidth = 1024, kHeight = 768;
constexpr int32_t kColumns = 20, kRows = 10, kCellWidth = 48, kCellHeight = 60;
constexpr int32_t kPictureWidth = 40, kPictureHeight = 30;
constexpr float kFrameSeconds = 1.0f / 60.0f;

TPoint CellOrigin(int32_t index) {
    return {8 + (index % kColumns) * kCellWidth, 8 + (index / kColumns) * kCellHeight};
}

// Pushes a dialog and fills it: even cells hold images, odd cells buttons
// whose three state images are the same picture.
std::string DialogScript(const std::string& picture) {
    std::string text = "PushModal('bench')\n";
    for (int32_t i = 0; i < kColumns * kRows; ++i) {
        const TPoint at = CellOrigin(i);
        const std::string place = "name = 'w" + std::to_string(i) +
                                  "', x = " + std::to_string(at.x) +
                                  ", y = " + std::to_string(at.y);
        if (i % 2 == 0)
            text += "Bitmap{ " + place + ", image = [[" + picture + "]] }()\n";
        else
            text += "Button{ " + place + ", graphics = { [[" + picture + "]], [[" + picture +
                    "]], [[" + picture + "]] } }()\n";
    }
    return text;
}

struct Dialog {
    Dialog() {
        renderer = benchsupport::OpenBenchRenderer(kWidth, kHeight);
        TRendererImpl::OnDeviceEvent(TDeviceEvent::ResetFinished);
        TWindowHost host;
        host.tasks = [this] { return &tasks; };
        SetWindowHost(std::move(host));
        manager = std::make_unique<TWindowManager>();
        manager->SetRootScreen(new TScreen());
        auto* script = new TWindowScript();
        manager->SetWindowScript(script); // the task list owns it
        folder.Write("picture.png", testsupport::EncodePng(testsupport::MakePicture(
                                        kPictureWidth, kPictureHeight, true)));
        const std::string picture = "::" + (folder / "picture.png");
        script->DoLuaString(DialogScript(picture).c_str());
        texture = TTexture::Get(picture.c_str());
        if (!texture || manager->GetTopModal() == manager->GetRootScreen()) std::abort();
    }

    // One frame of the window manager, as the game loop runs it.
    void DialogFrame() {
        manager->Update(kFrameSeconds);
        manager->Draw();
        WaitForTheDevice();
    }
    // The same pictures as plain sprites in one 2D pass on black.
    void SpriteFrame() {
        if (!renderer->BeginDraw()) std::abort();
        gpu::Clear(0.0f, 0.0f, 0.0f, 1.0f);
        renderer->Begin2d();
        for (int32_t i = 0; i < kColumns * kRows; ++i) {
            const TPoint at = CellOrigin(i);
            texture->Draw(TDrawParams(TVec2(static_cast<float>(at.x), static_cast<float>(at.y)),
                                      1.0f, 1.0f, TDrawParams::kPivotOffset));
        }
        renderer->End2d();
        renderer->EndDraw(false);
        WaitForTheDevice();
    }
    // Reading a pixel waits until the device has drawn the frame.
    static void WaitForTheDevice() {
        uint32_t pixel = 0;
        gpu::GetDevice()->ReadTarget(0, 0, 1, 1, &pixel);
    }
    static std::vector<uint32_t> ReadFrame() {
        std::vector<uint32_t> pixels(static_cast<size_t>(kWidth) * kHeight);
        gpu::GetDevice()->ReadTarget(0, 0, kWidth, kHeight, pixels.data());
        return pixels;
    }
    // The device's draw calls in one frame.
    template <class Frame> static int CountDrawCalls(Frame frame) {
        gpu::RecordingDevice recorder;
        gpu::InstallDevice(&recorder);
        frame();
        gpu::InstallDevice(nullptr);
        return static_cast<int>(recorder.draws.size());
    }

    // Whether both frames light the same pixels, and how many they light.
    bool FramesAgree(int& lit) {
        SpriteFrame();
        const std::vector<uint32_t> sprites = ReadFrame();
        DialogFrame();
        const std::vector<uint32_t> dialog = ReadFrame();
        lit = 0;
        for (uint32_t pixel : dialog)
            lit += (pixel & 0xFFFFFF) != 0;
        return lit > 0 && sprites == dialog;
    }

    TTaskList tasks;
    TAssetManager assets;
    TRenderer* renderer = nullptr;
    std::unique_ptr<TWindowManager> manager;
    TTextureRef texture;
    testsupport::TempFolder folder;
};

Dialog& TheDialog() {
    static Dialog* dialog = new Dialog;
    return *dialog;
}

// Wall seconds per frame of the sprite pass, once it has run: the dialog's
// frame is reported as a multiple of it.
double g_spriteSeconds = 0.0;

// Checks the frames, then times one path and reports its counts; answers its
// wall seconds per frame (0 when it stopped with an error).
template <class Frame> double RunFrames(benchmark::State& state, Frame frame) {
    Dialog& dialog = TheDialog();
    int lit = 0;
    if (!dialog.FramesAgree(lit)) {
        state.SkipWithError("the dialog's frame is not the sprites' frame");
        return 0.0;
    }
    frame(dialog);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state)
        frame(dialog);
    const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - start;
    state.counters["draw_calls"] = Dialog::CountDrawCalls([&] { frame(dialog); });
    state.counters["lit_pixels"] = lit;
    state.counters["budget_ms"] = kFrameSeconds * 1000.0f;
    return spent.count() / static_cast<double>(state.iterations());
}

void BM_SpritePass(benchmark::State& state) {
    g_spriteSeconds = RunFrames(state, [](Dialog& dialog) { dialog.SpriteFrame(); });
}
BENCHMARK(BM_SpritePass)->Unit(benchmark::kMillisecond);

void BM_ScriptDialogFrame(benchmark::State& state) {
    const double seconds = RunFrames(state, [](Dialog& dialog) { dialog.DialogFrame(); });
    if (g_spriteSeconds > 0.0) state.counters["times_sprite_pass"] = seconds / g_spriteSeconds;
}
BENCHMARK(BM_ScriptDialogFrame)->Unit(benchmark::kMillisecond);

} // namespace
