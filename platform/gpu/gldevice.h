#pragma once
// The device on OpenGL's compatibility profile: fixed-function states,
// combiners, lights and materials map onto the GL of the current context.

#include <map>
#include <set>

#include "platform/gpu/device.h"
#include "platform/gpu/glprogram.h"

namespace platform::gpu {

class GlDevice : public Device {
public:
    GlDevice();
    // True when a GL context is current on this thread.
    static bool HasContext();

    // GL has no scene to open: both answer kOk.
    Result BeginScene() override { return kOk; }
    Result EndScene() override { return kOk; }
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
    Result DrawIndexedPrimitiveUp(Primitive type, uint32_t vertexCount, uint32_t primitiveCount,
                                  const uint16_t* indices, uint32_t format, const void* vertices,
                                  uint32_t stride) override;
    Result SetProgram(Program program) override;
    Result SetShaderConstants(ShaderStage stage, uint32_t start, const float* values,
                              uint32_t count) override;
    Result SetCubeTexture(uint32_t stage, TextureHandle cube) override;
    Result CreateTexture(uint32_t width, uint32_t height, Format format, bool mipmaps,
                         TextureHandle& texture) override;
    Result CreateCubeTexture(uint32_t edge, TextureHandle& texture) override;
    Result UploadTexture(TextureHandle texture, int32_t face, uint32_t width, uint32_t height,
                         Format format, const void* pixels) override;
    Result ReadTexture(TextureHandle texture, uint32_t width, uint32_t height, Format format,
                       void* pixels) override;
    Result ReleaseTexture(TextureHandle texture) override;
    Result SetRenderTarget(TextureHandle texture, uint32_t width, uint32_t height,
                           bool ownDepth) override;
    Result ReadTarget(int32_t x, int32_t y, int32_t width, int32_t height,
                      uint32_t* pixels) override;
    std::string GetAdapterDescription() const override;
    uint32_t GetGeneration() const override;

private:
    // A render target's framebuffer and depth buffer.
    struct Target {
        uint32_t framebuffer = 0, depth = 0;
    };
    // A clear of depth that a target owes: it is made only once a draw tests
    // depth, so that 2D frames, which never do, clear no depth at all.
    struct OwedDepthClear {
        ScissorRect area;
        float z = 1.0f;
        uint32_t stencil = 0;
    };

    // Binds the arrays and program for a draw; false when the format is unknown.
    bool BeginDraw(uint32_t format, const void* vertices, uint32_t stride);
    void EndDraw(uint32_t format);
    bool UseProgram();
    void LoadProjection();
    void ForgetObjectsOfOldContext();
    int32_t TargetHeight() const;
    bool BindTarget(TextureHandle texture, uint32_t width, uint32_t height, bool ownDepth);
    TextureHandle BeginNewTexture(uint32_t target, int32_t filter);
    // A new handle for a GL texture name of the current context.
    TextureHandle Adopt(uint32_t name);
    // The GL name behind a handle; 0 for a handle of an earlier context.
    uint32_t NameOf(TextureHandle texture) const;
    ScissorRect ClearArea() const;
    Result ClearNow(const ScissorRect& area, uint32_t flags, uint32_t argb, float z,
                    uint32_t stencil);
    void OweDepthClear(const OwedDepthClear& clear);
    void PayOwedDepthClear();
    void ApplyBlend();
    void ApplyCombiner(uint32_t stage);
    void ApplySampler(uint32_t sampler);
    uint32_t MinifyingFilter(uint32_t sampler) const;
    void ApplyTextureEnable(uint32_t stage);
    Matrix WorldView() const;
    void LoadModelView(const Matrix& matrix);

    uint32_t m_renderStates[RenderStateCount] = {};
    uint32_t m_stageStates[kMaxTextureStages][TextureStageStateCount] = {};
    uint32_t m_samplerStates[kMaxSamplers][SamplerStateCount] = {};
    TextureHandle m_textures[kMaxSamplers] = {};
    Matrix m_transforms[3];
    Viewport m_viewport;
    ScissorRect m_scissor;
    Program m_program = Program::None;
    GlLightingProgram m_lighting;
    float m_vertexConstants[kVertexConstants][4] = {};
    float m_pixelConstants[kPixelConstants][4] = {};
    // While drawing into a texture, rows run top-down in GL's own order.
    TextureHandle m_target = 0;
    uint32_t m_targetHeight = 0;
    std::map<TextureHandle, struct Target> m_targets;
    std::map<TextureHandle, OwedDepthClear> m_owedDepthClears; // by target, 0 the back buffer
    // Handles are never reused, so one from a context that is gone can never
    // reach a texture of the new one.
    std::map<TextureHandle, uint32_t> m_names;
    std::set<TextureHandle> m_mipmapped; // textures whose smaller levels GL builds
    TextureHandle m_lastHandle = 0;
    uint32_t m_generation = 0; // the context the names and targets belong to
};

} // namespace platform::gpu
