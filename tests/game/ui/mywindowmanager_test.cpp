/*
 * Drives the window manager singleton through input, screen changes and teardown. The areas
 * covered are mouse, key and character routing; modal dialogs blocking the screens; releases
 * captured by the pressed window; screen changes swapped at a fader's midpoint; delayed dialogs;
 * update and draw order; and which windows the manager deletes. Rec logs every call into a shared
 * log under its name and sets a flag when deleted. HandFader never calls back, so tests call
 * OnFaderMiddle and OnFaderEnd themselves. The fixture clears the log on setup and frees the
 * manager on teardown, which deletes the windows it still holds.
 */
#include "game/ui/mywindowmanager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/platformevent.h"

using KS50::TPlatformEvent;

namespace {

// Shared by every Rec and HandFader; SetUp clears it and Heard drains it.
std::vector<std::string> g_log; // what the windows heard, in order

std::string Point(int x, int y) {
    return std::to_string(x) + "," + std::to_string(y);
}

// A window that notes every call the manager makes on it.
struct Rec : TMyWindow {
    Rec(const std::string& name, int x, int y, int w, int h, TMyWindowContainer* parent = nullptr)
        : TMyWindow(parent) {
        m_name = name;
        SetGeometry(x, y, w, h);
    }
    // Reports its own deletion through a flag owned by the test, so the test can check deletion
    // without touching the freed window.
    ~Rec() override {
        if (deleted) *deleted = true;
    }
    void Note(const std::string& what) { g_log.push_back(m_name + " " + what); }
    void OnMouseDown(int x, int y, int b) override {
        Note("down " + Point(x, y) + " " + std::to_string(b));
    }
    void OnMouseUp(int x, int y, int b) override {
        Note("up " + Point(x, y) + " " + std::to_string(b));
    }
    void OnMouseMove(int x, int y) override { Note("move " + Point(x, y)); }
    void OnMouseDrag(int x, int y, int b) override {
        Note("drag " + Point(x, y) + " " + std::to_string(b));
    }
    // Calls the base first so hover handling still runs, then logs.
    void OnMouseEnter() override {
        TMyWindow::OnMouseEnter();
        Note("enter");
    }
    void OnMouseLeave() override {
        TMyWindow::OnMouseLeave();
        Note("leave");
    }
    bool OnKeyDown(int key) override {
        Note("key " + std::to_string(key));
        return true;
    }
    bool OnKeyUp(int key) override {
        Note("keyup " + std::to_string(key));
        return true;
    }
    void OnChar(int c) override { Note("char " + std::to_string(c)); }
    void Show() override {
        TMyWindow::Show();
        Note("show");
    }
    void Hide() override {
        TMyWindow::Hide();
        Note("hide");
    }
    // The base Update reaches the children, so a screen's update log is followed by its button's.
    bool Update(float dt) override {
        Note("update");
        return TMyWindow::Update(dt);
    }
    // Does not call the base, so children of a Rec are never drawn; draw logs show only the
    // windows the manager draws itself.
    void Draw() override { Note("draw"); }
    bool* deleted = nullptr;
};

// A fader whose midpoint and end the test calls by hand.
struct HandFader : TFader {
    // Only counts starts; nothing here reaches the midpoint or end, so tests trigger both by hand.
    void Start() override { ++starts; }
    void Update(float) override { ++updates; }
    void Draw() override { g_log.push_back("fader draw"); }
    int starts = 0, updates = 0;
};

class MyWindowManagerTest : public testing::Test {
protected:
    void SetUp() override { g_log.clear(); }
    void TearDown() override { TMyWindowManager::FreeInstance(); }
    static TMyWindowManager* Manager() { return TMyWindowManager::Instance(); }
    // A full-screen screen with a button at (100, 100, 50, 50).
    Rec* Screen(const std::string& name) {
        auto* screen = new Rec(name, 0, 0, 1024, 768);
        new Rec(name + ".button", 100, 100, 50, 50, screen);
        Manager()->ShowScreen(screen, false, 0);
        return screen;
    }
    // Swaps the log out, returning what was logged since the last call and leaving the log empty.
    static std::vector<std::string> Heard() {
        std::vector<std::string> heard;
        heard.swap(g_log);
        return heard;
    }
};

} // namespace

