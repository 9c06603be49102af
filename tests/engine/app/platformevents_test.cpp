/*
 * Drives TPlatformData::WindowProc with hand-built frame layer messages and checks the events that
 * reach the game through PlatformFixture's recorder, along with the key code translation table.
 * Send passes one message and returns whether it was marked handled. Some messages only queue
 * their event, which appears once DispatchEvents runs. The events vector is static and shared, so
 * a loop over cases clears it before each one.
 */
#include <gtest/gtest.h>

#include "engine/app/gamestate.h"
#include "engine/app/keycodes.h"
#include "engine/app/platform.h"
#include "engine/render/renderer.h"
#include "engine/script/windowmanager.h"
#include "platform/frame/framelayer.h"
#include "tests/engine/app/platformfixture.h"

using namespace KS50;
using platform::Message;
using platform::MessageType;

namespace {

Message Make(MessageType type) {
    Message message;
    message.type = type;
    return message;
}

// Alt is derived from the message type, because Sys key messages are the ones sent with Alt held.
Message Key(MessageType type, int32_t key, bool shift = false, bool extended = false) {
    Message message = Make(type);
    message.key = key;
    message.shift = shift;
    message.extended = extended;
    message.alt = type == MessageType::SysKeyDown || type == MessageType::SysKeyUp;
    return message;
}

Message Unit(uint16_t unit) {
    Message message = Make(MessageType::Char);
    message.unit = unit;
    return message;
}

// buttons takes the platform's mouse key flags, which also carry Shift and Control for moves.
Message Mouse(MessageType type, int32_t x, int32_t y, uint32_t buttons = 0) {
    Message message = Make(type);
    message.x = x, message.y = y, message.buttons = buttons;
    return message;
}

struct Expected {
    int32_t type, param, modifiers;
};

} // namespace

using WindowProcedure = PlatformFixture;

// The wheel messages are built apart because the delta is not a helper argument. A delta of 0
// counts as towards and a positive one as away.
TEST_F(WindowProcedure, MessagesBecomeEvents) {
    Message wheelZero = Mouse(MessageType::MouseWheel, 1, 2);
    Message wheelAway = Mouse(MessageType::MouseWheel, 1, 2);
    wheelAway.wheelDelta = 120;
    struct Case {
        const char* name;
        Message message;
        std::vector<Expected> events;
    };
    const Case cases[] = {
        {"character", Unit('a'), {{TEventType::Character, 'a', 0}}},
        {"stray low surrogate", Unit(0xDC00), {}},
        {"key down", Key(MessageType::KeyDown, 'A', true), {{TEventType::KeyDown, 'A', 1}}},
        {"insert alone", Key(MessageType::KeyDown, platform::vk::Insert, false, true), {}},
        {"shift insert",
         Key(MessageType::KeyDown, platform::vk::Insert, true, true),
         {{TEventType::KeyDown, TKeyCode::Paste, TModifier::Shift | TModifier::Extended}}},
        {"key up F5",
         Key(MessageType::KeyUp, platform::vk::F1 + 4),
         {{TEventType::KeyUp, TKeyCode::F1 + 4, 0}}},
        {"alt key",
         Key(MessageType::SysKeyDown, 'X'),
         {{TEventType::KeyDown, 'X', TModifier::Alt}}},
        {"alt key up", Key(MessageType::SysKeyUp, 'X'), {{TEventType::KeyUp, 'X', TModifier::Alt}}},
        {"alt enter released", Key(MessageType::SysKeyUp, platform::vk::Return), {}},
        {"alt F1 released", Key(MessageType::SysKeyUp, platform::vk::F1), {}},
        {"double click",
         Mouse(MessageType::LButtonDblClk, 3, 4),
         {{TEventType::LeftButtonDown, 0, 0}}},
        {"left up", Mouse(MessageType::LButtonUp, 3, 4), {{TEventType::LeftButtonUp, 0, 0}}},
        {"right down",
         Mouse(MessageType::RButtonDown, 3, 4),
         {{TEventType::OtherButton, TButtonParam::RightDown, 0}}},
        {"right up",
         Mouse(MessageType::RButtonUp, 3, 4),
         {{TEventType::OtherButton, TButtonParam::RightUp, 0}}},
        {"middle up",
         Mouse(MessageType::MButtonUp, 3, 4),
         {{TEventType::OtherButton, TButtonParam::MiddleUp, 0}}},
        {"second extra",
         Mouse(MessageType::XButtonDown, 3, 4, platform::MouseKeyXButton2),
         {{TEventType::OtherButton, TButtonParam::Extra2Down, 0}}},
        {"wheel delta 0", wheelZero, {{TEventType::OtherButton, TButtonParam::WheelTowards, 0}}},
        {"wheel away", wheelAway, {{TEventType::OtherButton, TButtonParam::WheelAway, 0}}},
        {"move with keys",
         Mouse(MessageType::MouseMove, 7, 9, platform::MouseKeyShift | platform::MouseKeyControl),
         {{TEventType::MouseMove, 0, TModifier::Shift | TModifier::Ctrl}}},
        {"leave", Mouse(MessageType::MouseLeave, 7, 9), {{TEventType::MouseLeave, 0, 0}}},
    };
    // events is cleared per case because the recorder only appends.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        Send(c.message);
        // An empty expected list means the message was swallowed: a lone low surrogate, Insert
        // without Shift (Shift+Insert becomes Paste), and the release of Alt+Enter or Alt+F1. A
        // double click is passed on as a plain left button down.
        ASSERT_EQ(events.size(), c.events.size());
        for (size_t i = 0; i < events.size(); ++i) {
            EXPECT_EQ(events[i].type, c.events[i].type);
            EXPECT_EQ(events[i].param, c.events[i].param);
            EXPECT_EQ(events[i].modifiers, c.events[i].modifiers);
        }
    }
}

