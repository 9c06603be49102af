#pragma once
// Device blend states of the blend modes whose states depend on nothing else.

#include <cstdint>

#include "platform/gpu/states.h"

namespace KS50 {

struct TBlendStates {
    uint32_t separateAlpha; // separate alpha blending on
    uint32_t source;        // 0: the factor is left as it is
    uint32_t destination;
    uint32_t enable;  // alpha blending on
    bool enableFirst; // the two switches go before the factors
};

// Indexed by blend mode 0 (normal) to 5 (render-target copy).
constexpr TBlendStates kBlendModeStates[] = {
    {0, platform::gpu::BlendSrcAlpha, platform::gpu::BlendInvSrcAlpha, 1, false},
    {0, 0, 0, 0, false},
    {0, platform::gpu::BlendSrcAlpha, platform::gpu::BlendOne, 1, false},
    {0, platform::gpu::BlendZero, platform::gpu::BlendInvSrcColor, 1, false},
    {0, platform::gpu::BlendZero, platform::gpu::BlendSrcColor, 1, false},
    {1, platform::gpu::BlendOne, platform::gpu::BlendZero, 1, true},
};

// Mode 6 on adapters whose separate alpha blending misbehaves.
constexpr TBlendStates kAccumulateQuirkStates = {0, platform::gpu::BlendOne,
                                                 platform::gpu::BlendOne, 1, true};

} // namespace KS50
