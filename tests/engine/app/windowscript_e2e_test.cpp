// The window script end to end in the facade: a modal dialog read from a
// dialog file, drawn offscreen and read back, closed by a command injected
// while the script waits; the platform's random numbers; a shutdown while a
// dialog still waits.

#include <gtest/gtest.h>

#include <lua.hpp>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/run.h"
#include "engine/app/platform.h"
#include "engine/render/renderer.h"
#include "engine/script/message.h"
#include "engine/script/screen.h"
#include "engine/script/windowmanager.h"
#include "engine/script/windowscript.h"
#include "platform/frame/framelayer.h"
#include "platform/gpu/device.h"
#include "platform/os/timer.h"
#include "engine/script/button.h"
#include "engine/script/slider.h"
#include "tests/engine/app/platformfixture.h"
#include "tests/support/imagefixtures.h"
#include "tests/support/tempfolder.h"

using namespace KS50;

namespace {

// This is the same size that SetUp passes to SetScreenMode, so frame reads and pixel indexes cover
// the whole screen.
constexpr int32_t kWidth = 320, kHeight = 240;
// The colours are in the form ReadTarget returns: alpha in the top byte, then red, green and blue.
constexpr uint32_t kGreen = 0xFF00FF00, kRed = 0xFFFF0000, kBlue = 0xFF0000FF;

// A PNG of one opaque colour, 20 by 20 unless sized.
std::string SolidPng(uint8_t red, uint8_t green, uint8_t blue, int32_t width = 20,
                     int32_t height = 20) {
    testsupport::Picture picture;
    picture.width = width;
    picture.height = height;
    for (int32_t i = 0; i < width * height; ++i)
        picture.bgra.insert(picture.bgra.end(), {blue, green, red, 255});
    return testsupport::EncodePng(picture);
}

// A 20 by 10 PNG, red on its left half and blue on its right.
std::string HalvesPng() {
    testsupport::Picture picture;
    picture.width = 20;
    picture.height = 10;
    for (int32_t y = 0; y < 10; ++y)
        for (int32_t x = 0; x < 20; ++x)
            picture.bgra.insert(picture.bgra.end(),
                                {uint8_t(x < 10 ? 0 : 255), 0, uint8_t(x < 10 ? 255 : 0), 255});
    return testsupport::EncodePng(picture);
}

// A slider, a button "more" whose command counts, and a closing default "ok".
constexpr const char* kPressDialog = R"(
Slider{ name = 'volume', x = 10, y = 10, w = 100, h = 20, sliderimage = 'ui/thumb.png' }()
Button{ name = 'more', x = 10, y = 50, graphics = { 'ui/red.png', 'ui/white.png', 'ui/blue.png' },
        command = function() moreCount = (moreCount or 0) + 1 end }()
Button{ name = 'ok', x = 60, y = 50, close = true, default = true,
        graphics = { 'ui/red.png', 'ui/white.png', 'ui/blue.png' } }()
)";

// Two text edits in one Tab group and a closing default "ok" whose command
// reads what each holds.
constexpr const char* kEditDialog = R"(
TextEdit{ name = 'first', x = 10, y = 10, w = 150, h = 24 }()
TextEdit{ name = 'second', x = 10, y = 40, w = 150, h = 24 }()
Button{ name = 'ok', x = 10, y = 80, close = true, default = true,
        graphics = { 'ui/red.png', 'ui/white.png', 'ui/blue.png' },
        command = function() firstText = GetLabel('first'); secondText = GetLabel('second') end }()
SetFocus('first')
)";

// Fills its rectangle with green.
class FillWindow : public TWindow {
public:
    // This is the factory that RegisterWindowType maps "Fill" to, so dialog files can create these
    // windows.
    static TWindow* ClassId() { return new FillWindow(); }
    void Draw() override {
        TRenderer::Existing()->FillRect(GetLocalRect(), TColor(0.0f, 1.0f, 0.0f, 1.0f),
                                        TTextureRef());
    }
};

