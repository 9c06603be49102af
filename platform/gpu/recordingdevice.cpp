/*
 * Implements Device by recording each call into calls as a kind with three numbers, instead of
 * drawing, and answering every call with the answer field. Payloads that do not fit in those
 * numbers go to lists beside it: lights, materials, viewports, scissors, draws with copied vertex
 * and index data, and shader constant registers. GetTransform gives back the last matrix set for
 * each type, texture handles count up from m_nextTexture, and reads fill the caller's buffer with
 * zeros. CallsOf and LastRenderState look through calls afterward.
 */
#include "recordingdevice.h"

#include <algorithm>

namespace platform::gpu {

Result RecordingDevice::SetRenderState(RenderState state, uint32_t value) {
    return Record(Kind::RenderState, 0, state, value);
}

Result RecordingDevice::SetTextureStageState(uint32_t stage, TextureStageState type,
                                             uint32_t value) {
    return Record(Kind::TextureStageState, stage, type, value);
}

Result RecordingDevice::SetSamplerState(uint32_t sampler, SamplerState type, uint32_t value) {
    return Record(Kind::SamplerState, sampler, type, value);
}

Result RecordingDevice::SetTexture(uint32_t stage, TextureHandle texture) {
    return Record(Kind::Texture, stage, 0, texture);
}

Result RecordingDevice::SetTransform(TransformType type, const Matrix& matrix) {
    // Only the type goes into calls; the matrix is kept in m_transforms for GetTransform.
    m_transforms[static_cast<uint32_t>(type)] = matrix;
    return Record(Kind::Transform, static_cast<uint32_t>(type), 0, 0);
}

Result RecordingDevice::GetTransform(TransformType type, Matrix& matrix) {
    matrix = m_transforms[static_cast<uint32_t>(type)];
    // Gives the last matrix set for that type, or m_transforms' initial value if none was set,
    // with answer like any recorded call.
    return answer;
}

Result RecordingDevice::SetLight(uint32_t index, const Light& light) {
    lights.push_back(light);
    // The index and light type are recorded; the full light goes in lights, in call order.
    return Record(Kind::Light, index, static_cast<uint32_t>(light.type), 0);
}

Result RecordingDevice::LightEnable(uint32_t index, bool enable) {
    return Record(Kind::LightEnable, index, 0, enable ? 1 : 0);
}

Result RecordingDevice::SetMaterial(const Material& material) {
    materials.push_back(material);
    return Record(Kind::Material, 0, 0, 0);
}

Result RecordingDevice::SetViewport(const Viewport& viewport) {
    viewports.push_back(viewport);
    // Only x, y and width fit in the record; the whole viewport goes in viewports.
    return Record(Kind::Viewport, viewport.x, viewport.y, viewport.width);
}

Result RecordingDevice::SetScissorRect(const ScissorRect& rect) {
    scissors.push_back(rect);
    // Signed edges are cast to uint32_t for the record, so -1 reads as 4294967295; scissors keeps
    // them signed.
    return Record(Kind::Scissor, static_cast<uint32_t>(rect.left), static_cast<uint32_t>(rect.top),
                  static_cast<uint32_t>(rect.right));
}

// Depth and stencil are not recorded.
Result RecordingDevice::Clear(uint32_t flags, uint32_t argb, float, uint32_t) {
    return Record(Kind::Clear, 0, flags, argb);
}

Result RecordingDevice::DrawPrimitiveUp(Primitive type, uint32_t primitiveCount, uint32_t format,
                                        const void* vertices, uint32_t stride) {
    // The vertex count comes from the primitive type and count, since this draw has no count of
    // its own.
    KeepDraw(VertexCount(type, primitiveCount), vertices, stride, nullptr, 0);
    // The format goes in the index field and the primitive type in type.
    return Record(Kind::Draw, format, static_cast<uint32_t>(type), primitiveCount);
}

Result RecordingDevice::DrawIndexedPrimitiveUp(Primitive type, uint32_t vertexCount,
                                               uint32_t primitiveCount, const uint16_t* indices,
                                               uint32_t format, const void* vertices,
                                               uint32_t stride) {
    // Here vertexCount is the caller's, and the index count comes from the primitive type and
    // count.
    KeepDraw(vertexCount, vertices, stride, indices, VertexCount(type, primitiveCount));
    return Record(Kind::DrawIndexed, format, static_cast<uint32_t>(type), primitiveCount);
}

Result RecordingDevice::SetProgram(Program program) {
    return Record(Kind::Program, 0, 0, static_cast<uint32_t>(program));
}

Result RecordingDevice::SetShaderConstants(ShaderStage stage, uint32_t start, const float* values,
                                           uint32_t count) {
    const bool vertex = stage == ShaderStage::Vertex;
    float(*registers)[4] = vertex ? vertexConstants : pixelConstants;
    const uint32_t size = vertex ? kVertexConstants : kPixelConstants;
    // Registers past the stage's bank are dropped: start 250 and count 10 in a bank of 256 copies
    // six.
    for (uint32_t i = 0; i < count && start + i < size; ++i)
        std::copy_n(values + i * 4, 4, registers[start + i]);
    // The recorded count is the one asked for, even when fewer registers were copied.
    return Record(Kind::ShaderConstants, start, static_cast<uint32_t>(stage), count);
}

Result RecordingDevice::SetCubeTexture(uint32_t stage, TextureHandle cube) {
    return Record(Kind::CubeTexture, stage, 0, cube);
}

Result RecordingDevice::CreateTexture(uint32_t width, uint32_t height, Format, bool,
                                      TextureHandle& texture) {
    // Both kinds of texture take handles from one counter, so each creation gets a new one.
    texture = m_nextTexture++;
    return Record(Kind::CreateTexture, width, height, texture);
}

Result RecordingDevice::CreateCubeTexture(uint32_t edge, TextureHandle& texture) {
    texture = m_nextTexture++;
    // Recorded under the same kind as a plain texture, with the edge as index and 6 as type.
    return Record(Kind::CreateTexture, edge, 6, texture);
}

Result RecordingDevice::UploadTexture(TextureHandle texture, int32_t face, uint32_t, uint32_t,
                                      Format, const void*) {
    return Record(Kind::UploadTexture, texture, static_cast<uint32_t>(face), 0);
}

Result RecordingDevice::ReadTexture(TextureHandle texture, uint32_t width, uint32_t height,
                                    Format format, void* pixels) {
    // A null buffer is left alone; otherwise width × height × BytesPerPixel(format) bytes are
    // zeroed, so 4×2 at 4 bytes per pixel gives 32.
    if (pixels)
        std::fill_n(static_cast<uint8_t*>(pixels),
                    static_cast<size_t>(width) * height * BytesPerPixel(format), uint8_t{0});
    return Record(Kind::ReadTexture, texture, 0, 0);
}

Result RecordingDevice::ReleaseTexture(TextureHandle texture) {
    return Record(Kind::ReleaseTexture, 0, 0, texture);
}

Result RecordingDevice::SetRenderTarget(TextureHandle texture, uint32_t, uint32_t, bool ownDepth) {
    return Record(Kind::RenderTarget, texture, 0, ownDepth ? 1 : 0);
}

Result RecordingDevice::ReadTarget(int32_t, int32_t, int32_t width, int32_t height,
                                   uint32_t* pixels) {
    // Zeroes width × height 32-bit pixels.
    if (pixels) std::fill_n(pixels, static_cast<size_t>(width) * height, 0u);
    return Record(Kind::ReadTarget, 0, 0, 0);
}

// Copies out the calls of one kind, in call order.
std::vector<RecordingDevice::Call> RecordingDevice::CallsOf(Kind kind) const {
    std::vector<Call> found;
    for (const Call& call : calls)
        if (call.kind == kind) found.push_back(call);
    return found;
}

int64_t RecordingDevice::LastRenderState(RenderState state) const {
    // Searches from the newest call, so the last value set wins.
    for (auto call = calls.rbegin(); call != calls.rend(); ++call)
        if (call->kind == Kind::RenderState && call->type == state) return call->value;
    // -1 means the state was never set; the int64_t return keeps it apart from every uint32_t
    // value.
    return -1;
}

void RecordingDevice::KeepDraw(uint32_t vertexCount, const void* vertices, uint32_t stride,
                               const uint16_t* indices, uint32_t indexCount) {
    DrawData draw;
    draw.vertexCount = vertexCount;
    if (vertices) {
        const auto* bytes = static_cast<const uint8_t*>(vertices);
        // Copies vertexCount × stride bytes; a null pointer leaves vertices empty, and a null
        // index pointer leaves indices empty.
        draw.vertices.assign(bytes, bytes + static_cast<size_t>(vertexCount) * stride);
    }
    if (indices) draw.indices.assign(indices, indices + indexCount);
    draws.push_back(std::move(draw));
}

Result RecordingDevice::Record(Kind kind, uint32_t index, uint32_t type, uint32_t value) {
    // Every call returns answer as it stands when the call is made.
    calls.push_back({kind, index, type, value});
    return answer;
}

} // namespace platform::gpu
