#pragma once
// A device that draws nothing and records every call, for tests of the code
// that drives the device.

#include <string>
#include <vector>

#include "platform/gpu/device.h"

namespace platform::gpu {

class RecordingDevice : public Device {
public:
    using Kind = CallKind;

    // What a draw sent: its vertices as bytes and its indices.
    struct DrawData {
        uint32_t vertexCount = 0;
        std::vector<uint8_t> vertices;
        std::vector<uint16_t> indices;
    };

    // One call: `index` is the stage, sampler, light or transform, `type` the
    // state (or the primitive), `value` what was set.
    struct Call {
        Kind kind;
        uint32_t index = 0;
        uint32_t type = 0;
        uint32_t value = 0;
        bool operator==(const Call& other) const = default;
    };

    Result BeginScene() override { return Record(Kind::Scene, 0, 0, 1); }
    Result EndScene() override { return Record(Kind::Scene, 0, 0, 0); }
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
    // Answers zeros.
    Result ReadTexture(TextureHandle texture, uint32_t width, uint32_t height, Format format,
                       void* pixels) override;
    Result ReleaseTexture(TextureHandle texture) override;
    Result SetRenderTarget(TextureHandle texture, uint32_t width, uint32_t height,
                           bool ownDepth) override;
    Result ReadTarget(int32_t x, int32_t y, int32_t width, int32_t height,
                      uint32_t* pixels) override;
    std::string GetAdapterDescription() const override { return adapterDescription; }
    uint32_t GetGeneration() const override { return generation; }

    // The calls of one kind, in order.
    std::vector<Call> CallsOf(Kind kind) const;
    // The last value sent for a render state; -1 when none was.
    int64_t LastRenderState(RenderState state) const;
    void Forget() {
        calls.clear();
        draws.clear();
    }

    std::vector<Call> calls;
    std::vector<Light> lights;         // every light sent, in order
    std::vector<Material> materials;   // every material sent, in order
    std::vector<Viewport> viewports;   // every viewport sent, in order
    std::vector<ScissorRect> scissors; // every scissor rectangle sent, in order
    std::vector<DrawData> draws;       // one per draw call, in order
    // Vertex constants as last set, by register.
    float vertexConstants[kVertexConstants][4] = {};
    float pixelConstants[kPixelConstants][4] = {};
    std::string adapterDescription;
    // A test raises it to stand for a device whose objects were lost.
    uint32_t generation = 0;
    // What every later call answers (its effect is still recorded).
    Result answer = kOk;

private:
    Result Record(Kind kind, uint32_t index, uint32_t type, uint32_t value);
    void KeepDraw(uint32_t vertexCount, const void* vertices, uint32_t stride,
                  const uint16_t* indices, uint32_t indexCount);
    Matrix m_transforms[3];
    TextureHandle m_nextTexture = 1;
};

} // namespace platform::gpu
