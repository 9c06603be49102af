/*
 * Tests TFlyWindow dialogs that fly from a start point (x1, y1) to a rest point (x, y) and out to
 * (x2, y2), timed by their description. The tests cover the order of listener calls and hooks, the
 * motion of each axis, check boxes, results while flying, fading, descriptions without a flywindow
 * record and descriptions that cannot be read. FlyLog and HookedDialog write to the same g_calls,
 * so one vector shows how hooks and listener calls interleave. Click drives a child button through
 * enter, press and release, as the mouse would.
 */
#include "game/ui/flywindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/log.h"
#include "game/ui/flywindowlistener.h"
#include "game/ui/gamecursors.h"
#include "game/ui/mybutton.h"
#include "game/ui/mywindowmanager.h"
#include "tests/game/presentation/fonttestsupport.h"
#include "tests/support/loglines.h"
#include "tests/support/tempfolder.h"

namespace {

// Every listener call, and the hooks of the dialog below, in order.
std::vector<std::string> g_calls;

struct FlyLog : TFlyWindowListener {
    void OnLoad(TFlyWindow*, int id) override { Note("load", id); }
    void OnShown(TFlyWindow*, int id) override { Note("shown", id); }
    // The result call is noted like the others, then the result is appended to the same line, as
    // in "result 0 3".
    void OnResult(TFlyWindow*, int id, int result) override {
        Note("result", id);
        g_calls.back() += " " + std::to_string(result);
    }
    void OnButton(int, TMyWindow*, int buttonId, TMyButton*) override { Note("button", buttonId); }
    void OnClosing(TFlyWindow*, int id) override { Note("closing", id); }
    void OnShow(TFlyWindow*, int id) override { Note("show", id); }
    void OnHide(TFlyWindow*, int id) override { Note("hide", id); }
    static void Note(const char* name, int id) {
        g_calls.push_back(std::string(name) + " " + std::to_string(id));
    }
};

// HookedDialog replaces four hooks, each of which only notes its name in g_calls.
struct HookedDialog : TFlyWindow {
    using TFlyWindow::TFlyWindow;
    void HookShown(TFlyWindow*, int) override { g_calls.push_back("hook shown"); }
    void HookButton(int, TMyWindow*, int, TMyButton*) override { g_calls.push_back("hook button"); }
    void HookLoaded(TFlyWindow*, int) override { g_calls.push_back("hook loaded"); }
    void HookClosing(TFlyWindow*, int) override { g_calls.push_back("hook closing"); }
};

class FlyWindowTest : public testing::Test {
protected:
    // The fixture clears g_calls for each test, and TearDown frees the manager and cursor
    // singletons.
    void SetUp() override { g_calls.clear(); }
    void TearDown() override {
        TMyWindowManager::FreeInstance();
        TGameCursors::FreeInstance();
    }
    // A dialog file with a flywindow record of these attributes and the objects.
    std::string File(const std::string& window, const std::string& objects = "") {
        folder.Write("dialog.xml", R"(<interface><object name="window" type="flywindow" )" +
                                       window + "/>" + objects + "</interface>");
        return "::" + (folder / "dialog.xml");
    }
    // Clicks the dialog's child button of the name.
    static void Click(TFlyWindow& dialog, const std::string& name) {
        auto* button = dynamic_cast<TMyButton*>(dialog.FindChild(name));
        ASSERT_NE(button, nullptr);
        button->OnMouseEnter();
        button->OnMouseDown(1, 1, 1);
        button->OnMouseUp(1, 1, 1);
    }

    testsupport::TempFolder folder;
    fonttest::PictureScope pictures;
    FlyLog log;
};

} // namespace

TEST_F(FlyWindowTest, ListenerAndHooksInOrderThroughTheWindowManager) {
    // Loaded after construction, as dialogs do, so that the hooks are the dialog's.
    const std::string path =
        File(R"(x1="0" y1="0" x="512" y="384" x2="1024" y2="0" time="0.2" stay="-1")",
             R"(<object name="ok" type="button" id="3" rect="10.10.40.20"/>)");
    auto* dialog = new HookedDialog(false, path, &log);
    dialog->Load(path, true);
    TMyWindowManager* manager = TMyWindowManager::Instance();
    manager->AddDialog(dialog);
    // Four updates of 0.05 s cover the 0.2 s flight in, and the four after the click cover the
    // flight out.
    for (int i = 0; i < 4; ++i)
        manager->Update(0.05f);
    Click(*dialog, "ok");
    for (int i = 0; i < 4; ++i)
        manager->Update(0.05f);
    // Each hook comes just before the matching listener call. Pressing button 3 closes the dialog
    // with result 3. The hide comes last, and the manager no longer finds window 0.
    const std::vector<std::string> expected = {
        "hook loaded", "load 0",       "show 0",    "hook shown", "shown 0", "hook button",
        "button 3",    "hook closing", "closing 0", "result 0 3", "hide 0"};
    EXPECT_EQ(g_calls, expected);
    EXPECT_EQ(manager->FindWindow(0), nullptr);
}

