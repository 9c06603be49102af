#pragma once
// Everything the calls so far set that shapes the pixels of a draw, as one
// number: each state call fills a slot (the call's kind and which state),
// and equal numbers mean equal slots. Slots never set hold the device's
// defaults, so a new context empties them.

#include <cstdint>
#include <unordered_map>

#include "platform/frame/framepicture.h"

namespace platform::gpu {

class DrawState {
public:
    // `slot` names what a call sets, `value` what it sets it to.
    void Set(const CallKey& slot, const CallKey& value);
    uint64_t Get() const { return m_hash; }
    // Every slot back to the device's default.
    void Reset();

private:
    std::unordered_map<uint64_t, uint64_t> m_values;
    uint64_t m_hash = 0;
};

} // namespace platform::gpu
