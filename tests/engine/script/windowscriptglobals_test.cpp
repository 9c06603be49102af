// The window-script globals: labels and hot keys, the modal chain, the
// parent stack, settings and the game state.

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/base/settingsmap.h"
#include "engine/render/minivecfont.h"
#include "engine/script/button.h"
#include "engine/script/gamestateglobals.h"
#include "engine/script/text.h"
#include "engine/script/windowstyle.h"
#include "tests/engine/script/windowscriptfixture.h"

using namespace KS50;

namespace {

// Tests for the globals the window script gives Lua: labels and hot-key text, toggles and
// visibility across the modal chain, the parent stack with modal push and pop, positioning, window
// destruction, configuration reads, game state, button commands and movie calls. Each test builds
// windows under the fixture's root or under dialogs it pushes, runs Lua through Run, Eval or
// ExpectAnswers, and compares the text answers or the windows' state. SetUp installs a font cache
// because text windows need a font to hold a label. StateTable keeps game state as a map of
// strings and answers an empty KString for unknown names.
class StateTable : public TGameStateScripting {
public:
    void SetState(const KString& name, const KString& value) override {
        values[name.CStr()] = value.CStr();
    }
    KString GetState(const KString& name) override {
        const auto found = values.find(name.CStr());
        return found == values.end() ? KString() : KString(found->second.c_str());
    }
    bool QueryMuteGame() override { return false; }
    bool QueryRestartMode() override { return false; }
    bool QueryJumpToMenu() override { return false; }

    std::map<std::string, std::string> values;
};

class WindowScriptGlobals : public WindowScriptFixture {
protected:
    TButton* Button(TWindow* parent, const char* name) {
        auto* button = new TButton();
        button->SetName(name);
        parent->AddChild(button, false);
        return button;
    }
    void SetUp() override {
        WindowScriptFixture::SetUp();
        // The font cache has to be installed before any TText is given a label.
        TMiniVecFontCache::SetInstance(&fonts);
    }
    void TearDown() override {
        // The cache is unset only after the fixture's tear-down, so it is still installed while
        // the windows are destroyed.
        WindowScriptFixture::TearDown();
        TMiniVecFontCache::SetInstance(nullptr);
    }
    // A text in the default font, which it needs to hold a label.
    TText* Text(TWindow* parent, const char* name, const char* label) {
        auto* text = new TText(false);
        parent->AddChild(text, false);
        lua_State* state = script->GetLuaState();
        // The style table is left on top of the Lua stack, where TLuaTable wraps it. Init then
        // applies the 100 by 20 size before the name and label are set.
        EXPECT_EQ(luaL_dostring(state, "return { w = 100, h = 20 }"), 0);
        TLuaTable table(state);
        TWindowStyle style(&table);
        text->Init(style);
        text->SetName(name);
        text->SetLabel(label);
        return text;
    }

