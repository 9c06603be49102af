#pragma once
// The rendering device: calls on the current OpenGL context of the main thread.
// Rows and positions use a top-left origin, as the engine does.

#include <cstdint>
#include <string>

#include "platform/gpu/errors.h"
#include "platform/gpu/states.h"
#include "platform/gpu/types.h"

namespace platform::gpu {

// Clears the colour buffer (and depth to 1.0).
void Clear(float red, float green, float blue, float alpha);
// Reads a rectangle of the back buffer (of `surfaceHeight` rows) as red,
// green, blue, alpha bytes, rows from the top; false without a context or for
// an empty rectangle.
bool ReadPixels(int32_t x, int32_t y, int32_t width, int32_t height, int32_t surfaceHeight,
                uint8_t* rgba);

// The device the renderer sends its state and draws to. Every call answers kOk
// or an error code (errors.h) and goes on regardless.
class Device {
public:
    virtual ~Device() = default;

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
    // The adapter's name (the GL renderer string); empty when there is none.
    virtual std::string GetAdapterDescription() const = 0;
};

// The device in use: an installed one (a test's recording device) when set,
// else the OpenGL device while a context is current, else null.
Device* GetDevice();
// Installs a device in place of OpenGL; null goes back to OpenGL.
void InstallDevice(Device* device);

} // namespace platform::gpu
