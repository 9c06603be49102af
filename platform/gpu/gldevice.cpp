// Carries out the Device calls on a fixed-function OpenGL context; the define must precede the GL
// headers so that glext.h declares functions such as glBlendFuncSeparate. Most setters store their
// value in GlDevice's own arrays (render, stage and sampler states, transforms, viewport, scissor,
// constants). They then rebuild the GL state that depends on it, so paired states such as
// blending, the alpha test and each combiner stage are recomputed from the stored values. Each
// call answers the pending GL error through LastError. Depth clears are held per target as owed
// clears and paid before the next depth-tested draw, while draws run between BeginDraw and
// EndDraw.
#define GL_GLEXT_PROTOTYPES 1
#include "gldevice.h"

#include <GL/gl.h>
#include <GL/glext.h>
#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/gpu/gltables.h"
#include "platform/gpu/matrix.h"

namespace platform::gpu {

namespace {

constexpr float kRadiansToDegrees = 57.29577951308232f;

// glGetError hands back one recorded error flag at a time; GlGetErrorResult maps it to a Result
// code.
Result LastError() {
    return GlGetErrorResult(glGetError());
}

// The word holds alpha in the top byte; for example 0x80FF0000 gives red 1, green 0, blue 0 and
// alpha 128/255, about 0.502.
void ToFloats(uint32_t argb, float out[4]) {
    out[0] = static_cast<float>((argb >> 16) & 0xFF) / 255.0f;
    out[1] = static_cast<float>((argb >> 8) & 0xFF) / 255.0f;
    out[2] = static_cast<float>(argb & 0xFF) / 255.0f;
    out[3] = static_cast<float>(argb >> 24) / 255.0f;
}

// Depth 0..1 of the engine's projections becomes GL's clip range -w..w.
Matrix DepthToGl() {
    // Through these two entries clip z becomes 2z - w, so depth 0.5w lands at 0, the middle of
    // GL's range.
    Matrix fix;
    fix.m[2][2] = 2.0f;
    fix.m[3][2] = -1.0f;
    return fix;
}

// Row-major matrices for row vectors are GL's column-major ones for column vectors.
void LoadMatrix(const Matrix& matrix) {
    glLoadMatrixf(&matrix.m[0][0]);
}

// Drawing into a texture turns y over, so that its row 0 is the top row.
Matrix ClipFix(bool intoTexture) {
    Matrix fix = DepthToGl();
    // Negating the y column flips clip y, which is why SetViewport and SetScissorRect skip their
    // bottom-up flip while a texture is the target.
    if (intoTexture) fix.m[1][1] = -1.0f;
    return fix;
}

void Enable(GLenum capability, bool on) {
    if (on)
        glEnable(capability);
    else
        glDisable(capability);
}

void SetCombinerHalf(GLenum combine, GLenum source0, GLenum source1, GLenum operand0,
                     GLenum operand1, GLenum operand, uint32_t op, uint32_t arg1, uint32_t arg2) {
    // Only OpModulate multiplies; any other operation replaces with source 0, which is arg2 for
    // OpSelectArg2 and arg1 otherwise.
    const bool modulate = op == OpModulate;
    glTexEnvi(GL_TEXTURE_ENV, combine, modulate ? GL_MODULATE : GL_REPLACE);
    glTexEnvi(GL_TEXTURE_ENV, source0, GlCombinerSource(op == OpSelectArg2 ? arg2 : arg1));
    glTexEnvi(GL_TEXTURE_ENV, source1, GlCombinerSource(arg2));
    glTexEnvi(GL_TEXTURE_ENV, operand0, operand);
    glTexEnvi(GL_TEXTURE_ENV, operand1, operand);
}

void SetLightColor(GLenum light, GLenum name, const ColorValue& color) {
    const float values[4] = {color.r, color.g, color.b, color.a};
    glLightfv(light, name, values);
}

void SetMaterialColor(GLenum name, const ColorValue& color) {
    const float values[4] = {color.r, color.g, color.b, color.a};
    glMaterialfv(GL_FRONT_AND_BACK, name, values);
}

GLenum GlPrimitive(Primitive type) {
    switch (type) {
    case Primitive::PointList:
        return GL_POINTS;
    case Primitive::LineList:
        return GL_LINES;
    case Primitive::LineStrip:
        return GL_LINE_STRIP;
    case Primitive::TriangleList:
        return GL_TRIANGLES;
    case Primitive::TriangleStrip:
        return GL_TRIANGLE_STRIP;
    case Primitive::TriangleFan:
        return GL_TRIANGLE_FAN;
    }
    return GL_TRIANGLES;
}

// Edges may be equal: a rectangle covers itself.
bool Covers(const ScissorRect& outer, const ScissorRect& inner) {
    return outer.left <= inner.left && outer.top <= inner.top && outer.right >= inner.right &&
           outer.bottom >= inner.bottom;
}

// Pre-transformed positions are target pixels: an orthographic projection over
// the viewport puts them back where they were; no half-pixel shift is applied.
Matrix ScreenProjection(const Viewport& v) {
    // For a viewport at 0,0 of 640 by 480, pixel (0,0) maps to (-1, 1) and pixel (640,480) to (1,
    // -1); an offset viewport moves both corners with it.
    Matrix ortho;
    const float width = static_cast<float>(v.width), height = static_cast<float>(v.height);
    ortho.m[0][0] = 2.0f / width;
    ortho.m[1][1] = -2.0f / height;
    ortho.m[3][0] = -1.0f - 2.0f * static_cast<float>(v.x) / width;
    ortho.m[3][1] = 1.0f + 2.0f * static_cast<float>(v.y) / height;
    return ortho;
}

} // namespace

// The fixed-function model's defaults, where GL's differ or have no counterpart.
GlDevice::GlDevice() {
    m_renderStates[ZEnable] = 1;
    m_renderStates[ZWriteEnable] = 1;
    m_renderStates[ZFunc] = CmpLessEqual;
    m_renderStates[AlphaFunc] = CmpAlways;
    m_renderStates[SrcBlend] = m_renderStates[SrcBlendAlpha] = BlendOne;
    m_renderStates[DestBlend] = m_renderStates[DestBlendAlpha] = BlendZero;
    m_renderStates[TextureFactor] = 0xFFFFFFFF;
    // Stage 0 modulates the texture by the current colour and takes its alpha from the texture;
    // later stages start disabled.
    for (uint32_t stage = 0; stage < kMaxTextureStages; ++stage) {
        uint32_t* s = m_stageStates[stage];
        s[ColorOp] = stage == 0 ? OpModulate : OpDisable;
        s[AlphaOp] = stage == 0 ? OpSelectArg1 : OpDisable;
        s[ColorArg1] = s[AlphaArg1] = ArgTexture;
        s[ColorArg2] = s[AlphaArg2] = ArgCurrent;
    }
    for (uint32_t* s : m_samplerStates) {
        s[AddressU] = s[AddressV] = AddressWrap;
        s[MagFilter] = s[MinFilter] = FilterPoint;
    }
}

bool GlDevice::HasContext() {
    // SDL reports the context current on the calling thread; there is no separate check that one
    // exists elsewhere.
    return SDL_GL_GetCurrentContext() != nullptr;
}

Result GlDevice::SetRenderState(RenderState state, uint32_t value) {
    // Slot 0 and anything past the count are refused before any state is stored.
    if (state == 0 || state >= RenderStateCount) return kErrorInvalidCall;
    m_renderStates[state] = value;
    float color[4];
    switch (state) {
    case ZEnable:
        Enable(GL_DEPTH_TEST, value != 0);
        break;
    case ZWriteEnable:
        glDepthMask(value ? GL_TRUE : GL_FALSE);
        break;
    case ZFunc:
        // An unknown compare function is refused and GL's depth function is left as it was.
        if (GlCompareFunc(value) == kGlUnknown) return kErrorInvalidCall;
        glDepthFunc(GlCompareFunc(value));
        break;
    case AlphaTestEnable:
        Enable(GL_ALPHA_TEST, value != 0);
        break;
    case AlphaRef:
    case AlphaFunc:
        // GL takes the function and the reference in one call, so either state rebuilds it from
        // both stored values; the reference uses its low byte, for example 128 gives about 0.502.
        if (GlCompareFunc(m_renderStates[AlphaFunc]) == kGlUnknown) return kErrorInvalidCall;
        glAlphaFunc(GlCompareFunc(m_renderStates[AlphaFunc]),
                    static_cast<float>(m_renderStates[AlphaRef] & 0xFF) / 255.0f);
        break;
    case AlphaBlendEnable:
        Enable(GL_BLEND, value != 0);
        break;
    case SrcBlend:
    case DestBlend:
    case SeparateAlphaBlendEnable:
    case SrcBlendAlpha:
    case DestBlendAlpha:
        // SeparateAlphaBlendEnable holds a flag, not a factor, so it skips the factor check;
        // ApplyBlend then rebuilds all four factors.
        if (state != SeparateAlphaBlendEnable && GlBlendFactor(value) == kGlUnknown)
            return kErrorInvalidCall;
        ApplyBlend();
        break;
    case CullMode:
        // Culling is on only for the two cull modes; any other value turns it off.
        Enable(GL_CULL_FACE, value == CullClockwise || value == CullCounterClockwise);
        // GL's front faces run counter-clockwise on screen.
        glCullFace(value == CullClockwise ? GL_BACK : GL_FRONT);
        break;
    case ShadeMode:
        glShadeModel(value == ShadeFlat ? GL_FLAT : GL_SMOOTH);
        break;
    case Ambient:
        ToFloats(value, color);
        glLightModelfv(GL_LIGHT_MODEL_AMBIENT, color);
        break;
    case TextureFactor:
        ToFloats(value, color);
        // GL keeps the constant colour per texture unit, so it is written to every stage's unit,
        // and unit 0 is made active again afterwards as the other methods expect.
        for (uint32_t stage = 0; stage < kMaxTextureStages; ++stage) {
            glActiveTexture(GL_TEXTURE0 + stage);
            glTexEnvfv(GL_TEXTURE_ENV, GL_TEXTURE_ENV_COLOR, color);
        }
        glActiveTexture(GL_TEXTURE0);
        break;
    case ScissorTestEnable:
        Enable(GL_SCISSOR_TEST, value != 0);
        break;
    case Lighting:
        Enable(GL_LIGHTING, value != 0);
        break;
    case FillMode:
        // Any value other than point or wireframe fills.
        glPolygonMode(GL_FRONT_AND_BACK, value == FillPoint       ? GL_POINT
                                         : value == FillWireframe ? GL_LINE
                                                                  : GL_FILL);
        break;
    case AntialiasedLineEnable:
        Enable(GL_LINE_SMOOTH, value != 0);
        break;
    default:
        break;
    }
    return LastError();
}

Result GlDevice::SetTextureStageState(uint32_t stage, TextureStageState type, uint32_t value) {
    if (stage >= kMaxTextureStages || type == 0 || type >= TextureStageStateCount)
        return kErrorInvalidCall;
    m_stageStates[stage][type] = value;
    // ApplyCombiner rebuilds the whole stage and also the texture enable, since the colour
    // operation decides whether the stage samples.
    ApplyCombiner(stage);
    return LastError();
}

Result GlDevice::SetSamplerState(uint32_t sampler, SamplerState type, uint32_t value) {
    if (sampler >= kMaxSamplers || type == 0 || type >= SamplerStateCount) return kErrorInvalidCall;
    m_samplerStates[sampler][type] = value;
    ApplySampler(sampler);
    return LastError();
}

Result GlDevice::SetTexture(uint32_t stage, TextureHandle texture) {
    // Stages are checked against kMaxSamplers; ApplyTextureEnable treats those past
    // kMaxTextureStages as having operation 0.
    if (stage >= kMaxSamplers) return kErrorInvalidCall;
    m_textures[stage] = texture;
    ApplyTextureEnable(stage);
    // Sampler parameters belong to the bound GL texture object, so they are applied again to the
    // newly bound texture.
    ApplySampler(stage);
    return LastError();
}

Result GlDevice::SetTransform(TransformType type, const Matrix& matrix) {
    m_transforms[static_cast<uint32_t>(type)] = matrix;
    // Only the projection is loaded on its own; a world or view change rebuilds the model-view
    // product from both stored matrices.
    if (type == TransformType::Projection) {
        LoadProjection();
    } else {
        LoadModelView(WorldView());
    }
    return LastError();
}

Result GlDevice::GetTransform(TransformType type, Matrix& matrix) {
    // Answers from the stored matrix without asking GL, so no error is read.
    matrix = m_transforms[static_cast<uint32_t>(type)];
    return kOk;
}

Result GlDevice::SetLight(uint32_t index, const Light& light) {
    if (index >= kMaxLights) return kErrorInvalidCall;
    const GLenum id = GL_LIGHT0 + index;
    // GL places lights with the model-view matrix in force: the view alone puts
    // them in world space.
    LoadModelView(m_transforms[static_cast<uint32_t>(TransformType::View)]);
    // A directional light is passed with w = 0 and its direction negated, since GL then takes the
    // vector as pointing towards the light.
    const bool directional = light.type == LightType::Directional;
    const Vector3& p = directional ? light.direction : light.position;
    const float position[4] = {directional ? -p.x : p.x, directional ? -p.y : p.y,
                               directional ? -p.z : p.z, directional ? 0.0f : 1.0f};
    glLightfv(id, GL_POSITION, position);
    const float direction[3] = {light.direction.x, light.direction.y, light.direction.z};
    glLightfv(id, GL_SPOT_DIRECTION, direction);
    const bool spot = light.type == LightType::Spot;
    // phi is halved and turned into degrees, then clamped to GL's 0 to 90 range; for example phi
    // 1.0 gives about 28.6. The value 180 is GL's mark for a light with no cone.
    glLightf(id, GL_SPOT_CUTOFF,
             spot ? std::clamp(light.phi * 0.5f * kRadiansToDegrees, 0.0f, 90.0f) : 180.0f);
    SetLightColor(id, GL_DIFFUSE, light.diffuse);
    SetLightColor(id, GL_SPECULAR, light.specular);
    SetLightColor(id, GL_AMBIENT, light.ambient);
    // Directional lights get constant attenuation 1 and no linear or quadratic term, so they do
    // not fade.
    glLightf(id, GL_CONSTANT_ATTENUATION, directional ? 1.0f : light.attenuation0);
    glLightf(id, GL_LINEAR_ATTENUATION, directional ? 0.0f : light.attenuation1);
    glLightf(id, GL_QUADRATIC_ATTENUATION, directional ? 0.0f : light.attenuation2);
    // Puts back the world-view product so that later draws are not placed by the view alone.
    LoadModelView(WorldView());
    return LastError();
}

Result GlDevice::LightEnable(uint32_t index, bool enable) {
    if (index >= kMaxLights) return kErrorInvalidCall;
    Enable(GL_LIGHT0 + index, enable);
    return LastError();
}

Result GlDevice::SetMaterial(const Material& material) {
    SetMaterialColor(GL_DIFFUSE, material.diffuse);
    SetMaterialColor(GL_AMBIENT, material.ambient);
    SetMaterialColor(GL_SPECULAR, material.specular);
    SetMaterialColor(GL_EMISSION, material.emissive);
    // GL accepts shininess only from 0 to 128.
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, std::clamp(material.power, 0.0f, 128.0f));
    return LastError();
}