TEST_F(FlyWindowTest, TimeZeroJumpsToTheRestPointOnTheFirstUpdate) {
    pictures.Add("dlg", 200, 100);
    TFlyWindow dialog(true, File(R"(image="dlg" x1="0" y1="0" x="-1" y="300" time="0" stay="-1")"),
                      &log);
    // The start point is (0, 0) and the picture is 200 wide, so the left edge starts at -100.
    EXPECT_EQ(dialog.GetX(), -100) << "starts centred on the start point";
    EXPECT_EQ(dialog.GetWidth(), 200);
    // With a time of 0, the first update jumps to the rest point. There, x="-1" puts the centre at
    // 512, giving 412, and y 300 - 50 gives 250.
    dialog.Update(0.01f);
    EXPECT_EQ(dialog.m_state, TFlyWindow::Shown);
    EXPECT_EQ(dialog.GetX(), 412);
    EXPECT_EQ(dialog.GetY(), 250);
    EXPECT_EQ(g_calls.back(), "shown 0");
}

TEST_F(FlyWindowTest, HorizontalFirstAndOnlyVerticalWhenXStays) {
    TFlyWindow diagonal(true, File(R"(x1="0" y1="0" x="512" y="384" time="2" stay="-1")"), &log);
    diagonal.Update(0.5f);
    // Each moving axis takes half of time, 1 s here, and y starts only once x has arrived. After
    // 0.5 s x is halfway at 256. After 1 s x is at 512, and y then covers half of 384 in the next
    // 0.5 s.
    EXPECT_FLOAT_EQ(diagonal.m_flyX.value, 256.0f);
    EXPECT_FLOAT_EQ(diagonal.m_flyY.value, 0.0f) << "y waits for x";
    diagonal.Update(0.5f);
    EXPECT_FLOAT_EQ(diagonal.m_flyX.value, 512.0f);
    EXPECT_FLOAT_EQ(diagonal.m_flyY.value, 192.0f);

    TFlyWindow vertical(
        true, File(R"(x1="300" y1="0" x="300" y="384" x2="300" time="2" stay="-1")"), &log);
    // Because x starts and ends at 300, y moves from the first update: 0.25 s of a 1 s leg is 96.
    vertical.Update(0.25f);
    EXPECT_FLOAT_EQ(vertical.m_flyX.value, 300.0f);
    EXPECT_FLOAT_EQ(vertical.m_flyY.value, 96.0f) << "x had nothing to do, y moved at once";
}

TEST_F(FlyWindowTest, ACheckBoxTogglesWithoutClosing) {
    TFlyWindow dialog(
        true,
        File(R"(time="0" stay="-1")",
             R"(<object name="c" type="button" id="8" checkbox="true" rect="0.0.40.20"/>)"),
        &log);
    // A zero-length update with a time of 0 brings the dialog to Shown before the click.
    dialog.Update(0.0f);
    Click(dialog, "c");
    // A check-box button flips m_checked and reports its id, but the dialog stays Shown and no
    // result is given.
    EXPECT_TRUE(dynamic_cast<TMyButton*>(dialog.FindChild("c"))->m_checked);
    EXPECT_EQ(dialog.m_state, TFlyWindow::Shown);
    EXPECT_EQ(g_calls.back(), "button 8");
}

TEST_F(FlyWindowTest, AResultWhileFlyingInFliesOutFromWhereItIs) {
    TFlyWindow dialog(true, File(R"(x1="0" y1="0" x="400" y="0" x2="0" y2="0" time="2" stay="-1")"),
                      &log);
    dialog.Update(0.5f);
    EXPECT_FLOAT_EQ(dialog.m_flyX.value, 200.0f);
    // A result during the flight in turns the dialog around from x = 200 toward x2 = 0 over 1 s.
    // Update returns false while it is still moving. It returns true on the update that arrives,
    // by which point the listener has heard the result.
    dialog.SetResult(2);
    EXPECT_EQ(dialog.m_state, TFlyWindow::FlyingOut);
    EXPECT_FALSE(dialog.Update(0.5f));
    EXPECT_FLOAT_EQ(dialog.m_flyX.value, 100.0f) << "200 to 0 over a second";
    EXPECT_TRUE(dialog.Update(0.5f));
    EXPECT_EQ(g_calls.back(), "result 0 2");
}

