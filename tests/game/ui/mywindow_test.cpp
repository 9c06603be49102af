/*
 * Exercises the window tree that the UI is built from. Hit tests use half-open rectangles, skip
 * hidden or fully transparent subtrees, and let a listener refuse a hit so it falls to windows
 * below. Drawing offsets a child by its parent only, and alpha is multiplied down the chain of
 * ancestors. Keys stop at the first child that takes them, while characters reach every child.
 * Mouse calls can be forwarded to the parent, and cursor and sound side effects are checked. Probe
 * and Listener record what reaches them, and the fixture frees the cursor singleton before and
 * after each test so no state leaks between tests.
 */
#include "game/ui/mywindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/presentation/soundsystem.h"
#include "game/ui/gamecursors.h"
#include "game/ui/mywindowlistener.h"
#include "game/ui/windowcolumn.h"
#include "tests/game/presentation/soundfixture.h"

namespace {

// A widget that notes where it draws, and the keys and characters it gets.
struct Probe : TMyWindow {
    // The parent given here becomes the owner: tests create children with new and, while attached,
    // never delete them, leaving that to the fixture's root.
    Probe(TMyWindowContainer* parent, int x, int y, int w, int h) : TMyWindow(parent) {
        SetGeometry(x, y, w, h);
    }
    // Records the draw position the window is handed while drawing, so tests can check which
    // offsets were added.
    void DrawSelf() override { drawnAt.emplace_back(DrawX(), DrawY()); }
    // Returns takesKeys so that a test chooses which sibling consumes a key and ends its delivery.
    bool OnKeyDown(int key) override {
        keys.push_back(key);
        return takesKeys;
    }
    void OnChar(int character) override { chars.push_back(character); }
    // Logs dt, then defers to the base so the return value (the closed flag) is the base's answer.
    bool Update(float dt) override {
        updates.push_back(dt);
        return TMyWindow::Update(dt);
    }
    std::vector<std::pair<int, int>> drawnAt;
    std::vector<int> keys, chars;
    std::vector<float> updates;
    bool takesKeys = false;
};

struct Listener : TMyWindowListener {
    void OnMouseEnter(TMyWindow*) override { calls.push_back("enter"); }
    void OnMouseLeave(TMyWindow*) override { calls.push_back("leave"); }
    void OnMouseDown(TMyWindow*, int x, int y, int b) override {
        calls.push_back("down " + std::to_string(x) + "," + std::to_string(y) + " " +
                        std::to_string(b));
    }
    void OnMouseUp(TMyWindow*, int x, int y, int b) override {
        calls.push_back("up " + std::to_string(x) + "," + std::to_string(y) + " " +
                        std::to_string(b));
    }
    void OnMouseMove(TMyWindow*, int x, int y) override {
        calls.push_back("move " + std::to_string(x) + "," + std::to_string(y));
    }
    // Logs the point in the window's own coordinates and answers with accepts, letting a test make
    // the window refuse a hit.
    bool AcceptsHit(TMyWindow*, int x, int y) override {
        calls.push_back("accepts " + std::to_string(x) + "," + std::to_string(y));
        return accepts;
    }
    std::vector<std::string> calls;
    bool accepts = true;
};

class MyWindowTest : public testing::Test {
protected:
    // TGameCursors is a singleton, so freeing it on both sides gives every test a fresh cursor
    // list and mouse position.
    void SetUp() override { TGameCursors::FreeInstance(); }
    void TearDown() override { TGameCursors::FreeInstance(); }

    // Resets local to (-1, -1) first, so a value left from an earlier call cannot satisfy an
    // assertion; HitTestTree writes the point in the hit window's coordinates.
    TMyWindow* Hit(int x, int y) {
        local = {-1, -1};
        return root.HitTestTree(x, y, local.first, local.second);
    }

    TMyWindow root;
    std::pair<int, int> local;
};

} // namespace

// The 30x40 window at (10, 20) covers x 10..39 and y 20..59, so points at x 40 or y 60 fall
// outside.
TEST_F(MyWindowTest, ContainsIsHalfOpen) {
    Probe window(nullptr, 10, 20, 30, 40);
    const struct {
        int x, y;
        bool inside;
    } cases[] = {{10, 20, true}, {39, 59, true},  {40, 20, false}, {10, 60, false},
                 {9, 30, false}, {20, 19, false}, {40, 60, false}, {25, 45, true}};
    for (const auto& c : cases)
        EXPECT_EQ(window.Contains(c.x, c.y), c.inside) << c.x << "," << c.y;
    window.SetGeometry(10, 20, 0, 0);
    EXPECT_FALSE(window.Contains(10, 20)) << "an empty window holds no point";
}

