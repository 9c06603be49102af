/*
 * Keeps two copies of the device state: the desired one, which the setters write, and the current
 * one, which records what the device was last sent. ApplyState compares them field by field and
 * sends only the fields that differ. A field is copied to current either at once or only when its
 * Apply helper reports success, in which case a failed send is tried again on the next ApplyState.
 * Three file-scope caches of raw render, texture-stage and sampler values let the Set…Cached
 * methods drop calls that repeat the last value sent. The static entry points reach the live
 * renderer through g_impl and the screen-size and readiness globals, so they also work before a
 * renderer exists.
 */
#include "rendererimpl.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/base/settingsmap.h"
#include "engine/render/blendmodes.h"
#include "engine/render/dxerror.h"
#include "engine/render/animatedtexture.h"
#include "engine/render/dxtexturedata.h"
#include "engine/render/proxytexture.h"
#include "engine/render/surfacetexture.h"
#include "platform/frame/cursor.h"
#include "platform/frame/framelayer.h"
#include "platform/gpu/device.h"

namespace KS50 {

namespace gpu = platform::gpu;

namespace {

// The live renderer. Each constructor sets it; the destructor clears it only if it still points at
// the object being destroyed, so a newer instance is kept.
TRendererImpl* g_impl = nullptr;
// OnDeviceEvent sets it true at ResetFinished and false at Destroyed or Lost; other events leave
// it as it is.
bool g_deviceReady = false;
// The last size given to SetScreenSize. The constructor reads it, so a renderer made after that
// call starts with the right screen rectangle.
int32_t g_screenWidth = 0, g_screenHeight = 0;

// Raw values last sent, by state number; stages and samplers take 64 each.
constexpr int32_t kStatesPerStage = 64;
// Indexed directly by the render-state number, so SetRenderStateCached drops any state numbered
// 256 or above.
int32_t g_renderStateCache[256];
// The entry for stage s and state t is at s*64+t; for example, stage 1, state 3 is entry 67.
int32_t g_stageStateCache[gpu::kMaxTextureStages * kStatesPerStage];
int32_t g_samplerStateCache[gpu::kMaxSamplers * kStatesPerStage];

// True when the entry held another value; it holds `value` afterwards.
bool UpdateCache(int32_t& entry, uint32_t value) {
    // The value is kept by its bits, so 0xFFFFFFFF is stored as -1 and still matches when the same
    // value is sent again.
    if (entry == static_cast<int32_t>(value)) return false;
    entry = static_cast<int32_t>(value);
    return true;
}

// Row i of the TMat4 becomes m[i], with x, y, z and w as columns 0 to 3; nothing is transposed.
gpu::Matrix ToDeviceMatrix(const TMat4& matrix) {
    gpu::Matrix out;
    for (int row = 0; row < 4; ++row) {
        out.m[row][0] = matrix[row].x;
        out.m[row][1] = matrix[row].y;
        out.m[row][2] = matrix[row].z;
        out.m[row][3] = matrix[row].w;
    }
    return out;
}

uint32_t AddressValue(int32_t mode) {
    // Mode 1 wraps and mode 2 mirrors; any other value, 0 included, clamps.
    return mode == 1 ? gpu::AddressWrap : mode == 2 ? gpu::AddressMirror : gpu::AddressClamp;
}

gpu::ColorValue ToColorValue(const TColor& c) {
    return {c.r, c.g, c.b, c.a};
}

gpu::Light ToDeviceLight(const TLight& light) {
    gpu::Light out;
    // Type 1 is a point light, 2 a spot light, and any other value directional.
    out.type = light.type == 1   ? gpu::LightType::Point
               : light.type == 2 ? gpu::LightType::Spot
                                 : gpu::LightType::Directional;
    out.diffuse = ToColorValue(light.diffuse);
    out.specular = ToColorValue(light.specular);
    out.ambient = ToColorValue(light.ambient);
    out.position = {light.position.x, light.position.y, light.position.z};
    out.direction = {light.direction.x, light.direction.y, light.direction.z};
    out.range = light.range;
    out.attenuation0 = light.attenuation0;
    out.attenuation1 = light.attenuation1;
    out.attenuation2 = light.attenuation2;
    out.theta = light.theta;
    out.phi = light.phi;
    // Falloff is fixed at 1 whatever the TLight holds.
    out.falloff = 1.0f;
    return out;
}

gpu::Material ToDeviceMaterial(const TMaterial& m) {
    return {ToColorValue(m.diffuse), ToColorValue(m.ambient), ToColorValue(m.specular),
            ToColorValue(m.emissive), m.power};
}

} // namespace

// The screen rectangle comes from the last SetScreenSize, or is 0x0 before any call. Invalidating
// the caches makes the first value of every cached state reach the device, whatever an earlier
// renderer left in the shared tables.
TRendererImpl::TRendererImpl() : m_screenRect{0, 0, g_screenWidth, g_screenHeight} {
    g_impl = this;
    InvalidateStateCaches();
}

TRendererImpl::~TRendererImpl() {
    ResumeLoader();
    ReleaseNormalCubeMap();
    if (g_impl == this) g_impl = nullptr;
}

TRendererImpl* TRendererImpl::Instance() {
    return g_impl;
}

void TRendererImpl::SetScreenSize(int32_t width, int32_t height) {
    g_screenWidth = width;
    g_screenHeight = height;
    // The globals are always updated. While a render target is active, the live renderer's screen
    // rectangle and viewport are left alone.
    if (!g_impl || g_impl->m_savedBackBuffer) return;
    g_impl->m_screenRect = {0, 0, width, height};
    g_impl->SetViewport(0, 0, width, height);
}

void TRendererImpl::OnDeviceEvent(TDeviceEvent event) {
    // Readiness is updated before the event is forwarded. Without a renderer, only a Reset does
    // more: it invalidates the shared caches.
    if (event == TDeviceEvent::ResetFinished) g_deviceReady = true;
    if (event == TDeviceEvent::Destroyed || event == TDeviceEvent::Lost) g_deviceReady = false;
    if (g_impl)
        g_impl->HandleDeviceEvent(event);
    else if (event == TDeviceEvent::Reset)
        InvalidateStateCaches();
}

bool TRendererImpl::IsDeviceReady() {
    return g_deviceReady;
}

void TRendererImpl::SetAddressModes(int32_t u, int32_t v, int32_t stage) {
    // A stage outside 0..kStages-1 is ignored with nothing logged.
    if (stage < 0 || stage >= TDeviceState::kStages) return;
    m_desired.addressModes[stage][0] = u;
    m_desired.addressModes[stage][1] = v;
}

void TRendererImpl::SetLight(uint32_t index, const TLight& light) {
    // For example, index 3 on an empty list grows it to four lights; entries 0 to 2 stay
    // default-constructed.
    if (index >= m_desired.lights.size()) m_desired.lights.resize(index + 1);
    m_desired.lights[index] = light;
}

void TRendererImpl::SetRenderStateCached(gpu::RenderState state, uint32_t value) {
    gpu::Device* device = Device();
    // Without a device, nothing is sent and the cache is not touched, so the value is still sent
    // once a device exists.
    if (!device || state >= std::size(g_renderStateCache)) return;
    if (!UpdateCache(g_renderStateCache[state], value)) return;
    // A nonzero result is an error and is reported; the cache already holds the new value.
    if (const gpu::Result result = device->SetRenderState(state, value)) ReportDxError(result);
}

void TRendererImpl::SetTextureStageStateCached(uint32_t stage, gpu::TextureStageState type,
                                               uint32_t value) {
    gpu::Device* device = Device();
    if (!device || stage >= gpu::kMaxTextureStages) return;
    if (!UpdateCache(g_stageStateCache[stage * kStatesPerStage + type], value)) return;
    if (const gpu::Result result = device->SetTextureStageState(stage, type, value))
        ReportDxError(result);
}

void TRendererImpl::SetSamplerStateCached(uint32_t sampler, gpu::SamplerState type,
                                          uint32_t value) {
    gpu::Device* device = Device();
    if (!device || sampler >= gpu::kMaxSamplers) return;
    if (!UpdateCache(g_samplerStateCache[sampler * kStatesPerStage + type], value)) return;
    if (const gpu::Result result = device->SetSamplerState(sampler, type, value))
        ReportDxError(result);
}

// 0xCD in every byte matches no value the renderer sends.
void TRendererImpl::InvalidateStateCaches() {
    std::memset(g_renderStateCache, 0xCD, sizeof g_renderStateCache);
    std::memset(g_stageStateCache, 0xCD, sizeof g_stageStateCache);
    std::memset(g_samplerStateCache, 0xCD, sizeof g_samplerStateCache);
}

bool TRendererImpl::IsMirage3Adapter() {
    return IsAdapter(m_mirage3, "Mirage 3");
}

bool TRendererImpl::IsRadeon9600XTAdapter() {
    return IsAdapter(m_radeon9600XT, "Radeon 9600 XT");
}

// An animated texture's pixels are its current frame's, a proxy's its target's.
TDxTextureData* TRendererImpl::ResolveTextureData(const TTextureRef& texture) {
    // The caller's reference is not changed. An animated texture is swapped for its current frame
    // before the surface lookup; anything that does not end as a surface texture yields null.
    TTextureRef frame = texture;
    if (frame && frame->IsA(TAnimatedTexture::ClassId()))
        frame = static_cast<const TAnimatedTexture&>(*frame).GetCurrentFrameTexture();
    TSurfaceTexture* surface = CastToSurfaceTexture(ToSurfaceTexture(frame));
    return surface ? surface->GetData() : nullptr;
}

TSurfaceTexture* TRendererImpl::CastToSurfaceTexture(const TTextureRef& texture) {
    // A null texture, or one that is not of the surface-texture kind, gives null; the pointer
    // returned is not owned by the caller.
    if (!texture || !texture->IsKindOf(TSurfaceTexture::ClassId())) return nullptr;
    return static_cast<TSurfaceTexture*>(texture.get());
}

bool TRendererImpl::DeviceNeedsPow2Textures() {
    // The platform is asked again on every call; nothing is cached here.
    return gpu::GetTextureLimits().pow2;
}

bool TRendererImpl::DeviceNeedsSquareTextures() {
    return gpu::GetTextureLimits().squareOnly;
}

void TRendererImpl::SetWorldMatrix(const TMat4& matrix) {
    SetTransform(static_cast<uint32_t>(gpu::TransformType::World), matrix);
}

void TRendererImpl::SetViewMatrix(const TMat4& matrix) {
    SetTransform(static_cast<uint32_t>(gpu::TransformType::View), matrix);
}

void TRendererImpl::SetProjectionMatrix(const TMat4& matrix) {
    SetTransform(static_cast<uint32_t>(gpu::TransformType::Projection), matrix);
}

// ---- applying the desired state

void TRendererImpl::ApplyState() {
    gpu::Device* device = Device();
    if (!device || m_deviceLost) return;
    TDeviceState& want = m_desired;
    TDeviceState& have = m_current;
    // alphaWrite and colorWrite are not sent themselves. Marking blendMode as not sent makes the
    // blend block below send again with the new flags even when the mode is unchanged, so these
    // checks must come before it.
    if (want.alphaWrite != have.alphaWrite) {
        have.alphaWrite = want.alphaWrite;
        have.blendMode = TDeviceState::kNotSent; // the blend factors read the flag
    }
    if (want.ambient != have.ambient) {
        have.ambient = want.ambient;
        // Sent directly rather than through the cache, as a packed ARGB value made by TColor32.
        const auto result = device->SetRenderState(gpu::Ambient, TColor32(have.ambient).argb);
        if (result) ReportDxError(result);
    }
    if (want.colorWrite != have.colorWrite) {
        have.colorWrite = want.colorWrite;
        have.blendMode = TDeviceState::kNotSent;
    }
    bool stageChanged = false;
    // The texture goes first because a change there also calls for the texture stages to be set up
    // again.
    ApplyTexture(stageChanged);
    // The Apply helper runs only when the values differ. Current is updated only on success, so a
    // failed send is retried on the next call.
    if (want.shadeMode != have.shadeMode && ApplyShadeMode(want.shadeMode)) {
        have.shadeMode = want.shadeMode;
        stageChanged = true;
    }
    if (want.blendMode != have.blendMode && ApplyBlendMode(want.blendMode)) {
        have.blendMode = want.blendMode;
        stageChanged = true;
    }
    if (want.alphaTestRef != have.alphaTestRef && ApplyAlphaTest(want.alphaTestRef))
        have.alphaTestRef = want.alphaTestRef;
    if (want.filter != have.filter && ApplyFilter(want.filter)) have.filter = want.filter;
    if (want.cullMode != have.cullMode && ApplyCullMode(want.cullMode))
        have.cullMode = want.cullMode;
    // The whole array is compared as raw bytes; ApplyAddressModes then updates current one entry
    // at a time.
    if (std::memcmp(want.addressModes, have.addressModes, sizeof want.addressModes) != 0)
        ApplyAddressModes();
    // This must come after the blend step, because SetupTextureStages reads m_current.blendMode.
    if (stageChanged) SetupTextureStages();
    // Depth, lights and material each check their own differences.
    ApplyDepth();
    ApplyLights();
    ApplyMaterial();
}

void TRendererImpl::ApplyTexture(bool& stageChanged) {
    // The comparison is by pointer, so setting the same texture object again does nothing.
    if (m_desired.texture.get() == m_current.texture.get()) return;
    m_current.texture = m_desired.texture;
    stageChanged = true;
    gpu::TextureHandle handle = 0;
    // With no texture, the null texture becomes both current and bound, but the handle stays 0.
    // The handle also stays 0 when a texture has no resolvable data.
    if (!m_current.texture) {
        m_current.texture = m_current.boundTexture = GetNullTexture();
    } else {
        m_current.boundTexture = m_current.texture;
        if (TDxTextureData* data = ResolveTextureData(m_current.texture))
            handle = data->GetDeviceTexture();
    }
    // Device() is not checked here; ApplyState has already returned if there is no device. Only
    // stage 0 is bound.
    if (const auto result = Device()->SetTexture(0, handle)) ReportDxError(result);
}

bool TRendererImpl::ApplyShadeMode(int32_t mode) {
    gpu::Device* device = Device();
    if (!device) return false;
    // An unknown mode sends nothing but returns true, so it is recorded as current and not
    // retried.
    if (mode != kShadeFlat && mode != kShadeGouraud) return true;
    const auto result = device->SetRenderState(
        gpu::ShadeMode, mode == kShadeFlat ? gpu::ShadeFlat : gpu::ShadeGouraud);
    if (result) ReportDxError(result);
    return result == gpu::kOk;
}

bool TRendererImpl::ApplyBlendMode(int32_t mode) {
    if (!Device()) return false;
    // With alphaWrite, source alpha replaces the target (One, Zero); without it, destination alpha
    // is kept (Zero, One).
    const uint32_t alphaSource = m_current.alphaWrite ? gpu::BlendOne : gpu::BlendZero;
    const uint32_t alphaDestination = m_current.alphaWrite ? gpu::BlendZero : gpu::BlendOne;
    SetRenderStateCached(gpu::SrcBlendAlpha, alphaSource);
    SetRenderStateCached(gpu::DestBlendAlpha, alphaDestination);
    // With colour writes off, the colour factors Zero and One keep the destination colour while
    // alpha is blended separately.
    if (!m_current.colorWrite) {
        SetRenderStateCached(gpu::SeparateAlphaBlendEnable, 1);
        SetRenderStateCached(gpu::SrcBlendAlpha, alphaSource);
        SetRenderStateCached(gpu::DestBlendAlpha, alphaDestination);
        SetRenderStateCached(gpu::SrcBlend, gpu::BlendZero);
        SetRenderStateCached(gpu::DestBlend, gpu::BlendOne);
        SetRenderStateCached(gpu::AlphaBlendEnable, 1);
    }
    // Accumulate goes to ApplyAccumulateBlend, except on the two quirk adapters, which take
    // kAccumulateQuirkStates from the table path below.
    if (mode == kBlendAccumulate && !IsMirage3Adapter() && !IsRadeon9600XTAdapter())
        return ApplyAccumulateBlend();
    // An out-of-range mode is logged but reported as applied, so it is not logged again on every
    // ApplyState.
    if (mode < kBlendNormal || mode > kBlendAccumulate) {
        WriteLog(Format("Unknown blendMode %x", mode));
        return true;
    }
    const TBlendStates& states =
        mode == kBlendAccumulate ? kAccumulateQuirkStates : kBlendModeStates[mode];
    SetRenderStateCached(gpu::SeparateAlphaBlendEnable, states.separateAlpha);
    // enableFirst decides whether AlphaBlendEnable is sent before or after the factors. A zero
    // factor is skipped, leaving the previous cached factor in place.
    if (states.enableFirst) SetRenderStateCached(gpu::AlphaBlendEnable, states.enable);
    if (states.source) SetRenderStateCached(gpu::SrcBlend, states.source);
    if (states.destination) SetRenderStateCached(gpu::DestBlend, states.destination);
    if (!states.enableFirst) SetRenderStateCached(gpu::AlphaBlendEnable, states.enable);
    return true;
}

// kBlendAccumulate: colour blended as normal or kept, alpha added or kept, by the flags.
bool TRendererImpl::ApplyAccumulateBlend() {
    // For example, with colorWrite on and alphaWrite off: colour = src*srcAlpha +
    // dst*(1-srcAlpha), and alpha = 0*src + 1*dst, so the destination alpha is kept.
    SetRenderStateCached(gpu::SeparateAlphaBlendEnable, 1);
    SetRenderStateCached(gpu::AlphaBlendEnable, 1);
    SetRenderStateCached(gpu::SrcBlendAlpha, m_current.alphaWrite ? gpu::BlendOne : gpu::BlendZero);
    SetRenderStateCached(gpu::DestBlendAlpha, gpu::BlendOne);
    SetRenderStateCached(gpu::SrcBlend, m_current.colorWrite ? gpu::BlendSrcAlpha : gpu::BlendZero);
    SetRenderStateCached(gpu::DestBlend,
                         m_current.colorWrite ? gpu::BlendInvSrcAlpha : gpu::BlendOne);
    return true;
}

bool TRendererImpl::ApplyAlphaTest(int32_t reference) {
    if (!Device()) return false;
    // A reference of 0 turns the test off. Otherwise a pixel passes when its alpha is at least the
    // reference; with 128, alpha 127 is dropped.
    if (reference == 0) {
        SetRenderStateCached(gpu::AlphaTestEnable, 0);
        return true;
    }
    SetRenderStateCached(gpu::AlphaTestEnable, 1);
    SetRenderStateCached(gpu::AlphaRef, static_cast<uint32_t>(reference));
    SetRenderStateCached(gpu::AlphaFunc, gpu::CmpGreaterEqual);
    return true;
}

bool TRendererImpl::ApplyFilter(int32_t filter) {
    if (!Device()) return false;
    // Values other than 0 and 1 are accepted with nothing sent. Only sampler 0 is set, with the
    // same filter for min, mag and mip.
    if (filter != 0 && filter != 1) return true;
    const uint32_t value = filter == 0 ? gpu::FilterPoint : gpu::FilterLinear;
    SetSamplerStateCached(0, gpu::MinFilter, value);
    SetSamplerStateCached(0, gpu::MagFilter, value);
    SetSamplerStateCached(0, gpu::MipFilter, value);
    return true;
}

bool TRendererImpl::ApplyCullMode(int32_t mode) {
    gpu::Device* device = Device();
    if (!device) return false;
    // Any other mode, unknown values included, turns culling off.
    const uint32_t value = mode == kCullClockwise          ? gpu::CullClockwise
                           : mode == kCullCounterClockwise ? gpu::CullCounterClockwise
                                                           : gpu::CullNone;
    const auto result = device->SetRenderState(gpu::CullMode, value);
    if (result) ReportDxError(result);
    return result == gpu::kOk;
}

void TRendererImpl::ApplyAddressModes() {
    static constexpr gpu::SamplerState kStates[2] = {gpu::AddressU, gpu::AddressV};
    // Only entries that differ from current are sent, each through the sampler cache under its
    // stage number.
    for (uint32_t stage = 0; stage < TDeviceState::kStages; ++stage)
        for (int axis = 0; axis < 2; ++axis) {
            const int32_t mode = m_desired.addressModes[stage][axis];
            if (mode == m_current.addressModes[stage][axis]) continue;
            SetSamplerStateCached(stage, kStates[axis], AddressValue(mode));
            m_current.addressModes[stage][axis] = mode;
        }
}

void TRendererImpl::SetupTextureStages() {
    // The texture factor is opaque white, and stage 0 colour is the texture times the current
    // colour.
    SetRenderStateCached(gpu::TextureFactor, 0xFFFFFFFF);
    SetTextureStageStateCached(0, gpu::ColorArg1, gpu::ArgTexture);
    SetTextureStageStateCached(0, gpu::ColorArg2, gpu::ArgCurrent);
    SetTextureStageStateCached(0, gpu::ColorOp, gpu::OpModulate);
    const int32_t mode = m_current.blendMode;
    if (mode == kBlendOpaque || mode == kBlendSubtractive) {
        // Opaque modes: alpha forced to the factor's opaque white.
        SetTextureStageStateCached(0, gpu::AlphaArg1, gpu::ArgTFactor);
        SetTextureStageStateCached(0, gpu::AlphaOp, gpu::OpSelectArg1);
    } else {
        SetTextureStageStateCached(0, gpu::AlphaArg1, gpu::ArgTexture);
        SetTextureStageStateCached(0, gpu::AlphaOp,
                                   mode == kBlendCopy ? gpu::OpSelectArg1 : gpu::OpModulate);
    }
}

void TRendererImpl::ApplyDepth() {
    // For example, depthWrite on with depthTest off gives Z on, writes on and ZFunc Always: every
    // pixel passes and still writes depth. All three states are sent before any error is reported.
    if (m_desired.depthWrite == m_current.depthWrite && m_desired.depthTest == m_current.depthTest)
        return;
    m_current.depthWrite = m_desired.depthWrite;
    m_current.depthTest = m_desired.depthTest;
    gpu::Device* device = Device();
    const bool any = m_current.depthWrite || m_current.depthTest;
    gpu::Result results[3] = {
        device->SetRenderState(gpu::ZEnable, any ? 1 : 0),
        device->SetRenderState(gpu::ZWriteEnable, m_current.depthWrite ? 1 : 0),
        device->SetRenderState(gpu::ZFunc,
                               m_current.depthTest ? gpu::CmpLessEqual : gpu::CmpAlways)};
    for (const gpu::Result result : results)
        if (result) ReportDxError(result);
}

void TRendererImpl::ApplyLights() {
    std::vector<TLight>& have = m_current.lights;
    // The current list only grows. Lights beyond the desired list's size are not touched on the
    // device.
    while (have.size() < m_desired.lights.size()) {
        have.emplace_back();
        have.back().ambient.a = -1.0f; // differs from any light a caller sets
    }
    for (uint32_t index = 0; index < m_desired.lights.size(); ++index)
        if (m_desired.lights[index] != have[index]) ApplyLight(index);
}

void TRendererImpl::ApplyLight(uint32_t index) {
    gpu::Device* device = Device();
    // The light is copied into current before any device call, so a failed send is not retried
    // until the desired light changes.
    const TLight& light = m_current.lights[index] = m_desired.lights[index];
    if (!light.enabled) {
        if (const auto result = device->LightEnable(index, false)) ReportDxError(result);
        return;
    }
    // If enabling fails, the light's parameters are not sent. If sending them fails, the light is
    // disabled again.
    if (const auto result = device->LightEnable(index, true)) {
        ReportDxError(result);
        return;
    }
    if (const auto result = device->SetLight(index, ToDeviceLight(light))) {
        ReportDxError(result);
        if (const auto disabled = device->LightEnable(index, false)) ReportDxError(disabled);
    }
}

void TRendererImpl::ApplyMaterial() {
    // The material is compared by value; only a change reaches the device.
    if (m_desired.material == m_current.material) return;
    m_current.material = m_desired.material;
    if (const auto result = Device()->SetMaterial(ToDeviceMaterial(m_current.material)))
        ReportDxError(result);
}

KString TRendererImpl::GetOption(const KString& name) const {
    // Only "gfxnull" is known; any other name gives an empty string.
    if (name != KString("gfxnull")) return KString("");
    if (!Device()) return KString("1");
    return KString(GetSetting("shutdown") == KString("1") ? "1" : "0");
}

void TRendererImpl::SetOption(const KString& name, const KString& value) {
    if (name == KString("failure")) WriteLog(Format("DirectX Failure: %s", value));
}

gpu::Device* TRendererImpl::Device() const {
    return gpu::GetDevice();
}

void TRendererImpl::SetTransform(uint32_t type, const TMat4& matrix) {
    gpu::Device* device = Device();
    if (!device) return;
    const auto result =
        device->SetTransform(static_cast<gpu::TransformType>(type), ToDeviceMatrix(matrix));
    if (result) ReportDxError(result);
}

// Answers from the cache once known; without an adapter name, answers false
// and asks again next time.
bool TRendererImpl::IsAdapter(TAdapterQuirk& answer, const char* name) {
    // Once answered, no further lookups happen. The quirk name is matched as a substring of the
    // adapter description.
    if (answer != TAdapterQuirk::NotKnown) return answer == TAdapterQuirk::Applies;
    gpu::Device* device = Device();
    const std::string description = device ? device->GetAdapterDescription() : std::string();
    if (description.empty()) return false;
    answer = description.find(name) != std::string::npos ? TAdapterQuirk::Applies
                                                         : TAdapterQuirk::DoesNotApply;
    return answer == TAdapterQuirk::Applies;
}

void TRendererImpl::EnableResourceStats(bool enable) {
    if (enable)
        WriteLog("Error creating D3DQUERYTYPE_RESOURCEMANAGER query: This requires that you're "
                 "running the debug DX libs.");
}

void TRendererImpl::SetCursor(const TTextureRef& texture, int32_t hotX, int32_t hotY) {
    if (!texture) return;
    // A texture with load state 0 is loaded at once before it is locked.
    if (texture->GetLoadState() == 0) texture->LoadNow();
    TColor32* pixels = nullptr;
    int32_t pitch = 0;
    if (!texture->Lock(pixels, pitch, 1) || !pixels) {
        WriteLog("ERROR setting cursor: Cursor surface null.");
        return;
    }
    const int32_t width = texture->GetWidth(), height = texture->GetHeight();
    // A negative side gives an empty image. The pitch counts TColor32 elements: with width 32 and
    // pitch 64, row y starts at element 64*y.
    std::vector<uint32_t> image(static_cast<size_t>(std::max(width, 0)) * std::max(height, 0));
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            image[y * width + x] = pixels[y * pitch + x].argb;
    // The texture is unlocked once the pixels are copied, before the platform call, so it is never
    // left locked.
    texture->Unlock();
    // A window system without cursors (the offscreen one) keeps none: the game goes on.
    platform::SetColorCursor(image.data(), width, height, hotX, hotY);
}

} // namespace KS50
