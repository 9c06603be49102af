// The engine window: layout from descriptions, the tree, flags and identity.

#include <gtest/gtest.h>

#include <lua.hpp>

#include <cstdio>
#include <memory>
#include <string>

#include "engine/script/luaobjectwrapper.h"
#include "engine/script/script.h"
#include "engine/script/windowspiders.h"
#include "engine/script/windowstyle.h"
#include "tests/engine/script/windowfixture.h"

using namespace KS50;

namespace {

// Lua descriptions are run in a TScript of each test's own. Describe runs the first layout pass
// and DescribeAgain the second, so a test can change the parent between them.
class Window : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        script = std::make_unique<TScript>();
    }
    void TearDown() override {
        script.reset();
        WindowFixture::TearDown();
    }
    // Runs the description's first layout pass on the window.
    void Describe(TWindow& window, const std::string& description) {
        lua_State* state = script->GetLuaState();
        // The description becomes the global "desc". A failed chunk ends this helper only, through
        // ASSERT_EQ in a void function, and the message shows the text.
        ASSERT_EQ(luaL_dostring(state, ("desc = " + description).c_str()), 0) << description;
        // lua_getglobal leaves the table on top of the stack, where the TLuaTable is then built
        // from the state.
        lua_getglobal(state, "desc");
        TLuaTable table(state);
        TWindowStyle style(&table);
        window.Init(style);
    }
    void DescribeAgain(TWindow& window, const std::string& description) {
        lua_State* state = script->GetLuaState();
        ASSERT_EQ(luaL_dostring(state, ("desc = " + description).c_str()), 0);
        lua_getglobal(state, "desc");
        TLuaTable table(state);
        TWindowStyle style(&table);
        // PostChildrenInit is the second pass, run with the same description.
        window.PostChildrenInit(style);
    }

    std::unique_ptr<TScript> script;
};

// The expected rectangles read as follows against the 1000 by 500 parent. x = 80000 centres: (1000
// - 200) / 2 = 400, and 80010 adds 10 to that. 160000 - 10 lands 10 short of the right edge. A
// negative w reaches left from x. align = 1 centres the rectangle on x, and align = 2 or 8 ends it
// at x or y.
TEST_F(Window, LayoutAgainstAThousandWideParent) {
    struct Case {
        const char* description;
        TRect expected;
    };
    const Case cases[] = {
        {"{ x = 80000, w = 200, h = 10 }", {400, 0, 600, 10}},
        {"{ x = 80010, w = 200, h = 10 }", {410, 0, 610, 10}},
        {"{ x = 160000 - 10, w = 100, h = 10 }", {990, 0, 1090, 10}},
        {"{ x = 160000 - 10, w = 100, h = 10, align = 2 }", {890, 0, 990, 10}},
        {"{ x = 20, w = 160000 - 20, h = 10 }", {20, 0, 980, 10}},
        {"{ x = 300, w = -50, h = 10 }", {250, 0, 300, 10}},
        {"{ x = 80000, w = 160000 - 100, h = 10 }", {50, 0, 950, 10}},
        {"{ x = 100, w = 200, h = 10, align = 1 }", {0, 0, 200, 10}},
        {"{ y = 80000, w = 10, h = 100 }", {0, 200, 10, 300}},
        {"{ y = 160000 - 40, w = 10, h = 20, align = 8 }", {0, 440, 10, 460}},
    };
    // Each case gets a fresh parent, so one layout cannot leak into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        TWindow parent;
        parent.SetSize(1000, 500);
        auto* child = new TWindow();
        parent.AddChild(child, false);
        Describe(*child, c.description);
        EXPECT_EQ(child->GetRect(), c.expected);
    }
}

TEST_F(Window, AStretchingSizeEndingAtAPlainPositionTakesWidthZero) {
    TWindow parent;
    parent.SetSize(1000, 500);
    auto* child = new TWindow();
    parent.AddChild(child, false);
    // The stretch cannot end at x = 10, so the width stays 0 and the log records "cannot be
    // placed" exactly once.
    Describe(*child, "{ x = 10, w = -130000, h = 5 }");
    EXPECT_EQ(child->GetRect(), (TRect{10, 0, 10, 5}));
    EXPECT_EQ(CountInLog("cannot be placed"), 1);
}

