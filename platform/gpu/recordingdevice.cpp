#include "recordingdevice.h"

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
    m_transforms[static_cast<uint32_t>(type)] = matrix;
    return Record(Kind::Transform, static_cast<uint32_t>(type), 0, 0);
}

Result RecordingDevice::GetTransform(TransformType type, Matrix& matrix) {
    matrix = m_transforms[static_cast<uint32_t>(type)];
    return answer;
}

Result RecordingDevice::SetLight(uint32_t index, const Light& light) {
    lights.push_back(light);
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
    return Record(Kind::Viewport, viewport.x, viewport.y, viewport.width);
}

Result RecordingDevice::SetScissorRect(const ScissorRect& rect) {
    return Record(Kind::Scissor, static_cast<uint32_t>(rect.left), static_cast<uint32_t>(rect.top),
                  static_cast<uint32_t>(rect.right));
}

Result RecordingDevice::Clear(uint32_t flags, uint32_t argb, float, uint32_t) {
    return Record(Kind::Clear, 0, flags, argb);
}

Result RecordingDevice::DrawPrimitiveUp(Primitive type, uint32_t primitiveCount, uint32_t format,
                                        const void*, uint32_t) {
    return Record(Kind::Draw, format, static_cast<uint32_t>(type), primitiveCount);
}

std::vector<RecordingDevice::Call> RecordingDevice::CallsOf(Kind kind) const {
    std::vector<Call> found;
    for (const Call& call : calls)
        if (call.kind == kind) found.push_back(call);
    return found;
}

int64_t RecordingDevice::LastRenderState(RenderState state) const {
    for (auto call = calls.rbegin(); call != calls.rend(); ++call)
        if (call->kind == Kind::RenderState && call->type == state) return call->value;
    return -1;
}

Result RecordingDevice::Record(Kind kind, uint32_t index, uint32_t type, uint32_t value) {
    calls.push_back({kind, index, type, value});
    return answer;
}

} // namespace platform::gpu
