// Window-system events as they come out of the frame layer's message queue.

#include "platform/frame/message.h"

#include "framefixture.h"
#include "platform/frame/framepicture.h"
#include "platform/os/timer.h"
#include "tests/support/keyevent.h"

#include <SDL.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using platform::Message;
using platform::MessageType;
namespace vk = platform::vk;
using testsupport::KeyEvent;

namespace {

// Builds a mouse-button event; the pressed state follows the type, so a down event gets
// SDL_PRESSED and any other type SDL_RELEASED. The clicks count is what the tests vary to ask for
// double clicks.
SDL_Event ButtonEvent(Uint32 type, Uint8 button, Uint8 clicks, Sint32 x, Sint32 y) {
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    event.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.button.clicks = clicks;
    event.button.x = x;
    event.button.y = y;
    return event;
}

// A window event with only its subtype set; every other field is zero from value-initialisation.
SDL_Event WindowEvent(Uint8 which) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = which;
    return event;
}

// A wheel event; direction lets a test ask for a flipped wheel, whose notches the pump reports
// with the sign turned.
SDL_Event WheelEvent(Sint32 x, Sint32 y, Uint32 direction) {
    SDL_Event event{};
    event.type = SDL_MOUSEWHEEL;
    event.wheel.x = x;
    event.wheel.y = y;
    event.wheel.direction = direction;
    return event;
}

// Reduces messages to their types, so a whole sequence is compared in one assertion and a failure
// prints the full order.
std::vector<MessageType> Types(const std::vector<Message>& messages) {
    std::vector<MessageType> types;
    for (const Message& message : messages)
        types.push_back(message.type);
    return types;
}

using EventPumpTest = FrameFixture;

} // namespace

// Each key released once must give exactly one KeyUp with the expected virtual key and extended
// flag. Letters and digits map to their uppercase ASCII codes, keypad digits and function keys by
// offset from their first member, and left and right modifiers collapse to one key, with right
// Ctrl and right Alt marked extended.
TEST_F(EventPumpTest, KeysBecomeVirtualKeys) {
    struct Case {
        SDL_Keycode keycode;
        SDL_Scancode scancode;
        int32_t key;
        bool extended;
    };
    // Keypad Enter and Divide are extended, but keypad digits, period and multiply are not; both
    // Return keys give vk::Return and differ only in that flag.
    const Case cases[] = {
        {SDLK_a, SDL_SCANCODE_A, 'A', false},
        {SDLK_z, SDL_SCANCODE_Z, 'Z', false},
        {SDLK_0, SDL_SCANCODE_0, '0', false},
        {SDLK_9, SDL_SCANCODE_9, '9', false},
        {SDLK_SPACE, SDL_SCANCODE_SPACE, vk::Space, false},
        {SDLK_KP_0, SDL_SCANCODE_KP_0, vk::Numpad0, false},
        {SDLK_KP_7, SDL_SCANCODE_KP_7, vk::Numpad0 + 7, false},
        {SDLK_KP_MULTIPLY, SDL_SCANCODE_KP_MULTIPLY, vk::Multiply, false},
        {SDLK_KP_PERIOD, SDL_SCANCODE_KP_PERIOD, vk::Decimal, false},
        {SDLK_KP_DIVIDE, SDL_SCANCODE_KP_DIVIDE, vk::Divide, true},
        {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, vk::Return, true},
        {SDLK_RETURN, SDL_SCANCODE_RETURN, vk::Return, false},
        {SDLK_F1, SDL_SCANCODE_F1, vk::F1, false},
        {SDLK_F12, SDL_SCANCODE_F12, vk::F1 + 11, false},
        {SDLK_F13, SDL_SCANCODE_F13, vk::F1 + 12, false},
        {SDLK_F24, SDL_SCANCODE_F24, vk::F24, false},
        {SDLK_SEMICOLON, SDL_SCANCODE_SEMICOLON, vk::Semicolon, false},
        {SDLK_EQUALS, SDL_SCANCODE_EQUALS, vk::Plus, false},
        {SDLK_BACKQUOTE, SDL_SCANCODE_GRAVE, vk::Grave, false},
        {SDLK_QUOTE, SDL_SCANCODE_APOSTROPHE, vk::Quote, false},
        {SDLK_UP, SDL_SCANCODE_UP, vk::Up, true},
        {SDLK_LEFT, SDL_SCANCODE_LEFT, vk::Left, true},
        {SDLK_INSERT, SDL_SCANCODE_INSERT, vk::Insert, true},
        {SDLK_DELETE, SDL_SCANCODE_DELETE, vk::Delete, true},
        {SDLK_HOME, SDL_SCANCODE_HOME, vk::Home, true},
        {SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, vk::Next, true},
        {SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, vk::Shift, false},
        {SDLK_RSHIFT, SDL_SCANCODE_RSHIFT, vk::Shift, false},
        {SDLK_LCTRL, SDL_SCANCODE_LCTRL, vk::Control, false},
        {SDLK_RCTRL, SDL_SCANCODE_RCTRL, vk::Control, true},
        {SDLK_RALT, SDL_SCANCODE_RALT, vk::Menu, true},
        // A layout's own letter on the US semicolon key: the key's position decides.
        {0xF6, SDL_SCANCODE_SEMICOLON, vk::Semicolon, false},
    };
    for (const Case& c : cases) {
        // Names the SDL key and the expected code, so a failing row can be found among the cases.
        SCOPED_TRACE(std::string(SDL_GetKeyName(c.keycode)) + " " + std::to_string(c.key));
        // A release is used so that no Char follows, as a press of Return would add one (see
        // EditingKeysAlsoGiveTheirCharacters).
        Push(KeyEvent(SDL_KEYUP, c.keycode, c.scancode));
        const std::vector<Message> messages = Drain();
        // Draining after each push keeps the rows apart; a second message here would mean the
        // release also typed or sent something else.
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].type, MessageType::KeyUp);
        EXPECT_EQ(messages[0].key, c.key);
        EXPECT_EQ(messages[0].extended, c.extended);
        // No modifiers are set, so none of these may come out with alt, which would have made them
        // system keys.
        EXPECT_FALSE(messages[0].alt);
    }
}