TEST_F(Window, ACentredChildOfAnUnsizedParentWaitsForTheSecondPass) {
    TWindow parent;
    auto* child = new TWindow();
    // These are the flags the script sets while it builds a window. The first pass is then done
    // while the parent is still unsized.
    child->SetFlags(child->GetFlags() | kWindowCreating |
                    kWindowScripted); // as the script makes it
    parent.AddChild(child, false);
    const char* description = "{ x = 80000, w = 200, h = 10 }";
    Describe(*child, description);
    // With no parent width, the centred x axis waits, and only the plain height of 10 is applied.
    EXPECT_EQ(child->GetRect(), (TRect{0, 0, 0, 10})); // only the plain axis is placed
    parent.SetSize(1000, 100);
    DescribeAgain(*child, description);
    // Once the parent is 1000 wide, the second pass centres the child at 400.
    EXPECT_EQ(child->GetRect(), (TRect{400, 0, 600, 10}));
    EXPECT_EQ(CountInLog("PostChildrenInit"), 0);
    // A window the script did not make is traced once it is laid out again.
    DescribeAgain(*child, description);
    EXPECT_EQ(CountInLog("::PostChildrenInit()"), 1);
}

// fit = true sizes the parent to reach its child's far edges. The child at 30, 40 measuring 100 by
// 50 gives 130 by 90. The test runs both passes before it checks.
TEST_F(Window, NameAndFitComeFromTheDescription) {
    TWindow parent;
    auto* child = new TWindow();
    child->MoveTo(30, 40);
    child->SetSize(100, 50);
    parent.AddChild(child, false);
    Describe(parent, "{ name = 'panel', fit = true }");
    DescribeAgain(parent, "{ name = 'panel', fit = true }");
    EXPECT_EQ(parent.GetName(), KString("panel"));
    EXPECT_EQ(parent.GetRect(), (TRect{0, 0, 130, 90}));
}

TEST_F(Window, IdStringIsTheIdentifierInEightColumnsOfHex) {
    TWindow window;
    char expected[16];
    // "%8x" pads the hex identifier with spaces to eight columns.
    std::snprintf(expected, sizeof expected, "%8x", static_cast<unsigned>(window.GetId()));
    EXPECT_STREQ(window.GetIdString().CStr(), expected);
    // Identifiers count up from 0 per process; reach 26 when it is still ahead.
    std::unique_ptr<TWindow> w = std::make_unique<TWindow>();
    // Identifiers are shared across the process, so earlier tests may already be past 26. The
    // exact check runs only when this loop stops on 26, which is 0x1a in hex.
    while (w->GetId() < 26)
        w = std::make_unique<TWindow>();
    if (w->GetId() == 26) {
        EXPECT_STREQ(w->GetIdString().CStr(), "      1a");
    }
    // The top byte of the flags holds the low byte of the identifier.
    EXPECT_EQ(w->GetFlags() >> 24, static_cast<uint32_t>(w->GetId() & 0xFF));
}

TEST_F(Window, FixedFlagsStayAndAreLogged) {
    TModalWindow dialog;
    dialog.SetName("dlg");
    // Modal and visible are both cleared in one call. Only visible changes, and the modal bit is
    // kept.
    dialog.SetFlags(dialog.GetFlags() & ~kWindowModal & ~kWindowVisible);
    EXPECT_TRUE(dialog.GetFlags() & kWindowModal);
    EXPECT_FALSE(dialog.GetFlags() & kWindowVisible);
    const std::string log = Log();
    EXPECT_NE(log.find("will ignore your attempt to change these unchangeable flags: 00000001"),
              std::string::npos)
        << log;
    // The warning names the window as ":dlg]".
    EXPECT_NE(log.find(":dlg]"), std::string::npos);
    // A change that touches only changeable bits logs nothing more, so the count stays at one.
    dialog.SetFlags(dialog.GetFlags() | kWindowBeginGroup);
    EXPECT_EQ(CountInLog("unchangeable"), 1);
}

