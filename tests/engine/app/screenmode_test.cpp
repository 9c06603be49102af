// Screen modes as the window system gives them: the game area and the mouse
// follow the window that the frame layer reports, whatever size was asked for.

#include <SDL.h>
#include <gtest/gtest.h>

#include <utility>

#include "engine/app/platform.h"
#include "engine/app/run.h"
#include "engine/base/log.h"
#include "platform/frame/framelayer.h"
#include "platform/frame/message.h"
#include "tests/engine/app/platformfixture.h"
#include "tests/support/loglines.h"
#include "tests/support/tempfolder.h"

using namespace KS50;

using ScreenMode = PlatformFixture;

// A window manager, or a display without a mode of the size asked for, gives
// the window another size after the mode is set: the game area lies in its
// middle, and a click reaches the game at the point of the game area under it.
TEST_F(ScreenMode, TheGameAreaAndTheClicksFollowTheWindowTheFrameLayerReports) {
    platform::FrameLayer& frame = platform::FrameLayer::Get();
    frame.SetCallbacks(FrameCallbacksFor(*data));
    TPlatform::Instance()->SetScreenMode(320, 240, false, false, 0);
    const struct {
        int width, height;
        std::pair<int32_t, int32_t> offset;
    } cases[] = {{400, 300, {40, 30}}, {320, 300, {0, 30}}, {320, 240, {0, 0}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), c.width, c.height);
        frame.RenderFrame();
        EXPECT_EQ(data->GetLetterboxOffset(), c.offset);
        platform::Message click;
        click.type = platform::MessageType::LButtonDown;
        click.x = c.offset.first + 10, click.y = c.offset.second + 20;
        events.clear();
        Send(click);
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].x, 10);
        EXPECT_EQ(events[0].y, 20);
    }
    frame.SetCallbacks({});
}

// A game as large as the desktop cannot have a window with a frame around it:
// the switch is refused with a line that says why, and the mode stays.
TEST_F(ScreenMode, AWindowLargerThanTheDesktopAllowsIsRefusedWithOneLineWhy) {
    platform::FrameLayer& frame = platform::FrameLayer::Get();
    frame.SetCallbacks(FrameCallbacksFor(*data));
    int32_t width = 0, height = 0;
    frame.GetDesktopResolution(width, height);
    ASSERT_GT(width, 0);
    TPlatform* facade = TPlatform::Instance();
    facade->SetScreenMode(width, height, true, false, 0);
    ASSERT_TRUE(facade->IsFullScreen());
    testsupport::TempFolder logs;
    OpenLog(logs.Path().c_str());
    EXPECT_FALSE(facade->SetFullScreen(false));
    OpenLog(nullptr);
    EXPECT_TRUE(facade->IsFullScreen());
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    testsupport::ExpectOneLineEach(
        logs.Read("logfile.txt"),
        {{"Cannot run windowed", "a " + size + " window with its frame does not fit the " + size +
                                     " desktop; staying full screen"}});
    frame.SetCallbacks({});
}