class WindowScriptEndToEnd : public PlatformFixture {
protected:
    void SetUp() override {
        m_previous = std::filesystem::current_path();
        // The assets are written under the temporary folder, and the working directory moves there
        // so that names like 'dialogs/test.lua' resolve. TearDown moves it back.
        std::filesystem::current_path(assets.Path());
        // A 40 by 20 window centred on 320 by 240 lies at 140..180 and 110..130.
        assets.Write("assets/dialogs/test.lua",
                     "Fill{ name = 'fill', x = kCenter, y = kCenter, w = 40, h = 20 }()\n");
        assets.Write("assets/dialogs/press.lua", kPressDialog);
        assets.Write("assets/dialogs/edits.lua", kEditDialog);
        assets.Write("assets/ui/red.png", SolidPng(255, 0, 0));
        assets.Write("assets/ui/blue.png", SolidPng(0, 0, 255));
        assets.Write("assets/ui/white.png", SolidPng(255, 255, 255));
        assets.Write("assets/ui/thumb.png", SolidPng(0, 255, 0));
        assets.Write("assets/ui/halves.png", HalvesPng());
        // This picture is larger than the screen, for the autoscale test.
        assets.Write("assets/ui/big.png", SolidPng(0, 255, 0, 400, 300));
        assets.Write("assets/splash.png", SolidPng(0, 0, 255, 160, 120));
        PlatformFixture::SetUp();
        // The frame layer's reports of the window must reach the platform data before the screen
        // mode is set.
        platform::FrameLayer::Get().SetCallbacks(FrameCallbacksFor(*data));
        TPlatform::Instance()->SetScreenMode(kWidth, kHeight, false, false, 0);
        manager = TWindowManager::Instance();
        script = manager->GetWindowScript();
        script->RegisterWindowType("Fill", &FillWindow::ClassId);
    }
    void TearDown() override {
        // The callbacks are cleared before the platform goes down, so the frame layer calls
        // nothing that is being torn down.
        platform::FrameLayer::Get().SetCallbacks({});
        PlatformFixture::TearDown();
        std::filesystem::current_path(m_previous);
    }

    // One frame of the engine windows, read back before the swap.
    std::vector<uint32_t> Frame() {
        // Update runs before Draw, so queued messages and closing dialogs take effect in the frame
        // that is read back.
        manager->Update(0.016f);
        manager->Draw();
        std::vector<uint32_t> pixels(kWidth * kHeight);
        EXPECT_EQ(platform::gpu::GetDevice()->ReadTarget(0, 0, kWidth, kHeight, pixels.data()),
                  platform::gpu::kOk);
        return pixels;
    }
    static uint32_t At(const std::vector<uint32_t>& pixels, int32_t x, int32_t y) {
        // Row-major: the pixel at (x, y) sits at y × 320 + x.
        return pixels[static_cast<size_t>(y * kWidth + x)];
    }
    // The pixels of the rectangle that are not black.
    static int LitPixels(const std::vector<uint32_t>& pixels, const TRect& rect) {
        int lit = 0;
        for (int32_t y = rect.top; y < rect.bottom; ++y)
            for (int32_t x = rect.left; x < rect.right; ++x)
                lit += (At(pixels, x, y) & 0xFFFFFF) != 0;
        return lit;
    }
    // A global of the script's state as text; "nil" for nil.
    std::string Global(const char* name) {
        lua_State* state = script->GetLuaState();
        lua_getglobal(state, name);
        // Nil is checked first; any other value is converted by LuaToString.
        const std::string value = lua_isnil(state, -1) ? "nil" : LuaToString(state, -1).CStr();
        lua_pop(state, 1);
        return value;
    }

    TButton* FindButton(const char* name) {
        TModalWindow* top = manager->GetTopModal();
        // Returns null when there is no modal window or when the window found is not a button.
        return top ? dynamic_cast<TButton*>(top->FindWindow(name, -1)) : nullptr;
    }
    // A click at the button's centre through its mouse operations.
    static void Press(TButton* button) {
        // The coordinates are the button's own local ones. The move comes first, so the button is
        // hovered before the press.
        const TPoint centre{button->GetWidth() / 2, button->GetHeight() / 2};
        button->OnMouseMove(centre);
        button->OnMouseDown(centre);
        button->OnMouseUp(centre);
    }
    // Frames until the script ends (at most a few).
    void RunUntilTheScriptEnds() {
        // The loop runs at most five frames, so a script that never ends cannot hang the test.
        for (int i = 0; i < 5 && script->IsYielded(); ++i)
            Frame();
    }

    testsupport::TempFolder assets;
    TWindowManager* manager = nullptr;
    TWindowScript* script = nullptr;

private:
    std::filesystem::path m_previous;
};

