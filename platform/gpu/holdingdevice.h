#pragma once
// The device the engine draws through: it notes every call that shapes the
// picture (FramePicture) and passes it on. While the frame layer's open frame
// repeats the last frame call for call, it holds the calls back instead, each
// answered as the same call was answered last time; the first call that
// differs draws what was held, and the frame goes on directly. A frame that
// repeats the last whole is dropped: it would draw the picture on screen.
//
// Two assumptions make a repeated frame the same picture: a frame draws all
// of its screen, and a handle never comes back for another texture. Three
// rules keep it so: a frame that draws into a texture is never held, since
// that texture may keep what earlier frames drew into it; a frame that fills
// a texture is drawn; and when it fills one after its first call, which may
// have drawn the old content, the next frame is drawn too.

#include <functional>
#include <vector>

#include "platform/frame/framepicture.h"
#include "platform/gpu/device.h"

namespace platform::gpu {

class HoldingDevice : public Device, public FrameHolder {
public:
    // Holds the frames of the frame picture back in front of `device`.
    explicit HoldingDevice(Device& device);
    ~HoldingDevice() override;
    HoldingDevice(const HoldingDevice&) = delete;
    HoldingDevice& operator=(const HoldingDevice&) = delete;

    // Draws what is held now, and the rest of the frame directly: something
    // is about to read or free what the held calls use.
    void Flush();

    Result BeginScene() override { return m_device.BeginScene(); }
    Result EndScene() override { return m_device.EndScene(); }
    Result SetRenderState(RenderState state, uint32_t value) override;
    Result SetTextureStageState(uint32_t stage, TextureStageState type, uint32_t value) override;
    Result SetSamplerState(uint32_t sampler, SamplerState type, uint32_t value) override;
    Result SetTexture(uint32_t stage, TextureHandle texture) override;
    Result SetTransform(TransformType type, const Matrix& matrix) override;
    // The transform as the calls made so far, held ones included, leave it.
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
    std::string GetAdapterDescription() const override { return m_device.GetAdapterDescription(); }
    uint32_t GetGeneration() const override { return m_device.GetGeneration(); }

    void DrawHeld() override;
    void DropHeld() override;

private:
    using HeldCall = std::function<Result(Device&)>;

    // Notes the call; true when it is to be held. A call that is not draws
    // what is held first.
    bool Holds(const CallKey& key);
    // Holds the call, or makes it.
    Result Take(const CallKey& key, HeldCall call);
    // What the held call answered in the last frame.
    Result HeldAnswer() const;
    // Keeps what a call made in the open frame answered, for when it repeats.
    Result Answer(Result result);
    // A copy of bytes that a held call reads; Kept(Keep(...)) finds it again.
    size_t Keep(const void* bytes, size_t size);
    const void* Kept(size_t offset) const;

    Device& m_device;
    FrameHolder* m_previousHolder; // comes back when this device goes
    std::vector<HeldCall> m_held;
    std::vector<uint8_t> m_kept;   // vertices, indices and constants of held calls
    std::vector<Result> m_answers; // by the place of each call in the frame
    Matrix m_transforms[3];
};

} // namespace platform::gpu