TEST_F(Window, FindWindowByDepth) {
    TWindow root;
    root.SetName("root");
    auto* child = new TWindow();
    child->SetName("child");
    auto* grandchild = new TWindow();
    grandchild->SetName("grandchild");
    root.AddChild(child, false);
    child->AddChild(grandchild, false);
    // A depth of 0 matches only the window itself, 1 also its children, and -1 any descendant.
    EXPECT_EQ(root.FindWindow("root", 0), &root);
    EXPECT_EQ(root.FindWindow("child", 0), nullptr);
    EXPECT_EQ(root.FindWindow("child", 1), child);
    EXPECT_EQ(root.FindWindow("grandchild", 1), nullptr);
    EXPECT_EQ(root.FindWindow("grandchild", -1), grandchild);
    EXPECT_EQ(root.FindWindow("nobody", -1), nullptr);
}

TEST_F(Window, AddingAChildTwiceKeepsTheOrder) {
    TWindow parent;
    auto* a = new TWindow();
    auto* b = new TWindow();
    parent.AddChild(a, false);
    parent.AddChild(b, false);
    // The repeated add neither duplicates a nor moves it, so b keeps the front.
    parent.AddChild(a, false);
    ASSERT_EQ(parent.GetChildren().GetSize(), 2);
    EXPECT_EQ(parent.GetChildren().Begin().operator*(), b); // the front is the last added
    EXPECT_EQ(a->GetParent(), &parent);
}

TEST_F(Window, AChildThatWillNotActivateIsDestroyed) {
    int deletions = 0;
    TWindow parent;
    auto* child = new ProbeWindow("refuser", &deletions);
    child->activates = false;
    // AddChild with true calls Activate. A refusal returns false and leaves the child unattached.
    EXPECT_FALSE(parent.AddChild(child, true));
    EXPECT_TRUE(parent.GetChildren().IsEmpty());
    EXPECT_EQ(child->GetParent(), nullptr);
    // The refused child is deleted only when the manager next updates.
    manager->Update(0);
    EXPECT_EQ(deletions, 1);
}

TEST_F(Window, SafeDestroyTwiceWarnsOnceAndDeletesOnce) {
    int deletions = 0;
    auto* window = new ProbeWindow("twice", &deletions);
    // The second call on the same window logs one warning naming it as ":twice]". Two updates
    // still delete the window once.
    manager->SafeDestroyWindow(window);
    manager->SafeDestroyWindow(window);
    EXPECT_EQ(CountInLog("Warning:: Calling SafeDestroyWindow twice on the same window["), 1);
    EXPECT_EQ(CountInLog(":twice]"), 1);
    manager->Update(0);
    manager->Update(0);
    EXPECT_EQ(deletions, 1);
}

TEST_F(Window, ActiveMeansEnabledAndVisibleUpToTheDialog) {
    TModalWindow dialog;
    auto* panel = new TWindow();
    auto* leaf = new TWindow();
    dialog.AddChild(panel, false);
    panel->AddChild(leaf, false);
    // IsActive needs every window up to the dialog to be enabled and visible. A window with no
    // parent is never active.
    EXPECT_TRUE(leaf->IsActive());
    panel->SetFlags(panel->GetFlags() & ~kWindowEnabled);
    EXPECT_FALSE(leaf->IsActive());
    panel->SetFlags(panel->GetFlags() | kWindowEnabled);
    dialog.SetFlags(dialog.GetFlags() & ~kWindowVisible);
    EXPECT_FALSE(leaf->IsActive());
    TWindow detached;
    EXPECT_FALSE(detached.IsActive());
}