    TMiniVecFontCache fonts;
};

TEST_F(WindowScriptGlobals, LabelsAreFoundUnderTheTopDialogOnly) {
    Text(root, "outside", "below");
    TModalWindow* dialog = Dialog("dlg", {0, 0, 100, 100});
    Text(dialog, "title", "Hello");
    Text(Button(dialog, "ok"), "label", "OK");
    Button(dialog, "bare");
    // Lookups search the top dialog only. A text gives its label, a button gives its child text's
    // label or an empty string without one, a dialog gives an error text, and a window outside the
    // dialog is not found.
    ExpectAnswers({
        {"GetLabel('title')", "Hello"},
        {"GetLabel('ok')", "OK"},
        {"GetLabel('bare')", ""},
        {"GetLabel('dlg')", "dlg_is_not_a_TText_window_or_TButton"},
        {"GetLabel('outside')", "outside_is_not_found"},
    });
    // SetLabel searches the same way, so 'outside' keeps its label "below".
    Run("SetLabel('ok', 'Fine'); SetLabel('title', 'Bye'); SetLabel('outside', 'no')");
    EXPECT_EQ(Eval("GetLabel('ok') .. GetLabel('title')"), "FineBye");
    EXPECT_STREQ(static_cast<TText*>(root->FindWindow("outside", 1))->GetLabel().CStr(), "below");
    // With both the dialog and the root popped there is no top dialog, and GetLabel answers an
    // empty string.
    manager->PopModal();
    manager->PopModal();
    EXPECT_EQ(Eval("GetLabel('title')"), "");
}

TEST_F(WindowScriptGlobals, HotKeyLabels) {
    // TagHotKey underlines the label's letter that matches the key, ignoring an "alt-" prefix and
    // ASCII case, and returns the label unchanged when the key is empty or absent from it.
    // StripKeyFromLabel drops the "&" and returns "@" followed by the marked character, or "@"
    // alone when the "&" comes last or marks a non-ASCII letter. A leading "#" makes _GetString
    // return the rest of the text unchanged.
    ExpectAnswers({
        {"TagHotKey('alt-x', 'Exit', '')", "E<u>x</u>it"},
        {"TagHotKey('X', 'Exit', '')", "E<u>x</u>it"},
        {"TagHotKey('', 'Exit', '')", "Exit"},
        {"TagHotKey('q', 'Exit', '')", "Exit"},
        {"TagHotKey('t', 'été', '')", "é<u>t</u>é"},
        {"TagHotKey('É', 'été', '')", "été"}, // ASCII case only
        {"table.concat({StripKeyFromLabel('&Open')}, '|')", "Open|@O"},
        {"table.concat({StripKeyFromLabel('Save &As')}, '|')", "Save As|@A"},
        {"table.concat({StripKeyFromLabel('Quit&')}, '|')", "Quit|@"},
        {"table.concat({StripKeyFromLabel('&é')}, '|')", "é|@"},
        {"table.concat({StripKeyFromLabel('Plain')}, '|')", "Plain|"},
        {"_GetString('#raw text', '', '', '', '', '')", "raw text"},
    });
}

TEST_F(WindowScriptGlobals, TogglesInEveryDialogOfTheChain) {
    TModalWindow* lower = Dialog("lower", {0, 0, 100, 100});
    TButton* first = Button(lower, "sound");
    TModalWindow* upper = Dialog("upper", {0, 0, 50, 50});
    TButton* second = Button(upper, "sound");
    // Setting a toggle by name reaches the button of that name in every dialog of the chain.
    Run("SetButtonToggleState('sound', true)");
    EXPECT_TRUE(first->GetToggleState());
    EXPECT_TRUE(second->GetToggleState());
    second->SetToggleState(false);
    // Reading stops at the first match from the top down, so it sees the upper button that was
    // just cleared.
    EXPECT_EQ(Eval("tostring(GetButtonToggleState('sound'))"), "false"); // the top one first
    EXPECT_EQ(Eval("tostring(GetButtonToggleState('missing'))"), "false");
    // SetWindowVisible changes only the top dialog's button and returns whether it found one.
    EXPECT_EQ(Eval("tostring(SetWindowVisible('sound', false))"), "true");
    EXPECT_FALSE(second->GetFlags() & kWindowVisible);
    EXPECT_TRUE(first->GetFlags() & kWindowVisible);
    EXPECT_EQ(Eval("tostring(SetWindowVisible('missing', true))"), "false");
    // The depth counts the root and both dialogs. Popping all three, the root included, brings it
    // to 0.
    EXPECT_EQ(Eval("GetWindowDepth()"), "3");
    manager->PopModal();
    manager->PopModal();
    manager->PopModal();
    EXPECT_EQ(Eval("GetWindowDepth()"), "0");
}

TEST_F(WindowScriptGlobals, TheParentStack) {
    EXPECT_EQ(script->GetCurrentParent(), root);
    // Popping the parent stack with nothing pushed never goes below the root.
    Run("PopWindow(); PopWindow()");
    EXPECT_EQ(script->GetCurrentParent(), root);
    // PushModal returns the new dialog's identifier and makes the dialog the script's parent, and
    // SetWindowName renames that parent. The depth, counting the root, is then 2.
    Run("id = PushModal('options'); SetWindowName('renamed'); depth = GetWindowDepth()");
    TModalWindow* top = manager->GetTopModal();
    EXPECT_EQ(Global("id"), top->GetIdString().CStr());
    EXPECT_STREQ(top->GetName().CStr(), "renamed");
    EXPECT_EQ(Global("depth"), "2");
    EXPECT_EQ(script->GetCurrentParent(), top);
    // The close message has type 1 and carries the top dialog's identifier as its name.
    Run("close = CreateCloseMessage(); closeType = close.type; closeName = close.name");
    EXPECT_EQ(Global("closeType"), "1");
    EXPECT_EQ(Global("closeName"), top->GetIdString().CStr());
    // DoPopModal by that identifier brings both the top modal and the script's parent back to the
    // root.
    Run("DoPopModal(id)");
    EXPECT_EQ(manager->GetTopModal(), root);
    EXPECT_EQ(script->GetCurrentParent(), root);
}

TEST_F(WindowScriptGlobals, PositionsResolveAgainstTheParent) {
    TModalWindow* dialog = Dialog("dlg", {0, 0, 1000, 500});
    auto* box = new TWindow();
    box->SetName("box");
    box->SetSize(200, 100);
    dialog->AddChild(box, false);
    // kCenter centres the 200-wide box in the 1000-wide dialog at x 400, and kMax - 100 gives a
    // top of 400 in the 500-high dialog.
    Run("SetPosition('box', kCenter, kMax - 100)");
    EXPECT_EQ(box->GetRect(), (TRect{400, 400, 600, 500}));
    // kCenter + 10 moves the centred x by 10 to 410, and a plain 7 is used as is.
    Run("SetPosition('box', kCenter + 10, 7)");
    EXPECT_EQ(box->GetRect(), (TRect{410, 7, 610, 107}));
}

TEST_F(WindowScriptGlobals, DestroyWindowTakesItOutOfTheParentStack) {
    Run("Window{ name = 'panel', w = 10, h = 10, Window{ name = 'leaf', w = 5, h = 5 } }()");
    TWindow* panel = root->FindWindow("panel", 1);
    ASSERT_NE(panel, nullptr);
    // The panel is made the current parent. Destroying it detaches it from the tree at once and
    // pops it from the parent stack, leaving the root as parent.
    script->PushParent(panel);
    Run("DestroyWindow('panel')");
    EXPECT_EQ(root->FindWindow("panel", 1), nullptr);
    EXPECT_EQ(script->GetCurrentParent(), root);
    Step(); // deleted now
    TModalWindow* dialog = Dialog("dlg", {0, 0, 10, 10});
    Run("DestroyWindow('dlg')"); // dialogs leave through DoPopModal
    // The dialog stays on top and stays attached to the root.
    EXPECT_EQ(manager->GetTopModal(), dialog);
    EXPECT_EQ(dialog->GetParent(), root);
}

TEST_F(WindowScriptGlobals, SecretsAreNotReadable) {
    SetSetting("encryptionkey", "secret");
    SetSetting("cheatcode", "1");
    SetSetting("windowtitle", "Game");
    SetSetting("mute", "1");
    // GetConfig answers the default for the encryption key, whether it is named directly or
    // through its constant. IsEnabled answers false for the cheat code, while other keys read
    // normally.
    EXPECT_EQ(Eval("GetConfig('encryptionkey', 'x')"), "x");
    EXPECT_EQ(Eval("GetConfig(kEncryptionKey, 'x')"), "x");
    EXPECT_EQ(Eval("tostring(IsEnabled('cheatcode'))"), "false");
    EXPECT_EQ(Eval("GetConfig('windowtitle', 'x')"), "Game");
    EXPECT_EQ(Eval("GetConfig('absent', 'fallback')"), "fallback");
    EXPECT_EQ(Eval("tostring(IsEnabled('mute'))"), "true");
    // Clearing the settings keeps these values out of later tests.
    ClearSettings();
}

TEST_F(WindowScriptGlobals, StateThroughTheFramework) {
    StateTable state;
    // Registering binds SetState, GetState and their constants to this StateTable. A true value is
    // stored as "1", and the globals are unregistered at the end of the test.
    RegisterGameStateGlobals(*script, state);
    Run("SetState(kLevel, 3); SetState(kPause, true)");
    EXPECT_EQ(Eval("GetState(kLevel)"), "3");
    EXPECT_EQ(state.values["pause"], "1");
    UnregisterGameStateGlobals(*script);
}

TEST_F(WindowScriptGlobals, ACommandBecomesTheButtonsLuaAction) {
    TModalWindow* dialog = Dialog("dlg", {0, 0, 100, 100});
    // The button name contains Lua syntax, so the test checks that SetCommand and GetButtonName
    // treat names as plain data: y stays nil.
    TButton* button = Button(dialog, "x]]; y=1 --");
    Run("pressed = 0; SetCommand('x]]; y=1 --', function() pressed = pressed + 1; "
        "name = GetButtonName() end)");
    // A coroutine that keeps waiting gives the button's action a script to deliver its command to.
    Run("return function() while true do WaitForMessage() end end");
    // DoAction returns false, yet the command has run once and has seen the button's name.
    EXPECT_FALSE(button->DoAction());
    EXPECT_EQ(Global("pressed"), "1");
    EXPECT_EQ(Global("name"), "x]]; y=1 --");
    EXPECT_EQ(Global("y"), "nil");
}

TEST_F(WindowScriptGlobals, WithoutAMoviePlayerTheMovieGlobalsAnswerAsWithNoMovie) {
    // The movie file exists, so the failures below come from the missing player and not from a
    // missing file.
    Write("assets/movies/intro.swf", "FWS");
    ExpectAnswers({
        {"_StartMovie('movies/intro.swf', true, true)", "false"},
        {"IsMovieReady()", "false"}, // the host that failed to start is gone
        {"_IsMoviePlaying()", "false"},
        {"_GetMovieVariable('score', 'none')", "none"},
        {"_SetMovieVariable('score', '10')", "false"},
        {"_StartMovie('', false, false)", "false"},
    });
    Run("StopMovie()");
    EXPECT_EQ(CountInLog("no Flash player is installed"), 1); // not for the empty name
    // The framework's calls run them outside the coroutine with the same answers.
    Run("return function() started = StartMovie('movies/intro.swf', false, false); "
        "playing = IsMoviePlaying(); value = GetMovieVariable('score', 'none'); "
        "set = SetMovieVariable('score', '10'); ready = IsMovieReady() end");
    // The framework's wrappers leave the coroutine finished rather than suspended, give the same
    // answers and log the missing player once more.
    EXPECT_FALSE(script->IsYielded());
    EXPECT_EQ(Global("started"), "false");
    EXPECT_EQ(Global("playing"), "false");
    EXPECT_EQ(Global("value"), "none");
    EXPECT_EQ(Global("set"), "false");
    EXPECT_EQ(Global("ready"), "false");
    EXPECT_EQ(CountInLog("no Flash player is installed"), 2);
}

} // namespace
