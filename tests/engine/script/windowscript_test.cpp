// The window script: bindings and their conversions, window types and
// creation under the parent stack, waiting for and delivering messages and
// commands, deferred commands and loaders.

#include <gtest/gtest.h>

#include <lua.hpp>

#include <cmath>
#include <string>

#include "engine/files/assetfolders.h"
#include "engine/script/scriptbinding.h"
#include "tests/engine/script/windowscriptfixture.h"

using namespace KS50;

namespace {

// Tests for the Lua bindings and the window script: argument and result conversion, message
// ownership, posting and waiting for messages and commands, deferred commands, window-type
// registration and creation, loaders and movie calls. Most tests run Lua through the fixture's
// Run, which fails the test on any logged Lua error, and then read globals back as text. Step
// drives one manager Update, which is when the script wakes and queued messages are delivered. The
// three counters are reset in SetUp so each test sees only its own deletions and factory calls.
int g_messagesDeleted = 0;
int g_probesDeleted = 0;
int g_made[2] = {0, 0}; // by MakeProbe, by MakeOtherProbe

// Its destructor counts deletions, which shows when Lua's collector frees a message that was
// returned to the script.
class CountedMessage : public TMessage {
public:
    CountedMessage() : TMessage(kGeneric, "counted", nullptr) {}
    ~CountedMessage() override { ++g_messagesDeleted; }
};

// The operations the conversion table binds.
struct Target {
    void TakeString(const KString& value) { text = value.CStr(); }
    void TakeInt(int32_t value) { number = value; }
    void TakeBool(bool value) { flag = value; }
    double TableFirst(TLuaTable* table) { return table->GetNumber(1, -1); }
    // The largest uint32_t, used to check that an unsigned result reaches Lua as 4294967295 rather
    // than -1.
    uint32_t Unsigned() { return 0xFFFFFFFFu; }
    // Returns a new message through the binding; from then on Lua owns it and its collector
    // deletes it.
    TMessage* Make() { return new CountedMessage(); }
    // A raw binding: it pushes the argument count and a string and returns 2, the number of
    // results it pushed.
    int Raw(lua_State* state) {
        lua_pushnumber(state, lua_gettop(state));
        lua_pushstring(state, "second");
        return 2;
    }

    std::string text;
    int32_t number = -1;
    bool flag = false;
};

KString Twice(const KString& text) {
    return text + text;
}

TWindow* MakeProbe() {
    ++g_made[0];
    return new ProbeWindow("probe", &g_probesDeleted);
}

TWindow* MakeOtherProbe() {
    ++g_made[1];
    return new ProbeWindow("other", &g_probesDeleted);
}

class WindowScript : public WindowScriptFixture {
protected:
    void SetUp() override {
        WindowScriptFixture::SetUp();
        g_messagesDeleted = 0;
        g_probesDeleted = 0;
        g_made[0] = g_made[1] = 0;
    }
    // Counts only direct children, by walking the child list from Begin to End.
    int Children(const TWindow* window) {
        int count = 0;
        for (auto it = window->GetChildren().Begin(); !(it == window->GetChildren().End()); ++it)
            ++count;
        return count;
    }
};

TEST_F(WindowScript, ThunksConvertArgumentsAndResults) {
    TScript lua;
    Target target;
    lua_State* state = lua.GetLuaState();
    binding::BindMember(state, "TakeString", &target, &Target::TakeString);
    binding::BindMember(state, "TakeInt", &target, &Target::TakeInt);
    binding::BindMember(state, "TakeBool", &target, &Target::TakeBool);
    binding::BindMember(state, "TableFirst", &target, &Target::TableFirst);
    binding::BindMember(state, "Unsigned", &target, &Target::Unsigned);
    binding::BindMember(state, "Raw", &target, &Target::Raw);
    binding::BindFunction(state, "Twice", &Twice);
    // Each row gives a call and what it must leave in a fresh Target. text, number and flag keep
    // their defaults of "", -1 and false unless the call sets them.
    const struct {
        const char* call;
        std::string text;
        int32_t number;
        bool flag;
    } cases[] = {
        {"TakeString(nil)", "", -1, false},      {"TakeString(12)", "12", -1, false},
        {"TakeString({})", "", -1, false},       {"TakeInt(2.9)", "", 2, false},
        {"TakeInt(-2.9)", "", -2, false},        {"TakeInt(0/0)", "", 0, false},
        {"TakeInt('7')", "", 7, false},          {"TakeInt('x')", "", 0, false},
        {"TakeInt(1e12)", "", INT32_MAX, false}, {"TakeBool(0)", "", -1, true},
        {"TakeBool(nil)", "", -1, false},
    };
    // The rows show these conversions. nil or a table leaves text empty, while 12 becomes "12".
    // Numbers truncate toward zero (2.9 gives 2, -2.9 gives -2), NaN gives 0, "7" gives 7, a
    // non-numeric string gives 0, and 1e12 clamps to INT32_MAX. Booleans follow Lua truth, so 0 is
    // true and nil is false.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.call);
        // Resetting the target for each row keeps one row's values from leaking into the next.
        target = Target();
        lua.DoLuaString(c.call);
        EXPECT_EQ(target.text, c.text);
        EXPECT_EQ(target.number, c.number);
        EXPECT_EQ(target.flag, c.flag);
    }
    // Raw(1, 2, 3) sees three arguments, so n is 3, and Twice's KString result comes back to Lua
    // as a string.
    lua.DoLuaString("first = TableFirst({5}); big = Unsigned(); n, s = Raw(1, 2, 3); "
                    "twice = Twice('ab')");
    lua_getglobal(state, "first");
    EXPECT_EQ(lua_tonumber(state, -1), 5);
    lua_getglobal(state, "big");
    EXPECT_EQ(lua_tonumber(state, -1), 4294967295.0);
    lua_getglobal(state, "n");
    EXPECT_EQ(lua_tonumber(state, -1), 3);
    lua_getglobal(state, "s");
    EXPECT_STREQ(lua_tostring(state, -1), "second");
    lua_getglobal(state, "twice");
    EXPECT_STREQ(lua_tostring(state, -1), "abab");
    // Clears the five values that were read back onto the stack.
    lua_settop(state, 0);
}