// The dialog at (300, 300) lies beside the click at (110, 110). It blocks the screen's button only
// when it is the top modal, which needs alpha above zero, visibility and being enabled.
TEST_F(MyWindowManagerTest, OnlyAVisibleEnabledOpaqueDialogBlocksTheScreens) {
    Screen("s");
    auto* dialog = new Rec("d", 300, 300, 100, 100);
    dialog->m_alpha = 0.0f;
    Manager()->AddDialog(dialog);
    const struct {
        const char* why;
        float alpha;
        bool visible, disabled, blocks;
    } cases[] = {{"alpha 0", 0.0f, true, false, false},
                 {"alpha rose", 0.1f, true, false, true},
                 {"hidden", 1.0f, false, false, false},
                 {"disabled", 1.0f, true, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        dialog->m_alpha = c.alpha;
        dialog->m_visible = c.visible;
        dialog->m_disabled = c.disabled;
        EXPECT_EQ(Manager()->GetTopModal() == dialog, c.blocks);
        // Discards whatever changing the dialog's state logged, so only the click is judged.
        Heard();
        Manager()->OnMouseDown(110, 110, 1);
        Manager()->OnMouseUp(110, 110, 1);
        const std::vector<std::string> heard = Heard();
        EXPECT_EQ(!heard.empty() && heard[0] == "s.button down 10,10 1", !c.blocks);
    }
}

// Under a modal dialog a click outside it reaches no window, while keys and characters go to the
// dialog.
TEST_F(MyWindowManagerTest, AClickBesideAModalDialogReachesNobody) {
    Screen("s");
    Manager()->AddDialog(new Rec("d", 300, 300, 100, 100));
    Heard();
    Manager()->OnMouseDown(110, 110, 1);
    Manager()->OnMouseUp(110, 110, 1);
    EXPECT_TRUE(Heard().empty());
    Manager()->OnKeyDown(65);
    Manager()->OnChar(97);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"d key 65", "d char 97"}));
}

// The right press is delivered and takes over the held button, so the left release yields no up.
// The log shows enter and move before the right button's up.
TEST_F(MyWindowManagerTest, ARightPressReplacesTheHeldLeftButton) {
    Screen("s");
    Heard();
    Manager()->OnMouseDown(110, 110, 1);
    Manager()->OnMouseDown(110, 110, 2);
    Manager()->OnMouseUp(110, 110, 1);
    Manager()->OnMouseUp(110, 110, 2);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"s.button down 10,10 1", "s.button down 10,10 2",
                                                 "s.button enter", "s.button move 10,10",
                                                 "s.button up 10,10 2"}))
        << "the left release is not delivered";
}

// The move to (110, 110) sets the hover before the log is cleared. While the button is held, a
// move to (520, 530) reaches the pressed button as a drag at (420, 430), and it leaves. Its
// release comes at the same point, and only then does the hover move to the other window at (500,
// 500), which hears (20, 30).
TEST_F(MyWindowManagerTest, AReleaseGoesToThePressedWindowThenTheHoverMoves) {
    Rec* screen = Screen("s");
    auto* other = new Rec("other", 500, 500, 50, 50, screen);
    Manager()->OnMouseMove(110, 110);
    Heard();
    Manager()->OnMouseDown(110, 110, 1);
    Manager()->OnMouseMove(520, 530);
    Manager()->OnMouseUp(520, 530, 1);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"s.button down 10,10 1", "s.button drag 420,430 1",
                                                 "s.button leave", "s.button up 420,430 1",
                                                 "other enter", "other move 20,30"}));
    EXPECT_TRUE(other->m_hover);
}

