#include "drawstate.h"

namespace platform::gpu {

namespace {

// A slot's share of the whole: order between slots does not matter, which
// value fills which slot does.
uint64_t Share(uint64_t slot, uint64_t value) {
    return CallKey(slot, value).Get();
}

} // namespace

void DrawState::Set(const CallKey& slot, const CallKey& value) {
    auto [place, added] = m_values.try_emplace(slot.Get(), value.Get());
    if (!added) {
        if (place->second == value.Get()) return;
        m_hash ^= Share(slot.Get(), place->second);
        place->second = value.Get();
    }
    m_hash ^= Share(slot.Get(), value.Get());
}

void DrawState::Reset() {
    m_values.clear();
    m_hash = 0;
}

} // namespace platform::gpu
