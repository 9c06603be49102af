#pragma once
// The renderer's device half: the desired and the current device state, the
// setters that write the desired one, ApplyState that sends the differences,
// and the caches of raw state values that drop calls changing nothing.

#include <cstdint>

#include "engine/base/kstring.h"
#include "engine/base/matrix.h"
#include "engine/render/blendmodes.h"
#include "engine/render/deviceevent.h"
#include "engine/render/devicestate.h"
#include "engine/render/rect.h"
#include "engine/render/vertexarray.h"
#include "platform/gpu/states.h"
#include "platform/gpu/types.h"

namespace platform::gpu {
class Device;
}

namespace KS50 {

class TDxTextureData;
class TPlatformScreen;
class TSurfaceTexture;

// Whether an adapter quirk applies, found once from the adapter's name.
enum class TAdapterQuirk : int32_t { Applies = 0, DoesNotApply = 1, NotKnown = 2 };

class TRendererImpl {
public:
    TRendererImpl();
    ~TRendererImpl();
    TRendererImpl(const TRendererImpl&) = delete;
    TRendererImpl& operator=(const TRendererImpl&) = delete;

    // The one implementation, or null.
    static TRendererImpl* Instance();

    // Platform entry points; they work with or without an implementation.
    // The screen rectangle becomes (0, 0, width, height) and the viewport with it.
    static void SetScreenSize(int32_t width, int32_t height);
    // The platform whose letterbox offset and viewport scale apply; null for none.
    static void SetPlatformScreen(TPlatformScreen* screen);
    static TPlatformScreen* GetPlatformScreen();
    // Video-memory statistics of the device's resource manager. OpenGL keeps
    // none, so enabling only says so in the log and the report has nothing to say.
    static void EnableResourceStats(bool enable);
    static void ReportResourceStats() {}
    // The hardware cursor takes the texture's pixels; without a texture nothing changes.
    static void SetCursor(const TTextureRef& texture, int32_t hotX, int32_t hotY);
    // A reset makes the next ApplyState send every state again and clears a
    // lost device; the loader is paused from a lost event to the next reset;
    // the normalisation cube map is built at the reset-finished event after a reset.
    static void OnDeviceEvent(TDeviceEvent event);
    // False while the device is lost.
    static bool IsDeviceReady();
    // The cursor in the game area (ToGameArea); not scaled.
    static void GetMousePosition(int32_t& x, int32_t& y);
    // A point in client pixels to the game area: less the letterbox offset
    // while drawing to the screen.
    static void ToGameArea(int32_t& x, int32_t& y);
    // Moves the cursor there, unless x is -1; answers GetMousePosition.
    static void SetMousePosition(int32_t& x, int32_t& y);
    // The whole back buffer, letterbox borders included, to black: colour 0,
    // depth 1.0, stencil 0.
    static void ClearBackBuffer();

    // Setters: they write the desired state only.
    void SetShadeMode(int32_t mode) { m_desired.shadeMode = mode; }
    void SetBlendMode(int32_t mode) { m_desired.blendMode = mode; } // TBlendMode
    void SetFilter(int32_t filter) { m_desired.filter = filter; }
    void SetAddressModes(int32_t u, int32_t v, int32_t stage);
    void SetCullMode(int32_t mode) { m_desired.cullMode = mode; }
    void SetTexture(TTextureRef texture) { m_desired.texture = std::move(texture); }
    void SetRampTexture(TTextureRef texture) { m_desired.rampTexture = std::move(texture); }
    void SetDepthWrite(bool on) { m_desired.depthWrite = on; }
    void SetDepthTest(bool on) { m_desired.depthTest = on; }
    void SetColorWrite(bool on) { m_desired.colorWrite = on; }
    void SetAlphaWrite(bool on) { m_desired.alphaWrite = on; }
    void SetAlphaTestRef(uint8_t reference) { m_desired.alphaTestRef = reference; }
    void SetAmbientColor(const TColor& color) { m_desired.ambient = color; }
    void SetMaterial(const TMaterial& material) { m_desired.material = material; }
    // Past the end, the list first grows with default lights.
    void SetLight(uint32_t index, const TLight& light);

    TTextureRef GetTexture() const { return m_desired.texture; }
    const TDeviceState& GetDesiredState() const { return m_desired; }
    const TDeviceState& GetCurrentState() const { return m_current; }

    // Brings the device in line with the desired state; nothing while the
    // device is lost or missing.
    void ApplyState();

    // Each sends a value only when its cache entry holds another one.
    void SetRenderStateCached(platform::gpu::RenderState state, uint32_t value);
    void SetTextureStageStateCached(uint32_t stage, platform::gpu::TextureStageState type,
                                    uint32_t value);
    void SetSamplerStateCached(uint32_t sampler, platform::gpu::SamplerState type, uint32_t value);
    // Forgets every cached value, so the next of each is sent.
    static void InvalidateStateCaches();

    bool IsMirage3Adapter();
    bool IsRadeon9600XTAdapter();

    // The texture data that holds a texture's pixels; null when none does.
    TDxTextureData* ResolveTextureData(const TTextureRef& texture);
    static TSurfaceTexture* CastToSurfaceTexture(const TTextureRef& texture);
    // What the device asks of texture sizes: sides that are powers of two,
    // and equal sides.
    static bool DeviceNeedsPow2Textures();
    static bool DeviceNeedsSquareTextures();

