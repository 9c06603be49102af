/*
 * Tests TClassicWindow built from XML descriptions written into a temporary folder. The tests
 * cover size and placement taken from the "window" record, which object types become child
 * widgets, listener wiring, results and deletion through the window manager, fading and hit
 * testing, and windows built from an InterfaceInfo record. File() wraps the objects in an
 * <interface> element and returns the path with the "::" prefix the loaders are given here.
 * PictureScope supplies named pictures of given sizes. TearDown frees the window manager and
 * cursor singletons so that no test sees another's windows.
 */
#include "game/ui/classicwindow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ui/gamecursors.h"
#include "game/ui/mybutton.h"
#include "game/ui/mywindowmanager.h"
#include "game/ui/simpletextimage.h"
#include "game/ui/uielements.h"
#include "game/ui/uiinfoholder.h"
#include "tests/game/presentation/fonttestsupport.h"
#include "tests/support/tempfolder.h"

namespace {

// NotedWindow's destructor appends the window's final m_result here, which lets a test count
// deletions and see which result survived.
std::vector<int> g_deletedResults;

// A window that notes its result when it is deleted.
struct NotedWindow : TClassicWindow {
    using TClassicWindow::TClassicWindow;
    ~NotedWindow() override { g_deletedResults.push_back(m_result); }
};

class ClassicWindowTest : public testing::Test {
protected:
    void TearDown() override {
        TMyWindowManager::FreeInstance();
        TGameCursors::FreeInstance();
    }
    // The path of a description file with these objects.
    std::string File(const std::string& body, const std::string& name = "window.xml") {
        folder.Write(name, "<interface>" + body + "</interface>");
        return "::" + (folder / name);
    }

    testsupport::TempFolder folder;
    fonttest::PictureScope pictures;
};

} // namespace

// Without a window record, or with one that has neither size nor image, the window fills 1024 by
// 768 at the origin. With an image, the picture's 400 by 100 size replaces w and h, and the window
// is centred on x and y: 512 - 200 = 312 and 384 - 50 = 334. Of the nine objects in the fourth
// case, six become children.
TEST_F(ClassicWindowTest, FilesMakeTheirWidgetsAndTakeTheirSize) {
    pictures.Add("bg", 400, 100);
    const struct {
        const char* name;
        std::string body;
        int x, y, w, h;
        size_t children;
        bool background;
    } cases[] = {
        {"no window record", R"(<object name="b" type="button" rect="10.10.40.20"/>)", 0, 0, 1024,
         768, 1, false},
        {"the picture's size wins",
         R"(<object name="window" type="window" image="bg" x="512" y="384" w="300" h="200"/>)", 312,
         334, 400, 100, 0, true},
        {"a window record without a size",
         R"(<object name="window" type="window" x="512" y="384"/>)", 0, 0, 1024, 768, 0, false},
        {"every widget kind; texts and others make none",
         R"(<object name="b" type="button"/><object name="t" type="imagetext"/>
            <object name="s" type="slider"/><object name="e" type="edit"/>
            <object name="i" type="image"/><object name="x" type="text"/>
            <object name="v" type="regenervideobutton2"/><object name="r" type="rect"/>
            <object name="g" type="regenerbutton2"/>)",
         0, 0, 1024, 768, 6, false},
        {"create false makes no widget", R"(<object name="b" type="button" create="false"/>)", 0, 0,
         1024, 768, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TClassicWindow window(File(c.body), true);
        EXPECT_EQ(window.GetX(), c.x);
        EXPECT_EQ(window.GetY(), c.y);
        EXPECT_EQ(window.GetWidth(), c.w);
        EXPECT_EQ(window.GetHeight(), c.h);
        EXPECT_EQ(window.m_children.size(), c.children);
        EXPECT_EQ(window.m_background.GetTexture() != nullptr, c.background);
        // Whatever the description, a new window starts fully faded in, set to delete itself on
        // close, and with the result -1.
        EXPECT_EQ(window.m_fade.value, 1.0f);
        EXPECT_TRUE(window.m_deleteOnClose);
        EXPECT_EQ(window.m_result, -1);
    }
    // A create="false" object makes no child but still leaves its record in the window's own
    // holder.
    TClassicWindow hidden(File(R"(<object name="b" type="button" create="false"/>)"), true);
    EXPECT_NE(hidden.m_ownHolder->Find("b"), nullptr) << "the record stays findable";
}

