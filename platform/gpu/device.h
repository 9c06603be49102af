#pragma once
// The rendering device: calls on the current OpenGL context of the main thread.
// Rows and positions use a top-left origin, as the engine does.

#include <cstdint>
#include <string>

#include "platform/gpu/errors.h"
#include "platform/gpu/states.h"
#include "platform/gpu/textureformat.h"
#include "platform/gpu/types.h"

namespace platform::gpu {

// How far a 2D projection moves pixel centres. Direct3D 9 put them on whole
// coordinates and needed half a pixel; OpenGL already puts them at halves.
constexpr float kPixelCentreShift = 0.0f;

// Clears the colour buffer (and depth to 1.0) outside the device's calls, for
// tests and benchmarks that draw on their own: the frame it falls in is drawn.
void Clear(float red, float green, float blue, float alpha);
// Reads a rectangle of the back buffer (of `surfaceHeight` rows) as red,
// green, blue, alpha bytes, rows from the top; false without a context or for
// an empty rectangle.
bool ReadPixels(int32_t x, int32_t y, int32_t width, int32_t height, int32_t surfaceHeight,
                uint8_t* rgba);

// The device's calls, by kind.
enum class CallKind : uint8_t {
    RenderState,
    TextureStageState,
    SamplerState,
    Texture,
    Transform,
    Light,
    LightEnable,
    Material,
    Viewport,
    Scissor,
    Clear,
    Draw,
    DrawIndexed,
    Program,
    ShaderConstants,
    CubeTexture,
    CreateTexture,
    UploadTexture,
    ReleaseTexture,
    ReadTexture,
    RenderTarget,
    ReadTarget,
    Scene,
};

// The device the renderer sends its state and draws to. Every call answers kOk
// or an error code (errors.h) and goes on regardless.
class Device {
public:
    virtual ~Device() = default;

    // Bracket the draws of a frame.
    virtual Result BeginScene() = 0;
    virtual Result EndScene() = 0;
    virtual Result SetRenderState(RenderState state, uint32_t value) = 0;
    // Stages 0 to kMaxTextureStages - 1.
    virtual Result SetTextureStageState(uint32_t stage, TextureStageState type, uint32_t value) = 0;
    // Samplers 0 to kMaxSamplers - 1.
    virtual Result SetSamplerState(uint32_t sampler, SamplerState type, uint32_t value) = 0;
    virtual Result SetTexture(uint32_t stage, TextureHandle texture) = 0;
    virtual Result SetTransform(TransformType type, const Matrix& matrix) = 0;
    virtual Result GetTransform(TransformType type, Matrix& matrix) = 0;
    // Lights 0 to kMaxLights - 1; a light is given in world space.
    virtual Result SetLight(uint32_t index, const Light& light) = 0;
    virtual Result LightEnable(uint32_t index, bool enable) = 0;
    virtual Result SetMaterial(const Material& material) = 0;
    virtual Result SetViewport(const Viewport& viewport) = 0;
    virtual Result SetScissorRect(const ScissorRect& rect) = 0;
    // Clears within the viewport, as the fixed-function model does.
    virtual Result Clear(uint32_t flags, uint32_t argb, float z, uint32_t stencil) = 0;
    // Draws from client memory in one of the VertexFormat layouts.
    virtual Result DrawPrimitiveUp(Primitive type, uint32_t primitiveCount, uint32_t format,
                                   const void* vertices, uint32_t stride) = 0;
    // The same with 16-bit indices into `vertexCount` vertices.
    virtual Result DrawIndexedPrimitiveUp(Primitive type, uint32_t vertexCount,
                                          uint32_t primitiveCount, const uint16_t* indices,
                                          uint32_t format, const void* vertices,
                                          uint32_t stride) = 0;
    // The programs later draws run; Program::None is the fixed-function model.
    virtual Result SetProgram(Program program) = 0;
    // `count` registers of four floats from register `start`.
    virtual Result SetShaderConstants(ShaderStage stage, uint32_t start, const float* values,
                                      uint32_t count) = 0;
    // A cube texture on a stage, for the lighting programs; 0 unbinds.
    virtual Result SetCubeTexture(uint32_t stage, TextureHandle cube) = 0;

    // Texture rows go in and out in the texture's format, top row first and
    // tightly packed; cube textures hold 32-bit blue, green, red, alpha.
    // `mipmaps` makes the device build the smaller levels at every upload.
    virtual Result CreateTexture(uint32_t width, uint32_t height, Format format, bool mipmaps,
                                 TextureHandle& texture) = 0;
    virtual Result CreateCubeTexture(uint32_t edge, TextureHandle& texture) = 0;
    // Replaces the whole image; `face` 0 to 5 (+x, -x, +y, -y, +z, -z) of a
    // cube texture, -1 for a plain one.
    virtual Result UploadTexture(TextureHandle texture, int32_t face, uint32_t width,
                                 uint32_t height, Format format, const void* pixels) = 0;
    // Reads a plain texture's whole image.
    virtual Result ReadTexture(TextureHandle texture, uint32_t width, uint32_t height,
                               Format format, void* pixels) = 0;
    virtual Result ReleaseTexture(TextureHandle texture) = 0;
    // Later draws go into `texture` (0: the back buffer); `ownDepth` gives the
    // target a depth buffer of its own.
    virtual Result SetRenderTarget(TextureHandle texture, uint32_t width, uint32_t height,
                                   bool ownDepth) = 0;
    // Reads a rectangle of the current target, top row first.
    virtual Result ReadTarget(int32_t x, int32_t y, int32_t width, int32_t height,
                              uint32_t* pixels) = 0;
    // The adapter's name (the GL renderer string); empty when there is none.
    virtual std::string GetAdapterDescription() const = 0;
    // Changes whenever the device's objects are lost with it (a new context).
    virtual uint32_t GetGeneration() const = 0;
};

// Vertices that `primitiveCount` primitives of `type` take.
uint32_t VertexCount(Primitive type, uint32_t primitiveCount);

// The device in use: an installed one (a test's recording device) when set,
// else the OpenGL device, behind the device that holds repeated frames back
// (HoldingDevice), while a context is current; else null.
Device* GetDevice();
// Installs a device in place of OpenGL; null goes back to OpenGL.
void InstallDevice(Device* device);

} // namespace platform::gpu
