#include "platform/frame/cursor.h"

#include <SDL.h>

#include <string>
#include <vector>

#include "framefixture.h"

using CursorTest = FrameFixture;

// A driver with cursors makes one; the offscreen driver has none, and making
// one fails cleanly so that the program carries on without it.
TEST_F(CursorTest, ColourCursorWhereTheDriverHasCursors) {
    const std::vector<uint32_t> pixels(32 * 32, 0xFF00FF00u);
    const bool offscreen = std::string(SDL_GetCurrentVideoDriver()) == "offscreen";
    EXPECT_EQ(platform::SetColorCursor(pixels.data(), 32, 32, 0, 0), !offscreen);
    EXPECT_FALSE(platform::SetColorCursor(nullptr, 32, 32, 0, 0));
    EXPECT_FALSE(platform::SetColorCursor(pixels.data(), 0, 32, 0, 0));
    platform::SetArrowCursor();
    layer.ShowCursor(false);
    layer.ShowCursor(true);
}
