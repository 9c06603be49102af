// One full screen built from a description file: a background, 30 captioned
// buttons, 20 labels, 2 sliders and an edit field, updated and drawn as a
// frame on the software renderer. The baseline is the 16.7 ms frame of 60 Hz;
// draw calls are counted by replaying one frame on a recording device.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "bench/benchrenderer.h"
#include "engine/render/renderer.h"
#include "engine/render/surfacetexture.h"
#include "game/presentation/fonttable.h"
#include "game/objects/staticimage.h"
#include "game/ui/classicwindow.h"
#include "platform/gpu/device.h"
#include "platform/gpu/recordingdevice.h"
#include "tests/support/stubtexture.h"
#include "tests/support/tempfolder.h"

namespace {

using namespace KS50;

constexpr int32_t kWidth = 1024, kHeight = 768;
constexpr float kFrameSeconds = 1.0f / 60.0f;

// Every picture the screen asks for: an opaque surface of a size by its name.
TTextureRef Picture(const KString& name) {
    static const TTextureRef background = testsupport::BlankSurface(1024, 768);
    static const TTextureRef button = testsupport::BlankSurface(128, 160);
    static const TTextureRef small = testsupport::BlankSurface(256, 32);
    const std::string text = name.CStr();
    if (text == "bg") return background;
    if (text == "btn") return button;
    return small;
}

TTextureRef MaskedPicture(const KString&, const KString&) {
    return TTextureRef();
}

std::string Description() {
    std::string body = R"(<object name="window" type="window" image="bg" x="512" y="384"/>)";
    for (int i = 0; i < 30; ++i)
        body += "<object name=\"b" + std::to_string(i) +
                "\" type=\"button\" image=\"btn\" text=\"Button" + std::to_string(i) +
                "\" font=\"default\" x=\"" + std::to_string(20 + (i % 6) * 160) + "\" y=\"" +
                std::to_string(40 + (i / 6) * 60) + "\" w=\"128\" h=\"40\"/>";
    for (int i = 0; i < 20; ++i)
        body += "<object name=\"t" + std::to_string(i) +
                "\" type=\"imagetext\" text=\"Label number " + std::to_string(i) +
                "\" font=\"default\" x=\"" + std::to_string(20 + (i % 4) * 250) + "\" y=\"" +
                std::to_string(360 + (i / 4) * 40) + "\" w=\"240\" h=\"30\" flags=\"2\"/>";
    body +=
        R"(<object name="s1" type="slider" image="track" tumb="thumb" x="100" y="600" xoffset="10"/>)"
        R"(<object name="s2" type="slider" image="track" tumb="thumb" x="500" y="600" xoffset="10" value="0.5"/>)"
        R"(<object name="e" type="edit" font="default" x="100" y="660" w="400" h="40"/>)";
    return "<interface>" + body + "</interface>";
}

struct Screen {
    Screen() {
        renderer = benchsupport::OpenBenchRenderer(kWidth, kHeight);
        TImageTextureMakers makers;
        makers.get = &Picture;
        makers.getWithMask = &MaskedPicture;
        SetImageTextureMakers(makers);
        TFontTable::Instance()->AddFont("default", "::" QX_SOURCE_DIR "/assets/fonts/default.txt");
        folder.Write("screen.xml", Description());
        window = std::make_unique<TClassicWindow>("::" + (folder / "screen.xml"), true);
        if (window->m_children.size() != 53) std::abort();
        window->Show();
    }
    void Frame() {
        if (!renderer->BeginDraw()) std::abort();
        renderer->Begin2d();
        window->Update(kFrameSeconds);
        window->Draw();
        // Reading a pixel waits until the device has drawn the frame.
        uint32_t pixel = 0;
        platform::gpu::GetDevice()->ReadTarget(0, 0, 1, 1, &pixel);
        renderer->End2d();
        renderer->EndDraw(false);
    }
    // The device's draw calls in one frame.
    int CountDrawCalls() {
        platform::gpu::RecordingDevice recorder;
        platform::gpu::InstallDevice(&recorder);
        Frame();
        platform::gpu::InstallDevice(nullptr);
        return static_cast<int>(recorder.draws.size());
    }

    testsupport::TempFolder folder;
    TRenderer* renderer = nullptr;
    std::unique_ptr<TClassicWindow> window;
};

Screen& TheScreen() {
    static Screen* screen = new Screen;
    return *screen;
}

void BM_UiTreeFrame(benchmark::State& state) {
    Screen& screen = TheScreen();
    screen.Frame();
    for (auto _ : state)
        screen.Frame();
    state.counters["draw_calls"] = screen.CountDrawCalls();
    state.counters["budget_ms"] = kFrameSeconds * 1000.0f;
}
BENCHMARK(BM_UiTreeFrame)->Unit(benchmark::kMillisecond);

} // namespace
