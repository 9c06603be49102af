/*
 * A fixture that opens a GL window, points the renderer at it through a fake screen, and brackets
 * each frame so a test can draw and read the pixels back. SetUp must run before any frame.
 * TearDown destroys the renderer, detaches the screen, then shuts the frame layer down.
 */
#include "tests/support/glrendertest.h"

#include <string>

#include "engine/render/rendererdata.h"
#include "engine/render/rendererimpl.h"
#include "platform/frame/framelayer.h"
#include "tests/support/glwindow.h"

namespace testsupport {

namespace gpu = platform::gpu;
using KS50::TRect;

GlRenderTest::GlRenderTest(const char* title, int32_t width, int32_t height)
    : title(title), width(width), height(height) {}

void GlRenderTest::SetUp() {
    // An ASSERT in SetUp returns from it at once, so a window that cannot be made leaves device
    // and renderer null.
    ASSERT_TRUE(OpenGlWindow(title, width, height));
    device = gpu::GetDevice();
    ASSERT_NE(device, nullptr);
    KS50::TRendererImpl::SetPlatformScreen(&screen);
    KS50::TRendererImpl::SetScreenSize(width, height);
    renderer = KS50::TRenderer::Instance();
    renderer->SetOption("initcache", "1");
    renderer->SetOption("width", std::to_string(width).c_str());
    renderer->SetOption("height", std::to_string(height).c_str());
    renderer->SetViewport(TRect{0, 0, width, height});
    renderer->SetClipRect(TRect{0, 0, width, height});
}

void GlRenderTest::TearDown() {
    KS50::TRenderer::Destroy();
    KS50::TRendererImpl::SetPlatformScreen(nullptr);
    platform::FrameLayer::Get().Shutdown(0);
}

void GlRenderTest::BeginBlackFrame() {
    ASSERT_TRUE(renderer->BeginDraw());
    gpu::Clear(0.0f, 0.0f, 0.0f, 1.0f);
    ASSERT_TRUE(renderer->Begin2d());
}

std::vector<uint32_t> GlRenderTest::EndFrame() {
    // The draw cache is flushed before the read, so batched 2D draws have reached the back buffer.
    renderer->GetData()->drawCache->Flush();
    std::vector<uint32_t> pixels = Read();
    renderer->End2d();
    renderer->EndDraw(false);
    return pixels;
}

std::vector<uint32_t> GlRenderTest::Frame(const std::function<void()>& draw) {
    BeginBlackFrame();
    draw();
    return EndFrame();
}

std::vector<uint32_t> GlRenderTest::Read() {
    // One uint32_t per pixel, row after row, so At finds (x, y) at y * width + x.
    std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
    EXPECT_EQ(device->ReadTarget(0, 0, width, height, pixels.data()), gpu::kOk);
    return pixels;
}

uint32_t GlRenderTest::At(const std::vector<uint32_t>& pixels, int32_t x, int32_t y) const {
    return pixels[static_cast<size_t>(y) * width + x];
}

} // namespace testsupport