TEST_F(WindowScript, AMessageResultBelongsToLua) {
    Target target;
    lua_State* state = script->GetLuaState();
    binding::BindMember(state, "Make", &target, &Target::Make);
    // Lua can read the returned message's fields: the kGeneric type reads as 0, the name as
    // "counted", and the unset other field as nil.
    Run("local m = Make(); kind = m.type; name = m.name; other = tostring(m.other)");
    EXPECT_EQ(Global("kind"), "0");
    EXPECT_EQ(Global("name"), "counted");
    EXPECT_EQ(Global("other"), "nil");
    // A full collection frees the unreferenced message and runs its destructor once, which shows
    // that the message belongs to Lua and not to the caller.
    Run("collectgarbage()");
    EXPECT_EQ(g_messagesDeleted, 1);
}

TEST_F(WindowScript, OnlyMessagesArePosted) {
    auto* watcher = new ProbeWindow("watcher");
    root->AddChild(watcher, false);
    manager->SetFocus(watcher);
    // Only a message object gets posted: the table, the string and nil are dropped, so after one
    // Step the watcher has just the named message.
    Run("PostMessage({type = 3}); PostMessage('x'); PostMessage(nil); "
        "PostMessage(CreateNamedMessage(3, 'ok'))");
    Step();
    EXPECT_EQ(watcher->messages, std::vector<int32_t>{kButtonPress});
    EXPECT_EQ(watcher->names, std::vector<std::string>{"ok"});
}

TEST_F(WindowScript, MessagesDeliveredWhileBusyComeOutLastFirst) {
    // No script is waiting yet, so both messages are held, and the later one is handed out first.
    manager->OnScriptMessage(new TMessage(kGeneric, "a", nullptr), nullptr);
    manager->OnScriptMessage(new TMessage(kGeneric, "b", nullptr), nullptr);
    Run("return function() first = WaitForMessage().name; second = WaitForMessage().name end");
    EXPECT_EQ(Global("first"), "b");
    EXPECT_EQ(Global("second"), "a");
}

TEST_F(WindowScript, ANilTimeoutWakesAtTheNextUpdateNoArgumentOnlyOnDelivery) {
    // HandleGetMessage(nil) waits only until the next Update, while HandleGetMessage() with no
    // argument waits for a delivery.
    Run("return function() woke = select('#', HandleGetMessage(nil)); "
        "got = HandleGetMessage().name end");
    EXPECT_EQ(Global("woke"), "nil");
    EXPECT_EQ(script->GetWaitState(), TWaitState::Waiting);
    EXPECT_TRUE(script->IsScheduled());
    // The Step wakes the first wait with no values, so woke becomes 0. The script then waits
    // again, this time not scheduled.
    Step();
    EXPECT_EQ(Global("woke"), "0"); // a time-out: no message
    EXPECT_EQ(script->GetWaitState(), TWaitState::Waiting);
    EXPECT_FALSE(script->IsScheduled());
    // Three more Steps do not wake the wait with no argument. Only the delivered message does, and
    // then the script finishes.
    for (int i = 0; i < 3; ++i)
        Step();
    EXPECT_EQ(Global("got"), "nil");
    manager->OnScriptMessage(new TMessage(kGeneric, "hello", nullptr), nullptr);
    EXPECT_EQ(Global("got"), "hello");
    EXPECT_EQ(script->GetWaitState(), TWaitState::Finished);
}

