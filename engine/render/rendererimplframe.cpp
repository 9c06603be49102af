// The frame-level side of the renderer's device half: frames and the one-shot
// frame capture, render targets, device events with the loader pause and the
// normalisation cube map.
#include <algorithm>
#include <vector>

#include "engine/assets/loader.h"
#include "engine/base/log.h"
#include "engine/render/dxerror.h"
#include "engine/render/normalcubemap.h"
#include "engine/render/renderer.h"
#include "engine/render/rendererdata.h"
#include "engine/render/rendererimpl.h"
#include "engine/render/surfacetexture.h"
#include "platform/frame/framelayer.h"
#include "platform/gpu/device.h"

namespace KS50 {

namespace gpu = platform::gpu;

namespace {

// Any nonzero result counts as an error and is reported.
void Report(gpu::Result result) {
    if (result) ReportDxError(result);
}

} // namespace

bool TRendererImpl::BeginDraw() {
    gpu::Device* device = Device();
    // Returns true only when BeginScene succeeds. A lost device makes it, and every later draw,
    // fail until a Reset event clears m_deviceLost.
    if (!device || m_deviceLost) return false;
    const gpu::Result result = device->BeginScene();
    if (result == gpu::kErrorDeviceLost) {
        WriteLog("TRenderer::BeginDraw: D3DERR_DEVICELOST on BeginScene");
        m_deviceLost = true;
    } else {
        Report(result);
    }
    return result == gpu::kOk;
}

void TRendererImpl::EndDraw() {
    gpu::Device* device = Device();
    if (!device) return;
    Report(device->EndScene());
    TRenderer* renderer = TRenderer::Existing();
    // Capture runs after EndScene, once per request, because CaptureFrame clears the request when
    // it succeeds.
    if (renderer && renderer->GetCaptureTexture()) CaptureFrame();
}

// Copies the top-left of the back buffer into the capture texture, alpha
// opaque, and ends the request.
void TRendererImpl::CaptureFrame() {
    TRenderer* renderer = TRenderer::Existing();
    const TTextureRef capture = renderer->GetCaptureTexture();
    TColor32* pixels = nullptr;
    int32_t pitch = 0;
    // When the lock fails, the request is left set, so the next EndDraw tries again.
    if (!CastToSurfaceTexture(capture) || !capture->Lock(pixels, pitch, 0)) {
        WriteLog("Error getting the DX surface for a capture texture!");
        return;
    }
    const int32_t width = capture->GetWidth(), height = capture->GetHeight();
    std::vector<TColor32> frame(static_cast<size_t>(width) * height);
    ReadBackBuffer(frame.data(), width, height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            pixels[y * pitch + x] = TColor32(frame[y * width + x].argb | 0xFF000000u);
    capture->Unlock();
    renderer->SetCaptureTexture(TTextureRef());
}

// What the back buffer does not cover stays zero.
void TRendererImpl::ReadBackBuffer(TColor32* pixels, int32_t width, int32_t height) {
    gpu::Device* device = Device();
    int32_t bufferWidth = 0, bufferHeight = 0;
    platform::FrameLayer::Get().GetBackBufferSize(bufferWidth, bufferHeight);
    // Reads only the area both sizes share. For example, a 1024x768 request on an 800x600 back
    // buffer copies 800x600, and the rest stays as the zero-filled vector left it.
    const int32_t w = std::min(width, bufferWidth), h = std::min(height, bufferHeight);
    if (w <= 0 || h <= 0) return;
    // While a render target is bound, the back buffer is bound in its place so the read sees the
    // screen.
    if (m_savedBackBuffer) Report(device->SetRenderTarget(0, 0, 0, false));
    std::vector<uint32_t> rows(static_cast<size_t>(w) * h);
    if (const gpu::Result result = device->ReadTarget(0, 0, w, h, rows.data())) {
        ReportDxError(result);
        WriteLog("Failed to get a back buffer surface from DirectX");
    } else {
        // The source rows are w wide and the destination rows are width wide, so each copy is
        // indexed with its own stride.
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x)
                pixels[y * width + x] = TColor32(rows[y * w + x]);
    }
    // Back into the render target that is still being drawn to.
    if (m_savedBackBuffer) BindTarget();
}

// Binds the target recorded by BeginRenderTarget; ReadBackBuffer also calls it to rebind that
// target after reading.
void TRendererImpl::BindTarget() {
    Report(Device()->SetRenderTarget(m_target.texture, m_target.width, m_target.height,
                                     m_target.ownDepth));
}

void TRendererImpl::AfterEndDraw(bool) {}

// 2D drawing turns off specular and clipping, and 3D turns them back on; both always return true.
bool TRendererImpl::Begin2d() {
    SetRenderStateCached(gpu::SpecularEnable, 0);
    SetRenderStateCached(gpu::Clipping, 0);
    return true;
}

bool TRendererImpl::Begin3d() {
    SetRenderStateCached(gpu::SpecularEnable, 1);
    SetRenderStateCached(gpu::Clipping, 1);
    return true;
}

bool TRendererImpl::BeginRenderTarget(const TTextureRef& target) {
    TSurfaceTexture* surface = CastToSurfaceTexture(target);
    // Only surface textures created with the render-target flag can be drawn into.
    if (!surface || !(surface->GetData()->flags & TTextureData::kRenderTarget)) return false;
    gpu::Device* device = Device();
    if (!device) {
        WriteLog("BeginRenderTarget called with no D3D device active.");
        return false;
    }
    TDxTextureData* data = surface->GetData();
    const gpu::TextureHandle handle = data->GetDeviceTexture();
    m_savedBackBuffer = true;
    m_savedScreenRect = m_screenRect;
    // While the target is bound, the screen rectangle is the target's size, so viewports and
    // clears are clamped to it. The previous rectangle is kept for EndRenderTarget.
    m_screenRect = {0, 0, target->GetWidth(), target->GetHeight()};
    if (TRenderer* renderer = TRenderer::Existing()) renderer->PushViewport(m_screenRect);
    // The target gets its own depth buffer when its allocation is larger than its visible size,
    // for example 256 allocated for 200 shown, or when multisampling is on.
    const bool ownDepth = data->allocWidth > m_screenRect.right ||
                          data->allocHeight > m_screenRect.bottom ||
                          platform::FrameLayer::Get().GetDeviceSettings().multisample > 0;
    m_target = {handle, static_cast<uint32_t>(data->allocWidth),
                static_cast<uint32_t>(data->allocHeight), ownDepth};
    BindTarget();
    SetViewport(0, 0, m_screenRect.right, m_screenRect.bottom);
    // Returns whatever BeginDraw returns, so a lost device makes this fail after the target is
    // already bound.
    return BeginDraw();
}

void TRendererImpl::EndRenderTarget() {
    gpu::Device* device = Device();
    if (!device) {
        WriteLog("EndRenderTarget called with no D3D device active.");
        return;
    }
    // Undoes BeginRenderTarget in reverse order: end the scene, rebind the back buffer, then
    // restore the screen rectangle, the viewport stack and the viewport.
    EndDraw();
    if (m_savedBackBuffer) Report(device->SetRenderTarget(0, 0, 0, false));
    m_savedBackBuffer = false;
    m_screenRect = m_savedScreenRect;
    if (TRenderer* renderer = TRenderer::Existing()) renderer->PopViewport();
    SetViewport(m_screenRect.left, m_screenRect.top, m_screenRect.right, m_screenRect.bottom);
}

void TRendererImpl::HandleDeviceEvent(TDeviceEvent event) {
    using enum TDeviceEvent;
    // Reset resumes the loader before anything else. The checks below compare the event with the
    // previous one, which is only updated afterwards.
    if (event == Reset) ResumeLoader();
    // The cube map is built only on ResetFinished directly after Reset, and only if none exists.
    if (m_lastDeviceEvent == Reset && event == ResetFinished && !m_cubeMap) {
        BuildNormalCubeMap();
    } else if (event == Lost && m_lastDeviceEvent != Lost && !m_loaderPaused) {
        if (TLoader* loader = TLoader::Instance()) loader->Pause();
        m_loaderPaused = true;
    }
    m_lastDeviceEvent = event;
    if (event == Reset) {
        SetViewport(0, 0, m_screenRect.right, m_screenRect.bottom);
        // Turns off each light slot the desired state lists, so none stays on from before the
        // reset.
        if (gpu::Device* device = Device())
            for (uint32_t index = 0; index < m_desired.lights.size(); ++index)
                Report(device->LightEnable(index, false));
        // Clearing the current state, the caches and the program makes the next ApplyState and
        // SetProgram send everything again.
        m_current.Reset();
        InvalidateStateCaches();
        m_program = -1;
        // The device's transforms went with it: the front end sends its 2D set-up again.
        if (TRendererData* data = TRendererData::Instance())
            data->projection2dSet = data->preparedFor2d = false;
        // Nothing else would ever clear it, and the screen would stay black.
        m_deviceLost = false;
    }
    // These events drop the render-target binding, so later reads and EndRenderTarget do not try
    // to return to the back buffer.
    if (event == Created || event == Destroyed || event == Lost) m_savedBackBuffer = false;
    // The cube map is released on Destroyed or Lost; it is rebuilt on the next Reset followed by
    // ResetFinished.
    if (event == Destroyed || event == Lost) ReleaseNormalCubeMap();
}

void TRendererImpl::ResumeLoader() {
    if (!m_loaderPaused) return;
    m_loaderPaused = false;
    if (TLoader* loader = TLoader::Instance()) loader->Resume();
}

void TRendererImpl::BuildNormalCubeMap() {
    gpu::Device* device = Device();
    if (!device) return;
    Report(device->CreateCubeTexture(kNormalCubeEdge, m_cubeMap));
    // When creation fails, the handle stays 0 and the map is left unbuilt.
    if (!m_cubeMap) return;
    // One face buffer is reused for all six faces, each filled and uploaded in turn.
    std::vector<TColor32> face(kNormalCubeEdge * kNormalCubeEdge);
    for (int32_t index = 0; index < 6; ++index) {
        BuildNormalCubeFace(index, kNormalCubeEdge, face.data());
        Report(device->UploadTexture(m_cubeMap, index, kNormalCubeEdge, kNormalCubeEdge,
                                     gpu::Format::A8R8G8B8, &face[0].argb));
    }
}

void TRendererImpl::ReleaseNormalCubeMap() {
    if (!m_cubeMap) return;
    if (gpu::Device* device = Device()) device->ReleaseTexture(m_cubeMap);
    // Zeroing the handle lets a second call do nothing and lets BuildNormalCubeMap run again.
    m_cubeMap = 0;
}

} // namespace KS50