// The high surrogate is held until its partner arrives: 0x10000 + (0xD83D - 0xD800) * 0x400 +
// (0xDE00 - 0xDC00) = 0x1F600.
TEST_F(WindowProcedure, SurrogatePairIsOneCharacter) {
    Send(Unit(0xD83D));
    EXPECT_TRUE(events.empty());
    Send(Unit(0xDE00));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].param, 0x1F600);
}

TEST_F(WindowProcedure, MousePositionsArePassedOn) {
    Send(Mouse(MessageType::LButtonDown, 12, 34));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].x, 12);
    EXPECT_EQ(events[0].y, 34);
}

// Close is reported handled at once, but the Quit event waits in the queue until DispatchEvents
// runs.
TEST_F(WindowProcedure, CloseQuitsOnlyAtTheNextDispatch) {
    EXPECT_TRUE(Send(Make(MessageType::Close)));
    EXPECT_TRUE(events.empty());
    data->DispatchEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, TEventType::Quit);
}

// Two inactive messages and a minimised one all mean inactive, so they collapse into one queued
// Activation with parameter 0.
TEST_F(WindowProcedure, ActivationIsQueuedOncePerChange) {
    Message inactive = Make(MessageType::Activate);
    Send(inactive);
    Send(inactive);
    Message minimized = Make(MessageType::Activate);
    minimized.active = minimized.minimized = true; // a minimised window is not active
    Send(minimized);
    EXPECT_TRUE(events.empty());
    data->DispatchEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, TEventType::Activation);
    EXPECT_EQ(events[0].param, 0);
}

// Each call flips the overlay, so the result after Alt+F1 can only equal the one before if the key
// flipped it exactly once in between.
TEST_F(WindowProcedure, AltF1TogglesTheOverlayWithoutAnEvent) {
    const bool before = TRenderer::Instance()->ToggleStatsOverlay();
    Send(Key(MessageType::SysKeyDown, platform::vk::F1));
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(TRenderer::Instance()->ToggleStatsOverlay(), before);
}