// The deep window sits at (10, 10) inside a panel at (400, 0), so the press at (420, 20) reaches
// it as (10, 10). The release subtracts only its own (10, 10), giving (590, 590) rather than (190,
// 590).
TEST_F(MyWindowManagerTest, AReleaseTakesOffOnlyThePressedWindowsOwnPosition) {
    Rec* screen = Screen("s");
    auto* panel = new Rec("panel", 400, 0, 300, 300, screen);
    new Rec("deep", 10, 10, 50, 50, panel);
    Heard();
    Manager()->OnMouseDown(420, 20, 1);
    Manager()->OnMouseUp(600, 600, 1);
    const std::vector<std::string> heard = Heard();
    ASSERT_GE(heard.size(), 2u);
    EXPECT_EQ(heard[0], "deep down 10,10 1");
    EXPECT_EQ(heard[1], "deep up 590,590 1") << "not the point in its own coordinates";
}

// Showing the screen that is already on top starts no fader and calls nothing on the screen.
TEST_F(MyWindowManagerTest, ShowingAScreenTwiceDoesNothing) {
    auto* fader = new HandFader;
    Manager()->AddFader(fader);
    Rec* screen = Screen("s");
    Heard();
    Manager()->ShowScreen(screen, true, 0);
    Manager()->ShowScreen(screen, true, 1);
    EXPECT_EQ(fader->starts, 0);
    EXPECT_EQ(Manager()->GetTopScreen(), screen);
    EXPECT_TRUE(Heard().empty());
}

// Fader 1 is the one added here. Until the midpoint the old screen keeps getting input, updates
// and draws, and the fader is updated and drawn over it. At the midpoint the old screen is hidden
// and, being flagged, deleted; the new one is shown.
TEST_F(MyWindowManagerTest, AFadedScreenChangeSwapsAtTheMidpoint) {
    auto* fader = new HandFader;
    Manager()->AddFader(fader);
    Rec* old = Screen("old");
    bool oldDeleted = false;
    old->deleted = &oldDeleted;
    old->m_deleteOnClose = true;
    auto* next = new Rec("new", 0, 0, 1024, 768);
    Heard();
    Manager()->ShowScreen(next, true, 1);
    EXPECT_EQ(fader->starts, 1);
    EXPECT_EQ(fader->m_listener, Manager());
    EXPECT_EQ(Manager()->GetTopScreen(), old) << "the old screen stays until the midpoint";
    Manager()->OnMouseDown(110, 110, 1);
    Manager()->Update(0.1f);
    Manager()->Draw();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"old.button down 10,10 1", "old update",
                                                 "old.button update", "old draw", "fader draw"}));
    EXPECT_EQ(fader->updates, 1);
    Manager()->OnFaderMiddle(fader);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"old hide", "new show"}));
    EXPECT_TRUE(oldDeleted);
    EXPECT_EQ(Manager()->GetTopScreen(), next);
    // The pressed button was deleted with its screen, so the release gives no up; the new screen,
    // which has no children, gets enter and move in its own coordinates.
    Manager()->OnMouseUp(110, 110, 1);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"new enter", "new move 110,110"}))
        << "the pressed button went with its screen";
    Manager()->OnFaderEnd(fader);
    Manager()->Update(0.1f);
    EXPECT_EQ(fader->updates, 1) << "an ended fader is not updated";
}

// The old screen is deleted though not flagged, and the screen still waiting for the midpoint is
// deleted too.
TEST_F(MyWindowManagerTest, AScreenWaitingForTheMidpointIsDeletedWithTheManager) {
    Manager()->AddFader(new HandFader);
    bool oldDeleted = false, nextDeleted = false;
    Screen("old")->deleted = &oldDeleted;
    auto* next = new Rec("new", 0, 0, 1024, 768);
    next->deleted = &nextDeleted;
    Manager()->ShowScreen(next, true, 1);
    TMyWindowManager::FreeInstance();
    EXPECT_TRUE(oldDeleted);
    EXPECT_TRUE(nextDeleted) << "in no list yet, but the manager's";
}

