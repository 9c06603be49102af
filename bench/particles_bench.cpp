// Particle systems per frame: 20 systems of the demo's red flash, and 50
// emitters holding 200 live particles each, updated and moved; beside them a
// plain array loop moving as many particles (position += velocity, age += dt)
// as the floor. The flash frame is also drawn through the draw cache on the
// software renderer, with its draw calls counted on a recording device beside
// the sprites it draws.

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/platform.h"
#include "engine/app/platformdata.h"
#include "engine/render/renderer.h"
#include "engine/render/drawcache.h"
#include "engine/render/rendererdata.h"
#include "engine/render/rendererimpl.h"
#include "engine/render/surfacetexture.h"
#include "game/support/inifile.h"
#include "game/presentation/particlesystem.h"
#include "game/objects/staticimage.h"
#include "platform/frame/framelayer.h"
#include "platform/gpu/device.h"
#include "platform/gpu/recordingdevice.h"
#include "tests/support/stubtexture.h"

namespace {

using namespace KS50;
namespace gpu = platform::gpu;

// Each Update call advances by one 60 Hz frame, about 0.0167 s.
constexpr float kFrame = 1.0f / 60.0f;
constexpr int32_t kWidth = 1024, kHeight = 768;
// Only the plain baseline uses kLive: kEmitters * kLive gives it 50 * 200 = 10,000 particles.
constexpr int kSystems = 20, kEmitters = 50, kLive = 200;

// One blank surface per picture name, made on GL before any recorded frame.
TTextureRef Picture(const KString& name) {
    // The static map holds one surface per name for the whole run, so a picture name asked for
    // again gets the same surface.
    static std::map<std::string, TTextureRef> pictures;
    // operator[] inserts an empty reference the first time a name is seen, and the test below
    // catches that case.
    TTextureRef& picture = pictures[name.CStr()];
    if (!picture) {
        auto surface = testsupport::BlankSurface(32, 32);
        // Asking for the device texture here makes it at once on the device installed now, so a
        // frame later drawn on the recording device finds it made.
        surface->GetData()->GetDeviceTexture();
        picture = surface;
    }
    return picture;
}

// The window, the renderer, the generator the emitters draw from, and the
// pictures; made once.
void Prepare() {
    // A function-local static initialised by a lambda runs the setup once, however many benchmarks
    // call Prepare.
    static const bool prepared = [] {
        platform::FrameLayer& frame = platform::FrameLayer::Get();
        frame.CreateMainWindow("bench", platform::DefaultWindowPosition,
                               platform::DefaultWindowPosition);
        platform::DeviceSettings settings;
        settings.backBufferWidth = kWidth;
        settings.backBufferHeight = kHeight;
        frame.CreateDevice(settings);
        // The screen size and viewport are set only after the device exists, and the draw cache is
        // set up after them.
        TRendererImpl::SetScreenSize(kWidth, kHeight);
        TRenderer::Instance()->GetImpl()->SetViewport(0, 0, kWidth, kHeight);
        TRenderer::Instance()->GetData()->drawCache->Init();
        RecordStartupPaths();
        new TPlatform(new TPlatformData("", 0, true));
        // From here on, pictures asked for by name are served by Picture.
        TImageTextureMakers makers;
        makers.get = &Picture;
        SetImageTextureMakers(makers);
        return true;
    }();
    (void)prepared;
}

struct FlashFrame {
    FlashFrame() {
        Prepare();
        for (int i = 0; i < kSystems; ++i) {
            auto& system = systems.emplace_back(std::make_unique<ParticleSystem>());
            system->Load("::" QX_SOURCE_DIR "/assets/particles/flashfxred.ini");
            Place(i);
        }
    }
    // x moves 40 per system and y steps through seven rows 10 apart: system 0 starts at (100,
    // 300), and system 19 at (860, 350), since 19 % 7 is 5.
    void Place(int i) { systems[i]->Restart(100.0f + 40.0f * i, 300.0f + 10.0f * (i % 7)); }
    // Every system updates (and so moves) once; finished ones start again.
    void Update() {
        for (int i = 0; i < kSystems; ++i)
            if (systems[i]->Update(kFrame)) Place(i);
    }
    void Draw() {
        TRenderer* renderer = TRenderer::Instance();
        // When BeginDraw fails, the frame is skipped. End2d runs only after a successful Begin2d,
        // but EndDraw runs whenever BeginDraw did.
        if (!renderer->BeginDraw()) return;
        if (renderer->Begin2d()) {
            for (const auto& system : systems)
                system->Draw();
            renderer->End2d();
        }
        renderer->EndDraw(false);
    }
    double DrawCalls() {
        gpu::RecordingDevice recording;
        // The recorder is installed for exactly one Draw. After the swap back, a Reset event
        // reaches the renderer, as after any change of device.
        gpu::InstallDevice(&recording);
        Draw();
        gpu::InstallDevice(nullptr);
        TRendererImpl::OnDeviceEvent(TDeviceEvent::Reset);
        return static_cast<double>(recording.CallsOf(gpu::RecordingDevice::Kind::Draw).size());
    }
    // The sprites one frame draws: one per particle, two for an intense one.
    double Sprites() const {
        // The count comes from the particles' state, not from drawing. Emitters without a texture
        // add nothing, and an intense emitter with 200 particles adds 400.
        size_t sprites = 0;
        for (const auto& system : systems)
            for (const auto& emitter : system->emitters)
                if (emitter->texture)
                    sprites += emitter->particles.size() * (emitter->settings.intense ? 2 : 1);
        return static_cast<double>(sprites);
    }

