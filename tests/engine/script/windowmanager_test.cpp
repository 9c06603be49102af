// The window manager: the dialog stack, messages, deferred deletion, updates.

#include <gtest/gtest.h>

#include <lua.hpp>

#include <string>

#include "engine/script/screen.h"
#include "engine/script/windowscript.h"
#include "engine/script/xsellwindow.h"
#include "tests/engine/script/windowfixture.h"

using namespace KS50;

namespace {

// Tests for the window manager, built on WindowFixture. The fixture supplies the manager, its task
// list, a root screen from Root, sized dialogs from Dialog, ProbeWindow recorders and a log whose
// lines can be counted. Each test builds a window tree, queues messages or pushes and pops
// dialogs, then drives Update. Message delivery and the deletion of popped or destroyed windows
// wait for Update. Assertions read what the probes recorded, the modal stack, whether clocks are
// paused and the log.
class WindowManager : public WindowFixture {};

// Counts the runs of a platform task.
class CountingTask : public TTask {
public:
    // The counter belongs to the test and the task holds only its address, so the counter must
    // stay alive as long as the task can run.
    explicit CountingTask(int* runs) : m_runs(runs) {}
    // Each run adds one to the test's counter, so the test can check that one Update ran the task
    // exactly once.
    bool Run() override {
        ++*m_runs;
        return true;
    }

private:
    int* m_runs;
};

// Whether the dialog's clock stands still, leaving it as it was.
bool IsPaused(TModalWindow* dialog) {
    // Pause reports whether the clock was already paused. If it was not, this call has just paused
    // it, and Resume undoes that, so the probe leaves the clock as it found it.
    const bool wasPaused = dialog->GetClock()->Pause();
    if (!wasPaused) dialog->GetClock()->Resume();
    return wasPaused;
}

TEST_F(WindowManager, UpdateRunsThePlatformTasksAndNeedsAPlatform) {
    int runs = 0;
    tasks.Add(new CountingTask(&runs));
    EXPECT_TRUE(manager->Update(0));
    EXPECT_EQ(runs, 1);
    // An empty TWindowHost removes the platform. Update then returns false and the counter stays
    // at 1, so no task ran.
    SetWindowHost(TWindowHost{});
    EXPECT_FALSE(manager->Update(0));
    EXPECT_EQ(runs, 1);
}

TEST_F(WindowManager, AQuitMessageEndsTheLoopEvenWithATarget) {
    Root();
    auto* target = new ProbeWindow("target");
    manager->GetRootScreen()->AddChild(target, false);
    // The loop handles a quit itself even though the message has a target: quits records one
    // entry, 0, and the target's probe records nothing.
    manager->QueueMessage(new TMessage(kQuitNow, "", target));
    manager->Update(0);
    EXPECT_EQ(quits, std::vector<int32_t>{0});
    EXPECT_TRUE(target->messages.empty());
}

TEST_F(WindowManager, AMessageForADestroyedTargetGoesToTheFocusWindow) {
    TModalWindow* root = Root();
    auto* focus = new ProbeWindow("focus");
    focus->accepts = kGeneric;
    auto* doomed = new ProbeWindow("doomed");
    root->AddChild(focus, false);
    root->AddChild(doomed, false);
    manager->SetFocus(focus);
    manager->QueueMessage(new TMessage(kGeneric, "hello", doomed));
    // The message is queued before its target is detached and handed to SafeDestroyWindow. At
    // Update the target is gone, so delivery falls back to the focus window, which must accept
    // kGeneric to record it.
    root->RemoveChild(doomed);
    manager->SafeDestroyWindow(doomed);
    manager->Update(0);
    EXPECT_EQ(focus->messages, std::vector<int32_t>{kGeneric});
}

TEST_F(WindowManager, MessagesClimbToTheDialogAndThenToTheScript) {
    TModalWindow* root = Root();
    auto* panel = new ProbeWindow("panel");
    auto* leaf = new ProbeWindow("leaf");
    root->AddChild(panel, false);
    panel->AddChild(leaf, false);
    // Delivery starts at the leaf and climbs through each parent, so both probes record the press
    // before the walk reaches the dialog.
    manager->QueueMessage(new TMessage(kButtonPress, "b", leaf));
    manager->Update(0);
    EXPECT_EQ(leaf->messages, std::vector<int32_t>{kButtonPress});
    EXPECT_EQ(panel->messages, std::vector<int32_t>{kButtonPress});
    // No script is attached: the dialog's end of the walk logs the drop.
    EXPECT_EQ(CountInLog("TWindowManager::OnScriptMessage dumps message["), 1);
    EXPECT_EQ(CountInLog("command[null] without processing [no script]"), 1);
}

TEST_F(WindowManager, PopByTheSecondDialogsIdentifierPopsTwo) {
    Root();
    TModalWindow* first = Dialog("first", {0, 0, 100, 100});
    TModalWindow* second = Dialog("second", {0, 0, 50, 50});
    Dialog("third", {0, 0, 20, 20});
    // Pushing the third dialog paused the second dialog's clock, just as each push pauses the
    // dialog below it.
    EXPECT_TRUE(IsPaused(second));
    // Popping by the second dialog's identifier removes it and the third dialog above it, leaving
    // first on top with its clock resumed. The following Update deletes the popped dialogs, so
    // first has no children left.
    manager->DoPopModal(second->GetIdString());
    EXPECT_EQ(manager->GetTopModal(), first);
    EXPECT_FALSE(IsPaused(first));
    manager->Update(0);
    EXPECT_EQ(first->GetChildren().GetSize(), 0);
}

TEST_F(WindowManager, PopByAnUnknownNamePopsNothingAndResumesTheTop) {
    Root();
    TModalWindow* top = Dialog("top", {0, 0, 10, 10});
    // The top dialog's clock is paused by hand. A pop whose name matches no dialog leaves the
    // stack unchanged but still resumes the top.
    top->GetClock()->Pause();
    manager->DoPopModal("nobody");
    EXPECT_EQ(manager->GetTopModal(), top);
    EXPECT_FALSE(IsPaused(top));
}

TEST_F(WindowManager, TheRootScreenIsNeverPopped) {
    TModalWindow* root = Root();
    Dialog("dlg", {0, 0, 10, 10});
    // The root is refused both by its name and by its identifier. Each refusal logs one line, and
    // the dialog stays on top.
    for (const KString& name : {KString("_screen_"), root->GetIdString()}) {
        manager->DoPopModal(name);
        EXPECT_EQ(manager->GetRootScreen(), root);
        EXPECT_NE(manager->GetTopModal(), root);
    }
    EXPECT_EQ(CountInLog("DoPopModal: refused to pop the root screen"), 2);
    // After Update the root screen still exists under its own name, so the refused pops did not
    // schedule it for deletion.
    manager->Update(0);
    EXPECT_STREQ(manager->GetRootScreen()->GetName().CStr(), "_screen_");
}

TEST_F(WindowManager, ADestroyedDialogPostsModalClosedWithItsIdentifier) {
    Root();
    TModalWindow* dialog = Dialog("dlg", {0, 0, 10, 10});
    const KString id = dialog->GetIdString();
    // With a script attached, the modal-closed message has somewhere to end its walk, so no
    // "without processing" line is logged.
    auto* script = new TWindowScript(0);
    manager->SetWindowScript(script);
    // The modal-closed message reaches the root screen's walk, then the script.
    auto* watcher = new ProbeWindow("watcher");
    manager->GetRootScreen()->AddChild(watcher, false);
    manager->PopModal();
    manager->SetFocus(watcher);
    manager->Update(0); // deletes the dialog, which queues the message
    // The second Update delivers the queued message to the focused watcher, whose recorded name is
    // the popped dialog's identifier.
    manager->Update(0);
    ASSERT_EQ(watcher->messages, std::vector<int32_t>{kModalClosed});
    EXPECT_EQ(watcher->names, std::vector<std::string>{id.CStr()});
    EXPECT_EQ(CountInLog("without processing"), 0);
}

TEST_F(WindowManager, PushingMakesTheDialogAChildAndTheFocus) {
    TModalWindow* root = Root(300, 200);
    auto* dialog = new TModalWindow();
    // PushModal attaches the dialog under the current top, gives it focus, sizes it and pauses the
    // clock of the dialog below.
    manager->PushModal(dialog);
    EXPECT_EQ(dialog->GetParent(), root);
    EXPECT_EQ(manager->GetFocus(), dialog);
    EXPECT_EQ(dialog->GetRect(), (TRect{0, 0, 300, 200})); // an unsized dialog fills its parent
    EXPECT_TRUE(IsPaused(root));
    EXPECT_FALSE(IsPaused(dialog));
}

TEST_F(WindowManager, PoppingTellsTheWindowsBelowChildrenFirst) {
    Root();
    TModalWindow* dialog = Dialog("dlg", {0, 0, 10, 10});
    auto* panel = new ProbeWindow("panel");
    auto* leaf = new ProbeWindow("leaf");
    dialog->AddChild(panel, false);
    panel->AddChild(leaf, false);
    // Every window under the popped dialog is told once, whether it is a direct child or nested
    // deeper.
    manager->PopModal();
    EXPECT_EQ(panel->popped, 1);
    EXPECT_EQ(leaf->popped, 1);
}

TEST_F(WindowManager, OnlyTheTopDialogsAnimationsRun) {
    Root();
    TModalWindow* lower = Dialog("lower", {0, 0, 100, 100});
    auto* still = new ProbeWindow("still");
    lower->AddChild(still, false);
    // The still probe animates on the first Update, while its dialog is on top.
    still->SetAnimTiming(0, TAnimTask::kScheduleOnce);
    manager->Update(0);
    EXPECT_EQ(still->animations, 1);
    TModalWindow* upper = Dialog("upper", {0, 0, 50, 50});
    auto* moving = new ProbeWindow("moving");
    upper->AddChild(moving, false);
    moving->SetAnimTiming(0, TAnimTask::kScheduleOnce);
    // Once the upper dialog covers the lower one, the lower probe stops animating, while the upper
    // probe animates on each of these two Updates.
    manager->Update(0);
    manager->Update(0);
    EXPECT_EQ(still->animations, 1);
    EXPECT_EQ(moving->animations, 2);
}

TEST_F(WindowManager, AttachingTheScriptRegistersTypesAndTheTopModalSwitch) {
    TModalWindow* root = Root();
    auto* script = new TWindowScript(0);
    manager->SetWindowScript(script);
    // Attaching the script registers window types with their class factories, makes the root
    // screen the script's current parent and defines SetTopModalOnly in Lua.
    EXPECT_EQ(script->FindWindowType("XSellWindow"), &TXSellWindow::ClassId);
    EXPECT_EQ(script->GetCurrentParent(), root);
    lua_State* state = script->GetLuaState();
    lua_getglobal(state, "SetTopModalOnly");
    EXPECT_EQ(lua_type(state, -1), LUA_TFUNCTION);
    lua_pop(state, 1);
    // SetTranslateLabels returns the previous setting: the first call finds false, and the second
    // finds the true that was just set.
    EXPECT_FALSE(manager->SetTranslateLabels(true));
    EXPECT_TRUE(manager->SetTranslateLabels(false));
    // The task list owns the script: the fixture's tear-down deletes it.
    EXPECT_TRUE(tasks.Remove(script));
    // Adding the script back after checking Remove returns ownership to the task list, so the
    // tear-down still deletes it once.
    tasks.Add(script);
}

TEST_F(WindowManager, DestroyAllLeavesNothing) {
    int deletions = 0;
    TModalWindow* root = Root();
    root->AddChild(new ProbeWindow("a", &deletions), false);
    TModalWindow* dialog = Dialog("dlg", {0, 0, 10, 10});
    dialog->AddChild(new ProbeWindow("b", &deletions), false);
    manager->QueueMessage(new TMessage(kGeneric, "left over", nullptr));
    // DestroyAll deletes the windows of the root and of every dialog, which is both probes, and
    // drops the queued message with its null target. It leaves no top modal and no root, and a
    // later Update still returns true with nothing to do.
    manager->DestroyAll();
    EXPECT_EQ(deletions, 2);
    EXPECT_EQ(manager->GetTopModal(), nullptr);
    EXPECT_EQ(manager->GetRootScreen(), nullptr);
    EXPECT_TRUE(manager->Update(0));
}

} // namespace