TEST_F(FlyWindowTest, AFadeTakesHalfItsTimeAndHoldsTheCloseUntilAtZero) {
    TFlyWindow dialog(true, File(R"(time="0" stay="-1" fade="true" alphatime="1.0")"), &log);
    // With a time of 0, the flight is instant, so only the fade decides when the dialog is fully
    // shown or gone.
    dialog.OnShow();
    dialog.Update(0.25f);
    EXPECT_FLOAT_EQ(dialog.m_alpha, 0.5f) << "the classic update runs twice";
    dialog.Update(0.25f);
    EXPECT_FLOAT_EQ(dialog.m_alpha, 1.0f);
    dialog.SetResult(1);
    // The flight out is instant, but Update returns false until alpha reaches 0, one more 0.25 s
    // step later.
    EXPECT_FALSE(dialog.Update(0.25f)) << "arrived at once, but still at alpha 0.5";
    EXPECT_FLOAT_EQ(dialog.m_alpha, 0.5f);
    EXPECT_EQ(g_calls.back(), "result 0 1");
    EXPECT_TRUE(dialog.Update(0.25f));
}

TEST_F(FlyWindowTest, ADialogWithoutAFlightRestsInTheMiddleUntilAButtonClosesIt) {
    const testsupport::TempFolder logFolder;
    // The log is opened in a temporary folder and closed again, so the file can be read for the
    // warning about the missing flywindow record.
    KS50::OpenLog(logFolder.Path().c_str());
    folder.Write("plain.xml", R"(<interface><object name="window" type="window" w="200" h="100"/>
        <object name="ok" type="button" id="5" rect="10.10.40.20"/></interface>)");
    auto* dialog = new TFlyWindow(true, "::" + (folder / "plain.xml"), &log);
    KS50::OpenLog(nullptr);
    EXPECT_NE(logFolder.Read("logfile.txt").find("plain.xml has no \"window\" record of type"),
              std::string::npos);
    TMyWindowManager* manager = TMyWindowManager::Instance();
    manager->AddDialog(dialog);
    // Five updates of 1 s each leave the dialog Shown, because only a result closes it.
    for (int i = 0; i < 5; ++i)
        manager->Update(1.0f);
    EXPECT_EQ(dialog->m_state, TFlyWindow::Shown) << "stays until closed";
    EXPECT_EQ(dialog->GetX(), 512 - 512);
    EXPECT_EQ(dialog->GetY(), 384 - 384);
    Click(*dialog, "ok");
    // Two zero-length updates let the manager finish the close and remove the window.
    manager->Update(0.0f);
    manager->Update(0.0f);
    EXPECT_EQ(manager->FindWindow(0), nullptr);
    EXPECT_EQ(g_calls, (std::vector<std::string>{"load 0", "show 0", "shown 0", "button 5",
                                                 "closing 0", "result 0 5", "hide 0"}));
}

// A description cut short leaves nothing to show or press: the dialog does
// not stand as an invisible modal but closes on its first update with result
// 0, and only the reader names the file.
TEST_F(FlyWindowTest, ADialogWhoseDescriptionCannotBeReadClosesAtOnceWithResultZero) {
    const std::string whole =
        R"(<interface><object name="window" type="flywindow" x1="0" y1="0" x="512" y="384" )"
        R"(x2="1024" y2="0" time="0.2" stay="-1"/><object name="ok" type="button" id="3"/>)"
        R"(</interface>)";
    // Writing only half of the text cuts the XML in the middle of an element, so the reader fails.
    folder.Write("cut.xml", whole.substr(0, whole.size() / 2));
    const testsupport::TempFolder logFolder;
    KS50::OpenLog(logFolder.Path().c_str());
    auto* dialog = new TFlyWindow(true, "::" + (folder / "cut.xml"), &log);
    TMyWindowManager* manager = TMyWindowManager::Instance();
    manager->AddDialog(dialog);
    manager->Update(0.05f);
    KS50::OpenLog(nullptr);
    EXPECT_EQ(manager->FindWindow(0), nullptr);
    // After the failed read, the dialog leaves no modal behind: the first update already closes it
    // with result 0.
    EXPECT_EQ(manager->GetTopModal(), nullptr);
    EXPECT_EQ(g_calls,
              (std::vector<std::string>{"load 0", "show 0", "closing 0", "result 0 0", "hide 0"}));
    // The read error is logged once, naming the path with its "::" prefix.
    testsupport::ExpectOneLineEach(logFolder.Read("logfile.txt"),
                                   {{"cut.xml", "Cannot read ::" + (folder / "cut.xml") + ": "}});
}