// A key with no virtual-key mapping is dropped, not sent with a zero key.
TEST_F(EventPumpTest, UnknownKeyGivesNothing) {
    Push(KeyEvent(SDL_KEYDOWN, SDLK_AUDIOPLAY, SDL_SCANCODE_AUDIOPLAY));
    EXPECT_TRUE(Drain().empty());
}

// Left and right variants of Shift, Ctrl and Alt count alike in the flags, and Alt on press or
// release turns KeyDown and KeyUp into their system forms.
TEST_F(EventPumpTest, ModifiersAndAltMakeSystemKeys) {
    Push(KeyEvent(SDL_KEYDOWN, SDLK_x, SDL_SCANCODE_X, KMOD_LSHIFT | KMOD_RCTRL));
    Push(KeyEvent(SDL_KEYDOWN, SDLK_x, SDL_SCANCODE_X, KMOD_LALT));
    Push(KeyEvent(SDL_KEYUP, SDLK_x, SDL_SCANCODE_X, KMOD_RALT));
    Push(KeyEvent(SDL_KEYUP, SDLK_x, SDL_SCANCODE_X));
    const std::vector<Message> messages = Drain();
    // Ctrl with a letter also types its control character; with Alt it types none.
    ASSERT_EQ(Types(messages), (std::vector<MessageType>{
                                   MessageType::KeyDown, MessageType::Char, MessageType::SysKeyDown,
                                   MessageType::SysKeyUp, MessageType::KeyUp}));
    EXPECT_TRUE(messages[0].shift);
    EXPECT_TRUE(messages[0].control);
    EXPECT_FALSE(messages[0].alt);
    // 24 because X is the 24th letter: Ctrl with a letter types the letter's place in the
    // alphabet.
    EXPECT_EQ(messages[1].unit, 24);
    EXPECT_TRUE(messages[2].alt);
    // Shift is read from each event's own modifiers and is not carried over from the first event.
    EXPECT_FALSE(messages[2].shift);
    EXPECT_TRUE(messages[3].alt);
    EXPECT_FALSE(messages[4].alt);
    // Every message, the Char included, keeps the virtual key 'X'.
    for (const Message& message : messages)
        EXPECT_EQ(message.key, 'X');
}

