#pragma once
// The device the engine draws through: it notes every call that shapes the
// picture (FramePicture) and passes it on. While the frame layer's open frame
// repeats the last frame call for call, it holds the calls back instead, each
// answered as the same call was answered last time; the first call that
// differs draws what was held, and the frame goes on directly. A frame that
// repeats the last whole is dropped: it would draw the picture on screen.
//
// Where the screen can show parts of a frame, it holds every call of the
// frame, and those that differ answer kOk until they are made. At the frame's
// end the calls that put pixels on the screen (draws, clears), each with all
// the state it is drawn with, are compared with the last frame's: where the
// two pictures may differ, the frame is drawn again within those parts alone,
// through the scissor, and the rest of the screen keeps the last picture.
//
// Two assumptions make a repeated frame the same picture: a frame draws all
// of its screen, and a handle never comes back for another texture. Three
// rules keep it so: a frame that draws into a texture is never held, since
// that texture may keep what earlier frames drew into it; a frame that fills
// a texture is drawn; and when it fills one after its first call, which may
// have drawn the old content, the next frame is drawn too.

#include <array>
#include <functional>
#include <unordered_set>
#include <vector>

#include "platform/frame/framepicture.h"
#include "platform/gpu/changedparts.h"
#include "platform/gpu/device.h"
#include "platform/gpu/drawbounds.h"
#include "platform/gpu/drawstate.h"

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

    void OnBeginFrame() override;
    void DrawHeld() override;
    void DropHeld() override;
    bool DrawHeldParts(std::vector<FramePart>& parts) override;

private:
    // What a held call does to the scissor or the pixels, for drawing in parts.
    enum class Role : uint8_t { State, ScissorTest, ScissorRect, Pixels };
    struct HeldCall {
        std::function<Result(Device&)> make;
        size_t place = 0;      // in the frame
        bool answered = false; // with what the same call answered in the last frame
        Role role = Role::State;
        ScissorRect rect;          // the pixels it may touch, or the scissor it sets
        uint32_t value = 0;        // the scissor test it sets
        TextureHandle texture = 0; // the texture it binds
    };

    // Notes the call; true when it is to be held (its place and whether its
    // answer is known are set then). A call that is not draws what is held first.
    bool Holds(const CallKey& key, HeldCall& held);
    // Keeps the held call; what it answers now.
    Result Hold(HeldCall held);
    // Holds the call, or makes it.
    Result Take(const CallKey& key, HeldCall held);
    // A state call: noted in the draw state under `slot`, then held or made.
    Result TakeState(const CallKey& slot, const CallKey& key, HeldCall held);
    // A draw or clear touching `bounds`: noted with the state it is made in.
    Result TakePixels(const CallKey& key, const ScissorRect& bounds, HeldCall held);
    void NoteState(const CallKey& slot, const CallKey& value);
    void NotePixels(const CallKey& key, const ScissorRect& bounds, HeldCall& held);
    void FollowGeneration();
    // What a held call answers now.
    Result HeldAnswer(const HeldCall& held) const;
    // Keeps what a call made in the open frame answered, for when it repeats.
    Result Answer(Result result);
    // Makes a held call and keeps its answer at its place.
    void Make(const HeldCall& held);
    // A copy of bytes that a held call reads; Kept(Keep(...)) finds it again.
    size_t Keep(const void* bytes, size_t size);
    const void* Kept(size_t offset) const;
    // Draws the held calls within `parts` alone: state calls as they are, each
    // pixel call once for every part it touches, with the scissor narrowed to it.
    void DrawHeldWithin(const std::vector<ScissorRect>& parts);
    // Whether a held call may draw with the texture.
    bool HeldCallsUse(TextureHandle texture) const;
    void NarrowScissor(const ScissorRect& part, bool engineOn, const ScissorRect& engineRect);

    Device& m_device;
    FrameHolder* m_previousHolder; // comes back when this device goes
    std::vector<HeldCall> m_held;
    std::vector<uint8_t> m_kept;   // vertices, indices and constants of held calls
    std::vector<Result> m_answers; // by the place of each call in the frame
    DrawGeometry m_geometry;       // as the calls made so far, held ones included, leave it
    DrawState m_state;
    uint32_t m_generation = 0;           // of the device whose defaults m_state assumes
    std::vector<PixelCall> m_pixelCalls; // of the open frame
    std::vector<PixelCall> m_lastPixels; // of the frame before
    ScissorRect m_frameScreen;           // every viewport of the open frame
    ScissorRect m_frameScissor;          // the scissor as the frame began
    bool m_frameScissorOn = false;
    std::unordered_set<TextureHandle> m_fresh; // made and never filled
    // Textures bound on each stage, then cube textures on each stage: now, and as the frame began.
    std::array<TextureHandle, 2 * kMaxSamplers> m_bound{}, m_frameBound{};
};

} // namespace platform::gpu
