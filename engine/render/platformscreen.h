#pragma once
// What the renderer reads of the platform: where the game area lies inside the
// display and how viewports are scaled. The platform data answers; without
// it there is no offset and no scaling.

#include <cstdint>
#include <utility>

namespace KS50 {

class TPlatformScreen {
public:
    virtual ~TPlatformScreen() = default;
    // The top-left corner of the game area in the back buffer.
    virtual std::pair<int32_t, int32_t> GetLetterboxOffset() const = 0;
    // The current viewport scale; true when viewports are scaled by it.
    virtual bool GetViewportScale(float& scale) const = 0;
    virtual void SetViewportScale(float scale) = 0;
};

} // namespace KS50