TEST_F(WindowScriptEndToEnd, AModalDialogIsShownAndClosedByAnInjectedCommand) {
    // The returned function is run by the script and yields inside DoModal, so control comes back
    // here with the dialog open.
    script->DoLuaString("return function() result = DoModal('dialogs/test.lua') end");
    ASSERT_TRUE(script->IsYielded());
    // The depth is the root screen plus the one dialog.
    EXPECT_EQ(script->GetWindowDepth(), 2);
    TWindow* fill = manager->GetTopModal()->FindWindow("fill", 1);
    ASSERT_NE(fill, nullptr);
    EXPECT_EQ(fill->GetAbsoluteRect(), (TRect{140, 110, 180, 130}));
    std::vector<uint32_t> pixels = Frame();
    EXPECT_EQ(At(pixels, 160, 120), kGreen);
    // The left and top edges are inside the rectangle; the right and bottom edges are outside it.
    EXPECT_EQ(At(pixels, 140, 110), kGreen);
    EXPECT_EQ(At(pixels, 179, 129), kGreen);
    EXPECT_NE(At(pixels, 139, 120), kGreen);
    EXPECT_NE(At(pixels, 180, 120), kGreen);
    EXPECT_NE(At(pixels, 160, 130), kGreen);

    // Run while the script waits, this names the result that DoModal returns, checked below as
    // "ok".
    script->DoLuaString("CloseWindow('ok')");
    EXPECT_TRUE(script->IsYielded()); // the dialog goes at the next updates
    for (int i = 0; i < 3 && script->IsYielded(); ++i)
        pixels = Frame();
    EXPECT_FALSE(script->IsYielded());
    EXPECT_EQ(script->GetWindowDepth(), 1);
    EXPECT_EQ(manager->GetTopModal(), manager->GetRootScreen());
    EXPECT_EQ(Global("result"), "ok");
    pixels = Frame();
    EXPECT_NE(At(pixels, 160, 120), kGreen); // the screen alone
    // The centre pixel now matches a corner that the dialog never covered.
    EXPECT_EQ(At(pixels, 160, 120), At(pixels, 5, 5));
}

TEST_F(WindowScriptEndToEnd, ADialogOfButtonsIsPressedThroughTheirMouseOperations) {
    script->DoLuaString("return function() result = DoModal('dialogs/press.lua') end");
    ASSERT_TRUE(script->IsYielded());
    TButton* more = FindButton("more");
    TButton* ok = FindButton("ok");
    ASSERT_NE(more, nullptr);
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(dynamic_cast<TSlider*>(manager->GetTopModal()->FindWindow("volume", -1)), nullptr);
    // The button takes the size of its 20 by 20 graphics.
    EXPECT_EQ(more->GetAbsoluteRect(), (TRect{10, 50, 30, 70}));
    std::vector<uint32_t> pixels = Frame();
    EXPECT_EQ(At(pixels, 20, 60), kRed);
    EXPECT_EQ(At(pixels, 70, 60), kRed);
    EXPECT_EQ(At(pixels, 20, 20), kGreen); // the thumb at the rail's start
    // (40, 60) lies between the two buttons.
    EXPECT_NE(At(pixels, 40, 60), kRed);
    // The move is in local coordinates, and hovering shows the third graphic, blue.
    more->OnMouseMove({10, 10});
    pixels = Frame();
    EXPECT_EQ(At(pixels, 20, 60), kBlue); // hover
    EXPECT_EQ(At(pixels, 70, 60), kRed);

    Press(more);
    // The button's command runs during the press itself, before any frame.
    EXPECT_EQ(Global("moreCount"), "1");
    Frame(); // the press reaches the script
    // Copies fields of the last message into globals that Global can read.
    script->DoLuaString("lastType = gLastMessage.type; lastName = gLastMessage.name");
    EXPECT_EQ(Global("lastType"), "3");
    EXPECT_EQ(Global("lastName"), "more");
    Press(ok);
    RunUntilTheScriptEnds();
    EXPECT_FALSE(script->IsYielded());
    EXPECT_EQ(Global("result"), "ok");
    // Pressing "ok" did not run the command of "more".
    EXPECT_EQ(Global("moreCount"), "1");
    pixels = Frame();
    EXPECT_NE(At(pixels, 20, 60), kRed);
    EXPECT_NE(At(pixels, 70, 60), kRed);

    // Enter presses the default button the same way.
    script->DoLuaString("return function() result = DoModal('dialogs/press.lua') end");
    ASSERT_TRUE(script->IsYielded());
    // A carriage return sent to the dialog presses its default button.
    manager->GetTopModal()->OnChar(KString("\r"));
    RunUntilTheScriptEnds();
    EXPECT_EQ(Global("result"), "ok");
    EXPECT_EQ(script->GetWindowDepth(), 1);
}