// Return, keypad Enter, Tab, Backspace and Escape each type a Char on press, with units 13, 13, 9,
// 8 and 27.
TEST_F(EventPumpTest, EditingKeysAlsoGiveTheirCharacters) {
    struct Case {
        SDL_Keycode keycode;
        SDL_Scancode scancode;
        uint16_t unit;
    };
    const Case cases[] = {{SDLK_RETURN, SDL_SCANCODE_RETURN, 13},
                          {SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, 13},
                          {SDLK_TAB, SDL_SCANCODE_TAB, 9},
                          {SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 8},
                          {SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 27}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        // Down then up: the Char lands between them, so it belongs to the press.
        Push(KeyEvent(SDL_KEYDOWN, c.keycode, c.scancode));
        Push(KeyEvent(SDL_KEYUP, c.keycode, c.scancode));
        const std::vector<Message> messages = Drain();
        ASSERT_EQ(Types(messages),
                  (std::vector<MessageType>{MessageType::KeyDown, MessageType::Char,
                                            MessageType::KeyUp}));
        EXPECT_EQ(messages[1].unit, c.unit);
    }
    // Alt+Enter is a system key and types nothing; a letter key types through text input only.
    Push(KeyEvent(SDL_KEYDOWN, SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT));
    // A plain letter press gives KeyDown only; letters arrive as characters through SDL_TEXTINPUT
    // instead (see TextArrivesAsUtf16Units).
    Push(KeyEvent(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A));
    EXPECT_EQ(Types(Drain()),
              (std::vector<MessageType>{MessageType::SysKeyDown, MessageType::KeyDown}));
}

// Ctrl+Z types 26 and Ctrl+A types 1 on either Ctrl; adding Alt makes a system key that types
// nothing; Ctrl with a digit types nothing, since only letters have control characters; Z alone
// gives only KeyDown here.
TEST_F(EventPumpTest, CtrlWithALetterTypesItsControlCharacter) {
    const struct {
        SDL_Keycode keycode;
        SDL_Scancode scancode;
        int mod;
        std::vector<MessageType> types;
        uint16_t unit;
    } cases[] = {
        {SDLK_z, SDL_SCANCODE_Z, KMOD_LCTRL, {MessageType::KeyDown, MessageType::Char}, 26},
        {SDLK_a, SDL_SCANCODE_A, KMOD_RCTRL, {MessageType::KeyDown, MessageType::Char}, 1},
        {SDLK_z, SDL_SCANCODE_Z, KMOD_LCTRL | KMOD_LALT, {MessageType::SysKeyDown}, 0},
        {SDLK_1, SDL_SCANCODE_1, KMOD_LCTRL, {MessageType::KeyDown}, 0},
        {SDLK_z, SDL_SCANCODE_Z, KMOD_NONE, {MessageType::KeyDown}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.keycode << " " << c.mod);
        Push(KeyEvent(SDL_KEYDOWN, c.keycode, c.scancode, static_cast<Uint16>(c.mod)));
        const std::vector<Message> messages = Drain();
        ASSERT_EQ(Types(messages), c.types);
        // A unit of 0 marks the rows that expect no Char, where messages[1] does not exist.
        if (c.unit != 0) {
            EXPECT_EQ(messages[1].unit, c.unit);
        }
    }
    // Releasing types nothing.
    Push(KeyEvent(SDL_KEYUP, SDLK_z, SDL_SCANCODE_Z, KMOD_LCTRL));
    EXPECT_EQ(Types(Drain()), std::vector<MessageType>{MessageType::KeyUp});
}

