/*
 * Tests TGameState: stored values and the "++" counter form; how SetState offers each change to
 * the handlers in order until one claims it; how GetState lets every handler amend the answer in
 * turn; the mute rule on the master volume; the yes-or-no queries; teardown order; and the Lua
 * globals. RecordingHandler writes each call it gets into g_heard, so tests compare exact
 * sequences. The fixture starts from a fresh game state with a sound manager that has no audio
 * device and a master volume of 0.75.
 */
#include "engine/app/gamestate.h"

#include <gtest/gtest.h>

#include <lua.hpp>

#include <string>
#include <vector>

#include "engine/app/platform.h"
#include "engine/script/gamestateglobals.h"
#include "engine/script/windowmanager.h"
#include "engine/script/windowscript.h"
#include "engine/sound/soundmanager.h"
#include "platform/audio/device.h"
#include "tests/engine/app/platformfixture.h"

using namespace KS50;

namespace {

// What every handler heard, in order, as "<tag> <what>".
std::vector<std::string> g_heard;

class RecordingHandler : public TGameStateHandler {
public:
    explicit RecordingHandler(std::string tag) : m_tag(std::move(tag)) {}
    // The destructor runs inside TGameState::Destroy, after the test has lost its handle, which is
    // why the record is a global.
    ~RecordingHandler() override { g_heard.push_back(m_tag + " deleted"); }

    bool OnMessage(const char* name, const char* value) override {
        g_heard.push_back(m_tag + " message " + name + "=" + value);
        return claims;
    }
    const char* Query(const char* name, const char* value) override {
        g_heard.push_back(m_tag + " query " + name + "=" + value);
        // The answer is kept in a member so the returned pointer stays valid after the call, until
        // this handler's next Query.
        m_answer = std::string(value) + suffix;
        return m_answer.c_str();
    }
    bool QueryRestartMode() override {
        g_heard.push_back(m_tag + " restart");
        return yes;
    }
    bool QueryJumpToMenu() override { return yes; }
    bool QueryMuteGame() override { return yes; }
    void Shutdown() override {
        g_heard.push_back(m_tag + " shutdown");
        TGameStateHandler::Shutdown();
    }

    bool claims = false;
    bool yes = false;
    std::string suffix;

private:
    std::string m_tag;
    std::string m_answer;
};

class GameStateTest : public PlatformFixture {
protected:
    void SetUp() override {
        PlatformFixture::SetUp();
        TGameState::Destroy();
        g_heard.clear();
        // The manager is made without a device and reached only through TSoundManager::Instance().
        // 0.75 is the volume the mute tests expect to be restored.
        new TSoundManager(std::unique_ptr<platform::audio::Device>());
        TSoundManager::Instance()->SetMasterVolume(0.75f);
        state = TGameState::Instance();
    }
    void TearDown() override {
        TGameState::Destroy();
        PlatformFixture::TearDown();
    }
    RecordingHandler* Add(const std::string& tag) {
        auto handler = std::make_unique<RecordingHandler>(tag);
        // The raw pointer lets a test change claims, yes or suffix after the game state owns the
        // handler; it stays valid until TGameState::Destroy.
        RecordingHandler* raw = handler.get();
        TGameState::AddHandler(std::move(handler));
        return raw;
    }
    static float Volume() { return TSoundManager::Instance()->GetVolume(-1); }

    TGameState* state = nullptr;
};

} // namespace

TEST_F(GameStateTest, ReadingAnAbsentKeyGivesEmptyAndDoublePlusCounts) {
    Add("a");
    EXPECT_STREQ(state->GetState("level").CStr(), "");
    // The value given with "++" is ignored: an absent key counts up to 1, then to 2.
    state->SetState("++level", "99");
    EXPECT_STREQ(state->GetState("level").CStr(), "1");
    state->SetState("++level", "");
    EXPECT_STREQ(state->GetState("level").CStr(), "2");
    for (const std::string& line : g_heard)
        EXPECT_EQ(line.find("++"), std::string::npos) << line;
    // Handlers are told the counted value under the plain name.
    EXPECT_NE(std::find(g_heard.begin(), g_heard.end(), "a message level=2"), g_heard.end());
}

