#pragma once
// The renderer's front end: one process-wide object through which everything
// draws. It runs the frame states (a frame, 2D or 3D inside it, or a render
// target), holds the frame mutex that serialises drawing with texture work,
// the options and the per-frame statistics with their overlay.

#include <memory>

#include "engine/base/color.h"
#include "engine/base/kstring.h"
#include "engine/base/matrix.h"
#include "engine/render/effect.h"
#include "engine/render/rect.h"
#include "engine/render/texture.h"

namespace KS50 {

struct TRendererData;
class TRendererImpl;

class TRenderer {
public:
    TRenderer();
    ~TRenderer();
    TRenderer(const TRenderer&) = delete;
    TRenderer& operator=(const TRenderer&) = delete;

    // The renderer, made on first use.
    static TRenderer* Instance();
    // Null when none has been made.
    static TRenderer* Existing();
    // The only way the renderer ends: the run's shutdown calls it before the
    // device goes; a process that exits without it leaves the renderer alone.
    static void Destroy();

    // Starts a frame, holding the frame mutex; false (mutex released) when the
    // device cannot draw.
    bool BeginDraw();
    // Ends the frame and releases the mutex; the flag goes to the implementation.
    void EndDraw(bool flag);
    // Each logs and answers false when misused (see the log texts).
    bool Begin2d();
    void End2d();
    bool Begin3d();
    void End3d();
    // Draws into a render-target texture instead of the screen; false inside a
    // frame or when the target cannot be used.
    bool BeginRenderTarget(const TTextureRef& target);
    void EndRenderTarget();

    bool IsIn2d() const;
    bool IsIn3d() const;
    // In a frame or in a render target.
    bool IsDrawing() const;
    bool IsDrawingToScreen() const;

    // "fps", "initcache", "width" and "height" here; every name but
    // "initcache" also goes to the implementation.
    void SetOption(const KString& name, const KString& value);
    KString GetOption(const KString& name) const;
    // Returns true when the overlay is now off.
    bool ToggleStatsOverlay();

    // Accepts only a surface texture of the root window's size; empty clears.
    void SetCaptureTexture(const TTextureRef& texture);
    TTextureRef GetCaptureTexture() const;

    void SetEffect(const TEffectRef& effect);
    void SetWorldMatrix(const TMat4& matrix);
    void SetViewMatrix(const TMat4& matrix);
    void SetProjectionMatrix(const TMat4& matrix);
    void SetOrthoProjection(float zNear, float zFar);
    void ClearZBuffer(float z);
    // Fills a rectangle of the viewport, or of a target texture.
    void FillRect(const TRect& rect, const TColor& color, const TTextureRef& target);

    void PushViewport(const TRect& viewport);
    void PopViewport();
    TRect GetViewport() const;
    void PushClipRect(const TRect& clip);
    void PopClipRect();

    TRendererImpl* GetImpl() const { return m_impl.get(); }
    TRendererData* GetData() const { return m_data.get(); }

private:
    bool CheckCanBegin(const char* in2dMessage, const char* in3dMessage,
                       const char* outsideMessage) const;
    void ResetDefault2dEffect();
    void FillRenderTarget(const TRect& rect, const TColor& color, const TTextureRef& target);
    void RestoreIdentityMatrices();
    void UpdateStatistics();
    void ReportFrameRate(uint32_t now);
    void DrawStatsOverlay();

    std::unique_ptr<TRendererData> m_data;
    std::unique_ptr<TRendererImpl> m_impl;
};

// Ends 2D drawing when it goes, if `began` says this scope began it.
struct TRender2dScope {
    ~TRender2dScope();
    bool began = false;
};

} // namespace KS50