// The UTF-8 text holds a one-byte, a three-byte and a four-byte character, and one Char comes out
// per UTF-16 unit: 'a' as 0x61, the euro sign as 0x20AC, and U+1F600, past the basic plane, as the
// surrogate pair 0xD83D 0xDE00, four messages in all.
TEST_F(EventPumpTest, TextArrivesAsUtf16Units) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    std::strcpy(event.text.text, "a\xE2\x82\xAC\xF0\x9F\x98\x80"); // a, euro sign, U+1F600
    Push(event);
    const std::vector<Message> messages = Drain();
    std::u16string units;
    for (const Message& message : messages) {
        EXPECT_EQ(message.type, MessageType::Char);
        units.push_back(static_cast<char16_t>(message.unit));
    }
    EXPECT_EQ(units, u"a\u20AC\xD83D\xDE00");
}

// A press with clicks 2 becomes a double click for the left and right buttons, but the middle
// button's stays MButtonDown, and releases ignore the count. Both X buttons give XButtonDown and
// are told apart by the buttons mask; the X2 release gives no message, so eleven events make ten.
TEST_F(EventPumpTest, MouseButtonsAndDoubleClicks) {
    Push(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 10, 20));
    Push(ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 1, 11, 21));
    Push(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 2, 12, 22));
    Push(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 0, 0));
    Push(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 2, 0, 0));
    Push(ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 2, 0, 0));
    Push(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 2, 0, 0));
    Push(ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_MIDDLE, 1, 0, 0));
    Push(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 1, 0, 0));
    Push(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X2, 1, 0, 0));
    Push(ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_X2, 1, 0, 0));
    const std::vector<Message> messages = Drain();
    ASSERT_EQ(Types(messages),
              (std::vector<MessageType>{MessageType::LButtonDown, MessageType::LButtonUp,
                                        MessageType::LButtonDblClk, MessageType::RButtonDown,
                                        MessageType::RButtonDblClk, MessageType::RButtonUp,
                                        MessageType::MButtonDown, MessageType::MButtonUp,
                                        MessageType::XButtonDown, MessageType::XButtonDown}));
    // Coordinates are those of each event; the release at (11, 21) is messages[1].
    EXPECT_EQ(messages[0].x, 10);
    EXPECT_EQ(messages[0].y, 20);
    EXPECT_EQ(messages[2].x, 12);
    // Masking with both X bits shows that each press carries only its own button.
    EXPECT_EQ(messages[8].buttons & (platform::MouseKeyXButton1 | platform::MouseKeyXButton2),
              platform::MouseKeyXButton1);
    EXPECT_EQ(messages[9].buttons & (platform::MouseKeyXButton1 | platform::MouseKeyXButton2),
              platform::MouseKeyXButton2);
}

// Modifiers come from SDL's global key state, so setting it changes both IsKeyDown and the
// modifier bits copied into mouse messages.
TEST_F(EventPumpTest, MouseMessagesCarryShiftAndControl) {
    SDL_SetModState(static_cast<SDL_Keymod>(KMOD_LSHIFT | KMOD_LCTRL));
    EXPECT_TRUE(layer.IsKeyDown(vk::Shift));
    EXPECT_TRUE(layer.IsKeyDown(vk::Control));
    EXPECT_FALSE(layer.IsKeyDown(vk::Menu));
    Push(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 1, 0, 0));
    const std::vector<Message> messages = Drain();
    // Cleared before the assertions, so a failing ASSERT cannot leave Shift and Ctrl held for
    // later tests.
    SDL_SetModState(KMOD_NONE);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].buttons, platform::MouseKeyShift | platform::MouseKeyControl);
    EXPECT_FALSE(layer.IsKeyDown(vk::Shift));
}

// Each vertical notch counts 120 with its sign: 1 gives 120 and -2 gives -240, and a flipped wheel
// turns the sign, so 1 gives -120. A sideways-only event gives no message, so four events make
// three.
TEST_F(EventPumpTest, WheelNotchesAreSignedTimes120) {
    Push(WheelEvent(0, 1, SDL_MOUSEWHEEL_NORMAL));
    Push(WheelEvent(0, -2, SDL_MOUSEWHEEL_NORMAL));
    Push(WheelEvent(0, 1, SDL_MOUSEWHEEL_FLIPPED));
    Push(WheelEvent(3, 0, SDL_MOUSEWHEEL_NORMAL)); // sideways only: no vertical turn
    const std::vector<Message> messages = Drain();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].type, MessageType::MouseWheel);
    EXPECT_EQ(messages[0].wheelDelta, 120);
    EXPECT_EQ(messages[1].wheelDelta, -240);
    EXPECT_EQ(messages[2].wheelDelta, -120);
}