// Each button built from the file gets the window as its listener. The window reports kind 2
// through its button listener interface, and SetButtonsListener moves buttons that already exist
// to the new listener.
TEST_F(ClassicWindowTest, TheWindowListensToItsWidgets) {
    TClassicWindow window(File(R"(<object name="b" type="button" id="4"/>
                                  <object name="s" type="slider"/><object name="t" type="imagetext"/>)"),
                          true);
    auto* button = dynamic_cast<TMyButton*>(window.FindChild("b"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->m_buttonListener, &window);
    EXPECT_EQ(static_cast<TMyButtonListener&>(window).GetKind(), 2);
    EXPECT_NE(dynamic_cast<TSimpleTextImage*>(window.FindChild("t")), nullptr);
    TMyButtonListener other;
    window.SetButtonsListener(&other);
    EXPECT_EQ(button->m_buttonListener, &other);
}

// Two results set between manager updates leave only the second one, and the following updates
// delete the window exactly once. The first Update lets the manager take the dialog in before any
// result is set.
TEST_F(ClassicWindowTest, ASecondResultWinsAndTheWindowGoesOnce) {
    g_deletedResults.clear();
    auto* window = new NotedWindow(File(""), true);
    TMyWindowManager* manager = TMyWindowManager::Instance();
    manager->AddDialog(window);
    manager->Update(0.0f);
    window->SetResult(1);
    window->SetResult(2);
    manager->Update(0.0f);
    manager->Update(0.0f);
    EXPECT_EQ(g_deletedResults, std::vector<int>{2});
}

// With an alphatime of 0.5, alpha changes by 2 per second, so 0.25 s takes it from 0 to 0.5. The
// hit test skips the window while its alpha is 0. After a further 0.25 s reaches 1, Hide fades it
// back down at the same rate.
TEST_F(ClassicWindowTest, FadesInOverAlphaTimeAndIsHitOnlyOnceVisible) {
    TClassicWindow window(
        File(R"(<object name="window" type="window" alphatime="0.5" x="512" y="384"/>)"), true);
    window.m_alpha = 0.0f;
    window.Show();
    TMyWindow root;
    root.AddChild(&window);
    int lx = 0, ly = 0;
    EXPECT_EQ(root.HitTestTree(100, 100, lx, ly), nullptr) << "not hit while at alpha 0";
    window.Update(0.25f);
    EXPECT_FLOAT_EQ(window.m_alpha, 0.5f);
    EXPECT_EQ(root.HitTestTree(100, 100, lx, ly), &window);
    window.Update(0.25f);
    window.Hide();
    window.Update(0.25f);
    EXPECT_FLOAT_EQ(window.m_alpha, 0.5f) << "out over 0.5 s from 1";
    // The window is detached from root before either object leaves scope.
    root.RemoveChild(&window);
}

// InterfaceInfo reads interface.xml, and the (name, id) constructor takes the window from the
// "boardtest" record. It centres the window on x and y: 500 - 100 = 400 and 400 - 50 = 350. Such a
// window does not delete itself on close. MoveTo also places the centre, so (100, 100) puts the
// corner at (0, 50). An unknown record name falls back to the full 1024-wide screen.
TEST_F(ClassicWindowTest, ARecordBuiltWindowIsCentredOnItsRecord) {
    const std::string path = File(
        R"(<object name="boardtest" type="window" x="500" y="400" w="200" h="100" alphatime="1"/>)",
        "interface.xml");
    InterfaceInfo.LoadFile(KS50::KString(path.c_str()));
    TClassicWindow window("boardtest", 4);
    EXPECT_EQ(window.m_windowId, 4);
    EXPECT_EQ(window.GetX(), 400);
    EXPECT_EQ(window.GetY(), 350);
    EXPECT_EQ(window.GetWidth(), 200);
    EXPECT_FALSE(window.m_deleteOnClose);
    window.MoveTo(100, 100);
    EXPECT_EQ(window.GetX(), 0);
    EXPECT_EQ(window.GetY(), 50);
    TClassicWindow missing("no such record", 5);
    EXPECT_EQ(missing.GetWidth(), 1024);
    EXPECT_EQ(missing.GetX(), 0);
}