TEST_F(WindowScript, ADeliveredCommandRunsInTheScript) {
    // The script yields inside WaitForMessage, and the command global is wrapped below so it can
    // travel with a message.
    Run("command = function() return 'result' end; "
        "return function() msg = WaitForMessage() end");
    lua_State* state = script->GetLuaState();
    ASSERT_TRUE(script->IsYielded());
    lua_getglobal(state, "command");
    auto* command = new TLuaFunction(state);
    // With a command attached, the script runs it and stores its result in gYieldResult, but stays
    // suspended.
    manager->OnScriptMessage(new TMessage(kButtonPress, "button", nullptr), command);
    EXPECT_EQ(Global("gYieldResult"), "result");
    EXPECT_EQ(Global("msg"), "nil"); // the message that came with the command is dropped
    // A plain message then completes WaitForMessage, and the coroutine ends.
    manager->OnScriptMessage(new TMessage(kButtonPress, "next", nullptr), nullptr);
    EXPECT_FALSE(script->IsYielded());
}

TEST_F(WindowScript, AnInjectedCommandRunsOnceEvenWhenTheScriptEnds) {
    // While the coroutine waits, Run injects its text as a command. HandleGetMessage returns it as
    // c, and c() runs the increment once, even though the coroutine finishes right after.
    Run("count = 0; return function() local m, c = HandleGetMessage(); c() end");
    ASSERT_EQ(script->GetWaitState(), TWaitState::Waiting);
    Run("count = count + 1");
    EXPECT_EQ(Global("count"), "1");
    EXPECT_FALSE(script->IsYielded());
}

TEST_F(WindowScript, ACommandInjectedWhileNotWaitingIsQueued) {
    // Yield leaves the coroutine Resumed rather than waiting for a message, so a command injected
    // now cannot run yet.
    Run("count = 0; return function() Yield(); local m = WaitForMessage(0) end");
    ASSERT_EQ(script->GetWaitState(), TWaitState::Resumed);
    Run("count = count + 1");
    EXPECT_EQ(Global("count"), "0");
    Step(); // the queued command runs once the script waits for a message
    // Only after this second Step has count reached 1.
    Step();
    EXPECT_EQ(Global("count"), "1");
}

TEST_F(WindowScript, AFailingDeferredCommandResumesWithNil) {
    // Counting Lua errors beforehand lets the test expect exactly one more, the one raised by the
    // failing command.
    const int errors = CountInLog("Lua error");
    // DoLuaString is called directly rather than Run, because Run would fail the test on the
    // expected Lua error.
    script->DoLuaString("return function() "
                        "gDeferredCommand = function() error('boom') end; "
                        "result = Yield(); done = true end");
    EXPECT_EQ(Global("done"), "true");
    EXPECT_EQ(Global("result"), "nil");
    EXPECT_EQ(Global("gDeferredCommand"), "nil");
    EXPECT_EQ(CountInLog("Lua error"), errors + 1);
}

TEST_F(WindowScript, ADeferredCommandsResultResumesTheScript) {
    // A function stored in gDeferredCommand runs outside the coroutine when it yields, and its
    // return value becomes the result of Yield.
    Run("return function() "
        "gDeferredCommand = function() return 'made' end; "
        "outside = Yield() end");
    EXPECT_EQ(Global("outside"), "made");
}

TEST_F(WindowScript, AModuleThatWaitsForAMessageResumesItsDialog) {
    // The module is written into the asset folder, and the folder is scanned so require can find
    // it. Its top level waits for a message, suspending the dialog's coroutine inside require.
    Write("assets/scripts/ask.lua", "return { name = WaitForMessage().name }");
    ScanAssetFolder("assets", "");
    Run("return function() answer = require('ask').name; done = true end");
    ASSERT_EQ(script->GetWaitState(), TWaitState::Waiting);
    manager->OnScriptMessage(new TMessage(kGeneric, "yes", nullptr), nullptr);
    EXPECT_EQ(Global("answer"), "yes");
    EXPECT_EQ(Global("done"), "true");
    EXPECT_EQ(script->GetWaitState(), TWaitState::Finished);
}