// The window's close and SDL_QUIT both become Close. Focus and minimise events become Activate:
// active is true for focus gained and restored, and minimized is true only when minimised. A
// connected display becomes DisplayChange.
TEST_F(EventPumpTest, WindowEvents) {
    struct Case {
        SDL_Event event;
        MessageType type;
        bool active, minimized;
    };
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_Event display{};
    display.type = SDL_DISPLAYEVENT;
    display.display.event = SDL_DISPLAYEVENT_CONNECTED;
    const Case cases[] = {
        {WindowEvent(SDL_WINDOWEVENT_CLOSE), MessageType::Close, false, false},
        {quit, MessageType::Close, false, false},
        {WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), MessageType::Activate, true, false},
        {WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST), MessageType::Activate, false, false},
        {WindowEvent(SDL_WINDOWEVENT_MINIMIZED), MessageType::Activate, false, true},
        {WindowEvent(SDL_WINDOWEVENT_RESTORED), MessageType::Activate, true, false},
        {display, MessageType::DisplayChange, false, false},
    };
    for (const Case& c : cases) {
        // MessageType is an enum, so it is traced as its number.
        SCOPED_TRACE(static_cast<int>(c.type));
        Push(c.event);
        const std::vector<Message> messages = Drain();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].type, c.type);
        EXPECT_EQ(messages[0].active, c.active);
        EXPECT_EQ(messages[0].minimized, c.minimized);
    }
}

// A window shown, exposed, resized or restored has lost its picture, or part
// of it: the next frame draws even when it repeats the last one.
TEST_F(EventPumpTest, WindowEventsThatDamageThePictureMakeTheNextFrameNew) {
    // FramePicture is a single shared object, so its state carries over between rounds. An
    // EndFrame result of true is what a repeated frame gives here, and a damaging event must make
    // the next one false.
    platform::FramePicture& picture = platform::FramePicture::Get();
    const auto frame = [&picture] {
        picture.BeginFrame();
        return picture.EndFrame();
    };
    for (const Uint8 which : {SDL_WINDOWEVENT_SHOWN, SDL_WINDOWEVENT_EXPOSED,
                              SDL_WINDOWEVENT_SIZE_CHANGED, SDL_WINDOWEVENT_RESTORED}) {
        SCOPED_TRACE(static_cast<int>(which));
        // The first frame takes up any damage left from window creation or the last round, so the
        // second one is a clean repeat.
        frame();
        ASSERT_TRUE(frame());
        Push(WindowEvent(which));
        Drain();
        EXPECT_FALSE(frame());
    }
    // A move is the case that damages nothing: the next repeated frame stays true.
    Push(WindowEvent(SDL_WINDOWEVENT_MOVED));
    Drain();
    EXPECT_TRUE(frame()) << "moving the window leaves its picture";
}

// Leave events are dropped until TrackMouse arms leave tracking with its second argument. Two
// leaves then give one MouseLeave, so the tracking is used up when it fires.
TEST_F(EventPumpTest, LeaveOnlyWhileTracked) {
    Push(WindowEvent(SDL_WINDOWEVENT_LEAVE));
    EXPECT_TRUE(Drain().empty());
    layer.TrackMouse(false, true);
    Push(WindowEvent(SDL_WINDOWEVENT_LEAVE));
    Push(WindowEvent(SDL_WINDOWEVENT_LEAVE));
    EXPECT_EQ(Types(Drain()), (std::vector<MessageType>{MessageType::MouseLeave}));
}