// Hosted without host management, Alt+Enter produces nothing, even after dispatch.
TEST_F(WindowProcedure, AltEnterIsIgnoredWhenHostedWithoutHostManagement) {
    data->m_hosted = true;
    Send(Key(MessageType::SysKeyDown, platform::vk::Return));
    data->DispatchEvents();
    EXPECT_TRUE(events.empty());
}

// While input is blocked, button and wheel messages are dropped, but moves still arrive.
TEST_F(WindowProcedure, BlockedInputIgnoresButtons) {
    TWindowManager::Instance()->m_inputBlocked = true;
    Send(Mouse(MessageType::LButtonDown, 1, 1));
    Send(Mouse(MessageType::MouseWheel, 1, 1));
    EXPECT_TRUE(events.empty());
    Send(Mouse(MessageType::MouseMove, 1, 1));
    EXPECT_EQ(events.size(), 1u);
}

// A user message stores its parameter as text in the game state's windowmessage. The default
// message number and 2 are reported handled, and 3 is not.
TEST_F(WindowProcedure, HostMessagesReachTheGameState) {
    Message user = Make(MessageType::User);
    user.userParam = 7;
    EXPECT_TRUE(Send(user));
    EXPECT_STREQ(TGameState::Instance()->GetState("windowmessage").CStr(), "7");
    user.userNumber = 2;
    EXPECT_TRUE(Send(user));
    user.userNumber = 3;
    EXPECT_FALSE(Send(user));
}

// A false return from the game's callback posts a Quit to the frame layer's queue, which is found
// here by draining the queue with removal.
TEST_F(WindowProcedure, RefusedEventQuitsTheLoop) {
    answer = false;
    Send(Key(MessageType::KeyDown, 'Q'));
    platform::Message message;
    bool quit = false;
    while (platform::FrameLayer::Get().PeekMessage(message, true))
        quit = quit || message.type == MessageType::Quit;
    EXPECT_TRUE(quit);
}

// Main keyboard and numpad keys map to the same characters: numpad 5 to '5', and Add and Plus to
// '+'. Separator maps to a newline. Only F1 to F12 have codes, so F13 and F24 give 0. Code 0 has
// an empty name.
TEST(KeyCodes, TranslationAndNames) {
    struct Case {
        int32_t virtualKey, code;
    };
    const Case keys[] = {
        {'A', 'A'},
        {'7', '7'},
        {platform::vk::Return, 13},
        {platform::vk::Shift, TKeyCode::ShiftKey},
        {platform::vk::Prior, TKeyCode::PageUp},
        {platform::vk::Up, TKeyCode::Up},
        {platform::vk::Insert, TKeyCode::Paste},
        {platform::vk::Delete, TKeyCode::Delete},
        {platform::vk::Numpad0 + 5, '5'},
        {platform::vk::Add, '+'},
        {platform::vk::Plus, '+'},
        {platform::vk::Separator, '\n'},
        {platform::vk::Minus, '-'},
        {platform::vk::Divide, '/'},
        {platform::vk::F1, TKeyCode::F1},
        {platform::vk::F1 + 11, TKeyCode::F12},
        {platform::vk::F1 + 12, 0},
        {platform::vk::F24, 0},
        {platform::vk::Grave, '`'},
        {platform::vk::Quote, '\''},
    };
    for (const Case& c : keys) {
        SCOPED_TRACE(c.virtualKey);
        EXPECT_EQ(TranslateVirtualKey(c.virtualKey), c.code);
    }
    EXPECT_STREQ(KeyCodeToName(TKeyCode::F1).CStr(), "F1");
    EXPECT_STREQ(KeyCodeToName(TKeyCode::F12).CStr(), "F12");
    EXPECT_STREQ(KeyCodeToName('A').CStr(), "A");
    EXPECT_STREQ(KeyCodeToName(TKeyCode::Paste).CStr(), "Paste");
    EXPECT_STREQ(KeyCodeToName(0).CStr(), "");
}