TEST_F(WindowScriptEndToEnd, TextTypedIntoTwoEditsLandsInEachAndTabMovesBetweenThem) {
    script->DoLuaString("return function() result = DoModal('dialogs/edits.lua') end");
    ASSERT_TRUE(script->IsYielded());
    TWindow* first = manager->GetTopModal()->FindWindow("first", -1);
    TWindow* second = manager->GetTopModal()->FindWindow("second", -1);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(manager->GetFocus(), first);
    // The second edit shows nothing before typing.
    EXPECT_EQ(LitPixels(Frame(), second->GetAbsoluteRect()), 0);
    // Each character goes where the platform sends it: to the focused window.
    const auto type = [this](const char* text) {
        for (const char* c = text; *c; ++c)
            manager->GetFocus()->OnChar(KString(std::string(1, *c).c_str()));
        Frame();
    };
    type("ab\t");
    EXPECT_EQ(manager->GetFocus(), second);
    type("cd\t"); // and round again
    EXPECT_EQ(manager->GetFocus(), first);
    type("e");
    const std::vector<uint32_t> pixels = Frame();
    EXPECT_GT(LitPixels(pixels, first->GetAbsoluteRect()), 0);
    EXPECT_GT(LitPixels(pixels, second->GetAbsoluteRect()), 0);

    Press(FindButton("ok"));
    RunUntilTheScriptEnds();
    EXPECT_FALSE(script->IsYielded());
    EXPECT_EQ(Global("result"), "ok");
    // "ab" was typed before the first tab and "e" after the focus came back round.
    EXPECT_EQ(Global("firstText"), "abe");
    EXPECT_EQ(Global("secondText"), "cd");
    EXPECT_EQ(script->GetWindowDepth(), 1);
}

TEST_F(WindowScriptEndToEnd, WithoutAMoviePlayerTheSplashShowsItsPictureUntilTimeOrAKey) {
    const struct {
        const char* ending;
        bool key;
        uint32_t endsAfter; // milliseconds of frames with the picture
    } cases[] = {{"time", false, 300}, {"key", true, 100}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ending);
        // Each case has its own fake timer, and the loop advances it 20 ms per frame.
        platform::FakeTimer timer(1000);
        // There is no movie player, so the 300 ms picture is shown instead of 'movies/intro'.
        script->DoLuaString("return function() DisplaySplash('movies/intro', 'splash.png', 300); "
                            "splashDone = 'yes' end");
        ASSERT_TRUE(script->IsYielded());
        uint32_t elapsed = 0;
        std::vector<uint32_t> pixels = Frame();
        for (; elapsed < 1000 && script->IsYielded(); elapsed += 20) {
            // Scaled to fit the 320 by 240 screen.
            EXPECT_EQ(At(pixels, 0, 0), kBlue) << elapsed;
            EXPECT_EQ(At(pixels, kWidth - 1, kHeight - 1), kBlue) << elapsed;
            // In the key case the key message is queued at 100 ms, ahead of the 300 ms timeout.
            if (c.key && elapsed == c.endsAfter)
                manager->QueueMessage(new TMessage(kPressAnyKey, KString(), nullptr));
            timer.Advance(20);
            pixels = Frame();
        }
        EXPECT_FALSE(script->IsYielded());
        EXPECT_EQ(Global("splashDone"), "yes");
        EXPECT_GT(elapsed, c.endsAfter);
        // The splash ends within two frames, 40 ms, after the limit.
        EXPECT_LE(elapsed, c.endsAfter + 40);
        EXPECT_EQ(script->GetWindowDepth(), 1);
        // This is the frame drawn when the script ended, so the blue picture is gone from it.
        EXPECT_NE(At(pixels, kWidth / 2, kHeight / 2), kBlue); // the frame it ended in
        // The global is cleared so the next case cannot pass on a stale "yes".
        script->DoLuaString("splashDone = nil");
    }
}

