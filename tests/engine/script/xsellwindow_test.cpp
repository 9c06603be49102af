// The cross-sell window: filling a dialog from the cross-sell file, hiding
// what has no game, re-centring, and the two Lua globals.

#include <gtest/gtest.h>

#include <lua.hpp>

#include <string>

#include "engine/files/assetfolders.h"
#include "engine/script/button.h"
#include "engine/script/text.h"
#include "engine/script/xsellwindow.h"
#include "tests/engine/script/widgetfixture.h"

using namespace KS50;

namespace {

// One gameinfo entry whose description, link text and link all carry n, so each label or opened
// link shows which game it came from. The colour is the six-digit form the window accepts.
std::string Game(int n) {
    const std::string number = std::to_string(n);
    return "<gameinfo description='Game " + number + "' linktext='Get " + number +
           "' color='ff8000' link='http://game" + number + ".test/'/>";
}

class XSellWindow : public WidgetFixture {
protected:
    // The cross-sell window with the dialog's named windows below it: eight
    // description texts and buttons, the centre texts, the site window and
    // the two logos, each at (100, 60) with a size of 40 by 20.
    TXSellWindow* Window(const std::string& keys = "") {
        // The extra keys go inside the Lua table text, so callers start them with a comma, as in
        // ", autoexpand = true".
        TXSellWindow* xsell = Build<TXSellWindow>("{ w = 400, h = 300" + keys + " }");
        for (int n = 1; n <= 8; ++n) {
            // The slot children are numbered 1 to 8, and the labels refer to them by name
            // (id='xsellbutton1').
            Build<TText>(Place("descrip" + std::to_string(n)), xsell);
            Build<TButton>(Place("xsellbutton" + std::to_string(n)), xsell);
        }
        for (const char* name : {"centertext1", "centertext2", "gamesite"})
            Build<TText>(Place(name), xsell);
        for (const char* name : {"sitelogo", "quillonlogo"})
            Build<TWindow>(Place(name), xsell);
        return xsell;
    }
    static std::string Place(const std::string& name) {
        // Every child starts with the label 'old' and the same rectangle, so a label left
        // unchanged and each recentring offset are easy to spot.
        return "{ name = '" + name + "', x = 100, y = 60, w = 40, h = 20, label = 'old' }";
    }
    // Rescans the asset folder after writing so the new file is found. A later plain Write to the
    // same path, as one test does, is still read by the next SetupXSell.
    void WriteFile(const std::string& games, const std::string& path = "xsell/xsell.xml") {
        Write("assets/" + path, "<?xml version='1.0'?><xsell>" + games + "</xsell>");
        ScanAssetFolder("assets", "");
    }
    TWindow* Find(TXSellWindow* xsell, const std::string& name) {
        // A missing name is reported with the name, but null is still returned to the caller.
        TWindow* window = xsell->FindWindow(name.c_str(), -1);
        EXPECT_NE(window, nullptr) << name;
        return window;
    }
    std::string Label(TXSellWindow* xsell, const std::string& name) {
        return static_cast<TText*>(Find(xsell, name))->GetLabel().CStr();
    }
    bool Visible(TXSellWindow* xsell, const std::string& name) {
        return (Find(xsell, name)->GetFlags() & kWindowVisible) != 0;
    }
    void CallLua(const char* text) {
        // ASSERT in a void helper ends only the helper, not the calling test.
        ASSERT_EQ(luaL_dostring(script->GetLuaState(), text), 0) << text;
    }
};

// Game 1 gets its description plus an underlined, coloured link whose anchor id is its button.
// Game 2 has empty link text, so only the description is shown. Game 3's three-digit colour is
// replaced by the fallback 003cff. Slots 4 to 8 are hidden. LaunchGameLink(0) opens the site link,
// and 1 to 3 open the games in order.
TEST_F(XSellWindow, ThreeGamesFillThreeSlotsAndHideTheRest) {
    WriteFile(Game(1) + "<gameinfo description='Game 2' linktext='' link='http://game2.test/'/>" +
              "<gameinfo description='Game 3' linktext='Get 3' color='f80' "
              "link='http://game3.test/'/>" +
              "<sitelink link='https://site.test/'/>"
              "<centertext text1='left' text2='right'/>");
    TXSellWindow* xsell = Window();
    xsell->SetupXSell();
    EXPECT_EQ(Label(xsell, "descrip1"), "Game 1 <u><font color=\"ff8000\"><a "
                                        "id='xsellbutton1'>Get 1</a></font></u>");
    EXPECT_EQ(Label(xsell, "descrip2"), "Game 2"); // no link text: the description alone
    EXPECT_EQ(Label(xsell, "descrip3"), "Game 3 <u><font color=\"003cff\"><a "
                                        "id='xsellbutton3'>Get 3</a></font></u>");
    EXPECT_EQ(Label(xsell, "centertext1"), "left");
    EXPECT_EQ(Label(xsell, "centertext2"), "right");
    for (int n = 1; n <= 8; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(Visible(xsell, "descrip" + std::to_string(n)), n <= 3);
        EXPECT_EQ(Visible(xsell, "xsellbutton" + std::to_string(n)), n <= 3);
    }
    EXPECT_TRUE(Visible(xsell, "gamesite"));
    for (int n = 0; n <= 3; ++n)
        xsell->LaunchGameLink(n);
    // This local shadows the fixture's member, hence this->opened below.
    const std::vector<std::string> opened{"https://site.test/", "http://game1.test/",
                                          "http://game2.test/", "http://game3.test/"};
    EXPECT_EQ(this->opened, opened);
}

// Only exactly six hex digits are kept. Three or seven digits, a non-hex letter, a markup
// character or no colour at all all give the fallback 003cff.
TEST_F(XSellWindow, TheLinkColourMustBeSixHexDigits) {
    const struct {
        const char* color;
        const char* used;
    } cases[] = {{"ff8000", "ff8000"}, {"f80", "003cff"},    {"ff80001", "003cff"},
                 {"gg8000", "003cff"}, {"f>8000", "003cff"}, {nullptr, "003cff"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.color ? c.color : "none");
        const std::string color = c.color ? std::string(" color='") + c.color + "'" : "";
        WriteFile("<gameinfo description='d' linktext='l' link='http://x.test/'" + color + "/>");
        TXSellWindow* xsell = Window();
        xsell->SetupXSell();
        EXPECT_EQ(Label(xsell, "descrip1"), std::string("d <u><font color=\"") + c.used +
                                                "\"><a id='xsellbutton1'>l</a></font></u>");
    }
}

// The description's entities are decoded and kept as markup. In the link text a '<' is shown
// literally by putting a backslash before it, so it cannot open a tag inside the anchor.
TEST_F(XSellWindow, TheLinkTextShowsLiterallyWhileTheDescriptionIsMarkup) {
    WriteFile(
        "<gameinfo description='&lt;b&gt;Big&lt;/b&gt;' linktext='&lt;a id=&quot;x&quot;&gt;' "
        "link='http://x.test/'/>");
    TXSellWindow* xsell = Window();
    xsell->SetupXSell();
    EXPECT_EQ(Label(xsell, "descrip1"), "<b>Big</b> <u><font color=\"003cff\"><a "
                                        "id='xsellbutton1'>\\<a id=\"x\"></a></font></u>");
}

// With one game the eighth slot has no link, and with no site link 0 falls through to it, so
// neither 0 nor 8 opens anything.
TEST_F(XSellWindow, WithoutASiteLinkTheSiteWindowHidesAndZeroOpensTheEmptyEighthLink) {
    WriteFile(Game(1));
    TXSellWindow* xsell = Window();
    xsell->SetupXSell();
    EXPECT_FALSE(Visible(xsell, "gamesite"));
    xsell->LaunchGameLink(0);
    xsell->LaunchGameLink(8);
    EXPECT_TRUE(opened.empty());
}

// Only eight slots exist: two games are dropped with one log line. 0 falls through to game 8's
// link. 9 and -1 are out of range and each logs once.
TEST_F(XSellWindow, TenGamesFillEightAndTheRestIsIgnored) {
    std::string games;
    for (int n = 1; n <= 10; ++n)
        games += Game(n);
    WriteFile(games);
    TXSellWindow* xsell = Window();
    xsell->SetupXSell();
    for (int n = 1; n <= 8; ++n)
        EXPECT_TRUE(Visible(xsell, "descrip" + std::to_string(n))) << n;
    EXPECT_EQ(CountInLog("2 games beyond the eighth ignored"), 1);
    xsell->LaunchGameLink(0); // the eighth game's link, with no site link
    xsell->LaunchGameLink(9);
    xsell->LaunchGameLink(-1);
    EXPECT_EQ(opened, std::vector<std::string>{"http://game8.test/"});
    EXPECT_EQ(CountInLog("LaunchGameLink: there is no game link 9"), 1);
    EXPECT_EQ(CountInLog("LaunchGameLink: there is no game link -1"), 1);
}

// Only web schemes are opened, matched without regard to case (HTTPS passes). The javascript: and
// file: links are refused, and the refusal of the first is logged.
TEST_F(XSellWindow, OnlyWebLinksAreOpened) {
    WriteFile("<gameinfo link='javascript:alert(1)'/><gameinfo link='file:///etc/passwd'/>"
              "<gameinfo link='HTTPS://ok.test/'/>");
    TXSellWindow* xsell = Window();
    xsell->SetupXSell();
    for (int n = 1; n <= 3; ++n)
        xsell->LaunchGameLink(n);
    EXPECT_EQ(opened, std::vector<std::string>{"HTTPS://ok.test/"});
    EXPECT_EQ(CountInLog("Refused to open javascript:alert(1)"), 1);
}

// The config key points the window at another file. After that file is replaced by invalid text,
// the second setup hides every slot but keeps the links loaded the first time. It still recentres:
// the logo moves left by half its width twice, 100 - 20 - 20 = 60.
TEST_F(XSellWindow, AMissingFileHidesEverySlotKeepsTheLinksAndStillRecentres) {
    WriteFile(Game(1), "other/xsell.xml");
    TXSellWindow* xsell = Window(", config = 'other/xsell.xml'");
    xsell->SetupXSell();
    EXPECT_TRUE(Visible(xsell, "descrip1"));
    Write("assets/other/xsell.xml", "not xml at all <");
    xsell->SetupXSell();
    for (int n = 1; n <= 8; ++n)
        EXPECT_FALSE(Visible(xsell, "descrip" + std::to_string(n))) << n;
    xsell->LaunchGameLink(1);
    EXPECT_EQ(opened, std::vector<std::string>{"http://game1.test/"});
    EXPECT_EQ(Find(xsell, "sitelogo")->GetRect().left, 100 - 20 - 20);
}

// Recentring moves a child by half its size, 20 by 10. Without autoexpand the start is the child's
// screen corner, so (110, 65) becomes (90, 55). The eighth button and the description texts stay
// at (100, 60). A second setup starts from the new screen corner, 90 + 10 = 100, and gives 100 -
// 20 = 80.
TEST_F(XSellWindow, RecentringMovesByHalfTheSizeEachTime) {
    WriteFile(Game(1));
    TXSellWindow* xsell = Window();
    xsell->MoveTo(10, 5); // the children's screen corners are (110, 65)
    xsell->SetupXSell();
    struct Case {
        const char* name;
        int32_t left, top;
    };
    // Without autoexpand the screen corner is taken as the new position.
    const Case cases[] = {{"xsellbutton1", 90, 55},  {"xsellbutton7", 90, 55},
                          {"xsellbutton8", 100, 60}, {"sitelogo", 90, 55},
                          {"quillonlogo", 90, 55},   {"gamesite", 90, 55},
                          {"descrip1", 100, 60}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TRect rect = Find(xsell, c.name)->GetRect();
        EXPECT_EQ(rect.left, c.left);
        EXPECT_EQ(rect.top, c.top);
        EXPECT_EQ(rect.Width(), 40);
    }
    xsell->SetupXSell();
    EXPECT_EQ(Find(xsell, "sitelogo")->GetRect().left, 80);
}

// With autoexpand the start is the corner in parent coordinates: (100, 60) becomes (80, 50), and
// then 80 becomes 60.
TEST_F(XSellWindow, AutoexpandTakesTheCornerInTheParentsCoordinates) {
    WriteFile(Game(1));
    TXSellWindow* xsell = Window(", autoexpand = true");
    xsell->MoveTo(10, 5);
    xsell->SetupXSell();
    EXPECT_EQ(Find(xsell, "sitelogo")->GetRect().left, 80);
    EXPECT_EQ(Find(xsell, "sitelogo")->GetRect().top, 50);
    xsell->SetupXSell();
    EXPECT_EQ(Find(xsell, "sitelogo")->GetRect().left, 60);
}

// The Lua globals act on the most recently built window. Only the last window is set up, so its
// second slot hides while the first window's stays visible. Deleting the first window leaves the
// globals working. Once the last window is deleted, the calls open nothing and do not fail.
TEST_F(XSellWindow, TheGlobalsActOnTheLastWindowAndNothingOnceItIsGone) {
    WriteFile(Game(1) + "<sitelink link='http://site.test/'/>");
    TXSellWindow* first = Window();
    TXSellWindow* last = Window();
    CallLua("SetupXSell()");
    EXPECT_FALSE(Visible(last, "descrip2"));
    EXPECT_TRUE(Visible(first, "descrip2"));
    CallLua("LaunchGameLink(1)");
    CallLua("LaunchGameLink(0.9)"); // integers truncate: the site link
    EXPECT_EQ(opened, (std::vector<std::string>{"http://game1.test/", "http://site.test/"}));
    dialog->RemoveChild(first);
    delete first; // the globals still name the last window
    CallLua("LaunchGameLink(1)");
    // The third entry is game 1 again, opened through the last window.
    EXPECT_EQ(opened.size(), 3u);
    dialog->RemoveChild(last);
    delete last;
    CallLua("SetupXSell() LaunchGameLink(1) LaunchGameLink(42)");
    EXPECT_EQ(opened.size(), 3u);
}

// With no window script set, the object ClassId returns is cast and deleted, and the global
// SetupXSell stays nil.
TEST_F(XSellWindow, WithoutAWindowScriptNothingIsBound) {
    manager->SetWindowScript(nullptr);
    auto* xsell = static_cast<TXSellWindow*>(TXSellWindow::ClassId());
    delete xsell;
    lua_getglobal(script->GetLuaState(), "SetupXSell");
    EXPECT_TRUE(lua_isnil(script->GetLuaState(), -1));
    lua_pop(script->GetLuaState(), 1);
}

} // namespace
