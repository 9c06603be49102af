// The renderer's device half for the screen: viewports with the letterbox
// offset and the viewport scale, the clip rectangle as the scissor, the
// transforms read back, the 2D projection, the clears and the mouse.
#include <algorithm>
#include <cmath>

#include "engine/render/dxerror.h"
#include "engine/render/platformscreen.h"
#include "engine/render/renderer.h"
#include "engine/render/rendererimpl.h"
#include "platform/frame/framelayer.h"
#include "platform/gpu/device.h"

namespace KS50 {

namespace gpu = platform::gpu;

namespace {

// Set through SetPlatformScreen. While it is null there is no letterbox offset and no viewport
// scale.
TPlatformScreen* g_platformScreen = nullptr;

// The letterbox offset applies only while drawing to the screen.
std::pair<int32_t, int32_t> ScreenOffset() {
    const TRenderer* renderer = TRenderer::Existing();
    // With no renderer at all, the offset still applies.
    if (!g_platformScreen || (renderer && !renderer->IsDrawingToScreen())) return {0, 0};
    return g_platformScreen->GetLetterboxOffset();
}

// Multiplied by the scale, plus 0.5, truncated.
uint32_t Scaled(uint32_t value, float scale) {
    // For example, 101 at scale 1.5 gives 151.5, plus 0.5 gives 152.
    return static_cast<uint32_t>(static_cast<float>(value) * scale + 0.5f);
}

// Keeps a scaled viewport inside the back buffer along one axis.
void FitBackBuffer(uint32_t position, uint32_t& size, int32_t backBuffer, float scale) {
    // Compares in unscaled units: the viewport fits when its far edge divided by the scale is
    // within the back buffer. Otherwise the size is cut, and never below zero. For example, at
    // scale 2 with position 100, size 1700 and an 800 back buffer, 1800 / 2 = 900 is more than
    // 800, so the size becomes 1600 - 100 = 1500.
    if (static_cast<float>(backBuffer) >= static_cast<float>(position + size) / scale) return;
    const int64_t fitted = std::lround(scale * static_cast<float>(backBuffer)) - int64_t{position};
    size = static_cast<uint32_t>(std::max<int64_t>(fitted, 0));
}

} // namespace

void TRendererImpl::SetPlatformScreen(TPlatformScreen* screen) {
    g_platformScreen = screen;
}

TPlatformScreen* TRendererImpl::GetPlatformScreen() {
    return g_platformScreen;
}

void TRendererImpl::SetViewport(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    if (!Device()) return;
    const TRect previous = m_viewport;
    m_viewport = {left, top, right, bottom};
    // If the device rejects the viewport, the previous one is kept, so m_viewport always matches
    // what the device last accepted.
    if (!SendViewport()) m_viewport = previous;
}

// A viewport wholly right of (or below) the screen keeps no width (height),
// starting at the screen's last column (row): it draws nothing.
bool TRendererImpl::SendViewport() {
    const TRect& v = m_viewport;
    // The edges are clamped to the screen rectangle. For example, on an 800-wide screen, a
    // viewport from 900 to 1000 gives right 800, x 799 and width 0.
    const int32_t left = std::max(v.left, 0), top = std::max(v.top, 0);
    const int32_t right = std::min(v.right, m_screenRect.right);
    const int32_t bottom = std::min(v.bottom, m_screenRect.bottom);
    const auto [offsetX, offsetY] = ScreenOffset();
    gpu::Viewport viewport{
        static_cast<uint32_t>(std::max(std::min(left, m_screenRect.right - 1), 0) + offsetX),
        static_cast<uint32_t>(std::max(std::min(top, m_screenRect.bottom - 1), 0) + offsetY),
        static_cast<uint32_t>(std::max(right, left) - left),
        static_cast<uint32_t>(std::max(bottom, top) - top),
        0.0f,
        1.0f};
    float scale = 1.0f;
    if (g_platformScreen && g_platformScreen->GetViewportScale(scale)) {
        viewport.x = Scaled(viewport.x, scale);
        viewport.y = Scaled(viewport.y, scale);
        viewport.width = Scaled(viewport.width, scale);
        viewport.height = Scaled(viewport.height, scale);
        // A zero scale skips the back-buffer fit, which divides by the scale.
        if (scale != 0.0f) {
            int32_t backWidth = 0, backHeight = 0;
            platform::FrameLayer::Get().GetBackBufferSize(backWidth, backHeight);
            FitBackBuffer(viewport.x, viewport.width, backWidth, scale);
            FitBackBuffer(viewport.y, viewport.height, backHeight, scale);
        }
    }
    if (Device()->SetViewport(viewport) != gpu::kOk) return false;
    // Kept so ClearWithin can restore exactly what the device holds.
    m_deviceViewport = viewport;
    return true;
}

// The clip rectangle is stored even with no device. The scissor is shifted by the letterbox
// offset.
void TRendererImpl::SetClipRect(const TRect& clip) {
    m_clipRect = clip;
    gpu::Device* device = Device();
    if (!device) return;
    const auto [offsetX, offsetY] = ScreenOffset();
    const gpu::ScissorRect scissor{clip.left + offsetX, clip.top + offsetY, clip.right + offsetX,
                                   clip.bottom + offsetY};
    if (const gpu::Result result = device->SetScissorRect(scissor)) ReportDxError(result);
    const TRect& screen = m_screenRect;
    // The scissor test is on only when the clip cuts into the screen on at least one side; a clip
    // as large as the screen or larger turns it off.
    const bool inside = screen.left < clip.left || clip.right < screen.right ||
                        screen.top < clip.top || clip.bottom < screen.bottom;
    SetRenderStateCached(gpu::ScissorTestEnable, inside ? 1 : 0);
}

void TRendererImpl::GetWorldMatrix(TMat4& matrix) const {
    GetTransform(static_cast<uint32_t>(gpu::TransformType::World), matrix);
}

void TRendererImpl::GetViewMatrix(TMat4& matrix) const {
    GetTransform(static_cast<uint32_t>(gpu::TransformType::View), matrix);
}

void TRendererImpl::GetProjectionMatrix(TMat4& matrix) const {
    GetTransform(static_cast<uint32_t>(gpu::TransformType::Projection), matrix);
}

void TRendererImpl::GetTransform(uint32_t type, TMat4& matrix) const {
    gpu::Device* device = Device();
    if (!device) return;
    gpu::Matrix m;
    // On failure the matrix is left as the caller passed it.
    if (const auto result = device->GetTransform(static_cast<gpu::TransformType>(type), m)) {
        ReportDxError(result);
        return;
    }
    for (int row = 0; row < 4; ++row)
        matrix[row] = TVec4{m.m[row][0], m.m[row][1], m.m[row][2], m.m[row][3]};
}

// The projection covers the part of the viewport that lies on the screen, in
// viewport coordinates, shifted to the device's pixel centres.
void TRendererImpl::SetOrthoProjection(float zNear, float zFar) {
    const TRect& v = m_viewport;
    const TRect& s = m_screenRect;
    // x0 and y0 are how far the viewport starts before the screen; x1 and y1 are the viewport size
    // less any overhang past the screen's far edge. For example, on an 800-wide screen a viewport
    // from -100 to 700 gives x0 100 and x1 800.
    const int32_t x0 = std::max(s.left - v.left, 0);
    const int32_t y0 = std::max(s.top - v.top, 0);
    const int32_t x1 = v.Width() - std::max(v.right - s.right, 0);
    const int32_t y1 = v.Height() - std::max(v.bottom - s.bottom, 0);
    const float shift = gpu::kPixelCentreShift;
    TMat4 projection;
    // The y bounds are passed in the opposite order to the x bounds.
    projection.SetOrthoOffCenter(static_cast<float>(x0) + shift, static_cast<float>(x1) + shift,
                                 static_cast<float>(y1) + shift, static_cast<float>(y0) + shift,
                                 zNear, zFar);
    SetProjectionMatrix(projection);
}

void TRendererImpl::ClearZBuffer(float z) {
    // Clears depth only, over the screen rectangle's size.
    ClearWithin(m_screenRect.Width(), m_screenRect.Height(), gpu::ClearZBuffer, 0, z);
}

void TRendererImpl::ClearBackBuffer() {
    TRendererImpl* impl = Instance();
    if (!impl) return;
    const platform::Rect client = platform::FrameLayer::Get().GetClientRect();
    // Clears colour to 0, depth to 1 and stencil to 0 over the window's client area.
    impl->ClearWithin(client.right - client.left, client.bottom - client.top,
                      gpu::ClearTarget | gpu::ClearZBuffer | gpu::ClearStencil, 0, 1.0f);
}

// Through a viewport at 0, 0 with the depth range in force, which comes back after.
void TRendererImpl::ClearWithin(int32_t width, int32_t height, uint32_t flags, uint32_t argb,
                                float z) {
    gpu::Device* device = Device();
    if (!device) return;
    // Copying the device viewport keeps its depth range while the position and size change for the
    // clear.
    const gpu::Viewport saved = m_deviceViewport;
    gpu::Viewport whole = saved;
    whole.x = whole.y = 0;
    whole.width = static_cast<uint32_t>(std::max(width, 0));
    whole.height = static_cast<uint32_t>(std::max(height, 0));
    if (const auto result = device->SetViewport(whole)) ReportDxError(result);
    if (const auto result = device->Clear(flags, argb, z, 0)) ReportDxError(result);
    if (const auto result = device->SetViewport(saved)) ReportDxError(result);
}

void TRendererImpl::GetMousePosition(int32_t& x, int32_t& y) {
    // Zeroed first, so if the platform call leaves them untouched the result is 0, 0 minus the
    // offset.
    x = y = 0;
    platform::FrameLayer::Get().GetMousePosition(x, y);
    ToGameArea(x, y);
}

void TRendererImpl::ToGameArea(int32_t& x, int32_t& y) {
    const auto [offsetX, offsetY] = ScreenOffset();
    x -= offsetX;
    y -= offsetY;
}

void TRendererImpl::SetMousePosition(int32_t& x, int32_t& y) {
    // An x of -1 only reads the position. Either way, both arguments come back holding the
    // position read back, shifted into the game area.
    if (x != -1) platform::FrameLayer::Get().SetMousePosition(x, y);
    GetMousePosition(x, y);
}

} // namespace KS50