TEST_F(GameStateTest, NamesWithOnePlusAreStoredAsGiven) {
    for (const char* name : {"+", "+x", "x++", "+-+"}) {
        SCOPED_TRACE(name);
        state->SetState(name, "7");
        EXPECT_STREQ(state->GetState(name).CStr(), "7");
    }
    // "+++" is "+" counted up: the two leading pluses go, the rest is the name.
    state->SetState("+++", "x");
    // "+" held "7" from the loop, so counting it up gives 8; the "x" is ignored.
    EXPECT_STREQ(state->GetState("+").CStr(), "8");
    state->SetStateInt("score", -12);
    EXPECT_STREQ(state->GetState("score").CStr(), "-12");
}

TEST_F(GameStateTest, TheFirstClaimingHandlerEndsTheOffer) {
    Add("a");
    Add("b")->claims = true;
    Add("c");
    state->SetState("pause", "1");
    // b claims the message, so c never hears it.
    EXPECT_EQ(g_heard, (std::vector<std::string>{"a message pause=1", "b message pause=1"}));
    EXPECT_STREQ(state->GetState("pause").CStr(), "1") << "a claimed value is still stored";
}

TEST_F(GameStateTest, EveryHandlerAmendsTheAnswerInTurn) {
    EXPECT_STREQ(state->GetState("score").CStr(), "");
    state->SetState("score", "5");
    Add("a")->suffix = "a";
    Add("b")->suffix = "b";
    g_heard.clear();
    // a gets "5" and returns "5a"; b gets "5a" and returns "5ab".
    EXPECT_STREQ(state->GetState("score").CStr(), "5ab");
    EXPECT_EQ(g_heard, (std::vector<std::string>{"a query score=5", "b query score=5a"}));
}

TEST_F(GameStateTest, AnUnclaimedMuteSavesAndRestoresTheMasterVolume) {
    struct Step {
        const char* value;
        float volume;
    };
    // Going by the table: "0" with nothing saved leaves 0.75. The first "1" saves 0.75 and sets 0.
    // A repeated "1" or a "2" stays at 0 and keeps 0.75 saved, since the next "0" brings it back.
    // A further "0" or an empty value leaves 0.75.
    const Step steps[] = {{"0", 0.75f}, {"1", 0.0f},  {"1", 0.0f}, {"2", 0.0f},
                          {"0", 0.75f}, {"0", 0.75f}, {"", 0.75f}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.value);
        state->SetState("mute", step.value);
        EXPECT_FLOAT_EQ(Volume(), step.volume);
    }
}

TEST_F(GameStateTest, AClaimedMuteLeavesTheVolumeAlone) {
    RecordingHandler* portal = Add("portal");
    portal->claims = true;
    state->SetState("mute", "1");
    EXPECT_FLOAT_EQ(Volume(), 0.75f);
    EXPECT_TRUE(state->QueryMuteGame()) << "the stored value still answers";
    // A later unmute that nobody takes restores nothing, since nothing was saved.
    portal->claims = false;
    state->SetState("mute", "0");
    EXPECT_FLOAT_EQ(Volume(), 0.75f);
    EXPECT_FALSE(state->QueryMuteGame());
}

TEST_F(GameStateTest, QueriesStopAtTheFirstYes) {
    EXPECT_FALSE(state->QueryRestartMode());
    EXPECT_FALSE(state->QueryJumpToMenu());
    Add("a")->yes = true;
    Add("b")->yes = true;
    g_heard.clear();
    EXPECT_TRUE(state->QueryRestartMode());
    EXPECT_TRUE(state->QueryJumpToMenu());
    EXPECT_TRUE(state->QueryMuteGame());
    // Only a is asked about a restart, since its yes ends the offer; the other two queries record
    // nothing.
    EXPECT_EQ(g_heard, std::vector<std::string>{"a restart"});
}