// Point (120, 130) is (20, 30) in the panel at (100, 100) and (10, 20) in the inner window at (10,
// 10) within it.
TEST_F(MyWindowTest, HiddenOrTransparentSubtreesAreNeverHit) {
    root.SetGeometry(0, 0, 1024, 768);
    auto* panel = new Probe(&root, 100, 100, 200, 200);
    auto* inner = new Probe(panel, 10, 10, 50, 50);
    EXPECT_EQ(Hit(120, 130), inner);
    EXPECT_EQ(local, (std::pair<int, int>{10, 20})) << "in the grandchild's own coordinates";
    for (int step = 0; step < 2; ++step) {
        SCOPED_TRACE(step);
        // Step 0 hides the panel at full alpha, and step 1 shows it at alpha 0, so each condition
        // is tested alone; the whole subtree then misses and the root takes the point.
        panel->m_visible = step != 0;
        panel->m_alpha = step == 0 ? 1.0f : 0.0f;
        EXPECT_EQ(Hit(120, 130), &root) << "the panel's grandchild holds the point, yet";
    }
    // Any alpha above zero is enough to be hit again.
    panel->m_alpha = 0.5f;
    EXPECT_EQ(Hit(120, 130), inner);
}

// Point (155, 155) is (55, 55) in the upper window, which lies inside its child at (50, 50), so
// the child takes it before the listener is consulted. Point (120, 130) misses the child, so the
// listener is asked at (20, 30), refuses, and the hit falls to the earlier-added sibling, seen in
// root coordinates.
TEST_F(MyWindowTest, ARefusingListenerPassesTheClickBelowAfterItsChildren) {
    root.SetGeometry(0, 0, 1024, 768);
    auto* below = new Probe(&root, 0, 0, 400, 400);
    auto* above = new Probe(&root, 100, 100, 200, 200);
    auto* child = new Probe(above, 50, 50, 10, 10);
    Listener refusing;
    refusing.accepts = false;
    above->SetListener(&refusing);
    EXPECT_EQ(Hit(155, 155), child) << "its children are asked first";
    EXPECT_TRUE(refusing.calls.empty());
    EXPECT_EQ(Hit(120, 130), below);
    EXPECT_EQ(refusing.calls, std::vector<std::string>{"accepts 20,30"});
    EXPECT_EQ(local, (std::pair<int, int>{120, 130}));
    refusing.accepts = true;
    EXPECT_EQ(Hit(120, 130), above);
}

// The root sits at (1000, 1000), so the panel draws at 1000 + 100 and 1000 + 50. Its child draws
// at the panel's (100, 50) plus its own (10, 20), which gives (110, 70). An absolute child draws
// at its own (7, 8), and a child not drawn by its parent is skipped.
TEST_F(MyWindowTest, ChildrenDrawOneLevelFromTheirParent) {
    root.SetGeometry(1000, 1000, 10, 10); // a top-level window's own place is its own
    auto* panel = new Probe(&root, 100, 50, 300, 300);
    auto* grandchild = new Probe(panel, 10, 20, 5, 5);
    auto* absolute = new Probe(panel, 7, 8, 5, 5);
    absolute->m_absolute = true;
    auto* ownerDrawn = new Probe(panel, 0, 0, 5, 5);
    ownerDrawn->m_drawnByParent = false;
    root.Draw();
    EXPECT_EQ(panel->drawnAt, (std::vector<std::pair<int, int>>{{1100, 1050}}));
    EXPECT_EQ(grandchild->drawnAt, (std::vector<std::pair<int, int>>{{110, 70}}))
        << "its parent's position only, not the grandparent's";
    EXPECT_EQ(absolute->drawnAt, (std::vector<std::pair<int, int>>{{7, 8}}));
    EXPECT_TRUE(ownerDrawn->drawnAt.empty());
    EXPECT_EQ(grandchild->m_drawOffsetX, 0) << "the offset lasts only while drawn";
    panel->m_visible = false;
    root.Draw();
    EXPECT_EQ(grandchild->drawnAt.size(), 1u) << "a hidden subtree is skipped";
}

