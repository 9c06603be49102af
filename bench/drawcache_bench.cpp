// A full board of 600 textured quads from one texture per frame on the
// software renderer: through the draw cache, and one draw call each.

#include <benchmark/benchmark.h>

#include "engine/render/drawcache.h"
#include "engine/render/quadvertices.h"
#include "engine/render/renderer.h"
#include "engine/render/rendererdata.h"
#include "engine/render/rendererimpl.h"
#include "engine/render/surfacetexture.h"
#include "platform/frame/framelayer.h"
#include "platform/gpu/device.h"
#include "platform/gpu/recordingdevice.h"
#include "tests/support/stubtexture.h"

namespace {

using namespace KS50;
namespace gpu = platform::gpu;

// Thirty quads to a row fill 20 rows of the 1024 by 768 screen.
constexpr int32_t kWidth = 1024, kHeight = 768, kQuads = 600;

struct Board {
    // All setup runs once, outside the timed loop: window, device, screen size, viewport, draw
    // cache, one texture and the vertices of every quad.
    Board() {
        platform::FrameLayer& frame = platform::FrameLayer::Get();
        frame.CreateMainWindow("bench", platform::DefaultWindowPosition,
                               platform::DefaultWindowPosition);
        platform::DeviceSettings settings;
        settings.backBufferWidth = kWidth;
        settings.backBufferHeight = kHeight;
        frame.CreateDevice(settings);
        TRendererImpl::SetScreenSize(kWidth, kHeight);
        renderer = TRenderer::Instance();
        impl = renderer->GetImpl();
        impl->SetViewport(0, 0, kWidth, kHeight);
        renderer->GetData()->drawCache->Init();
        auto surface = testsupport::BlankSurface(64, 64);
        surface->GetData()->GetDeviceTexture(); // made on GL before any recorded frame
        texture = surface;
        for (int32_t i = 0; i < kQuads; ++i) {
            // Quads step 32 across and 36 down but are 40 by 48, so neighbours overlap by 8 and 12
            // pixels. The last quad, 599, spans x 928 to 968 and y 684 to 732, inside the screen.
            const float x = static_cast<float>(i % 30) * 32, y = static_cast<float>(i / 30) * 36;
            const TVec2 corners[4] = {{x, y}, {x + 40, y}, {x + 40, y + 48}, {x, y + 48}};
            const TVec2 uv[2] = {{0, 0}, {1, 1}};
            BuildQuadVertices(quads[i], corners, uv, 1.0f, TColor(1, 1, 1, 1));
        }
    }

    void Frame(bool cached) {
        // If the frame cannot begin, nothing is drawn or read back.
        if (!renderer->BeginDraw()) return;
        impl->SetBlendMode(kBlendNormal);
        impl->SetTexture(texture);
        TMat4 projection;
        // Maps pixel coordinates with y growing downward, so quad corners are given in screen
        // pixels.
        impl->SetProjectionMatrix(projection.SetOrthoOffCenter(0, kWidth, kHeight, 0, 0, 1));
        TDrawCache& cache = *renderer->GetData()->drawCache;
        // Both paths pass each quad as 6 with its four vertices; only the route to the device
        // differs.
        for (T2dVertex(&quad)[4] : quads) {
            if (cached)
                cache.Add(6, TVertexArray(quad, 4));
            else
                impl->DrawVertices(6, TVertexArray(quad, 4));
        }
        renderer->EndDraw(false);
        uint8_t pixel[4];
        gpu::ReadPixels(0, 0, 1, 1, kHeight, pixel); // waits for the frame
    }

    // Draw calls of one frame, counted on a recording device.
    double DrawCalls(bool cached) {
        // The recorder stays installed for exactly one frame, and the original device is
        // reinstalled right after.
        gpu::RecordingDevice recording;
        gpu::InstallDevice(&recording);
        Frame(cached);
        gpu::InstallDevice(nullptr);
        TRendererImpl::OnDeviceEvent(
            TDeviceEvent::Reset); // the state caches hold the recorder's values
        return static_cast<double>(recording.CallsOf(gpu::RecordingDevice::Kind::Draw).size());
    }

    TRenderer* renderer;
    TRendererImpl* impl;
    TTextureRef texture;
    T2dVertex quads[kQuads][4];
};

Board& TheBoard() {
    // A function-local static builds the board on first use and shares it between both benchmarks.
    static Board board;
    return board;
}

void Run(benchmark::State& state, bool cached) {
    Board& board = TheBoard();
    // The count is taken from one recorded frame before timing, so recording adds no cost to the
    // measured frames.
    const double calls = board.DrawCalls(cached);
    for (auto _ : state)
        board.Frame(cached);
    state.counters["draw_calls_per_frame"] = calls;
}

void BM_BoardThroughDrawCache(benchmark::State& state) {
    Run(state, true);
}
void BM_BoardOneCallPerQuad(benchmark::State& state) {
    Run(state, false);
}

// Both variants are reported in milliseconds per frame.
BENCHMARK(BM_BoardThroughDrawCache)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BoardOneCallPerQuad)->Unit(benchmark::kMillisecond);

} // namespace