TEST_F(MyWindowManagerTest, AScreenAskedForBeforeTheMidpointTakesThePlaceOfTheOneWaiting) {
    auto* fader = new HandFader;
    Manager()->AddFader(fader);
    bool oldDeleted = false, firstDeleted = false;
    Rec* old = Screen("old");
    old->deleted = &oldDeleted;
    old->m_deleteOnClose = true;
    auto* first = new Rec("first", 0, 0, 1024, 768);
    first->deleted = &firstDeleted;
    first->m_deleteOnClose = true;
    auto* second = new Rec("second", 0, 0, 1024, 768);
    // Asking again for the screen already waiting neither restarts the fader nor changes anything.
    Manager()->ShowScreen(first, true, 1);
    Manager()->ShowScreen(first, true, 1);
    EXPECT_EQ(fader->starts, 1) << "the same screen again changes nothing";
    Heard();
    // A different screen replaces the waiting one: the waiting screen, flagged and never shown, is
    // deleted, and the fader starts over. Nothing is hidden or shown until the midpoint.
    Manager()->ShowScreen(second, true, 1); // a second click during the fade
    EXPECT_TRUE(firstDeleted) << "never shown, and in no list";
    EXPECT_FALSE(oldDeleted) << "the old screen may be the one asking";
    EXPECT_TRUE(Heard().empty());
    EXPECT_EQ(Manager()->GetTopScreen(), old);
    EXPECT_EQ(fader->starts, 2);
    Manager()->OnFaderMiddle(fader);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"old hide", "second show"}));
    EXPECT_TRUE(oldDeleted);
    EXPECT_EQ(Manager()->GetTopScreen(), second);
}

// A screen replaced under the screens opened over it takes them along at the
// midpoint, the top first: each is hidden, and deleted when flagged.
TEST_F(MyWindowManagerTest, AReplacedScreenTakesTheScreensAboveItAlong) {
    // Room, tip and banner are stacked in that order, and only room and tip are flagged for
    // deletion.
    auto* fader = new HandFader;
    Manager()->AddFader(fader);
    bool roomDeleted = false, tipDeleted = false, bannerDeleted = false;
    Rec* room = Screen("room");
    room->deleted = &roomDeleted;
    room->m_deleteOnClose = true;
    Rec* tip = Screen("tip");
    tip->deleted = &tipDeleted;
    tip->m_deleteOnClose = true;
    Rec* banner = Screen("banner");
    banner->deleted = &bannerDeleted;
    auto* next = new Rec("next", 0, 0, 1024, 768);
    Heard();
    Manager()->ReplaceScreen(next, room, 1);
    EXPECT_EQ(Manager()->GetScreens(), (std::vector<TMyWindow*>{room, tip, banner}))
        << "all stay until the midpoint";
    Manager()->OnFaderMiddle(fader);
    EXPECT_EQ(Heard(),
              (std::vector<std::string>{"banner hide", "tip hide", "room hide", "next show"}));
    EXPECT_EQ(Manager()->GetScreens(), std::vector<TMyWindow*>{next});
    EXPECT_TRUE(tipDeleted);
    EXPECT_TRUE(roomDeleted);
    EXPECT_FALSE(bannerDeleted) << "not flagged: its maker keeps it";
    delete banner;
}

// With fader 0 and no faders added, the new screen is shown at once. The old one leaves the
// manager unhidden and undeleted, so the test deletes it.
TEST_F(MyWindowManagerTest, WithoutAFaderTheOldScreenIsHandedBack) {
    Rec* old = Screen("old");
    auto* next = new Rec("new", 0, 0, 1, 1);
    Heard();
    Manager()->ShowScreen(next, true, 0);
    EXPECT_EQ(Heard(), std::vector<std::string>{"new show"}) << "neither hidden nor deleted";
    EXPECT_EQ(Manager()->GetTopScreen(), next);
    EXPECT_FALSE(Manager()->Contains(old, true));
    delete old;
}

// An unknown fader id instead acts as an immediate midpoint: the old screen is hidden and, being
// flagged, deleted.
TEST_F(MyWindowManagerTest, AMissingFaderSwapsAtOnceAsAtItsMidpoint) {
    bool oldDeleted = false;
    Rec* old = Screen("old");
    old->deleted = &oldDeleted;
    old->m_deleteOnClose = true;
    auto* next = new Rec("new", 0, 0, 1, 1);
    Heard();
    Manager()->ShowScreen(next, true, 3); // there is no fader 3
    EXPECT_EQ(Heard(), (std::vector<std::string>{"old hide", "new show"}));
    EXPECT_TRUE(oldDeleted) << "the caller left the old screen to the fader";
    EXPECT_EQ(Manager()->GetTopScreen(), next);
}