Result GlDevice::SetViewport(const Viewport& viewport) {
    m_viewport = viewport;
    // Back-buffer rows count from the bottom; with a target 600 high, a viewport at y 100 and 200
    // high starts at GL row 300.
    const int32_t y = m_target
                          ? static_cast<int32_t>(viewport.y)
                          : TargetHeight() - static_cast<int32_t>(viewport.y + viewport.height);
    glViewport(static_cast<GLint>(viewport.x), y, static_cast<GLsizei>(viewport.width),
               static_cast<GLsizei>(viewport.height));
    glDepthRange(viewport.minZ, viewport.maxZ);
    return LastError();
}

Result GlDevice::SetScissorRect(const ScissorRect& rect) {
    // Empty rectangles are accepted; only inverted ones are refused.
    if (rect.right < rect.left || rect.bottom < rect.top) return kErrorInvalidCall;
    m_scissor = rect;
    // The same flip as the viewport; with a target 600 high, top 10 and bottom 110 give GL row
    // 490.
    glScissor(rect.left, m_target ? rect.top : TargetHeight() - rect.bottom, rect.right - rect.left,
              rect.bottom - rect.top);
    return LastError();
}

Result GlDevice::Clear(uint32_t flags, uint32_t argb, float z, uint32_t stencil) {
    const ScissorRect area = ClearArea();
    if (flags & ClearZBuffer) {
        // The depth part is not cleared now but owed to the target; the stencil flag is dropped as
        // well, since paying the owed clear clears both.
        OweDepthClear({area, z, stencil});
        flags &= ~(ClearZBuffer | ClearStencil);
    }
    // When only depth or stencil was asked for, nothing is cleared now and the call answers kOk.
    return flags ? ClearNow(area, flags, argb, z, stencil) : kOk;
}