TEST_F(Window, DeactivationTellsTrackedWindowsThatTheMouseLeft) {
    TModalWindow* dialog = Dialog("dlg", {0, 0, 100, 100});
    auto* panel = new ProbeWindow("panel");
    auto* button = new ProbeWindow("button");
    dialog->AddChild(panel, false);
    panel->AddChild(button, false);
    panel->TrackMouse(true);
    button->TrackMouse(true);
    // Hiding the panel sends OnMouseLeave once to each mouse-tracking window under it, itself
    // included.
    panel->SetFlags(panel->GetFlags() & ~kWindowVisible);
    EXPECT_EQ(panel->leaves, 1);
    EXPECT_EQ(button->leaves, 1);
    // Disabling a window that is already inactive sends no second leave.
    panel->SetFlags(panel->GetFlags() & ~kWindowEnabled); // was not active: nothing more
    EXPECT_EQ(panel->leaves, 1);
}

TEST_F(Window, AnOpaqueChildCoveringItsDialogMarksIt) {
    TModalWindow* dialog = Dialog("dlg", {0, 0, 100, 100});
    dialog->SetFlags(dialog->GetFlags() & ~kWindowOpaque);
    auto* cover = new TWindow();
    cover->SetFlags(cover->GetFlags() | kWindowOpaque);
    // At half the dialog's width, the opaque child does not mark the dialog.
    cover->SetSize(50, 100);
    dialog->AddChild(cover, false);
    EXPECT_FALSE(dialog->GetFlags() & kWindowOpaque);
    cover->SetSize(100, 100);
    EXPECT_TRUE(dialog->GetFlags() & kWindowOpaque);
    // Removing the child clears the dialog's opaque mark. The test then deletes the detached child
    // itself.
    dialog->RemoveChild(cover);
    EXPECT_FALSE(dialog->GetFlags() & kWindowOpaque);
    delete cover;
}

TEST_F(Window, VisibleRectIsCutByTheParentsAndTheScreen) {
    Root(200, 100);
    TModalWindow* dialog = Dialog("dlg", {-20, 10, 180, 150});
    auto* child = new TWindow();
    child->MoveTo(150, 50);
    child->SetSize(100, 100);
    dialog->AddChild(child, false);
    // The dialog spans -20..180 by 10..150, and the screen cuts it to 0..200 by 0..100.
    EXPECT_EQ(dialog->GetVisibleRect(), (TRect{0, 10, 180, 100}));
    // The child at 150, 50 inside a dialog at -20, 10 sits at 130, 60. Its visible part stops at
    // the dialog's right edge, 180, and at the screen's bottom, 100.
    EXPECT_EQ(child->GetAbsoluteRect(), (TRect{130, 60, 230, 160}));
    EXPECT_EQ(child->GetVisibleRect(), (TRect{130, 60, 180, 100}));
}

TEST_F(Window, ClassIdentitiesAreCreators) {
    std::unique_ptr<TWindow> made(CallWindowCreator(&TWindow::ClassId));
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(made->GetClassName(), "TWindow");
    // TModalWindow has no creator, so the call returns null.
    EXPECT_EQ(CallWindowCreator(&TModalWindow::ClassId), nullptr);
    TModalWindow dialog;
    // IsA accepts a base class: a dialog is a TWindow.
    EXPECT_TRUE(dialog.IsA(&TWindow::ClassId));
    EXPECT_TRUE(dialog.IsKindOf(&TModalWindow::ClassId));
    EXPECT_FALSE(made->IsA(&TModalWindow::ClassId));
}

TEST_F(Window, ForEachChildLetsTheVisitedChildLeave) {
    TWindow parent;
    int deletions = 0;
    for (const char* name : {"a", "b", "c"})
        parent.AddChild(new ProbeWindow(name, &deletions), false);
    // DeleteChildren empties the list at once. The three deletions happen only on the next update.
    parent.DeleteChildren();
    EXPECT_TRUE(parent.GetChildren().IsEmpty());
    manager->Update(0);
    EXPECT_EQ(deletions, 3);
}

} // namespace