// FindWindow also searches dialogs still waiting on their delay. Unknown ids make CloseById return
// null and CloseAndDelete do nothing. Closing the delayed dialog by id removes it from the delayed
// list and hands it back undeleted.
TEST_F(MyWindowManagerTest, CloseByIdHandsTheWindowBackAndUnknownIdsChangeNothing) {
    Rec* screen = Screen("s");
    screen->m_windowId = 5;
    auto* dialog = new Rec("d", 0, 0, 1, 1);
    dialog->m_windowId = 20;
    dialog->m_showDelay = 1.0f;
    Manager()->AddDialog(dialog);
    EXPECT_EQ(Manager()->FindWindow(20), dialog) << "delayed dialogs are found too";
    EXPECT_EQ(Manager()->CloseById(99), nullptr);
    Manager()->CloseAndDelete(99);
    EXPECT_EQ(Manager()->GetTopScreen(), screen);
    EXPECT_EQ(Manager()->CloseById(20), dialog);
    EXPECT_FALSE(Manager()->HasDelayedDialogs());
    delete dialog;
    // Only top-level windows are searched, so the screen's button is not found by its id.
    EXPECT_EQ(Manager()->FindWindow(screen->m_children[0]->m_windowId), nullptr)
        << "children are not searched";
}

// The dialog is both hovered and pressed at (10, 10) when it is deleted. The later release is then
// delivered to nobody, and the button at (100, 100) gets enter and moves in its own coordinates,
// (20, 20) and then (25, 25).
TEST_F(MyWindowManagerTest, ADeletedHoverOrPressedWindowHearsNothingMore) {
    Screen("s");
    auto* dialog = new Rec("d", 0, 0, 200, 200);
    dialog->m_windowId = 20;
    Manager()->AddDialog(dialog);
    Manager()->OnMouseMove(10, 10);
    Manager()->OnMouseDown(10, 10, 1);
    Manager()->CloseAndDelete(20);
    Heard();
    Manager()->OnMouseMove(120, 120);
    Manager()->OnMouseUp(120, 120, 1);
    Manager()->OnMouseMove(125, 125);
    EXPECT_EQ(Heard(), (std::vector<std::string>{"s.button enter", "s.button move 20,20",
                                                 "s.button move 25,25"}));
}

// Adding the same dialog twice still shows it only once. Three frames of 0.125 leave 0.125 of the
// 0.5 delay. The fourth reaches zero, and the dialog is shown, updated and drawn in that same
// frame, then becomes the top modal.
TEST_F(MyWindowManagerTest, ADelayedDialogShowsWhenItsDelayIsSpent) {
    auto* dialog = new Rec("d", 0, 0, 10, 10);
    dialog->m_showDelay = 0.5f;
    Manager()->AddDialog(dialog);
    Manager()->AddDialog(dialog);
    Heard();
    for (int frame = 0; frame < 3; ++frame) {
        Manager()->Update(0.125f);
        Manager()->Draw();
    }
    EXPECT_TRUE(Heard().empty()) << "not shown, updated or drawn while it waits";
    Manager()->Update(0.125f);
    Manager()->Draw();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"d show", "d update", "d draw"}));
    EXPECT_EQ(Manager()->GetTopModal(), dialog);
}