Result GlDevice::DrawPrimitiveUp(Primitive type, uint32_t primitiveCount, uint32_t format,
                                 const void* vertices, uint32_t stride) {
    if (!BeginDraw(format, vertices, stride)) return kErrorInvalidCall;
    // VertexCount turns primitives into vertices; for example two triangle-strip primitives take
    // four.
    glDrawArrays(GlPrimitive(type), 0, static_cast<GLsizei>(VertexCount(type, primitiveCount)));
    EndDraw(format);
    return LastError();
}

Result GlDevice::DrawIndexedPrimitiveUp(Primitive type, uint32_t vertexCount,
                                        uint32_t primitiveCount, const uint16_t* indices,
                                        uint32_t format, const void* vertices, uint32_t stride) {
    if (!indices || !BeginDraw(format, vertices, stride)) return kErrorInvalidCall;
    // The index range hint runs from 0 to vertexCount - 1; a count of 0 gives the range 0 to 0.
    glDrawRangeElements(GlPrimitive(type), 0, vertexCount ? vertexCount - 1 : 0,
                        static_cast<GLsizei>(VertexCount(type, primitiveCount)), GL_UNSIGNED_SHORT,
                        indices);
    EndDraw(format);
    return LastError();
}

Result GlDevice::SetProgram(Program program) {
    m_program = program;
    // Only stored here; the lighting program is started by BeginDraw for each draw, while None
    // stops it at once.
    if (program == Program::None) GlLightingProgram::Stop();
    return LastError();
}

