#include "holdingdevice.h"

#include <cstdint>
#include <cstring>

namespace platform::gpu {

namespace {

// A held call's bytes when the caller gave none.
constexpr size_t kNothingKept = SIZE_MAX;

} // namespace

// A holder answers a held call as it answered the same call before: its
// first frame, and the first after it goes, are drawn whole.
HoldingDevice::HoldingDevice(Device& device)
    : m_device(device), m_previousHolder(FramePicture::Get().SetHolder(this)) {
    FramePicture::Get().NoteChanged();
}

HoldingDevice::~HoldingDevice() {
    FramePicture::Get().SetHolder(m_previousHolder);
    FramePicture::Get().NoteChanged();
}

void HoldingDevice::Flush() {
    if (m_held.empty()) return;
    DrawHeld();
    // Half a frame has been drawn: the rest must follow, and be shown.
    FramePicture::Get().NoteChanged();
}

Result HoldingDevice::SetRenderState(RenderState state, uint32_t value) {
    return Take(CallKey(CallKind::RenderState, state, value),
                [=](Device& device) { return device.SetRenderState(state, value); });
}

Result HoldingDevice::SetTextureStageState(uint32_t stage, TextureStageState type, uint32_t value) {
    return Take(CallKey(CallKind::TextureStageState, stage, type, value),
                [=](Device& device) { return device.SetTextureStageState(stage, type, value); });
}

Result HoldingDevice::SetSamplerState(uint32_t sampler, SamplerState type, uint32_t value) {
    return Take(CallKey(CallKind::SamplerState, sampler, type, value),
                [=](Device& device) { return device.SetSamplerState(sampler, type, value); });
}

Result HoldingDevice::SetTexture(uint32_t stage, TextureHandle texture) {
    return Take(CallKey(CallKind::Texture, stage, texture),
                [=](Device& device) { return device.SetTexture(stage, texture); });
}

Result HoldingDevice::SetTransform(TransformType type, const Matrix& matrix) {
    m_transforms[static_cast<uint32_t>(type)] = matrix;
    return Take(CallKey(CallKind::Transform, type, matrix),
                [=](Device& device) { return device.SetTransform(type, matrix); });
}

Result HoldingDevice::GetTransform(TransformType type, Matrix& matrix) {
    if (m_held.empty()) return m_device.GetTransform(type, matrix);
    matrix = m_transforms[static_cast<uint32_t>(type)];
    return kOk;
}

Result HoldingDevice::SetLight(uint32_t index, const Light& light) {
    return Take(CallKey(CallKind::Light, index, light),
                [=](Device& device) { return device.SetLight(index, light); });
}

Result HoldingDevice::LightEnable(uint32_t index, bool enable) {
    return Take(CallKey(CallKind::LightEnable, index, enable),
                [=](Device& device) { return device.LightEnable(index, enable); });
}

Result HoldingDevice::SetMaterial(const Material& material) {
    return Take(CallKey(CallKind::Material, material),
                [=](Device& device) { return device.SetMaterial(material); });
}

Result HoldingDevice::SetViewport(const Viewport& viewport) {
    return Take(CallKey(CallKind::Viewport, viewport),
                [=](Device& device) { return device.SetViewport(viewport); });
}

Result HoldingDevice::SetScissorRect(const ScissorRect& rect) {
    return Take(CallKey(CallKind::Scissor, rect),
                [=](Device& device) { return device.SetScissorRect(rect); });
}

Result HoldingDevice::Clear(uint32_t flags, uint32_t argb, float z, uint32_t stencil) {
    return Take(CallKey(CallKind::Clear, flags, argb, z, stencil),
                [=](Device& device) { return device.Clear(flags, argb, z, stencil); });
}

Result HoldingDevice::DrawPrimitiveUp(Primitive type, uint32_t primitiveCount, uint32_t format,
                                      const void* vertices, uint32_t stride) {
    const size_t bytes = vertices ? size_t{VertexCount(type, primitiveCount)} * stride : 0;
    CallKey key(CallKind::Draw, type, primitiveCount, format, stride, vertices != nullptr);
    key.AddBytes(vertices, bytes);
    if (!Holds(key))
        return Answer(m_device.DrawPrimitiveUp(type, primitiveCount, format, vertices, stride));
    const size_t kept = vertices ? Keep(vertices, bytes) : kNothingKept;
    m_held.emplace_back([=, this](Device& device) {
        return device.DrawPrimitiveUp(type, primitiveCount, format, Kept(kept), stride);
    });
    return HeldAnswer();
}

Result HoldingDevice::DrawIndexedPrimitiveUp(Primitive type, uint32_t vertexCount,
                                             uint32_t primitiveCount, const uint16_t* indices,
                                             uint32_t format, const void* vertices,
                                             uint32_t stride) {
    const size_t vertexBytes = vertices ? size_t{vertexCount} * stride : 0;
    const size_t indexBytes = indices ? VertexCount(type, primitiveCount) * sizeof *indices : 0;
    CallKey key(CallKind::DrawIndexed, type, vertexCount, primitiveCount, format, stride,
                vertices != nullptr, indices != nullptr);
    key.AddBytes(vertices, vertexBytes);
    key.AddBytes(indices, indexBytes);
    if (!Holds(key))
        return Answer(m_device.DrawIndexedPrimitiveUp(type, vertexCount, primitiveCount, indices,
                                                      format, vertices, stride));
    const size_t keptVertices = vertices ? Keep(vertices, vertexBytes) : kNothingKept;
    const size_t keptIndices = indices ? Keep(indices, indexBytes) : kNothingKept;
    m_held.emplace_back([=, this](Device& device) {
        return device.DrawIndexedPrimitiveUp(type, vertexCount, primitiveCount,
                                             static_cast<const uint16_t*>(Kept(keptIndices)),
                                             format, Kept(keptVertices), stride);
    });
    return HeldAnswer();
}

Result HoldingDevice::SetProgram(Program program) {
    return Take(CallKey(CallKind::Program, program),
                [=](Device& device) { return device.SetProgram(program); });
}

Result HoldingDevice::SetShaderConstants(ShaderStage stage, uint32_t start, const float* values,
                                         uint32_t count) {
    const size_t bytes = values ? size_t{count} * 4 * sizeof *values : 0;
    CallKey key(CallKind::ShaderConstants, stage, start, count, values != nullptr);
    key.AddBytes(values, bytes);
    if (!Holds(key)) return Answer(m_device.SetShaderConstants(stage, start, values, count));
    const size_t kept = values ? Keep(values, bytes) : kNothingKept;
    m_held.emplace_back([=, this](Device& device) {
        return device.SetShaderConstants(stage, start, static_cast<const float*>(Kept(kept)),
                                         count);
    });
    return HeldAnswer();
}

Result HoldingDevice::SetCubeTexture(uint32_t stage, TextureHandle cube) {
    return Take(CallKey(CallKind::CubeTexture, stage, cube),
                [=](Device& device) { return device.SetCubeTexture(stage, cube); });
}

Result HoldingDevice::CreateTexture(uint32_t width, uint32_t height, Format format, bool mipmaps,
                                    TextureHandle& texture) {
    return m_device.CreateTexture(width, height, format, mipmaps, texture);
}

Result HoldingDevice::CreateCubeTexture(uint32_t edge, TextureHandle& texture) {
    return m_device.CreateCubeTexture(edge, texture);
}

Result HoldingDevice::UploadTexture(TextureHandle texture, int32_t face, uint32_t width,
                                    uint32_t height, Format format, const void* pixels) {
    Flush();
    // The handle stays, what it shows does not.
    FramePicture::Get().NoteRefilled();
    return m_device.UploadTexture(texture, face, width, height, format, pixels);
}

Result HoldingDevice::ReadTexture(TextureHandle texture, uint32_t width, uint32_t height,
                                  Format format, void* pixels) {
    Flush();
    return m_device.ReadTexture(texture, width, height, format, pixels);
}

Result HoldingDevice::ReleaseTexture(TextureHandle texture) {
    Flush();
    return m_device.ReleaseTexture(texture);
}

Result HoldingDevice::SetRenderTarget(TextureHandle texture, uint32_t width, uint32_t height,
                                      bool ownDepth) {
    if (texture) {
        Flush();
        FramePicture::Get().NoteChanged();
    }
    return Take(
        CallKey(CallKind::RenderTarget, texture, width, height, ownDepth),
        [=](Device& device) { return device.SetRenderTarget(texture, width, height, ownDepth); });
}

Result HoldingDevice::ReadTarget(int32_t x, int32_t y, int32_t width, int32_t height,
                                 uint32_t* pixels) {
    Flush();
    return m_device.ReadTarget(x, y, width, height, pixels);
}

void HoldingDevice::DrawHeld() {
    // Each held call answers now what it answered when it was held: the
    // same call on the same device state.
    for (const HeldCall& call : m_held)
        call(m_device);
    DropHeld();
}

void HoldingDevice::DropHeld() {
    m_held.clear();
    m_kept.clear();
}

bool HoldingDevice::Holds(const CallKey& key) {
    if (FramePicture::Get().NoteCall(key)) return true;
    DrawHeld();
    return false;
}

Result HoldingDevice::Take(const CallKey& key, HeldCall call) {
    if (!Holds(key)) return Answer(call(m_device));
    m_held.push_back(std::move(call));
    return HeldAnswer();
}

Result HoldingDevice::HeldAnswer() const {
    return m_answers[FramePicture::Get().GetCallIndex()];
}

Result HoldingDevice::Answer(Result result) {
    const FramePicture& picture = FramePicture::Get();
    if (!picture.IsOpen()) return result;
    m_answers.resize(picture.GetCallIndex() + 1);
    m_answers.back() = result;
    return result;
}

size_t HoldingDevice::Keep(const void* bytes, size_t size) {
    const size_t offset = m_kept.size();
    m_kept.resize(offset + size);
    if (size) std::memcpy(m_kept.data() + offset, bytes, size);
    return offset;
}

const void* HoldingDevice::Kept(size_t offset) const {
    return offset == kNothingKept ? nullptr : m_kept.data() + offset;
}

} // namespace platform::gpu