TEST_F(EventPumpTest, HoverOnceAfterTheCursorRests) {
    // Creating a device makes the window current for GL, which is how SDL_GL_GetCurrentWindow
    // finds it for warping.
    ASSERT_TRUE(layer.CreateDevice({}));
    SDL_Window* window = SDL_GL_GetCurrentWindow();
    ASSERT_NE(window, nullptr);
    // Drops the device's own window messages, so only those of the warp are counted.
    Drain();
    // The hover timer reads this fake clock from 1000 ms on, so rests are set by Advance and not
    // by real time.
    platform::FakeTimer clock(1000);
    layer.TrackMouse(true, false);
    SDL_WarpMouseInWindow(window, 30, 40);
    std::vector<Message> messages = Drain();
    ASSERT_EQ(Types(messages), (std::vector<MessageType>{MessageType::MouseMove}));
    EXPECT_EQ(messages[0].x, 30);
    EXPECT_EQ(messages[0].y, 40);
    int32_t x = 0, y = 0;
    ASSERT_TRUE(layer.GetMousePosition(x, y));
    EXPECT_EQ(x, 30);
    EXPECT_EQ(y, 40);

    // 399 ms of rest is one short; the hover fires at 400 ms after the move.
    clock.Advance(399);
    EXPECT_TRUE(Drain().empty()) << "the cursor has not rested long enough";
    clock.Advance(1);
    messages = Drain();
    ASSERT_EQ(Types(messages), (std::vector<MessageType>{MessageType::MouseHover}));
    EXPECT_EQ(messages[0].x, 30);
    // Disarmed now: a further rest gives no second hover until tracking is armed again.
    SDL_WarpMouseInWindow(window, 31, 40);
    Drain();
    clock.Advance(450);
    EXPECT_TRUE(Drain().empty());
    layer.TrackMouse(true, false);
    EXPECT_EQ(Types(Drain()), (std::vector<MessageType>{MessageType::MouseHover}));
}

// A posted quit keeps its place among queued events: after the key press pushed before it, before
// the release pushed after it, carrying exit code 3.
TEST_F(EventPumpTest, QuitComesAfterWhatWaits) {
    Push(KeyEvent(SDL_KEYDOWN, SDLK_a, SDL_SCANCODE_A));
    layer.PostQuitMessage(3);
    Push(KeyEvent(SDL_KEYUP, SDLK_a, SDL_SCANCODE_A));
    const std::vector<Message> messages = Drain();
    ASSERT_EQ(Types(messages), (std::vector<MessageType>{MessageType::KeyDown, MessageType::Quit,
                                                         MessageType::KeyUp}));
    EXPECT_EQ(messages[1].exitCode, 3);
}

// A non-removing peek leaves the message queued, so the removing peek gets the same one, its
// number and negative 64-bit parameter intact, and a third peek finds the queue empty.
TEST_F(EventPumpTest, PeekWithoutRemovingKeepsTheMessage) {
    layer.PostUserMessage(2, -0x123456789LL);
    Message first, second;
    ASSERT_TRUE(layer.PeekMessage(first, false));
    ASSERT_TRUE(layer.PeekMessage(second, true));
    EXPECT_EQ(first.type, MessageType::User);
    EXPECT_EQ(second.type, MessageType::User);
    EXPECT_EQ(second.userNumber, 2u);
    EXPECT_EQ(second.userParam, -0x123456789LL);
    EXPECT_FALSE(layer.PeekMessage(second, true));
}

// Close goes first to the message callback. If it sets handled, nothing follows; otherwise the
// layer queues Quit with exit code 0. The callback sees both closes either way.
TEST_F(EventPumpTest, UnhandledCloseQuitsAndHandledCloseDoesNot) {
    std::vector<MessageType> seen;
    bool handle = true;
    platform::FrameCallbacks callbacks;
    callbacks.messageProc = [&](const Message& message, bool& handled) -> int64_t {
        seen.push_back(message.type);
        handled = handle;
        return 0;
    };
    layer.SetCallbacks(callbacks);
    Message close;
    close.type = MessageType::Close;
    layer.DispatchMessage(close);
    EXPECT_TRUE(Drain().empty());
    handle = false;
    layer.DispatchMessage(close);
    const std::vector<Message> messages = Drain();
    ASSERT_EQ(Types(messages), (std::vector<MessageType>{MessageType::Quit}));
    EXPECT_EQ(messages[0].exitCode, 0);
    EXPECT_EQ(seen, (std::vector<MessageType>{MessageType::Close, MessageType::Close}));
}