Result GlDevice::SetShaderConstants(ShaderStage stage, uint32_t start, const float* values,
                                    uint32_t count) {
    const bool vertex = stage == ShaderStage::Vertex;
    const uint32_t size = vertex ? kVertexConstants : kPixelConstants;
    // For example start 10 and count 4 copy 16 floats into registers 10 to 13; a range past the
    // register count is refused without copying.
    if (!values || start + count > size) return kErrorInvalidCall;
    float(*registers)[4] = vertex ? m_vertexConstants : m_pixelConstants;
    std::copy_n(values, count * 4, &registers[start][0]);
    return kOk;
}

Result GlDevice::SetCubeTexture(uint32_t stage, TextureHandle cube) {
    if (stage >= kMaxSamplers) return kErrorInvalidCall;
    ForgetObjectsOfOldContext();
    glActiveTexture(GL_TEXTURE0 + stage);
    glBindTexture(GL_TEXTURE_CUBE_MAP, NameOf(cube));
    glActiveTexture(GL_TEXTURE0);
    return LastError();
}

std::string GlDevice::GetAdapterDescription() const {
    // Without a current context glGetString is not called and the name is empty.
    if (!HasContext()) return {};
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString can return null, which gives an empty name as well.
    return renderer ? renderer : "";
}

// The model clears only the viewport, and the scissor rectangle while that
// test is on.
ScissorRect GlDevice::ClearArea() const {
    // The float viewport edges are truncated to whole pixels.
    ScissorRect area{static_cast<int32_t>(m_viewport.x), static_cast<int32_t>(m_viewport.y),
                     static_cast<int32_t>(m_viewport.x + m_viewport.width),
                     static_cast<int32_t>(m_viewport.y + m_viewport.height)};
    if (m_renderStates[ScissorTestEnable])
        area = {std::max(area.left, m_scissor.left), std::max(area.top, m_scissor.top),
                std::min(area.right, m_scissor.right), std::min(area.bottom, m_scissor.bottom)};
    // When the scissor misses the viewport, the area collapses to empty instead of going negative.
    area.right = std::max(area.right, area.left);
    area.bottom = std::max(area.bottom, area.top);
    return area;
}

