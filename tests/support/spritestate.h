#pragma once
// The device state that 2D drawing sets, for tests that draw or apply it.

#include <cstdint>

#include "engine/render/rendererimpl.h"

namespace testsupport {

inline void SetSpriteState(KS50::TRendererImpl* impl, int32_t blendMode) {
    impl->SetBlendMode(blendMode);
    impl->SetColorWrite(true);
    impl->SetAlphaWrite(true);
    impl->SetAlphaTestRef(1);
    impl->SetCullMode(KS50::kCullNone);
    impl->SetDepthTest(false);
    impl->SetDepthWrite(false);
    impl->SetFilter(1);
    impl->SetAddressModes(0, 0, 0);
}

} // namespace testsupport