// Screens update from the top down. The closed screen is updated with its button, then hidden and,
// being flagged, deleted before the lower screen's turn. The dialog with flags 6 is neither
// updated nor drawn, and the one not drawn by its parent is updated but not drawn.
TEST_F(MyWindowManagerTest, UpdateRunsInOrderAndRemovesClosedWindows) {
    Rec* low = Screen("low");
    Rec* high = Screen("high");
    bool highDeleted = false;
    high->deleted = &highDeleted;
    high->m_deleteOnClose = true;
    auto* quiet = new Rec("quiet", 0, 0, 1, 1);
    quiet->m_managerFlags = 6;
    auto* loud = new Rec("loud", 0, 0, 1, 1);
    loud->m_drawnByParent = false;
    Manager()->AddDialog(quiet);
    Manager()->AddDialog(loud);
    high->m_closed = true;
    Heard();
    Manager()->Update(0.1f);
    EXPECT_EQ(Heard(),
              (std::vector<std::string>{"high update", "high.button update", "high hide",
                                        "low update", "low.button update", "loud update"}));
    EXPECT_TRUE(highDeleted);
    EXPECT_EQ(Manager()->GetTopScreen(), low);
    Manager()->Draw();
    EXPECT_EQ(Heard(), (std::vector<std::string>{"low draw", "quiet draw"}));
}

// The move to (110, 110) puts the hover on the button before any event is sent.
TEST_F(MyWindowManagerTest, EventsAreDispatchedByType) {
    Screen("s");
    Manager()->OnMouseMove(110, 110);
    const struct {
        int32_t type, param;
        const char* heard;
    } cases[] = {
        {KS50::TEventType::LeftButtonDown, 0, "s.button down 10,10 1"},
        {KS50::TEventType::LeftButtonUp, 0, "s.button up 10,10 1"},
        {KS50::TEventType::OtherButton, KS50::TButtonParam::RightDown, "s.button down 10,10 2"},
        {KS50::TEventType::OtherButton, KS50::TButtonParam::RightUp, "s.button up 10,10 2"},
        {KS50::TEventType::OtherButton, KS50::TButtonParam::MiddleDown, ""},
        {KS50::TEventType::OtherButton, KS50::TButtonParam::WheelAway, ""},
        {KS50::TEventType::MouseMove, 0, "s.button move 11,10"},
        {KS50::TEventType::KeyDown, 40, "s key 40"},
        {KS50::TEventType::KeyUp, 41, "s keyup 41"},
        {KS50::TEventType::Character, 42, "s char 42"},
        {KS50::TEventType::MouseLeave, 0, ""},
        {KS50::TEventType::Activation, 0, ""},
    };
    // Each MouseMove event adds 1 to x, so the move case reaches the button at (11, 10).
    // Right-button parameters map to button 2, while middle, wheel, leave and activation events
    // log nothing. Keys and characters reach the screen itself, since Rec's key handler consumes
    // them.
    int x = 110;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << "/" << c.param);
        Heard();
        if (c.type == KS50::TEventType::MouseMove) ++x;
        Manager()->OnEvent(TPlatformEvent{c.type, c.param, x, 110, 0, nullptr});
        const std::vector<std::string> heard = Heard();
        EXPECT_EQ(heard.empty() ? "" : heard[0], c.heard);
    }
}

// Freeing the manager deletes its screens and shown dialogs. A dialog still waiting on its delay
// is deleted only when flagged, so the unflagged one is left for the test to delete.
TEST_F(MyWindowManagerTest, TheManagerDeletesItsWindowsAndOnlyFlaggedDelayedOnes) {
    bool screenDeleted = false, dialogDeleted = false, keptDeleted = false, flaggedDeleted = false;
    Screen("s")->deleted = &screenDeleted;
    auto* dialog = new Rec("d", 0, 0, 1, 1);
    dialog->deleted = &dialogDeleted;
    Manager()->AddDialog(dialog);
    auto* kept = new Rec("kept", 0, 0, 1, 1);
    kept->deleted = &keptDeleted;
    kept->m_showDelay = 1.0f;
    auto* flagged = new Rec("flagged", 0, 0, 1, 1);
    flagged->deleted = &flaggedDeleted;
    flagged->m_showDelay = 1.0f;
    flagged->m_deleteOnClose = true;
    Manager()->AddDialog(kept);
    Manager()->AddDialog(flagged);
    TMyWindowManager::FreeInstance();
    EXPECT_TRUE(screenDeleted);
    EXPECT_TRUE(dialogDeleted);
    EXPECT_TRUE(flaggedDeleted);
    EXPECT_FALSE(keptDeleted);
    delete kept;
}