// GL clears the whole surface and heeds the depth mask; the model clears only
// the area and always writes depth.
Result GlDevice::ClearNow(const ScissorRect& area, uint32_t flags, uint32_t argb, float z,
                          uint32_t stencil) {
    // SetScissorRect overwrites the stored scissor, so the caller's rectangle is kept here and
    // restored afterwards.
    const ScissorRect saved = m_scissor;
    SetScissorRect(area);
    // The test is forced on so that glClear touches only the area, and the depth mask is opened so
    // that depth is written even while depth writes are off.
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    float color[4];
    ToFloats(argb, color);
    glClearColor(color[0], color[1], color[2], color[3]);
    glClearDepth(z);
    glClearStencil(static_cast<GLint>(stencil));
    glClear((flags & ClearTarget ? GL_COLOR_BUFFER_BIT : 0) |
            (flags & ClearZBuffer ? GL_DEPTH_BUFFER_BIT : 0) |
            (flags & ClearStencil ? GL_STENCIL_BUFFER_BIT : 0));
    const Result result = LastError();
    // Scissor, scissor test and depth mask go back to what the stored states say.
    SetScissorRect(saved);
    Enable(GL_SCISSOR_TEST, m_renderStates[ScissorTestEnable] != 0);
    glDepthMask(m_renderStates[ZWriteEnable] ? GL_TRUE : GL_FALSE);
    return result;
}

