// The renderer front end's drawing operations: effects, transforms, the clip
// and viewport stacks, rectangle fills and the two draw calls.
#include <algorithm>

#include "engine/base/log.h"
#include "engine/render/renderer.h"
#include "engine/render/rendererdata.h"
#include "engine/render/rendererimpl.h"

namespace KS50 {

namespace {

// Clamps a rectangle into (0, 0, width, height).
TRect ClampTo(const TRect& r, int32_t width, int32_t height) {
    // Example: (-5, 10, 700, 20) clamped to 640x480 becomes (0, 10, 640, 20).
    return {std::max(r.left, 0), std::max(r.top, 0), std::min(r.right, width),
            std::min(r.bottom, height)};
}

} // namespace

// ---- effects and transforms

void TRenderer::SetEffect(const TEffectRef& effect) {
    // In 2D the default 2D effect that Begin2d installed stays in force.
    if (m_data->in2d) return;
    // The batch is sent only when the effect changes, so batches with one effect can build up.
    if (effect != m_data->effect) m_data->drawCache->Flush();
    m_data->effect = effect;
}

T2dEffectRef TRenderer::GetDefault2dEffect() const {
    return m_data->default2dEffect;
}

void TRenderer::SetWorldMatrix(const TMat4& matrix) {
    m_data->drawCache->Flush();
    // The flag is cleared even for an identity matrix; RestoreIdentityMatrices then sets the
    // identity again at the next Begin2d.
    m_data->worldIdentity = false;
    m_impl->SetWorldMatrix(matrix);
}

void TRenderer::SetViewMatrix(const TMat4& matrix) {
    m_data->drawCache->Flush();
    m_data->viewIdentity = false;
    m_impl->SetViewMatrix(matrix);
}

void TRenderer::SetProjectionMatrix(const TMat4& matrix) {
    m_data->drawCache->Flush();
    // Any projection set by a caller makes the next Begin2d rebuild the orthographic one.
    m_data->projection2dSet = false;
    m_impl->SetProjectionMatrix(matrix);
}

void TRenderer::GetWorldMatrix(TMat4& matrix) const {
    m_impl->GetWorldMatrix(matrix);
}

void TRenderer::GetViewMatrix(TMat4& matrix) const {
    m_impl->GetViewMatrix(matrix);
}

void TRenderer::GetProjectionMatrix(TMat4& matrix) const {
    m_impl->GetProjectionMatrix(matrix);
}

void TRenderer::SetOrthoProjection(float zNear, float zFar) {
    m_data->drawCache->Flush();
    m_data->projection2dSet = false;
    m_impl->SetOrthoProjection(zNear, zFar);
}

void TRenderer::ClearZBuffer(float z) {
    m_data->drawCache->Flush();
    m_impl->ClearZBuffer(z);
}

TColor TRenderer::GetAmbientColor() const {
    return m_data->deviceState.ambient;
}

// ---- filling

void TRenderer::FillRect(const TRect& rect, const TColor& color, const TTextureRef& target) {
    m_data->drawCache->Flush();
    // A render-target texture is filled by drawing into it, and any other texture by the
    // implementation's fill directly.
    if (target && target->IsRenderTarget()) {
        FillRenderTarget(rect, color, target);
        return;
    }
    TRect r = rect;
    // The screen size comes from the "width" and "height" options.
    int32_t width = m_data->screenWidth, height = m_data->screenHeight;
    if (target) {
        width = target->GetWidth();
        height = target->GetHeight();
    } else {
        // On the screen the rectangle is relative to the viewport.
        const TRect viewport = GetViewport();
        // Example: viewport (100, 50, 400, 300) and rectangle (10, 10, 60, 30) give (110, 60, 160,
        // 80), which the intersection leaves as it is.
        r = {r.left + viewport.left, r.top + viewport.top, r.right + viewport.left,
             r.bottom + viewport.top};
        r.Intersect(r, viewport);
    }
    // Only a rectangle lying wholly past an edge is dropped; one that crosses an edge is clamped
    // next.
    if (r.left > width || r.top > height || r.right < 0 || r.bottom < 0) return;
    r = ClampTo(r, width, height);
    m_impl->FillRect(static_cast<uint32_t>(r.left), static_cast<uint32_t>(r.top),
                     static_cast<uint32_t>(r.right), static_cast<uint32_t>(r.bottom), color,
                     target);
    // The fill may leave other device state, so the next Begin2d sets the orthographic projection
    // again.
    m_data->projection2dSet = false;
}

void TRenderer::FillRenderTarget(const TRect& rect, const TColor& color,
                                 const TTextureRef& target) {
    // The viewport and clip are pushed to cover the whole target, so the FillRect call below,
    // given no target, offsets the rectangle by the target's origin (0, 0).
    const TRect whole{0, 0, target->GetWidth(), target->GetHeight()};
    PushViewport(whole);
    PushClipRect(whole);
    // BeginRenderTarget refuses inside a frame, so filling a render target this way works only
    // outside BeginDraw/EndDraw.
    if (BeginRenderTarget(target)) {
        FillRect(rect, color, TTextureRef());
        EndRenderTarget();
    } else {
        WriteLog("Attempt to draw to a render target texture with FillRect, and "
                 "BeginRenderTarget() failed");
    }
    PopClipRect();
    PopViewport();
}

// ---- viewports

void TRenderer::SetViewport(const TRect& viewport) {
    std::vector<TRect>& stack = m_data->viewports;
    // The batch is sent and the 2D projection marked stale only when the top rectangle changes,
    // but the implementation is told in every case.
    if (stack.empty() || stack.back() != viewport) {
        m_data->projection2dSet = false;
        m_data->drawCache->Flush();
        if (stack.empty())
            stack.push_back(viewport);
        else
            stack.back() = viewport;
    }
    m_impl->SetViewport(viewport.left, viewport.top, viewport.right, viewport.bottom);
}

void TRenderer::PushViewport(const TRect& viewport) {
    // The stack gets the implementation's current viewport, then SetViewport replaces the new top.
    // Example: [A] with B pushed becomes [A, A], then [A, B]; PopViewport sets A, giving [A, A],
    // then pops to [A].
    m_data->viewports.push_back(GetViewport());
    SetViewport(viewport);
}

void TRenderer::PopViewport() {
    std::vector<TRect>& stack = m_data->viewports;
    // The last entry is never popped.
    if (stack.size() < 2) return;
    SetViewport(stack[stack.size() - 2]);
    stack.pop_back();
}

TRect TRenderer::GetViewport() const {
    return m_impl->GetViewport();
}

// ---- clip rectangles

void TRenderer::SetClipRect(const TRect& clip) {
    std::vector<TRect>& stack = m_data->clipRects;
    // Cleared on every call, even when the rectangle doesn't change.
    m_data->projection2dSet = false;
    if (stack.empty() || stack.back() != clip) {
        m_data->drawCache->Flush();
        if (stack.empty())
            stack.push_back(clip);
        else
            stack.back() = clip;
    }
    m_impl->SetClipRect(stack.back());
}

void TRenderer::PushClipRect(const TRect& clip) {
    m_data->drawCache->Flush();
    // Unlike PushViewport, this pushes the new rectangle itself, leaving the one below as what
    // PopClipRect restores.
    m_data->clipRects.push_back(clip);
    m_impl->SetClipRect(clip);
}

void TRenderer::PopClipRect() {
    std::vector<TRect>& stack = m_data->clipRects;
    if (stack.size() < 2) return;
    m_data->drawCache->Flush();
    stack.pop_back();
    m_impl->SetClipRect(stack.back());
}

TRect TRenderer::GetClipRect() const {
    return m_data->clipRects.empty() ? TRect() : m_data->clipRects.back();
}

// ---- draw calls

void TRenderer::DrawVertices(int32_t type, const TVertexArray& array) {
    DrawPasses("DrawVertices called when not in Begin2d or Begin3d state", type, array, nullptr, 0);
}

void TRenderer::DrawIndexedVertices(int32_t type, const TVertexArray& array,
                                    const uint16_t* indices, int32_t count) {
    DrawPasses("DrawIndexedVertices called when not in Begin2d or Begin3d state", type, array,
               indices, count);
}

// Each pass binds its texture and applies its state; a pass that answers
// false draws by itself. Passes may change any state, so the batch is sent
// between them.
void TRenderer::DrawPasses(const char* misuse, int32_t type, const TVertexArray& array,
                           const uint16_t* indices, int32_t count) {
    // The draw is dropped outside 2D and 3D.
    if (!m_data->in2d && !m_data->in3d) {
        WriteLog(misuse);
        return;
    }
    TEffectRef pass = m_data->effect;
    // A change reported by the first pass sends the batch built under its old state first.
    if (pass && pass->CheckChanged()) m_data->drawCache->Flush();
    while (pass) {
        // The record resolves the pass's texture (slow gives none, animated gives its current
        // frame), and the implementation gets the result.
        m_impl->SetTexture(m_data->SetTexture(pass->GetTexture()));
        // A pass whose Apply answers false draws by itself through PostDraw; otherwise the
        // vertices join the draw cache's batch.
        if (!pass->Apply(*m_impl, *m_data))
            pass->PostDraw(*m_data, type, array, indices, count);
        else if (indices)
            m_data->drawCache->AddIndexed(type, array, indices, count);
        else
            m_data->drawCache->Add(type, array);
        pass = pass->GetNextPass();
        // The batch is sent before the next pass applies its own state.
        if (pass) m_data->drawCache->Flush();
    }
}

} // namespace KS50
