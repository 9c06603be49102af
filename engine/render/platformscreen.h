#pragma once
// What the renderer reads of the platform: where the game area lies inside the
// display, how viewports are scaled, and the engine windows it must reach.
// The platform data answers; without it there is no offset and no scaling.

#include <cstdint>
#include <utility>

#include "engine/render/rect.h"

namespace KS50 {

class TPlatformScreen {
public:
    virtual ~TPlatformScreen() = default;
    // The top-left corner of the game area in the back buffer.
    virtual std::pair<int32_t, int32_t> GetLetterboxOffset() const = 0;
    // The current viewport scale; true when viewports are scaled by it.
    virtual bool GetViewportScale(float& scale) const = 0;
    virtual void SetViewportScale(float scale) = 0;
    // Tells the engine windows that a texture they may show has changed.
    virtual void InvalidateWindows() {}
    // The engine's root window; empty when there is none.
    virtual TRect GetRootWindowRect() const { return TRect{}; }
};

} // namespace KS50