    std::vector<std::unique_ptr<ParticleSystem>> systems;
};

std::unique_ptr<ParticlesFX> LiveEmitter(int i) {
    // The emitter is written inline in the ini format, with one Item section and lines ending in
    // CRLF, so this benchmark reads no asset file for it.
    const std::string text =
        "[Item]\r\nNUMBER=0,200\r\nEMISSION_RANGE=0,1\r\nLIFE=0,1000\r\nNeverEnding=1\r\n"
        "WIDTH=0,40\r\nHEIGHT=0,40\r\nSTART_SPREAD=0,6.28\r\nSIZE=0,1;1,0.5\r\n"
        "SPIN=0,0.05\r\nVELOCITY=0,0.5;1,0.1\r\nWEIGHT=0,0.02\r\nALPHA=0,255;1,0\r\n"
        "COLOR=0,0xFFFF8040;1,0xFF4080FF\r\n";
    IniFile_t file;
    file.Parse(text.data(), text.size(), true);
    auto emitter = std::make_unique<ParticlesFX>();
    emitter->Read(file.GetSection("Item"));
    // Each emitter gets a duration of 2 s.
    emitter->duration = 2.0f;
    // Emitters spread 20 apart along y = 300: emitter 0 is at x 0, and emitter 49 at x 980.
    emitter->Restart(20.0f * i, 300.0f);
    // One update before timing, so each emitter has begun emitting when the loop starts.
    emitter->Update(kFrame);
    return emitter;
}

void BM_FlashSystemsUpdate(benchmark::State& state) {
    // The static keeps the loaded systems across repeated runs of this benchmark. The draw
    // benchmark has its own static, so it holds a second set.
    static FlashFrame flash;
    for (auto _ : state)
        flash.Update();
}
BENCHMARK(BM_FlashSystemsUpdate)->Unit(benchmark::kMicrosecond);

void BM_FlashSystemsDraw(benchmark::State& state) {
    static FlashFrame flash;
    // Ten updates before timing give the systems particles to draw, since the loop only draws.
    for (int i = 0; i < 10; ++i)
        flash.Update();
    for (auto _ : state)
        flash.Draw();
    state.counters["sprites_per_frame"] = flash.Sprites();
    // Counting draw calls draws one more frame, after timing has ended.
    state.counters["draw_calls_per_frame"] = flash.DrawCalls();
}
BENCHMARK(BM_FlashSystemsDraw)->Unit(benchmark::kMicrosecond);

void BM_EmittersUpdateAndMove(benchmark::State& state) {
    // Emitters are read only once Prepare has made the renderer and set up picture loading.
    Prepare();
    std::vector<std::unique_ptr<ParticlesFX>> emitters;
    for (int i = 0; i < kEmitters; ++i)
        emitters.push_back(LiveEmitter(i));
    // One iteration is one frame for all 50 emitters, each updated and then moved.
    for (auto _ : state) {
        for (const auto& emitter : emitters) {
            emitter->Update(kFrame);
            emitter->Move();
        }
    }
    // Live particles are counted after the timed loop, as they stand at its end.
    size_t live = 0;
    for (const auto& emitter : emitters)
        live += emitter->particles.size();
    state.counters["live"] = static_cast<double>(live);
}
BENCHMARK(BM_EmittersUpdateAndMove)->Unit(benchmark::kMicrosecond);

struct PlainParticle {
    float x, y, vx, vy, age;
};

void BM_PlainArrayBaseline(benchmark::State& state) {
    std::vector<PlainParticle> particles(kEmitters * kLive);
    for (size_t i = 0; i < particles.size(); ++i)
        particles[i] = {static_cast<float>(i % 640), 300.0f, 0.3f, -0.2f, 0.0f};
    for (auto _ : state) {
        for (PlainParticle& p : particles) {
            p.x += p.vx;
            p.y += p.vy;
            p.age += kFrame;
        }
        // Passing the data pointer keeps the compiler from dropping the loop's stores.
        benchmark::DoNotOptimize(particles.data());
    }
    state.counters["live"] = static_cast<double>(particles.size());
}
BENCHMARK(BM_PlainArrayBaseline)->Unit(benchmark::kMicrosecond);

} // namespace