// A clear that covers the one the target owes takes its place; another one
// comes after it.
void GlDevice::OweDepthClear(const OwedDepthClear& clear) {
    // Owed clears are kept per target handle, 0 being the back buffer.
    const auto owed = m_owedDepthClears.find(m_target);
    // An owed clear inside the new area is simply replaced; otherwise it is cleared now first, as
    // the new one would leave part of it undone. For example, a whole-viewport clear still owed is
    // paid before a later corner-only clear is recorded.
    if (owed != m_owedDepthClears.end() && !Covers(clear.area, owed->second.area))
        PayOwedDepthClear();
    m_owedDepthClears[m_target] = clear;
}

// The stencil, which the engine never uses, goes with the depth: the software
// renderer clears a packed depth and stencil buffer whole far faster than
// one half of it.
void GlDevice::PayOwedDepthClear() {
    const auto owed = m_owedDepthClears.find(m_target);
    if (owed == m_owedDepthClears.end()) return;
    const OwedDepthClear clear = owed->second;
    // The entry is removed before clearing, so the target owes nothing once this returns.
    m_owedDepthClears.erase(owed);
    ClearNow(clear.area, ClearZBuffer | ClearStencil, 0, clear.z, clear.stencil);
}

void GlDevice::ApplyBlend() {
    const uint32_t* states = m_renderStates;
    const bool separate = states[SeparateAlphaBlendEnable] != 0;
    const uint32_t src = GlBlendFactor(states[SrcBlend]), dst = GlBlendFactor(states[DestBlend]);
    // With separate alpha blending off, alpha uses the colour factors.
    const uint32_t srcAlpha = separate ? GlBlendFactor(states[SrcBlendAlpha]) : src;
    const uint32_t dstAlpha = separate ? GlBlendFactor(states[DestBlendAlpha]) : dst;
    for (const uint32_t factor : {src, dst, srcAlpha, dstAlpha})
        if (factor == kGlUnknown) return;
    glBlendFuncSeparate(src, dst, srcAlpha, dstAlpha);
}

