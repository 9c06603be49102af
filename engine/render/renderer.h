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
#include "engine/render/vertexarray.h"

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

    // Drawing operations (rendererdraw.cpp). Each flushes the draw cache
    // before it changes device state, and only when something changes.

    // Ignored in 2D, which always draws with the default 2D effect.
    void SetEffect(const TEffectRef& effect);
    T2dEffectRef GetDefault2dEffect() const;
    void SetWorldMatrix(const TMat4& matrix);
    void SetViewMatrix(const TMat4& matrix);
    void SetProjectionMatrix(const TMat4& matrix);
    void GetWorldMatrix(TMat4& matrix) const;
    void GetViewMatrix(TMat4& matrix) const;
    void GetProjectionMatrix(TMat4& matrix) const;
    // An orthographic projection over the current viewport.
    void SetOrthoProjection(float zNear, float zFar);
    void ClearZBuffer(float z);
    // The front end's own ambient colour, which it never changes.
    TColor GetAmbientColor() const;
    // Fills a rectangle of the viewport, or of a target texture; a rectangle
    // wholly outside is dropped.
    void FillRect(const TRect& rect, const TColor& color, const TTextureRef& target);

    // The stacks' tops are the rectangles in force; neither is popped below one entry.
    void SetViewport(const TRect& viewport);
    void PushViewport(const TRect& viewport);
    void PopViewport();
    TRect GetViewport() const;
    void SetClipRect(const TRect& clip);
    void PushClipRect(const TRect& clip);
    void PopClipRect();
    // (0, 0, 0, 0) when the stack is empty.
    TRect GetClipRect() const;

    // Draw a primitive (2 line list, 4 triangle list, 6 triangle fan) through
    // every pass of the current effect; only in 2D or 3D.
    void DrawVertices(int32_t type, const TVertexArray& array);
    void DrawIndexedVertices(int32_t type, const TVertexArray& array, const uint16_t* indices,
                             int32_t count);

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
    void DrawPasses(const char* misuse, int32_t type, const TVertexArray& array,
                    const uint16_t* indices, int32_t count);

    std::unique_ptr<TRendererData> m_data;
    std::unique_ptr<TRendererImpl> m_impl;
};

// Ends 2D drawing when it goes, if `began` says this scope began it.
struct TRender2dScope {
    ~TRender2dScope();
    bool began = false;
};

} // namespace KS50