TEST_F(WindowScriptEndToEnd, AQuarterTurnedImageFillsItsWindowLeftHalfOnTop) {
    const struct {
        const char* scale;
        int32_t side; // the picture's half, scaled
    } cases[] = {{"1", 10}, {"2", 20}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        // Turned a quarter, the 20 by 10 picture becomes 10 by 20 at scale 1 and 20 by 40 at scale
        // 2, with its red left half on top.
        script->DoLuaString((std::string("Bitmap{ name = 'turned', x = 100, y = 100, scale = ") +
                             c.scale + ", image = 'ui/halves.png', rotate = true }()")
                                .c_str());
        TWindow* turned = manager->GetRootScreen()->FindWindow("turned", 1);
        ASSERT_NE(turned, nullptr);
        const int32_t side = c.side;
        EXPECT_EQ(turned->GetAbsoluteRect(), (TRect{100, 100, 100 + side, 100 + 2 * side}));
        const std::vector<uint32_t> pixels = Frame();
        EXPECT_EQ(At(pixels, 100, 100), kRed);
        EXPECT_EQ(At(pixels, 100 + side / 2, 100 + side / 2), kRed);
        EXPECT_EQ(At(pixels, 100 + side / 2, 100 + 3 * side / 2), kBlue);
        EXPECT_EQ(At(pixels, 99 + side, 99 + 2 * side), kBlue);
        // One pixel beyond each edge of the window is still black.
        for (const TPoint& outside : {TPoint{99, 105}, TPoint{100 + side, 105}, TPoint{105, 99},
                                      TPoint{105, 100 + 2 * side}})
            EXPECT_EQ(At(pixels, outside.x, outside.y) & 0xFFFFFF, 0u)
                << outside.x << "," << outside.y;
        // The window is removed and destroyed, so the next case's lookup of "turned" finds the new
        // window.
        manager->GetRootScreen()->RemoveChild(turned);
        manager->SafeDestroyWindow(turned);
        Frame();
    }
}

// Autoscale fits the 400 by 300 picture to the screen only at scale 1. At scale 0.5 it gives 200
// by 150, and with autoscale off the picture keeps 400 by 300, which the screen clips.
TEST_F(WindowScriptEndToEnd, AutoscaleFitsTheScreenOnlyAtScaleOne) {
    // On 320 by 240 the 400 by 300 picture's ratios are both 0.8.
    const struct {
        const char* keys;
        TRect rect;
    } cases[] = {
        {"autoscale = true", {0, 0, 320, 240}},
        {"autoscale = true, scale = 0.5", {0, 0, 200, 150}},
        {"autoscale = false", {0, 0, 400, 300}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.keys);
        script->DoLuaString(
            (std::string("Bitmap{ name = 'big', image = 'ui/big.png', ") + c.keys + " }()")
                .c_str());
        TWindow* big = manager->GetRootScreen()->FindWindow("big", 1);
        ASSERT_NE(big, nullptr);
        EXPECT_EQ(big->GetAbsoluteRect(), c.rect);
        const std::vector<uint32_t> pixels = Frame();
        EXPECT_EQ(At(pixels, 0, 0), kGreen);
        // The corner checked is clipped to the screen, since the picture may reach past it.
        const int32_t right = std::min(c.rect.right, kWidth) - 1;
        const int32_t bottom = std::min(c.rect.bottom, kHeight) - 1;
        EXPECT_EQ(At(pixels, right, bottom), kGreen);
        // Past an edge is checked only when that edge lies inside the screen.
        if (c.rect.right < kWidth) {
            EXPECT_NE(At(pixels, c.rect.right, 5), kGreen);
        }
        if (c.rect.bottom < kHeight) {
            EXPECT_NE(At(pixels, 5, c.rect.bottom), kGreen);
        }
        manager->GetRootScreen()->RemoveChild(big);
        manager->SafeDestroyWindow(big);
        Frame();
    }
}

TEST_F(WindowScriptEndToEnd, RandomRangesComeFromThePlatformSigned) {
    // There are 200 draws from -5..-1. Each must be a whole number in range, and all five values
    // must turn up. RandRange(3, 3) must always give 3, and RandFloat must lie in [0, 1).
    script->DoLuaString("seen = {}; distinct = 0;"
                        "for i = 1, 200 do local n = RandRange(-5, -1);"
                        "  if n < -5 or n > -1 or n % 1 ~= 0 then bad = n end;"
                        "  if not seen[n] then seen[n] = true; distinct = distinct + 1 end;"
                        "  if RandRange(3, 3) ~= 3 then bad = 'three' end end;"
                        "local f = RandFloat(); floatInRange = tostring(f >= 0 and f < 1)");
    EXPECT_EQ(Global("bad"), "nil");
    EXPECT_EQ(Global("distinct"), "5");
    EXPECT_EQ(Global("floatInRange"), "true");
}

// The dialog stays open, so tear-down shuts the platform down while the script is still suspended.
TEST_F(WindowScriptEndToEnd, TheRunEndsWhileADialogWaits) {
    script->DoLuaString("return function() result = DoModal('dialogs/test.lua') end");
    ASSERT_TRUE(script->IsYielded());
    Frame();
    // The tear-down shuts the platform down with the script suspended.
}

} // namespace