TEST_F(WindowScript, RegisteringATypeTwiceReplacesIt) {
    // Registering an existing name replaces the factory and rebinds the Lua global. The old value
    // then differs from the new one, and constructing through the new global calls only
    // MakeOtherProbe.
    script->RegisterWindowType("Probe", &MakeProbe);
    Run("first = Probe");
    script->RegisterWindowType("Probe", &MakeOtherProbe);
    EXPECT_EQ(script->FindWindowType("Probe"), &MakeOtherProbe);
    Run("replaced = tostring(first ~= Probe); Probe{ name = 'x' }()");
    EXPECT_EQ(Global("replaced"), "true");
    EXPECT_EQ(g_made[0], 0);
    EXPECT_EQ(g_made[1], 1);
    EXPECT_NE(root->FindWindow("x", 1), nullptr);
}

TEST_F(WindowScript, TypeNamesThatAreNotPlainNamesAreRefused) {
    // Names that are not plain identifiers, the empty one included, are refused, and each refusal
    // logs one line.
    script->RegisterWindowType("Bad]] os = 1 --", &MakeProbe);
    script->RegisterWindowType("", &MakeProbe);
    EXPECT_EQ(script->FindWindowType("Bad]] os = 1 --"), nullptr);
    EXPECT_EQ(CountInLog("RegisterWindowType: refused the type name"), 2);
}

TEST_F(WindowScript, DialogSizeIsTheNewWindowsAfterItsInit) {
    // During each window's initializer functions, gDialogWidth and gDialogHeight hold the size of
    // the window being built. The outer window sees 120x40 and the nested one sees 30.
    Run("Window{ w = 120, h = 40, function() outer = gDialogWidth .. 'x' .. gDialogHeight end,"
        "  Window{ w = 30, h = 10 }, function() inner = gDialogWidth end }()");
    EXPECT_EQ(Global("outer"), "120x40");
    EXPECT_EQ(Global("inner"), "30");
    EXPECT_EQ(script->GetCurrentParent(), root); // the framework popped both
}

TEST_F(WindowScript, UnknownTypesAndMissingParentsCreateNothing) {
    script->RegisterWindowType("Probe", &MakeProbe);
    // An unknown type name creates nothing and leaves the parent stack unchanged.
    Run("GenericCreate({ typename = 'Nope' })");
    EXPECT_EQ(Children(root), 0);
    EXPECT_EQ(script->GetCurrentParent(), root);
    // With the parent stack emptied, a window of a known type has no parent, so the probe is made
    // and then deleted, which the count records once.
    script->ResetParentStack(nullptr);
    Run("GenericCreate({ typename = 'Probe' })");
    EXPECT_EQ(g_probesDeleted, 1); // not left unowned
    EXPECT_EQ(Children(root), 0);
}

TEST_F(WindowScript, ARefusedWindowIsReplacedByAPlainOne) {
    struct Refusing {
        static TWindow* Make() {
            auto* probe = new ProbeWindow("refused", &g_probesDeleted);
            // Clearing activates makes the probe refuse activation. The script then puts a plain
            // TWindow under the same name in its place, and the nested window goes under that
            // TWindow.
            probe->activates = false;
            return probe;
        }
    };
    script->RegisterWindowType("Refusing", &Refusing::Make);
    Run("Refusing{ name = 'outer', Window{ name = 'inner' } }()");
    // By the time of this Step, the refused probe has been deleted exactly once.
    Step();
    EXPECT_EQ(g_probesDeleted, 1);
    TWindow* outer = root->FindWindow("outer", 1);
    ASSERT_NE(outer, nullptr);
    EXPECT_STREQ(outer->GetClassName(), "TWindow");
    EXPECT_NE(outer->FindWindow("inner", 1), nullptr);
}

TEST_F(WindowScript, UnloadingAnUnknownKeyDoesNothing) {
    // Loading a missing file twice, unloading it twice, unloading a key that was never loaded and
    // resetting the loader together add nothing to the log.
    const std::string before = Log();
    Run("Unload('never', 'loaded'); Load('missing.lua', 'files'); Load('missing.lua', 'files'); "
        "Unload('missing.lua', 'files'); Unload('missing.lua', 'files'); LoaderReset()");
    EXPECT_EQ(Log(), before);
}

TEST_F(WindowScript, StopActiveMovieLeavesTheStack) {
    lua_State* state = script->GetLuaState();
    // A value pushed before the run must still be the only stack entry afterwards, which shows
    // that the movie calls and StopActiveMovie leave the stack as they found it.
    lua_pushnumber(state, 1);
    Run("started = _StartMovie('intro.swf', false, false); ready = IsMovieReady()");
    script->StopActiveMovie();
    // Starting the movie returns false, and IsMovieReady stays false.
    EXPECT_EQ(Global("started"), "false");
    EXPECT_EQ(Global("ready"), "false");
    EXPECT_EQ(lua_gettop(state), 1);
    lua_settop(state, 0);
}

} // namespace