// Root 0.5 times panel 0.5 gives the leaf a parent alpha of 0.25, and its own 0.8 makes 0.2 to
// draw with. The root has no parent, so it gets 1.
TEST_F(MyWindowTest, AlphaIsTheProductOfTheAncestors) {
    auto* panel = new Probe(&root, 0, 0, 1, 1);
    auto* leaf = new Probe(panel, 0, 0, 1, 1);
    root.SetAlpha(0.5f);
    panel->SetAlpha(0.5f);
    leaf->SetAlpha(0.8f);
    EXPECT_FLOAT_EQ(root.GetParentAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(leaf->GetParentAlpha(), 0.25f);
    EXPECT_FLOAT_EQ(leaf->DrawAlpha(), 0.2f);
}

// Children are offered the key in list order: the first refuses, the second takes it and stops
// delivery, and the root reports true. With no taker the root reports false.
TEST_F(MyWindowTest, KeysStopAtTheFirstTakerCharactersReachAll) {
    auto* first = new Probe(&root, 0, 0, 1, 1);
    auto* second = new Probe(&root, 0, 0, 1, 1);
    auto* third = new Probe(&root, 0, 0, 1, 1);
    second->takesKeys = true;
    EXPECT_TRUE(root.OnKeyDown(13));
    EXPECT_EQ(first->keys, std::vector<int>{13});
    EXPECT_EQ(second->keys, std::vector<int>{13});
    EXPECT_TRUE(third->keys.empty());
    root.OnChar('a');
    for (const Probe* child : {first, second, third})
        EXPECT_EQ(child->chars, std::vector<int>{'a'});
    second->takesKeys = false;
    EXPECT_FALSE(root.OnKeyDown(14));
}

// The child already joined the root through its constructor, so adding it again leaves two
// children. FindChild matches names by case.
TEST_F(MyWindowTest, ChildrenAreAddedOnceFoundAndRemoved) {
    auto* a = new Probe(&root, 1, 2, 3, 4);
    auto* b = new Probe(&root, 0, 0, 1, 1);
    a->m_name = "a";
    b->m_windowId = 7;
    root.AddChild(a);
    EXPECT_EQ(root.m_children.size(), 2u);
    EXPECT_EQ(root.FindChild("a"), a);
    EXPECT_EQ(root.FindChild("A"), nullptr);
    EXPECT_EQ(root.FindChildById(7), b);
    auto* leaf = new Probe(a, 5, 6, 1, 1);
    EXPECT_TRUE(root.IsDescendant(leaf));
    // Screen position sums the chain: x = 100 + 1 + 5 = 106, y = 0 + 2 + 6 = 8.
    root.m_x = 100;
    int32_t x = 0, y = 0;
    leaf->GetScreenPosition(x, y);
    EXPECT_EQ(x, 106);
    EXPECT_EQ(y, 8);
    // Disabling reaches every descendant but leaves the window it is called on enabled.
    root.SetDisabledAll(true);
    EXPECT_TRUE(leaf->m_disabled);
    EXPECT_FALSE(root.m_disabled);
    // Bringing a child to the front moves it to the end of the list.
    a->BringToFront();
    EXPECT_EQ(root.m_children, (std::vector<TMyWindow*>{b, a}));
    // Removing clears the child's parent link and returns ownership to the caller.
    root.RemoveChild(a);
    EXPECT_EQ(a->m_parent, nullptr);
    EXPECT_FALSE(root.IsDescendant(leaf));
    delete a; // handed back: deleting it deletes its child
}

// The child's own listener always hears its local coordinates. When a bit is set, the matching
// call is also sent to the parent, but with the cursor's screen position. Bit 2 covers presses and
// bit 4 releases, so a move is not forwarded until bit 1 is set.
TEST_F(MyWindowTest, MouseDefaultsForwardToTheParentByTheirBits) {
    Listener parentListener, childListener;
    root.SetListener(&parentListener);
    auto* child = new Probe(&root, 10, 10, 10, 10);
    child->SetListener(&childListener);
    TGameCursors::Instance()->SetMousePos(300, 200);
    child->m_forwardToParent = 2 | 4;
    child->OnMouseMove(1, 2);
    child->OnMouseDown(3, 4, 1);
    child->OnMouseUp(5, 6, 2);
    EXPECT_EQ(childListener.calls,
              (std::vector<std::string>{"move 1,2", "down 3,4 1", "up 5,6 2"}));
    EXPECT_EQ(parentListener.calls, (std::vector<std::string>{"down 300,200 1", "up 300,200 2"}))
        << "at the cursor's screen position";
    child->m_forwardToParent = 1;
    child->OnMouseMove(1, 2);
    EXPECT_EQ(parentListener.calls.back(), "move 300,200");
}

// Widget sounds play through the game's sound system, on the loopback device.
class MyWindowSoundTest : public soundtest::SoundFixture {
protected:
    // Shuts the sound system down before the fixture's own teardown runs, so no sound system
    // outlives the test.
    void TearDown() override {
        TSoundSystem::Shutdown();
        SoundFixture::TearDown();
    }
};

// Writes two tones and a sounds file that maps the ids to them, then loads it. Entering sets hover
// and plays only the enter sound, and pressing plays the down sound. The listener still hears
// enter, down and leave in order.
TEST_F(MyWindowSoundTest, EnterLeaveAndPressPlayTheirSounds) {
    for (const char* name : {"in", "press"})
        WriteTone(name, 1.0);
    m_folder.Write("sounds.xml", "<x><sound id='in' name='in' streamed='false'/><sound id='press' "
                                 "name='press' streamed='false'/></x>");
    TSoundSystem* sounds = TSoundSystem::Instance();
    sounds->Load("::" + (m_folder / "sounds.xml"));
    Listener listener;
    Probe window(nullptr, 0, 0, 1, 1);
    window.SetListener(&listener);
    window.m_enterSound = "in";
    window.m_downSound = "press";
    window.OnMouseEnter();
    EXPECT_TRUE(window.m_hover);
    EXPECT_TRUE(sounds->IsSoundPlaying("in"));
    EXPECT_FALSE(sounds->IsSoundPlaying("press"));
    window.OnMouseDown(0, 0, 1);
    EXPECT_TRUE(sounds->IsSoundPlaying("press"));
    window.OnMouseLeave();
    EXPECT_FALSE(window.m_hover);
    EXPECT_EQ(listener.calls, (std::vector<std::string>{"enter", "down 0,0 1", "leave"}));
}

// Registers "default" and "hand" cursors. The button spans screen x and y 110..129, so
// LeaveChildren at (115, 115) keeps it hovered, while (150, 150) makes it leave and the cursor
// revert to default.
TEST_F(MyWindowTest, LeaveChildrenAndDeletingAHoveredWidgetResetTheCursor) {
    TGameCursors* cursors = TGameCursors::Instance();
    for (const char* name : {"default", "hand"}) {
        auto cursor = std::make_unique<TGameCursor>();
        cursor->name = name;
        cursors->Add(std::move(cursor));
    }
    root.SetGeometry(100, 100, 500, 500);
    auto* button = new Probe(&root, 10, 10, 20, 20);
    button->m_handCursor = true;
    button->OnMouseEnter();
    button->SetHandCursor(true);
    ASSERT_EQ(cursors->GetCurrent()->name, "hand");
    root.LeaveChildren(115, 115);
    EXPECT_TRUE(button->m_hover) << "(15, 15) is on the button";
    root.LeaveChildren(150, 150);
    EXPECT_FALSE(button->m_hover);
    EXPECT_EQ(cursors->GetCurrent()->name, "default");

    // A hovered button showing the hand cursor also resets the cursor to default when it is
    // deleted.
    button->SetHandCursor(true);
    button->m_hover = true;
    root.RemoveChild(button);
    delete button;
    EXPECT_EQ(cursors->GetCurrent()->name, "default");
}

// Update passes dt on to every child, then answers with the window's closed flag.
TEST_F(MyWindowTest, UpdateReachesChildrenAndAnswersTheClosedFlag) {
    auto* child = new Probe(&root, 0, 0, 1, 1);
    EXPECT_FALSE(root.Update(0.25f));
    EXPECT_EQ(child->updates, std::vector<float>{0.25f});
    root.m_closed = true;
    EXPECT_TRUE(root.Update(0.0f));
}

// The delay drops by dt and clamps at zero. Reaching zero exactly counts as over, as in 0.25 -
// 0.25, and a delay that is already zero is over at once. A 0.5 delay after 0.2 leaves 0.3 and is
// not over.
TEST_F(MyWindowTest, ShowDelayRunsOutAtZero) {
    const struct {
        float delay, dt, left;
        bool over;
    } cases[] = {{0.3f, 0.5f, 0.0f, true},
                 {0.5f, 0.2f, 0.3f, false},
                 {0.0f, 0.5f, 0.0f, true},
                 {0.25f, 0.25f, 0.0f, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delay);
        TMyWindow window;
        window.m_showDelay = c.delay;
        EXPECT_EQ(window.UpdateShowDelay(c.dt), c.over);
        EXPECT_FLOAT_EQ(window.m_showDelay, c.left);
    }
}

// Too tall for the rectangle, the windows overlap by equal gaps (-20/3 truncates to -6).
TEST_F(MyWindowTest, AColumnSpreadsItsWindowsEvenly) {
    // Windows are centred across the column width: x = 200 + (300 - 100) / 2 = 300, and x = 200 +
    // (300 - 60) / 2 = 320 for the narrow one. The gap is (height - 120) / 3, so a height of 300
    // gives 60 and tops 100 apart, and a height of 60 gives -20 and tops 20 apart.
    const struct {
        int height;
        std::vector<int> tops;
    } cases[] = {{300, {10, 110, 210}}, {100, {10, 44, 78}}, {60, {10, 30, 50}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        Probe a(nullptr, 0, 0, 100, 40), b(nullptr, 0, 0, 60, 40), d(nullptr, 0, 0, 100, 40);
        TWindowColumn column;
        column.x = 200;
        column.y = 10;
        column.width = 300;
        column.height = c.height;
        column.windows = {&a, &b, &d};
        column.Arrange();
        EXPECT_EQ((std::vector<int>{a.m_y, b.m_y, d.m_y}), c.tops);
        EXPECT_EQ(a.m_x, 300);
        EXPECT_EQ(b.m_x, 320);
    }
}
