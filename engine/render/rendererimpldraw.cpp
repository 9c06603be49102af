// Draw submission of the renderer's device half: vertex kinds and formats,
// primitive counts, the fixed-function and per-pixel lighting pipelines, and
// rectangle fills.
#include "engine/base/log.h"
#include "engine/render/blendmodes.h"
#include "engine/render/dxerror.h"
#include "engine/render/platformscreen.h"
#include "engine/render/quadvertices.h"
#include "engine/render/renderer.h"
#include "engine/render/rendererimpl.h"
#include "engine/render/surfacetexture.h"
#include "platform/gpu/device.h"

namespace KS50 {

namespace gpu = platform::gpu;

namespace {

// These values are passed straight to the device as gpu::Primitive, so each must equal the
// device's own number for that primitive type.
constexpr int32_t kPointList = 1, kLineList = 2, kLineStrip = 3, kTriangleList = 4,
                  kTriangleStrip = 5, kTriangleFan = 6;
// Used as the alpha of the material colour written to pixel constant c2 in SetLightingConstants.
constexpr float kMaterialAlpha = 0.4f;
// The device has no cap on primitives per call; this only sizes the draw cache.
constexpr int32_t kMaxPrimitiveCount = 0x100000;

// Any nonzero result counts as an error and goes to ReportDxError; zero passes silently.
void Report(gpu::Result result) {
    if (result) ReportDxError(result);
}

// Copies the device matrix element by element in row order, so row r of the engine matrix is row r
// of the device matrix.
TMat4 ToEngineMatrix(const gpu::Matrix& m) {
    return TMat4(m.m[0][0], m.m[0][1], m.m[0][2], m.m[0][3], m.m[1][0], m.m[1][1], m.m[1][2],
                 m.m[1][3], m.m[2][0], m.m[2][1], m.m[2][2], m.m[2][3], m.m[3][0], m.m[3][1],
                 m.m[3][2], m.m[3][3]);
}

// A failed read is reported, but the matrix is still converted and returned.
TMat4 DeviceTransform(gpu::Device* device, gpu::TransformType type) {
    gpu::Matrix matrix;
    Report(device->GetTransform(type, matrix));
    return ToEngineMatrix(matrix);
}

void PutRow(float out[4], const TVec4& row) {
    out[0] = row.x;
    out[1] = row.y;
    out[2] = row.z;
    out[3] = row.w;
}

void PutColor(float out[4], const TColor& color, float alpha) {
    out[0] = color.r;
    out[1] = color.g;
    out[2] = color.b;
    out[3] = alpha;
}

// The grouping of kinds must match VertexStride: colour and 2D share one layout, screen has its
// own, and every other kind falls to the normal layout.
uint32_t VertexFormatOf(int32_t kind) {
    switch (kind) {
    case TVertexArray::kColor:
    case TVertexArray::k2d:
        return gpu::FormatColorTex;
    case TVertexArray::kScreen:
        return gpu::FormatScreenTex;
    default:
        return gpu::FormatNormalTex;
    }
}

// Turns a vertex (or index) count into the primitive count the device expects. For example, 7
// vertices as a triangle list give 2 triangles with the extra vertex dropped, and 6 as a strip or
// fan give 4. Strips and fans with fewer than 2 vertices give a negative count, which both draw
// calls clamp to zero.
int32_t PrimitiveCount(int32_t type, int32_t n) {
    switch (type) {
    case kLineList:
        return n / 2;
    case kLineStrip:
        return n - 1;
    case kTriangleList:
        return n / 3;
    case kTriangleStrip:
    case kTriangleFan:
        return n - 2;
    case kPointList:
    default:
        return n;
    }
}

} // namespace

// The byte stride must describe the same vertex struct that VertexFormatOf names for the kind, or
// the device would read the vertices misaligned.
int32_t TRendererImpl::VertexStride(int32_t kind) {
    switch (kind) {
    case TVertexArray::kColor:
    case TVertexArray::k2d:
        return sizeof(TColorVertex);
    case TVertexArray::kScreen:
        return sizeof(TScreenVertex);
    default:
        return sizeof(TNormalVertex);
    }
}

int32_t TRendererImpl::GetMaxPrimitiveCount() const {
    return kMaxPrimitiveCount;
}

// Draws are skipped while there is no device or the device is lost; BeginDraw sets m_deviceLost
// and only a Reset event clears it.
void TRendererImpl::DrawVertices(int32_t type, const TVertexArray& array) {
    gpu::Device* device = Device();
    if (!device || m_deviceLost) return;
    const int32_t kind = array.GetKind();
    // PrepareDraw must run first: it sends pending state and sets m_vertexFormat, which the draw
    // call below reads.
    const int32_t primitives = PrepareDraw(kind, type, array.GetCount());
    const gpu::Result result = device->DrawPrimitiveUp(
        static_cast<gpu::Primitive>(type), static_cast<uint32_t>(std::max(primitives, 0)),
        m_vertexFormat, array.GetData(), static_cast<uint32_t>(VertexStride(kind)));
    // Running out of video memory is only logged; every other nonzero result goes through Report.
    if (result == gpu::kErrorOutOfVideoMemory)
        WriteLog("DrawVertices out of video memory");
    else
        Report(result);
    // Undoes the wireframe fill that PrepareDraw may have turned on for this draw.
    AfterDraw(kind);
}

// The index count, not the vertex count, sets the primitive count; the vertex count tells the
// device how many vertices the indices may refer to.
void TRendererImpl::DrawIndexedVertices(int32_t type, const TVertexArray& array,
                                        const uint16_t* indices, int32_t count) {
    gpu::Device* device = Device();
    if (!device || m_deviceLost) return;
    const int32_t kind = array.GetKind();
    const int32_t primitives = PrepareDraw(kind, type, count);
    Report(device->DrawIndexedPrimitiveUp(
        static_cast<gpu::Primitive>(type), static_cast<uint32_t>(array.GetCount()),
        static_cast<uint32_t>(std::max(primitives, 0)), indices, m_vertexFormat, array.GetData(),
        static_cast<uint32_t>(VertexStride(kind))));
    AfterDraw(kind);
}

// ApplyState runs first so the shade mode read below is the one now in force. Lighting is turned
// off for pre-lit colour, 2D and screen vertices and on for normal vertices. For normal vertices,
// per-pixel lighting picks its own program and format. Any shade mode other than flat, Gouraud,
// not-sent or per-pixel draws in wireframe.
int32_t TRendererImpl::PrepareDraw(int32_t kind, int32_t type, int32_t count) {
    ApplyState();
    if (kind == TVertexArray::kColor || kind == TVertexArray::k2d ||
        kind == TVertexArray::kScreen) {
        SetRenderStateCached(gpu::Lighting, 0);
        SetVertexFormat(kind);
    } else {
        SetRenderStateCached(gpu::Lighting, 1);
        const int32_t mode = m_current.shadeMode;
        if (mode == kShadeFlat || mode == kShadeGouraud || mode == TDeviceState::kNotSent) {
            SetVertexFormat(kind);
        } else if (mode == kShadePerPixelLighting) {
            BeginLightingShaderPath();
        } else {
            SetWireframe(true);
            SetVertexFormat(kind);
        }
    }
    return PrimitiveCount(type, count);
}

// Clearing the program returns drawing to the fixed-function pipeline, which reads m_vertexFormat.
void TRendererImpl::SetVertexFormat(int32_t kind) {
    SetProgram(gpu::Program::None);
    m_vertexFormat = VertexFormatOf(kind);
}

// Turning wireframe off also turns antialiased lines off; turning it on leaves that state as it
// is.
void TRendererImpl::SetWireframe(bool on) {
    SetRenderStateCached(gpu::FillMode, on ? gpu::FillWireframe : gpu::FillSolid);
    if (!on) SetRenderStateCached(gpu::AntialiasedLineEnable, 0);
}

// Only the kShadeWireframe mode puts the fill back to solid after a draw.
void TRendererImpl::AfterDraw(int32_t) {
    if (m_current.shadeMode == kShadeWireframe) SetWireframe(false);
}

// m_program caches the bound program, so repeated calls send nothing. HandleDeviceEvent sets it to
// -1 on Reset, so the next call always reaches the device.
void TRendererImpl::SetProgram(gpu::Program program) {
    if (m_program == static_cast<int32_t>(program)) return;
    m_program = static_cast<int32_t>(program);
    Report(Device()->SetProgram(program));
}

// Stage 0 is filtered linearly only when the desired filter is 1; any other value gives point
// filtering for magnify, minify and mip levels.
void TRendererImpl::SetLightingShaders() {
    SetProgram(gpu::Program::Lighting);
    const uint32_t filter = m_desired.filter == 1 ? gpu::FilterLinear : gpu::FilterPoint;
    SetSamplerStateCached(0, gpu::MagFilter, filter);
    SetSamplerStateCached(0, gpu::MinFilter, filter);
    SetSamplerStateCached(0, gpu::MipFilter, filter);
}

// The image stage multiplies the current colour by the texture and takes alpha from the texture
// alone, with wrapped addressing and linear filtering. The image texture and the ramp texture are
// bound only when set and resolvable. The cube map is always sent, even when m_cubeMap is 0.
void TRendererImpl::BeginLightingShaderPath() {
    gpu::Device* device = Device();
    SetLightingShaders();
    SetLightingConstants();
    // The program reads the normal layout.
    m_vertexFormat = gpu::FormatNormalTex;
    constexpr uint32_t image = gpu::kLightingImageStage;
    SetTextureStageStateCached(image, gpu::ColorArg1, gpu::ArgCurrent);
    SetTextureStageStateCached(image, gpu::ColorOp, gpu::OpModulate);
    SetTextureStageStateCached(image, gpu::ColorArg2, gpu::ArgTexture);
    SetTextureStageStateCached(image, gpu::AlphaArg1, gpu::ArgTexture);
    SetTextureStageStateCached(image, gpu::AlphaOp, gpu::OpSelectArg1);
    SetSamplerStateCached(image, gpu::AddressU, gpu::AddressWrap);
    SetSamplerStateCached(image, gpu::AddressV, gpu::AddressWrap);
    SetSamplerStateCached(image, gpu::MinFilter, gpu::FilterLinear);
    SetSamplerStateCached(image, gpu::MagFilter, gpu::FilterLinear);
    SetSamplerStateCached(image, gpu::MipFilter, gpu::FilterLinear);
    if (m_desired.texture)
        if (TDxTextureData* data = ResolveTextureData(m_desired.texture))
            Report(device->SetTexture(image, data->GetDeviceTexture()));
    if (m_desired.rampTexture)
        if (TDxTextureData* data = ResolveTextureData(m_desired.rampTexture))
            Report(device->SetTexture(gpu::kLightingRampStage, data->GetDeviceTexture()));
    Report(device->SetCubeTexture(gpu::kLightingNormalStage, m_cubeMap));
    // Stage 0 holds the cube map now: the next ApplyState binds its texture again.
    m_current.texture = m_current.boundTexture = GetNullTexture();
}

// Vertex c0..c3 the transposed world-view-projection, c4..c6 the inverse
// world, c7 and c8 light 0's reversed direction; pixel c2 the material, c3
// light 0's colour. Without a light those are zero.
void TRendererImpl::SetLightingConstants() {
    // The three transforms are read back from the device, so the constants match whatever the
    // front end last sent.
    gpu::Device* device = Device();
    const TMat4 world = DeviceTransform(device, gpu::TransformType::World);
    // Multiplied in world, view, projection order; transposing it below puts one column of the
    // product into each of the four registers.
    const TMat4 all = world * DeviceTransform(device, gpu::TransformType::View) *
                      DeviceTransform(device, gpu::TransformType::Projection);
    const TMat4 transposed = all.Transposed(), inverse = world.Inverse();
    // Both arrays start zeroed, so registers left unwritten, including the light slots when there
    // is no light, go to the device as zeros.
    float vertex[gpu::kVertexConstants][4] = {};
    for (int row = 0; row < 4; ++row)
        PutRow(vertex[row], transposed[row]);
    // Only the first three rows of the inverse world matrix are sent.
    for (int row = 0; row < 3; ++row)
        PutRow(vertex[4 + row], inverse[row]);
    float pixel[gpu::kPixelConstants][4] = {};
    PutColor(pixel[2], m_desired.material.diffuse, kMaterialAlpha);
    if (!m_desired.lights.empty()) {
        const TLight& light = m_desired.lights[0];
        // Registers c7 and c8 get the same value: the negated light direction with w set to 1.
        for (int i : {7, 8})
            PutRow(vertex[i],
                   TVec4{-light.direction.x, -light.direction.y, -light.direction.z, 1.0f});
        PutColor(pixel[3], light.diffuse, light.diffuse.a);
    }
    Report(device->SetShaderConstants(gpu::ShaderStage::Vertex, 0, &vertex[0][0],
                                      gpu::kVertexConstants));
    Report(
        device->SetShaderConstants(gpu::ShaderStage::Pixel, 0, &pixel[0][0], gpu::kPixelConstants));
}

// Empty or inverted rectangles do nothing. Without a target, the rectangle is drawn as a quad on
// the device. With a target, the texture's pixels are written on the CPU.
void TRendererImpl::FillRect(uint32_t left, uint32_t top, uint32_t right, uint32_t bottom,
                             const TColor& color, const TTextureRef& target) {
    if (left >= right || top >= bottom) return;
    if (!target) {
        TRenderer* renderer = TRenderer::Existing();
        float scale = 1.0f;
        TPlatformScreen* screen = GetPlatformScreen();
        // The coordinates are scaled only while drawing to the screen and when the platform screen
        // reports a scale. For example, at scale 1.5, left 10 becomes 15 and right 101 becomes
        // 151, because the float is truncated.
        if (screen && screen->GetViewportScale(scale) && renderer &&
            renderer->IsDrawingToScreen()) {
            for (uint32_t* value : {&left, &top, &right, &bottom})
                *value = static_cast<uint32_t>(static_cast<float>(*value) * scale);
        }
        FillQuad(left, top, right, bottom, color);
        return;
    }
    TColor32* pixels = nullptr;
    int32_t pitch = 0;
    // If the lock fails, the rectangle is left unfilled.
    if (!target->Lock(pixels, pitch)) return;
    // The colour is packed once and the same value is written to every pixel; the row stride is
    // the pitch, counted in pixels as the indexing uses it.
    const TColor32 packed(color);
    for (uint32_t y = top; y < bottom; ++y)
        for (uint32_t x = left; x < right; ++x)
            pixels[y * static_cast<uint32_t>(pitch) + x] = packed;
    target->Unlock();
}

// An opaque quad with no texture, alpha test and depth off, in 2D.
void TRendererImpl::FillQuad(uint32_t left, uint32_t top, uint32_t right, uint32_t bottom,
                             const TColor& color) {
    // With no renderer nothing is drawn. The state save is made before any state below is changed.
    TRenderer* renderer = TRenderer::Existing();
    if (!renderer) return;
    TDeviceStateSave saved(*this);
    const bool wasDrawing = renderer->IsDrawing();
    // A scene is opened only if none was in progress. If it cannot be opened, the call returns
    // before anything else is changed.
    if (!wasDrawing && !renderer->BeginDraw()) return;
    const bool was3d = renderer->IsIn3d(), was2d = renderer->IsIn2d();
    gpu::Device* device = Device();
    gpu::Matrix view, world, projection;
    // End3d changes the transforms, so they are read here and sent back after the quad.
    if (was3d) {
        device->GetTransform(gpu::TransformType::View, view);
        device->GetTransform(gpu::TransformType::World, world);
        device->GetTransform(gpu::TransformType::Projection, projection);
        renderer->End3d();
    }
    // Into a render target the quad is not scaled.
    TPlatformScreen* screen = GetPlatformScreen();
    float configuredScale = 1.0f;
    const bool intoTarget = screen && !renderer->IsDrawingToScreen();
    if (intoTarget) {
        screen->GetViewportScale(configuredScale);
        screen->SetViewportScale(1.0f);
    }
    if (!was2d) renderer->Begin2d();
    const TRect viewport = renderer->GetViewport();
    // The corners run left-top, right-top, right-bottom, left-bottom, which is the order the
    // triangle fan draws the rectangle in.
    TVec2 corners[4] = {{static_cast<float>(left), static_cast<float>(top)},
                        {static_cast<float>(right), static_cast<float>(top)},
                        {static_cast<float>(right), static_cast<float>(bottom)},
                        {static_cast<float>(left), static_cast<float>(bottom)}};
    const TVec2 uv[2] = {{0.0f, 0.0f}, {1.0f, 1.0f}};
    T2dVertex quad[4];
    // The offset is the negated viewport origin, so the corners become positions relative to the
    // viewport.
    BuildTransformedQuadVertices(
        TVec2{-static_cast<float>(viewport.left), -static_cast<float>(viewport.top)}, quad, corners,
        uv, TMat3(), color.a, color);
    // No texture and the copy blend mode write the colour as it is; alpha test reference 0 and
    // depth off keep the quad from being rejected or hidden by depth.
    SetTexture(TTextureRef());
    SetBlendMode(kBlendCopy);
    SetAlphaTestRef(0);
    SetDepthWrite(false);
    SetDepthTest(false);
    DrawVertices(kTriangleFan, TVertexArray(quad, 4));
    // The mode and scale changes are undone in reverse order, and a scene opened here is closed
    // last.
    if (!was2d) renderer->End2d();
    if (intoTarget) screen->SetViewportScale(configuredScale);
    if (was3d) {
        renderer->Begin3d();
        Report(device->SetTransform(gpu::TransformType::View, view));
        Report(device->SetTransform(gpu::TransformType::World, world));
        Report(device->SetTransform(gpu::TransformType::Projection, projection));
    }
    if (!wasDrawing) renderer->EndDraw(false);
}

} // namespace KS50
