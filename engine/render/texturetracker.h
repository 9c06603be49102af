#pragma once
// Measures per frame how much texture data a card of the "virtualvram" budget
// would upload. For now it only keeps the frame's count, which nothing raises.

#include <cstdint>

#include "engine/render/texture.h"

namespace KS50 {

class TTextureTracker {
public:
    virtual ~TTextureTracker() = default;
    // Made on first use.
    static TTextureTracker* Instance();

    virtual void BeginFrame() { m_frameThrash = 0; }
    // Bytes counted as uploaded since BeginFrame.
    virtual int32_t GetFrameThrash() const { return m_frameThrash; }
    virtual void Reset() {}
    // Records that a draw used `texture`; counting uploads comes later.
    virtual void Touch(const TTextureRef& texture) { (void)texture; }

private:
    int32_t m_frameThrash = 0;
};

} // namespace KS50
