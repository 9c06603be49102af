/*
 * Gives each frame test a fresh main window with empty callbacks, and shuts the layer down
 * afterwards so the next test starts with no window and no device. Drain empties the layer's queue
 * through removing peeks, Push feeds SDL events in as the window system would, and
 * ClearAndReadPixel checks what the current GL context really draws.
 */
#include "framefixture.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include "tests/support/gldriver.h"

void FrameFixture::SetUp() {
    testsupport::KeepGlDriverLoaded();
    layer.SetCallbacks({});
    ASSERT_TRUE(layer.CreateMainWindow("frame test", platform::DefaultWindowPosition,
                                       platform::DefaultWindowPosition));
    // Without this drain, the window's own start-up messages would show up in the first test's
    // expectations.
    Drain(); // whatever the window system says about the new window
}

void FrameFixture::TearDown() {
    layer.Shutdown(0);
    layer.SetCallbacks({});
}

std::vector<platform::Message> FrameFixture::Drain() {
    std::vector<platform::Message> messages;
    platform::Message message;
    while (layer.PeekMessage(message, true))
        messages.push_back(message);
    return messages;
}

void FrameFixture::Push(SDL_Event event) {
    ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
}

uint32_t FrameFixture::ClearAndReadPixel(uint8_t red, uint8_t green, uint8_t blue, int32_t x,
                                         int32_t y) {
    int32_t width = 0, height = 0;
    platform::FrameLayer::Get().GetBackBufferSize(width, height);
    glViewport(0, 0, width, height);
    glClearColor(red / 255.0f, green / 255.0f, blue / 255.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    uint8_t pixel[4] = {};
    // GL counts rows from the bottom, so y is flipped: on a 480-high buffer, y 0 reads row 479.
    glReadPixels(x, height - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    // Packs red, green and blue as 0xRRGGBB and drops alpha.
    return (uint32_t{pixel[0]} << 16) | (uint32_t{pixel[1]} << 8) | pixel[2];
}
