// The Lua window framework: what running it defines, and its helpers for
// colours, layout, styles, waiting, dialogs and closures.

#include <gtest/gtest.h>

#include <lua.hpp>

#include <set>
#include <string>

#include "engine/script/windowframework.h"
#include "tests/engine/script/windowscriptfixture.h"

using namespace KS50;

namespace {

// Returns every string-named global. Each lua_next leaves a key and a value, and the pop keeps the
// key for the next step.
std::set<std::string> GlobalNames(lua_State* state) {
    std::set<std::string> names;
    lua_pushnil(state);
    while (lua_next(state, LUA_GLOBALSINDEX)) {
        lua_pop(state, 1);
        // Only string keys are read. lua_tostring on a number key would change it in place and
        // upset lua_next.
        if (lua_type(state, -1) == LUA_TSTRING) names.insert(lua_tostring(state, -1));
    }
    return names;
}

TEST(WindowFramework, DefinesExactlyItsGlobals) {
    TScript lua;
    lua_State* state = lua.GetLuaState();
    const std::set<std::string> before = GlobalNames(state);
    // The engine's GetClosure exists before the framework runs, so it is not among the added
    // names. Its pointer is kept to show that the framework replaces it.
    lua_getglobal(state, "GetClosure");
    const void* engineClosure = lua_topointer(state, -1);
    lua_pop(state, 1);
    ASSERT_TRUE(RunWindowFramework(state));
    std::set<std::string> added;
    for (const std::string& name : GlobalNames(state))
        if (!before.count(name)) added.insert(name);
    const std::set<std::string> expected = {
        // constants
        "kHAlignLeft", "kHAlignCenter", "kHAlignRight", "kVAlignTop", "kVAlignCenter",
        "kVAlignBottom", "kNoWrap", "kPushButtonAlignment", "kRadioButtonAlignment",
        "kToggleButtonAlignment", "kPush", "kToggle", "kRadio", "kAllLayers", "kCenter", "kMax",
        "kDefault", "kTimePause", "kTimeDefault", "kUserMessageBase",
        // message types
        "kGeneric", "kCloseWindow", "kDefaultAction", "kButtonPress", "kPressAnyKey", "kQuitNow",
        "kModalClosed", "kTextEditChanged", "kCommandOnly", "kSliderValChanged", "kSliderMouseUp",
        "kSliderPageUp", "kSliderPageDown", "kLowMemoryWarning",
        // key names
        "kCmdLine", "kLevel", "kSubLevel", "kPause", "kMute", "kBreakNow", "kScore", "kGameMode",
        "kGameOver", "kSystemMode", "kCheatMode", "kComputerId", "kInstallKey", "kGameName",
        "kGameVersion", "kEncryptionKey", "kHiscoreLocalOnly", "kHiscoreAnonymous",
        "kRestartButton",
        // tables and values (the nil ones define nothing)
        "idtable", "gParent", "gCurrentDefaultStyle", "gCurID", "gBeginGroup", "gClosedWindows",
        "gCommandQueue", "gMessageQueue", "gDialogTable", "gAnimData",
        // functions
        "DoWindow", "MakeDialog", "Creating", "SetBeginGroup", "BeginGroup", "Group", "SelectLayer",
        "FitToChildren", "SetDefault", "CustomCreator", "DistributeX", "DistributeY", "Color",
        "FColor", "Push", "Pop", "SetDefaultStyle", "SetStyle", "AppendStyle", "ModifyStyle",
        "PopStyle", "GetTag", "WaitForMessage", "FlushMessages", "Yield", "WaitForCloseMessage",
        "Pause", "CloseWindow", "ModalReturn", "DoModal", "DisplayDialog", "DoMainWindow",
        "SwapToModal", "PopModal", "ReadFile", "DisplaySplash", "StartMovie", "IsMoviePlaying",
        "SetMovieVariable", "GetMovieVariable", "SetFocus", "GetString", "SetBitmap", "SetState",
        "RegisterHotkey", "Load", "Unload", "DelayedUnload", "Flush", "Gosub", "Returnsub",
        "GotoFrame", "GotoTimeline",
        // placeholders
        "FB_GetScreenWidth", "FB_GetScreenHeight", "GetModalWindowTime", "GetGlobalIntPreference",
        "FB_GetTopModalWindow", "IsModalWindowOpen", "Facebook_IsVersionTwo", "FB_SetState",
        "FBPauseAudio", "Facebook_PostNewsStream", "Facebook_PostPhoto", "Facebook_FriendList",
        "Facebook_TriggerMedalPopup", "Facebook_StartLogin", "Facebook_UpdateLogin",
        "Facebook_StopLogin", "Facebook_StartLogout", "Facebook_UpdateLogout",
        "Facebook_StopLogout", "Facebook_IsLoggedIn", "Facebook_SaveCurrentUser",
        "Facebook_LogoutCurrentUser", "Facebook_RemoveRequest", "SetGlobalIntPreference",
        "CommitQueuedSaves"};
    // The names must match both ways: nothing missing and nothing extra.
    EXPECT_EQ(added, expected);
    lua_getglobal(state, "GetClosure");
    EXPECT_NE(lua_topointer(state, -1), engineClosure); // replaced by the framework's
    lua_pop(state, 1);
    // The checks leave the Lua stack as they found it, empty.
    EXPECT_EQ(lua_gettop(state), 0);
}

class Framework : public WindowScriptFixture {
protected:
    // "DebugOut" lines are kept in "debugLines".
    void RecordDebugOut() {
        Run("debugLines = {}; DebugOut = function(s) table.insert(debugLines, s) end");
    }
};

// Colour bytes are divided by 255, so an alpha of 51 gives 0.2. FColor keeps an alpha of 1 when
// given false.
TEST_F(Framework, ColoursAndDistribution) {
    Run("gDialogWidth = 400; gDialogHeight = 90");
    // DistributeX(3) over 400 steps by 400 / 4 = 100 and leaves the global "divisor" at 4.
    // DistributeY(2) over 90 steps by 30.
    ExpectAnswers({
        {"table.concat(Color(255, 0, 0), ',')", "1,0,0,1"},
        {"table.concat(Color(255, 0, 0, 51), ',')", "1,0,0,0.2"},
        {"table.concat(FColor(0.5, 0.5, 0.5), ',')", "0.5,0.5,0.5,1"},
        {"table.concat(FColor(0.5, 0.5, 0.5, false), ',')", "0.5,0.5,0.5,1"},
        {"table.concat(DistributeX(3), ',')", "100,200,300"},
        {"divisor", "4"},
        {"table.concat(DistributeY(2), ',')", "30,60"},
        {"#DistributeX(0)", "0"},
    });
}

// A false tag counts as missing, so the lookup goes on to the default style and then up its parent
// chain. With the third argument true, the table's own parent is searched, which gives 9.
TEST_F(Framework, GetTagFallsThroughFalseToTheStyleChain) {
    Run("gCurrentDefaultStyle = { colour = 'red', parent = { size = 3, parent = { deep = 'x' } } "
        "}");
    ExpectAnswers({
        {"GetTag({ colour = 'blue' }, 'colour')", "blue"},
        {"GetTag({ colour = false }, 'colour')", "red"},
        {"GetTag({}, 'size')", "3"},
        {"GetTag({}, 'deep')", "x"},
        {"tostring(GetTag({}, 'missing'))", "nil"},
        {"tostring(GetTag({ parent = { size = 9 } }, 'size', true))", "9"},
    });
}

// AppendStyle applies to the siblings after it, and PopStyle undoes it. ModifyStyle edits the
// current table, so the base style itself ends up with font c.
TEST_F(Framework, StylesApplyToLaterSiblingsAndEndWithTheirTable) {
    Run("base = { font = 'a' }; SetDefaultStyle(base);"
        "Window{ w = 10, h = 10,"
        "  function() before = GetTag({}, 'font') end,"
        "  AppendStyle({ font = 'b' }),"
        "  function() inside = GetTag({}, 'font') end,"
        "  PopStyle(),"
        "  function() popped = GetTag({}, 'font') end,"
        "  ModifyStyle({ font = 'c' }),"
        "}(); after = gCurrentDefaultStyle == base and GetTag({}, 'font')");
    EXPECT_EQ(Global("before"), "a");
    EXPECT_EQ(Global("inside"), "b");
    EXPECT_EQ(Global("popped"), "a");
    EXPECT_EQ(Global("after"), "c"); // ModifyStyle changed the table itself
}

TEST_F(Framework, PauseReturnsOnAnyKeyAndKeepsOtherMessages) {
    // The returned function runs as the script's coroutine. Globals change only as messages let it
    // go on.
    Run("return function() Pause(100000, true); paused = 'done'; "
        "kept = WaitForMessage().name end");
    EXPECT_EQ(Global("paused"), "nil");
    // A button press does not end the pause, but it stays queued for the WaitForMessage that
    // follows.
    manager->OnScriptMessage(new TMessage(kButtonPress, "press", nullptr), nullptr);
    EXPECT_EQ(Global("paused"), "nil");
    manager->OnScriptMessage(new TMessage(kPressAnyKey, "key", nullptr), nullptr);
    EXPECT_EQ(Global("paused"), "done");
    EXPECT_EQ(Global("kept"), "press");
}

TEST_F(Framework, FlushUnloadsTheDelayedEntriesInOrderOnce) {
    Run("unloaded = {}; _Unload = function(a, b) table.insert(unloaded, a .. ':' .. b) end;"
        "DelayedUnload('one.lua', 'g1'); DelayedUnload('two.lua', 'g2'); Flush(); Flush()");
    // Entries unload in the order they were queued. The second Flush finds none left.
    EXPECT_EQ(Eval("table.concat(unloaded, ',')"), "one.lua:g1,two.lua:g2");
}

TEST_F(Framework, DisplayDialogWithoutAScriptAborts) {
    RecordDebugOut();
    const int32_t depth = script->GetWindowDepth();
    // DisplayDialog with an empty table returns nil, logs the line below through DebugOut and
    // opens no window.
    Run("result = tostring((DisplayDialog({})))");
    EXPECT_EQ(Global("result"), "nil");
    EXPECT_EQ(Eval("debugLines[1]"), "DisplayDialog called with empty script; aborting");
    EXPECT_EQ(script->GetWindowDepth(), depth);
}

TEST_F(Framework, ADialogClosedDuringAnotherWaitIsRemembered) {
    Run("return function() WaitForCloseMessage('first'); firstDone = true;"
        "WaitForCloseMessage('second'); secondDone = true end");
    // The "second" close arrives while the script waits for "first", and it is kept in
    // gClosedWindows.
    manager->OnScriptMessage(new TMessage(kModalClosed, "second", nullptr), nullptr);
    EXPECT_EQ(Global("firstDone"), "nil");
    EXPECT_EQ(Eval("tostring(gClosedWindows.second)"), "true");
    manager->OnScriptMessage(new TMessage(kModalClosed, "first", nullptr), nullptr);
    EXPECT_EQ(Global("firstDone"), "true");
    EXPECT_EQ(Global("secondDone"), "nil"); // it waits for one message or time-out first
    // One more step lets the second wait find the remembered close and remove it from
    // gClosedWindows.
    Step();
    EXPECT_EQ(Global("secondDone"), "true");
    EXPECT_EQ(Eval("tostring(gClosedWindows.second)"), "nil");
}

TEST_F(Framework, EachClosureKeepsItsOwnArguments) {
    // The global "args" holds only the latest call's arguments. Each closure still returns the
    // arguments it was made with.
    Run("local a = GetClosure(function(x, y) return x .. y end, 'a', 1);"
        "local b = GetClosure(function(x) return x end, 'b');"
        "lastArgs = args[1]; fromA = a(); fromB = b()");
    EXPECT_EQ(Global("lastArgs"), "b");
    EXPECT_EQ(Global("fromA"), "a1");
    EXPECT_EQ(Global("fromB"), "b");
}

TEST_F(Framework, SmallWrappers) {
    Run("calls = {};"
        "_SetState = function(k, v) table.insert(calls, 'state ' .. k .. '=' .. v) end;"
        "_SetBitmap = function(n, i, s) table.insert(calls, 'bitmap ' .. n .. i .. s) end;"
        "_RegisterHotkey = function(k, b) table.insert(calls, 'key ' .. k .. b) end;"
        "SetState(kPause, true); SetState(kLevel, 3); SetBitmap('a', 'b');"
        "RegisterHotkey('x'); RegisterHotkey('x', 'ok');"
        "label = GetString('#plain', nil, false, 1)");
    // true becomes 1, SetBitmap's third argument defaults to 1, and RegisterHotkey with no second
    // argument makes no call.
    EXPECT_EQ(Eval("table.concat(calls, ';')"), "state pause=1;state level=3;bitmap ab1;key xok");
    // The leading "#" is dropped from the returned label.
    EXPECT_EQ(Global("label"), "plain");
}

TEST_F(Framework, ReturnsubWithAnEmptyStackAlerts) {
    // Gosub saves the current timeline and frame 4. Returnsub goes back to t1 at frame 5.
    Run("thisAnim = { stack = {}, current = { a = 't1', kf = 4 } };"
        "Gosub('t2', 7); sub = thisAnim.switchtotimeline .. thisAnim.jumpto; Returnsub();"
        "back = thisAnim.switchtotimeline .. thisAnim.jumpto");
    EXPECT_EQ(Global("sub"), "t27");
    EXPECT_EQ(Global("back"), "t15");
    // With the stack now empty, a further Returnsub logs the error once.
    script->DoLuaString("Returnsub()");
    EXPECT_EQ(CountInLog("Error! Animation stack empty, but Returnsub() was called!"), 1);
}

} // namespace
