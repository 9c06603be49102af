/*
 * Implements the renderer front end as a singleton made on first use, which owns its state record
 * and its implementation and forwards device work to the latter. A frame runs BeginDraw, any
 * number of Begin2d/End2d or Begin3d/End3d pairs, then EndDraw; a render target runs
 * BeginRenderTarget/EndRenderTarget and is refused inside a frame. Both hold the record's frame
 * mutex from their begin to their end. EndDraw sends the cached batch, updates the sixty-frame
 * statistics ring, may log the frame rate and may draw the overlay before the device frame ends.
 */
#include "renderer.h"

#include <algorithm>
#include <utility>

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/base/settingsmap.h"
#include "engine/base/timer.h"
#include "engine/render/blendmodes.h"
#include "engine/render/rendererdata.h"
#include "engine/render/rendererimpl.h"
#include "engine/render/texturetracker.h"

namespace KS50 {

namespace {

// Made on first use and destroyed only by Destroy, never by the exit of the
// process: static objects it reaches into (the texture tracker, textures held
// elsewhere) may already be gone then.
TRenderer* g_renderer = nullptr;
// When the frame rate was last logged; process-wide.
uint32_t g_lastReport = 0;

// Printed in the overlay's first line as four dot-separated numbers.
constexpr int32_t kVersion[4] = {5, 0, 12, 0};
constexpr float kOverlayRed[4] = {1.0f, 0.0f, 0.0f, 1.0f};

} // namespace

// The draw cache gets raw pointers to the record and the implementation, so both exist before it
// is made.
TRenderer::TRenderer()
    : m_data(std::make_unique<TRendererData>()), m_impl(std::make_unique<TRendererImpl>()) {
    m_data->drawCache = std::make_unique<TDrawCache>(m_data.get(), m_impl.get());
    m_data->default2dEffect = T2dEffect::Create();
}

// The tracker is reset while the implementation and the record still exist; the implementation
// then goes before the record, whose destructor releases the overlay and the draw cache.
TRenderer::~TRenderer() {
    TTextureTracker::Instance()->Reset();
    m_impl.reset();
    m_data.reset();
}

// Later calls return the same object until Destroy clears the pointer.
TRenderer* TRenderer::Instance() {
    if (!g_renderer) g_renderer = new TRenderer();
    return g_renderer;
}

TRenderer* TRenderer::Existing() {
    return g_renderer;
}

void TRenderer::Destroy() {
    // Existing() answers null while the renderer goes.
    delete std::exchange(g_renderer, nullptr);
}

// The mutex stays locked for the whole frame when the implementation answers true, so texture work
// that takes it through TRendererData::Instance waits until EndDraw.
bool TRenderer::BeginDraw() {
    TTextureTracker::Instance()->BeginFrame();
    m_data->frameMutex.Lock();
    m_data->inFrame = m_impl->BeginDraw();
    if (!m_data->inFrame) m_data->frameMutex.Unlock();
    return m_data->inFrame;
}

// The cached batch is sent before statistics are taken and the overlay is drawn, all while the
// frame and the mutex are still held; the mutex is released before AfterEndDraw gets the flag.
void TRenderer::EndDraw(bool flag) {
    m_data->drawCache->Flush();
    UpdateStatistics();
    if (m_data->overlayOn) DrawStatsOverlay();
    m_impl->EndDraw();
    m_data->inFrame = false;
    m_data->frameMutex.Unlock();
    m_impl->AfterEndDraw(flag);
}

bool TRenderer::Begin2d() {
    if (!CheckCanBegin("Begin2d called when already in Begin2d state",
                       "Begin2d called when already in Begin3d state",
                       "ERROR: Calling Begin2d outside of a BeginDraw or BeginRenderTarget block!"))
        return false;
    // SetEffect runs before in2d is set, since it ignores calls made in 2D.
    SetEffect(m_data->default2dEffect);
    // Reset on every Begin2d, so state that callers changed on the shared default effect during an
    // earlier 2D block does not carry over.
    ResetDefault2dEffect();
    RestoreIdentityMatrices();
    // The implementation's Begin2d runs only when not already prepared; Begin3d clears the flag,
    // so a run of 2D blocks with no 3D between them prepares once.
    if (!m_data->preparedFor2d) m_data->preparedFor2d = m_impl->Begin2d();
    m_data->in2d = m_data->preparedFor2d;
    // SetProjectionMatrix, SetOrthoProjection, SetViewport, SetClipRect and FillRect clear this
    // flag, so the orthographic projection is rebuilt only after one of them; the flag is set
    // after SetOrthoProjection because that call clears it too.
    if (!m_data->projection2dSet) {
        SetOrthoProjection(0.0f, 1.0f);
        m_data->projection2dSet = true;
    }
    return m_data->in2d;
}

void TRenderer::End2d() {
    if (!m_data->in2d) {
        WriteLog("End2d called when not in Begin2d state");
        return;
    }
    // A call outside a frame is only logged; the implementation is still told to end 2D.
    if (!IsDrawing()) WriteLog("ERROR: Calling End2d after EndDraw or EndRenderTarget!");
    m_impl->End2d();
    RestoreIdentityMatrices();
    m_data->in2d = false;
}

bool TRenderer::Begin3d() {
    if (!CheckCanBegin("Begin3d called when already in Begin2d state",
                       "Begin3d called when already in Begin3d state",
                       "ERROR: Calling Begin3d outside of a BeginDraw or BeginRenderTarget block!"))
        return false;
    // Makes the next Begin2d call the implementation's Begin2d again.
    m_data->preparedFor2d = false;
    SetViewMatrix(TMat4());
    SetWorldMatrix(TMat4());
    // This also clears projection2dSet, so the next Begin2d sets the orthographic projection
    // again.
    SetProjectionMatrix(TMat4());
    m_data->in3d = m_impl->Begin3d();
    return m_data->in3d;
}

void TRenderer::End3d() {
    if (!m_data->in3d) {
        WriteLog("End3d called when not in Begin3d state");
        return;
    }
    if (!IsDrawing()) WriteLog("Calling End3d after EndDraw or EndRenderTarget!");
    m_impl->End3d();
    SetWorldMatrix(TMat4());
    SetViewMatrix(TMat4());
    m_data->in3d = false;
}

bool TRenderer::BeginRenderTarget(const TTextureRef& target) {
    // The pending batch goes to the current destination before anything switches; inside a frame
    // or another target the call fails without touching the mutex.
    m_data->drawCache->Flush();
    if (IsDrawing()) return false;
    m_data->frameMutex.Lock();
    m_data->inRenderTarget = true;
    // The implementation's answer replaces the true set just before, and inFrame follows it so
    // that IsDrawing matches whether the mutex is held.
    m_data->inRenderTarget = m_impl->BeginRenderTarget(target);
    m_data->inFrame = m_data->inRenderTarget;
    if (!m_data->inRenderTarget) m_data->frameMutex.Unlock();
    ClearZBuffer(1.0f);
    return m_data->inRenderTarget;
}

// The render-target flag goes first, so that the screen's viewport, restored
// by the implementation, gets the letterbox offset again.
void TRenderer::EndRenderTarget() {
    m_data->drawCache->Flush();
    m_data->inRenderTarget = false;
    m_impl->EndRenderTarget();
    m_data->inFrame = false;
    m_data->frameMutex.Unlock();
}

bool TRenderer::IsIn2d() const {
    return m_data->in2d;
}
bool TRenderer::IsIn3d() const {
    return m_data->in3d;
}
bool TRenderer::IsDrawing() const {
    return m_data->inFrame || m_data->inRenderTarget;
}
bool TRenderer::IsDrawingToScreen() const {
    return !m_data->inRenderTarget;
}

void TRenderer::SetOption(const KString& name, const KString& value) {
    // "initcache" re-initialises the draw cache and, unlike every other name, is not forwarded.
    if (name == KString("initcache")) {
        m_data->drawCache->Init();
        return;
    }
    // Any value whose integer is non-zero turns the frame-rate log on.
    if (name == KString("fps")) m_data->logFrameRate = value.ToInt() != 0;
    if (name == KString("width")) m_data->screenWidth = value.ToInt();
    if (name == KString("height")) m_data->screenHeight = value.ToInt();
    m_impl->SetOption(name, value);
}

KString TRenderer::GetOption(const KString& name) const {
    return m_impl->GetOption(name);
}

bool TRenderer::ToggleStatsOverlay() {
    m_data->overlayOn = !m_data->overlayOn;
    // Answers the inverse of the new state: true means the overlay is now off.
    return !m_data->overlayOn;
}

// No texture is a surface texture yet, so only clearing is accepted.
void TRenderer::SetCaptureTexture(const TTextureRef& texture) {
    if (!texture) m_data->captureTexture.reset();
}

TTextureRef TRenderer::GetCaptureTexture() const {
    return m_data->captureTexture;
}

// ---- helpers

bool TRenderer::CheckCanBegin(const char* in2dMessage, const char* in3dMessage,
                              const char* outsideMessage) const {
    // The checks run in this order, so a call made in 2D reports the 2D message even outside a
    // frame; beginning is allowed only when none matches.
    const char* message = m_data->in2d   ? in2dMessage
                          : m_data->in3d ? in3dMessage
                          : !IsDrawing() ? outsideMessage
                                         : nullptr;
    if (message) WriteLog(message);
    return !message;
}

// Sprites draw with colour and alpha written, clamped, blended normally,
// linearly filtered, with no depth and no culling.
void TRenderer::ResetDefault2dEffect() {
    T2dEffect& effect = *m_data->default2dEffect;
    effect.SetColorWrite(true);
    effect.SetAlphaWrite(true);
    effect.SetAddressU(0);
    effect.SetAddressV(0);
    effect.SetBlendMode(kBlendNormal);
    effect.SetFilter(1);
    effect.SetDepthTest(false);
    effect.SetDepthWrite(false);
    effect.SetCullMode(kCullNone);
}

void TRenderer::RestoreIdentityMatrices() {
    // Each matrix is set only when its flag shows that another one was set since, so repeated
    // Begin2d calls don't flush the batch to set identical matrices.
    if (!m_data->viewIdentity) {
        SetViewMatrix(TMat4());
        m_data->viewIdentity = true;
    }
    if (!m_data->worldIdentity) {
        SetWorldMatrix(TMat4());
        m_data->worldIdentity = true;
    }
}

void TRenderer::UpdateStatistics() {
    TRendererData& d = *m_data;
    const uint32_t now = GetTimer();
    // (statIndex + 59) % 60 is the slot before this one, which holds the previous frame's end; at
    // statIndex 0 it reads slot 59.
    d.lastFrameMs = now - d.frameEnds[(d.statIndex + 59) % TRendererData::kStatFrames];
    d.frameEnds[d.statIndex] = now;
    d.frameThrash[d.statIndex] =
        static_cast<uint32_t>(TTextureTracker::Instance()->GetFrameThrash());
    d.statIndex = (d.statIndex + 1) % TRendererData::kStatFrames;
    // The rest runs once every sixty frames, when the index wraps to 0.
    if (d.statIndex != 0) return;
    // The stamp at 0 ends the first of these frames: 59 intervals.
    d.framesPerSecond = 60000.0f / static_cast<float>(now - d.frameEnds[0]);
    // Example: if now - frameEnds[0] is 1000 ms, framesPerSecond is 60000 / 1000 = 60. The log
    // comes at most about once a second, timed by the process-wide g_lastReport.
    if (now - g_lastReport > 1000) ReportFrameRate(now);
}

void TRenderer::ReportFrameRate(uint32_t now) {
    TRendererData& d = *m_data;
    uint64_t sum = 0;
    // Summed in 64 bits, since sixty 32-bit counts can overflow 32 bits.
    for (const uint32_t thrash : d.frameThrash)
        sum += thrash;
    d.averageThrash = static_cast<float>(sum);
    d.maxThrash = *std::max_element(std::begin(d.frameThrash), std::end(d.frameThrash));
    const int32_t virtualVram = GetSetting("virtualvram").ToInt();
    // Averaged over the sixty frames; the log divides it by 1024 for kB, shifts the maximum right
    // by 10, and divides the setting by 1048576.
    d.averageThrash /= 60.0f;
    if (d.logFrameRate)
        WriteLog(Format("fps: %5.2f | avg thrash: %9.1fkB", d.framesPerSecond,
                        d.averageThrash / 1024.0f) +
                 Format("  max thrash: %dkB @ virtual VRAM capacity %dMb",
                        static_cast<int>(d.maxThrash >> 10), virtualVram / 1048576));
    g_lastReport = now;
}

void TRenderer::DrawStatsOverlay() {
    TRendererData& d = *m_data;
    // Made on first use and kept in the record, which releases it in its destructor.
    if (!d.overlayText) {
        const TColor red(kOverlayRed[0], kOverlayRed[1], kOverlayRed[2], kOverlayRed[3]);
        d.overlayText = TTextGraphic::Create("", 512, 512, 0, "", 16, &red);
    }
    const int32_t sprites = GetSetting("current_sprite_count").ToInt();
    const char* label = GetSettingBool("cheatmode") ? "CHEAT" : "";
    const KString text =
        Format("Kestrel Version %d.%d.", kVersion[0], kVersion[1]) +
        Format("%d.%d ", kVersion[2], kVersion[3]) +
        Format("%s<br>%4.1f FPS", label, d.framesPerSecond) +
        Format("<tab pos='75'>%dms<tab pos='140'>Sprites: %d<br>", d.lastFrameMs, sprites) +
        Format("Mem: %dkB<tab pos='140'>AvgTexThrash: %dkB<br>", GetMemoryInUse() / 1024,
               d.averageThrash / 1024.0f) +
        Format("MaxMem: %dkB<tab pos='140'>MaxTexThrash: %dkB<br>", GetMemoryPeak() / 1024,
               static_cast<int>(d.maxThrash >> 10));
    // Normally reached from EndDraw outside 2D; if the caller is still in 2D, Begin2d logs and
    // fails and End2d is skipped, so the caller's block stays open.
    const bool began = Begin2d();
    FillRect(TRect{0, 0, 320, 64}, TColor(0.0f, 0.0f, 0.0f, 0.0f), TTextureRef());
    d.overlayText->SetText(text);
    d.overlayText->Draw(TVec2(0.0f, 0.0f), 512, 1.0f, 1.0f, TTextureRef());
    if (began) End2d();
}

TRender2dScope::~TRender2dScope() {
    if (began) TRenderer::Instance()->End2d();
    // Cleared so that this scope ends 2D at most once.
    began = false;
}

} // namespace KS50
