#pragma once
// The engine's blend modes, and the device blend states of those whose states
// depend on nothing else.

#include <cstdint>

#include "platform/gpu/states.h"

namespace KS50 {

// Scripts and data files carry these numbers.
enum TBlendMode : int32_t {
    kBlendKeep = -1, // in a drawing record: the effect's own mode stays
    kBlendNormal = 0,
    kBlendOpaque = 1,
    kBlendAdditive = 2,
    kBlendSubtractive = 3,
    kBlendMultiplicative = 4,
    kBlendCopy = 5,       // render targets: source colour and alpha replace the target's
    kBlendAccumulate = 6, // render targets: colour blended, alpha added
};

struct TBlendStates {
    uint32_t separateAlpha; // separate alpha blending on
    uint32_t source;        // 0: the factor is left as it is
    uint32_t destination;
    uint32_t enable;  // alpha blending on
    bool enableFirst; // the two switches go before the factors
};

// Indexed by blend mode, kBlendNormal to kBlendCopy.
constexpr TBlendStates kBlendModeStates[] = {
    {0, platform::gpu::BlendSrcAlpha, platform::gpu::BlendInvSrcAlpha, 1, false},
    {0, 0, 0, 0, false},
    {0, platform::gpu::BlendSrcAlpha, platform::gpu::BlendOne, 1, false},
    {0, platform::gpu::BlendZero, platform::gpu::BlendInvSrcColor, 1, false},
    {0, platform::gpu::BlendZero, platform::gpu::BlendSrcColor, 1, false},
    {1, platform::gpu::BlendOne, platform::gpu::BlendZero, 1, true},
};

// kBlendAccumulate on adapters whose separate alpha blending misbehaves.
constexpr TBlendStates kAccumulateQuirkStates = {0, platform::gpu::BlendOne,
                                                 platform::gpu::BlendOne, 1, true};

} // namespace KS50
