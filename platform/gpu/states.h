#pragma once
// The state names and values of the device, in the fixed-function model the
// engine was written for. Numbers are ours; the engine caches raw values by
// them, so render states stay below 256 and stage and sampler states below 64.

#include <cstdint>

namespace platform::gpu {

enum RenderState : uint32_t {
    ZEnable = 1,
    ZWriteEnable,
    ZFunc,
    AlphaTestEnable,
    AlphaRef,
    AlphaFunc,
    AlphaBlendEnable,
    SrcBlend,
    DestBlend,
    SeparateAlphaBlendEnable,
    SrcBlendAlpha,
    DestBlendAlpha,
    CullMode,
    ShadeMode,
    Ambient,       // ARGB
    TextureFactor, // ARGB
    ScissorTestEnable,
    Lighting,
    FillMode,
    AntialiasedLineEnable,
    SpecularEnable, // kept; the layer's lighting has no specular term
    Clipping,       // kept; GL always clips
    RenderStateCount
};

enum TextureStageState : uint32_t {
    ColorOp = 1,
    ColorArg1,
    ColorArg2,
    AlphaOp,
    AlphaArg1,
    AlphaArg2,
    TextureStageStateCount
};

enum SamplerState : uint32_t {
    AddressU = 1,
    AddressV,
    MagFilter,
    MinFilter,
    MipFilter,
    SamplerStateCount
};

enum Blend : uint32_t {
    BlendZero = 1,
    BlendOne,
    BlendSrcColor,
    BlendInvSrcColor,
    BlendSrcAlpha,
    BlendInvSrcAlpha,
    BlendDestAlpha,
    BlendInvDestAlpha,
    BlendDestColor,
    BlendInvDestColor,
};

enum Compare : uint32_t {
    CmpNever = 1,
    CmpLess,
    CmpEqual,
    CmpLessEqual,
    CmpGreater,
    CmpNotEqual,
    CmpGreaterEqual,
    CmpAlways,
};

enum Cull : uint32_t { CullNone = 1, CullClockwise, CullCounterClockwise };
enum Shade : uint32_t { ShadeFlat = 1, ShadeGouraud };

enum TextureOp : uint32_t { OpDisable = 1, OpSelectArg1, OpSelectArg2, OpModulate };
enum TextureArg : uint32_t { ArgDiffuse = 0, ArgCurrent, ArgTexture, ArgTFactor };
enum TextureAddress : uint32_t { AddressWrap = 1, AddressMirror, AddressClamp };
enum TextureFilter : uint32_t { FilterNone = 0, FilterPoint, FilterLinear };

enum class TransformType : uint32_t { World, View, Projection };
enum class LightType : uint32_t { Directional, Point, Spot };
enum class Primitive : uint32_t {
    PointList = 1,
    LineList,
    LineStrip,
    TriangleList,
    TriangleStrip,
    TriangleFan,
};
enum Fill : uint32_t { FillPoint = 1, FillWireframe, FillSolid };

// The programs a draw may run: none (the fixed-function model) or the
// per-pixel lighting pair.
enum class Program : uint32_t { None, Lighting };
enum class ShaderStage : uint32_t { Vertex, Pixel };

// Vertex formats: position xyz, then normal or ARGB colour, then one u, v pair.
// FormatScreenTex carries positions already in target pixels, with rhw.
enum VertexFormat : uint32_t {
    FormatNormalTex = 0x112,
    FormatColorTex = 0x142,
    FormatScreenTex = 0x144,
};

// Byte offsets of a vertex format's fields after the position; 0 for a field
// the format does not have.
struct VertexLayout {
    uint32_t normal, color, texCoord;
};
constexpr VertexLayout kNormalTexLayout{12, 0, 24};
constexpr VertexLayout kColorTexLayout{0, 12, 16};
constexpr VertexLayout kScreenTexLayout{0, 16, 20}; // after x, y, z and rhw

// Clear flags.
enum ClearFlags : uint32_t { ClearTarget = 1, ClearZBuffer = 2, ClearStencil = 4 };

constexpr uint32_t kMaxTextureStages = 4;
constexpr uint32_t kMaxSamplers = 8;
constexpr uint32_t kMaxLights = 8;
// Constant registers of the lighting programs, four floats each.
// Texture stages of the per-pixel lighting program.
constexpr uint32_t kLightingNormalStage = 0; // the normalisation cube map
constexpr uint32_t kLightingRampStage = 2;   // the ramp of light intensities
constexpr uint32_t kLightingImageStage = 3;  // the object's own texture

constexpr uint32_t kVertexConstants = 9;
constexpr uint32_t kPixelConstants = 4;

} // namespace platform::gpu