void GlDevice::ApplyCombiner(uint32_t stage) {
    const uint32_t* s = m_stageStates[stage];
    glActiveTexture(GL_TEXTURE0 + stage);
    // Combine mode lets the colour and alpha halves be set apart.
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
    SetCombinerHalf(GL_COMBINE_RGB, GL_SRC0_RGB, GL_SRC1_RGB, GL_OPERAND0_RGB, GL_OPERAND1_RGB,
                    GL_SRC_COLOR, s[ColorOp], s[ColorArg1], s[ColorArg2]);
    SetCombinerHalf(GL_COMBINE_ALPHA, GL_SRC0_ALPHA, GL_SRC1_ALPHA, GL_OPERAND0_ALPHA,
                    GL_OPERAND1_ALPHA, GL_SRC_ALPHA, s[AlphaOp], s[AlphaArg1], s[AlphaArg2]);
    glActiveTexture(GL_TEXTURE0);
    ApplyTextureEnable(stage);
}

void GlDevice::ApplySampler(uint32_t sampler) {
    // With no texture on the stage there is no object to set parameters on; they are applied when
    // SetTexture binds one.
    if (!m_textures[sampler]) return;
    const uint32_t* s = m_samplerStates[sampler];
    glActiveTexture(GL_TEXTURE0 + sampler);
    const struct {
        GLenum name;
        uint32_t value;
    } parameters[] = {{GL_TEXTURE_WRAP_S, GlWrapMode(s[AddressU])},
                      {GL_TEXTURE_WRAP_T, GlWrapMode(s[AddressV])},
                      {GL_TEXTURE_MIN_FILTER, MinifyingFilter(sampler)},
                      {GL_TEXTURE_MAG_FILTER, GlFilter(s[MagFilter])}};
    // Parameters whose value has no GL counterpart are skipped, leaving the texture's own.
    for (const auto& parameter : parameters)
        if (parameter.value != kGlUnknown)
            glTexParameteri(GL_TEXTURE_2D, parameter.name, static_cast<GLint>(parameter.value));
    glActiveTexture(GL_TEXTURE0);
}

// The mip filter counts only where GL built the smaller levels; elsewhere a
// mipmapping filter would leave the texture incomplete, and black.
uint32_t GlDevice::MinifyingFilter(uint32_t sampler) const {
    const uint32_t* s = m_samplerStates[sampler];
    const uint32_t filter = GlFilter(s[MinFilter]);
    // A texture without built levels, or an unknown filter, keeps the plain minifying filter.
    if (!m_mipmapped.count(m_textures[sampler]) || filter == kGlUnknown) return filter;
    const bool linear = filter == GL_LINEAR;
    switch (s[MipFilter]) {
    case FilterPoint:
        // For example a linear minifying filter with a linear mip filter gives
        // GL_LINEAR_MIPMAP_LINEAR; mip filters other than point and linear keep the plain filter.
        return linear ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST_MIPMAP_NEAREST;
    case FilterLinear:
        return linear ? GL_LINEAR_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_LINEAR;
    default:
        return filter;
    }
}

// A stage samples only with a texture bound and its colour operation on; a
// stage without one passes the colour through, as the model's empty stage does.
void GlDevice::ApplyTextureEnable(uint32_t stage) {
    ForgetObjectsOfOldContext();
    const GLuint name = NameOf(m_textures[stage]);
    glActiveTexture(GL_TEXTURE0 + stage);
    glBindTexture(GL_TEXTURE_2D, name);
    // Stages past the combiner stages have no stored operation and use 0.
    const uint32_t op = stage < kMaxTextureStages ? m_stageStates[stage][ColorOp] : 0;
    Enable(GL_TEXTURE_2D, name != 0 && op != OpDisable);
    glActiveTexture(GL_TEXTURE0);
}