    // Draw submission: `type` is a primitive type (2 line list, 3 line strip,
    // 4 triangle list, 5 triangle strip, 6 triangle fan, 1 point list).
    static int32_t VertexStride(int32_t kind);
    int32_t GetMaxPrimitiveCount() const;
    void DrawVertices(int32_t type, const TVertexArray& array);
    void DrawIndexedVertices(int32_t type, const TVertexArray& array, const uint16_t* indices,
                             int32_t count);
    // Applies the state and picks the pipeline; returns the primitive count.
    int32_t PrepareDraw(int32_t kind, int32_t type, int32_t count);
    void SetVertexFormat(int32_t kind);
    void SetWireframe(bool on);
    void AfterDraw(int32_t kind);
    void SetLightingShaders();
    void BeginLightingShaderPath();
    // Fills a rectangle already offset and clipped: in a target texture's
    // pixels, or as an opaque quad.
    void FillRect(uint32_t left, uint32_t top, uint32_t right, uint32_t bottom, const TColor& color,
                  const TTextureRef& target);
    // Stores the viewport (in the target's pixels) and sends it clamped to the
    // screen, moved by the letterbox offset and scaled; without a device, or
    // when the device refuses it, the viewport stays as it was.
    void SetViewport(int32_t left, int32_t top, int32_t right, int32_t bottom);
    TRect GetViewport() const { return m_viewport; }
    // Stores the clip; the scissor test is on unless the clip covers the screen.
    void SetClipRect(const TRect& clip);
    // The normalisation cube map; 0 while there is none.
    platform::gpu::TextureHandle GetNormalCubeMap() const { return m_cubeMap; }

    // Frame hooks of the front end.
    bool BeginDraw();
    void EndDraw();
    void AfterEndDraw(bool flag);
    bool Begin2d();
    bool Begin3d();
    void End2d() {}
    void End3d() {}
    bool BeginRenderTarget(const TTextureRef& target);
    void EndRenderTarget();

    // Transforms, sent to the device as they are. The getters leave the
    // matrix as it is without a device.
    void SetWorldMatrix(const TMat4& matrix);
    void SetViewMatrix(const TMat4& matrix);
    void SetProjectionMatrix(const TMat4& matrix);
    void GetWorldMatrix(TMat4& matrix) const;
    void GetViewMatrix(TMat4& matrix) const;
    void GetProjectionMatrix(TMat4& matrix) const;
    // A projection that maps the visible part of the viewport to its pixels.
    void SetOrthoProjection(float zNear, float zFar);
    // Clears the depth of the whole screen rectangle to z.
    void ClearZBuffer(float z);

    // "gfxnull": "1" without a device or while shutting down, else "0".
    KString GetOption(const KString& name) const;
    // "failure" logs the value; other names are ignored.
    void SetOption(const KString& name, const KString& value);

private:
    friend class TDeviceStateSave;

    platform::gpu::Device* Device() const;
    void ClearWithin(int32_t width, int32_t height, uint32_t flags, uint32_t argb, float z);
    void HandleDeviceEvent(TDeviceEvent event);
    void BindTarget();
    void BuildNormalCubeMap();
    void ReleaseNormalCubeMap();
    void ResumeLoader();
    void CaptureFrame();
    void ReadBackBuffer(TColor32* pixels, int32_t width, int32_t height);
    void SetProgram(platform::gpu::Program program);
    void SetLightingConstants();
    void FillQuad(uint32_t left, uint32_t top, uint32_t right, uint32_t bottom,
                  const TColor& color);
    void ApplyTexture(bool& stageChanged);
    bool ApplyShadeMode(int32_t mode);
    bool ApplyBlendMode(int32_t mode);
    bool ApplyAccumulateBlend();
    bool ApplyAlphaTest(int32_t reference);
    bool ApplyFilter(int32_t filter);
    bool ApplyCullMode(int32_t mode);
    void ApplyAddressModes();
    void SetupTextureStages();
    void ApplyDepth();
    void ApplyLights();
    void ApplyLight(uint32_t index);
    void ApplyMaterial();
    void SetTransform(uint32_t type, const TMat4& matrix);
    void GetTransform(uint32_t type, TMat4& matrix) const;
    bool SendViewport();
    bool IsAdapter(TAdapterQuirk& answer, const char* name);

    TDeviceState m_desired;
    TDeviceState m_current;
    TAdapterQuirk m_mirage3 = TAdapterQuirk::NotKnown;
    TAdapterQuirk m_radeon9600XT = TAdapterQuirk::NotKnown;
    bool m_deviceLost = false;
    uint32_t m_vertexFormat = 0;
    int32_t m_program = -1; // last program sent; -1 unknown
    TRect m_screenRect;
    TRect m_savedScreenRect;
    TRect m_viewport; // the last sent, in the target's pixels
    TRect m_clipRect;
    platform::gpu::Viewport m_deviceViewport; // as the device has it
    bool m_savedBackBuffer = false;           // a render target is active
    struct {
        platform::gpu::TextureHandle texture = 0;
        uint32_t width = 0, height = 0;
        bool ownDepth = false;
    } m_target; // the active render target
    platform::gpu::TextureHandle m_cubeMap = 0;
    TDeviceEvent m_lastDeviceEvent = TDeviceEvent::ResetFinished;
    bool m_loaderPaused = false;
};

// Keeps the desired device state of its scope's start and restores it at the end.
class TDeviceStateSave {
public:
    explicit TDeviceStateSave(TRendererImpl& impl) : m_impl(impl), m_saved(impl.m_desired) {}
    ~TDeviceStateSave() { m_impl.m_desired = m_saved; }
    TDeviceStateSave(const TDeviceStateSave&) = delete;
    TDeviceStateSave& operator=(const TDeviceStateSave&) = delete;

private:
    TRendererImpl& m_impl;
    TDeviceState m_saved;
};

} // namespace KS50
