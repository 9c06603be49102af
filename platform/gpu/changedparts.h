#pragma once
// Where two frames' pictures may differ, told from the calls that put pixels
// on the target (draws and clears), in order. Calls of the two frames that
// stay the same from the start, and from the end, draw the same pixels; the
// calls between may differ, and only where they may touch. When both frames
// have as many calls, only those that differ from the call in the same place
// may: every pixel outside them meets the same calls in the same order.

#include <cstdint>
#include <vector>

#include "platform/gpu/types.h"

namespace platform::gpu {

// A call that puts pixels on the target: the call with all the state that
// shapes its pixels, and the rectangle they may fall in.
struct PixelCall {
    uint64_t key = 0;
    ScissorRect bounds;
};

// Disjoint rectangles of `screen` outside which a frame of the `current`
// calls draws what one of the `last` calls drew; none when they are the same.
// A few rectangles at most: near ones are joined.
std::vector<ScissorRect> ChangedParts(const std::vector<PixelCall>& last,
                                      const std::vector<PixelCall>& current,
                                      const ScissorRect& screen);

} // namespace platform::gpu
