#pragma once
// The device on OpenGL's compatibility profile: fixed-function states,
// combiners, lights and materials map onto the GL of the current context.

#include "platform/gpu/device.h"

namespace platform::gpu {

class GlDevice : public Device {
public:
    GlDevice();
    // True when a GL context is current on this thread.
    static bool HasContext();

    Result SetRenderState(RenderState state, uint32_t value) override;
    Result SetTextureStageState(uint32_t stage, TextureStageState type, uint32_t value) override;
    Result SetSamplerState(uint32_t sampler, SamplerState type, uint32_t value) override;
    Result SetTexture(uint32_t stage, TextureHandle texture) override;
    Result SetTransform(TransformType type, const Matrix& matrix) override;
    Result GetTransform(TransformType type, Matrix& matrix) override;
    Result SetLight(uint32_t index, const Light& light) override;
    Result LightEnable(uint32_t index, bool enable) override;
    Result SetMaterial(const Material& material) override;
    Result SetViewport(const Viewport& viewport) override;
    Result SetScissorRect(const ScissorRect& rect) override;
    Result Clear(uint32_t flags, uint32_t argb, float z, uint32_t stencil) override;
    Result DrawPrimitiveUp(Primitive type, uint32_t primitiveCount, uint32_t format,
                           const void* vertices, uint32_t stride) override;
    std::string GetAdapterDescription() const override;

private:
    void ApplyBlend();
    void ApplyCombiner(uint32_t stage);
    void ApplySampler(uint32_t sampler);
    void ApplyTextureEnable(uint32_t stage);
    void LoadModelView(const Matrix& matrix);

    uint32_t m_renderStates[RenderStateCount] = {};
    uint32_t m_stageStates[kMaxTextureStages][TextureStageStateCount] = {};
    uint32_t m_samplerStates[kMaxSamplers][SamplerStateCount] = {};
    TextureHandle m_textures[kMaxSamplers] = {};
    Matrix m_transforms[3];
    Viewport m_viewport;
    ScissorRect m_scissor;
};

} // namespace platform::gpu