bool GlDevice::BeginDraw(uint32_t format, const void* vertices, uint32_t stride) {
    // Only the three layouts with a known vertex layout are drawn; anything else is refused before
    // GL is touched.
    if (!vertices ||
        (format != FormatColorTex && format != FormatNormalTex && format != FormatScreenTex))
        return false;
    // When the lighting program cannot be started, the draw is refused.
    if (m_program == Program::Lighting && !UseProgram()) return false;
    // The owed depth clear is paid only before a depth-tested draw, since a draw with the depth
    // test off neither reads nor writes depth; until then a later clear can replace it.
    if (m_renderStates[ZEnable]) PayOwedDepthClear();
    const auto* bytes = static_cast<const uint8_t*>(vertices);
    const bool normals = format == FormatNormalTex;
    const VertexLayout& layout = normals                     ? kNormalTexLayout
                                 : format == FormatScreenTex ? kScreenTexLayout
                                                             : kColorTexLayout;
    if (format == FormatScreenTex) {
        // Screen-space vertices replace the projection with ScreenProjection and the model-view
        // with Matrix(); EndDraw loads the stored transforms back.
        glMatrixMode(GL_PROJECTION);
        LoadMatrix(Multiply(ScreenProjection(m_viewport), ClipFix(m_target != 0)));
        LoadModelView(Matrix());
    }
    glClientActiveTexture(GL_TEXTURE0);
    glEnableClientState(GL_VERTEX_ARRAY);
    glEnableClientState(GL_TEXTURE_COORD_ARRAY);
    // The position is three floats at offset 0 of each vertex in every layout.
    glVertexPointer(3, GL_FLOAT, static_cast<GLsizei>(stride), bytes);
    glTexCoordPointer(2, GL_FLOAT, static_cast<GLsizei>(stride), bytes + layout.texCoord);
    if (!normals) {
        glEnableClientState(GL_COLOR_ARRAY);
        // The packed ARGB word lies in memory as blue, green, red, alpha.
        glColorPointer(GL_BGRA, GL_UNSIGNED_BYTE, static_cast<GLsizei>(stride),
                       bytes + layout.color);
    } else {
        glEnableClientState(GL_NORMAL_ARRAY);
        glNormalPointer(GL_FLOAT, static_cast<GLsizei>(stride), bytes + layout.normal);
        // This layout has no colour, so a constant white colour leaves the texture and lighting
        // results as they are.
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
    }
    return true;
}

void GlDevice::EndDraw(uint32_t format) {
    // Turns off whichever array BeginDraw turned on for this format.
    glDisableClientState(format == FormatNormalTex ? GL_NORMAL_ARRAY : GL_COLOR_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
    glDisableClientState(GL_VERTEX_ARRAY);
    if (format == FormatScreenTex) {
        LoadProjection();
        LoadModelView(WorldView());
    }
    // Any program is stopped after each draw; BeginDraw starts the lighting program again for the
    // next one.
    if (m_program != Program::None) GlLightingProgram::Stop();
}

bool GlDevice::UseProgram() {
    // -1 while drawing into a texture matches the y flip ClipFix applies there.
    return m_lighting.Use(m_target ? -1.0f : 1.0f, m_vertexConstants, m_pixelConstants);
}

void GlDevice::LoadProjection() {
    glMatrixMode(GL_PROJECTION);
    // ClipFix is applied after the projection, so depth and the texture y flip act on clip
    // coordinates.
    LoadMatrix(Multiply(m_transforms[static_cast<uint32_t>(TransformType::Projection)],
                        ClipFix(m_target != 0)));
    // Leaves the matrix mode on the model-view, as the other matrix loads here expect.
    glMatrixMode(GL_MODELVIEW);
}

// Direct3D applies world, then view; GL's model-view is both at once.
Matrix GlDevice::WorldView() const {
    // With row vectors, world times view applies world first.
    return Multiply(m_transforms[static_cast<uint32_t>(TransformType::World)],
                    m_transforms[static_cast<uint32_t>(TransformType::View)]);
}

void GlDevice::LoadModelView(const Matrix& matrix) {
    glMatrixMode(GL_MODELVIEW);
    LoadMatrix(matrix);
}

} // namespace platform::gpu