TEST_F(GameStateTest, DestroyShutsEachHandlerDownThenDeletesIt) {
    Add("a");
    Add("b");
    TGameState::Destroy();
    // Each handler is shut down and deleted before the next, in the order they were added.
    EXPECT_EQ(g_heard,
              (std::vector<std::string>{"a shutdown", "a deleted", "b shutdown", "b deleted"}));
    // A fresh instance starts with no handlers and no values.
    g_heard.clear();
    TGameState* fresh = TGameState::Instance();
    fresh->SetState("x", "1");
    EXPECT_TRUE(g_heard.empty());
}

TEST(GameStateInstance, IsNullWithoutThePlatform) {
    // Without the fixture there is no platform, and Instance then gives null rather than making a
    // game state.
    ASSERT_EQ(TPlatform::Instance(), nullptr);
    EXPECT_EQ(TGameState::Instance(), nullptr);
}

// ---- Lua globals

namespace {

// Runs the chunk and returns its one result as text ("error: ..." on failure).
std::string RunLua(lua_State* lua, const char* chunk) {
    if (luaL_dostring(lua, chunk) != 0) return std::string("error: ") + lua_tostring(lua, -1);
    const char* text = lua_tostring(lua, -1);
    // Booleans are tested first because lua_tostring gives NULL for them, which would read as
    // "nil".
    std::string result = lua_isboolean(lua, -1) ? (lua_toboolean(lua, -1) ? "true" : "false")
                                                : (text ? text : "nil");
    // The stack is emptied so the next chunk's result is again at the top.
    lua_settop(lua, 0);
    return result;
}

} // namespace

TEST_F(GameStateTest, LuaGlobalsReadAndWriteTheSameValues) {
    lua_State* lua = luaL_newstate();
    luaL_openlibs(lua);
    RegisterGameStateGlobals(lua, *state);
    state->SetState("level", "3");
    EXPECT_EQ(RunLua(lua, "return GetState('level')"), "3");
    // A Lua number is stored as its text.
    EXPECT_EQ(RunLua(lua, "_SetState('score', 120) return GetState('score')"), "120");
    EXPECT_STREQ(state->GetState("score").CStr(), "120");
    EXPECT_EQ(RunLua(lua, "_SetState('++level') return GetState('level')"), "4");
    // Missing and non-string arguments read as empty.
    EXPECT_EQ(RunLua(lua, "_SetState('gameover', {}) return GetState('gameover')"), "");
    EXPECT_EQ(RunLua(lua, "return GetState()"), "");
    EXPECT_EQ(RunLua(lua, "return QueryMuteGame()"), "false");
    state->SetState("mute", "1");
    EXPECT_EQ(RunLua(lua, "return QueryMuteGame()"), "true");
    EXPECT_EQ(RunLua(lua, "return QueryRestartMode()"), "false");
    Add("a")->yes = true;
    EXPECT_EQ(RunLua(lua, "return QueryRestartMode()"), "true");
    EXPECT_EQ(RunLua(lua, "return QueryJumpToMenu()"), "true");
    // Unregistering removes the globals from the state.
    UnregisterGameStateGlobals(lua);
    EXPECT_EQ(RunLua(lua, "return GetState == nil"), "true");
    lua_close(lua);
}

TEST_F(GameStateTest, TheWindowScriptHoldsTheGlobalsWhileTheInstanceLives) {
    lua_State* lua = TWindowManager::Instance()->GetWindowScript()->GetLuaState();
    ASSERT_NE(lua, nullptr);
    state->SetState("level", "9");
    EXPECT_EQ(RunLua(lua, "return GetState('level')"), "9");
    TGameState::Destroy();
    // Destroying the game state also removes its globals from the window script's state.
    EXPECT_EQ(RunLua(lua, "return _SetState == nil and QueryJumpToMenu == nil"), "true");
}
