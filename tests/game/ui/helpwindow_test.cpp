// The help dialog over fixture "help.txt" files: its pages, page buttons,
// drawing, the single page the board shows, and files it cannot read.

#include "game/ui/helpwindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/files/fileregistry.h"
#include "game/board/boardmahjong.h"
#include "game/presentation/fonttable.h"
#include "game/player/progress.h"
#include "game/ui/gamecursors.h"
#include "game/ui/mybutton.h"
#include "game/ui/mywindowmanager.h"
#include "game/ui/windowids.h"
#include "tests/engine/files/filetree.h"
#include "tests/game/presentation/fonttestsupport.h"
#include "tests/game/ui/registeredasset.h"

namespace {

// Root of the source tree's assets, in the "::" form used for font paths below.
const std::string kAssets = "::" QX_SOURCE_DIR "/assets/";

class HelpWindowTest : public LoggedFileTreeTest {
protected:
    // The dialog description must be registered before any help window is built; the ASSERT stops
    // the test if it is empty.
    void SetUp() override {
        LoggedFileTreeTest::SetUp();
        m_description = std::make_unique<uitest::RegisteredAsset>("ui/help.xml");
        ASSERT_FALSE(m_description->Empty());
    }
    void TearDown() override {
        // Singletons are freed before the description's registration goes away, then the logged
        // file tree is torn down.
        TMyWindowManager::FreeInstance();
        TGameCursors::FreeInstance();
        TFontTable::Instance()->Destroy();
        m_description.reset();
        LoggedFileTreeTest::TearDown();
    }
    void SetHelp(const std::string& text) {
        // Kept in a member so the bytes handed to RegisterMemoryFile stay valid until the next
        // SetHelp or the fixture's end.
        m_help = text;
        Register("help.txt", m_help);
    }
    static void Register(const char* name, const std::string& text) {
        KS50::RegisterMemoryFile(name, text.data(), text.size());
    }
    static bool Shown(THelpWindow& help, const char* name) {
        // A button missing from the description counts as hidden.
        const TMyWindow* button = help.FindChild(name);
        return button && button->m_visible;
    }
    static void Press(THelpWindow& help, int id) {
        // Calls OnClick directly with the id and the matching button, so no mouse events are
        // needed.
        help.OnClick(-1, nullptr, id, dynamic_cast<TMyButton*>(help.FindChildById(id)));
    }

    std::unique_ptr<uitest::RegisteredAsset> m_description;
    std::string m_help;
    fonttest::PictureScope m_pictures;
};

// Pages of one text block each, "Page%d" counted from 0.
std::string Pages(int count) {
    // Pages(2), for example, yields PagesCount=2 and sections Page0 and Page1 holding keys "key0"
    // and "key1".
    std::string text = "[Main]\r\nPagesCount=" + std::to_string(count) + "\r\n";
    for (int n = 0; n < count; ++n)
        text += "[Page" + std::to_string(n) + "]\r\nText0=0,0,100,20,key" + std::to_string(n) +
                ",FFFFFFFF,0\r\n";
    return text;
}

} // namespace

TEST_F(HelpWindowTest, TextsAndPicturesAreReadUpToTheFirstMissingKeyWithThePageOffset) {
    // DX and DY are added to every position: Text0 lands at 10 + 5, 20 + 7, which gives 15, 27.
    SetHelp("[Main]\r\nPagesCount=1\r\n[Page0]\r\nDX=5\r\nDY=7\r\n"
            "Text0=10,20,300,40,first,FF102030,1\r\n"
            "Text1= 11 , 21 ,, 301, 41, second, 80FF0000, 2, unused, title\r\n"
            "Text2=12,22,302,42,third,FFFFFFFF,0\r\n"
            "Text4=13,23,303,43,after the gap,FFFFFFFF,0\r\n"
            "Image0=30,40,textures/help/free\r\nImage1=\r\nImage2=31,41,textures/help/match\r\n");
    THelpWindow help(nullptr);
    ASSERT_EQ(help.m_pages.size(), 1u);
    const THelpPage& page = *help.CurrentPage();
    ASSERT_EQ(page.texts.size(), 3u) << "Text3 is missing, so Text4 is never read";
    const THelpText& first = page.texts[0];
    EXPECT_EQ(std::vector<int32_t>({first.x, first.y, first.width, first.height, first.alignment}),
              std::vector<int32_t>({15, 27, 300, 40, 1}));
    // The text table has no "first" key, so the key itself is shown.
    EXPECT_EQ(first.text, u"first") << "a key missing from the text table shows itself";
    EXPECT_FLOAT_EQ(first.colour.r, 0x10 / 255.0f);
    EXPECT_FLOAT_EQ(first.colour.g, 0x20 / 255.0f);
    EXPECT_FLOAT_EQ(first.colour.b, 0x30 / 255.0f);
    EXPECT_FLOAT_EQ(first.colour.a, 1.0f);
    // Text0 has only seven fields, so no font name is set.
    EXPECT_EQ(first.font, "");
    // The empty third field is dropped, so the fields move up by one.
    const THelpText& second = page.texts[1];
    EXPECT_EQ(std::vector<int32_t>({second.x, second.y, second.width, second.height}),
              std::vector<int32_t>({16, 28, 301, 41}));
    EXPECT_EQ(second.text, u"second");
    EXPECT_FLOAT_EQ(second.colour.a, 0x80 / 255.0f);
    EXPECT_EQ(second.font, "title");
    // Image0 is read; Image1 exists but is empty, and Image2 after it is not among the images.
    ASSERT_EQ(page.images.size(), 1u) << "Image1 is empty";
    EXPECT_EQ(page.images[0].x, 35);
    EXPECT_EQ(page.images[0].y, 47);
    EXPECT_EQ(page.images[0].image->name, "textures/help/free");
}

TEST_F(HelpWindowTest, PageButtonsFollowThePageAndStopAtBothEnds) {
    SetHelp(Pages(3));
    THelpWindow help(nullptr);
    ASSERT_EQ(help.m_pages.size(), 3u);
    EXPECT_FALSE(Shown(help, "help_prev"));
    EXPECT_TRUE(Shown(help, "help_next"));
    // On page 0 previous does nothing; next then walks 0, 1, 2 and stops on the last.
    Press(help, THelpWindow::kPrevious);
    EXPECT_EQ(help.m_currentPage, 0) << "previous on the first page stays there";
    Press(help, THelpWindow::kNext);
    EXPECT_EQ(help.m_currentPage, 1);
    EXPECT_TRUE(Shown(help, "help_prev"));
    EXPECT_TRUE(Shown(help, "help_next"));
    Press(help, THelpWindow::kNext);
    EXPECT_EQ(help.m_currentPage, 2);
    EXPECT_FALSE(Shown(help, "help_next")) << "the last page";
    Press(help, THelpWindow::kNext);
    EXPECT_EQ(help.m_currentPage, 2);
    EXPECT_EQ(help.CurrentPage()->texts[0].text, u"key2");
    EXPECT_EQ(help.m_state, TFlyWindow::FlyingIn) << "page buttons leave the dialog open";
    Press(help, THelpWindow::kClose);
    EXPECT_EQ(help.m_state, TFlyWindow::FlyingOut);
    EXPECT_EQ(help.m_result, THelpWindow::kClose);
}

TEST_F(HelpWindowTest, TheCurrentPageIsDrawnAtTheDialogInItsColoursAndPictures) {
    const std::string fonts = kAssets + "fonts/";
    m_pictures.Add(fonts + "defaultpage", 256, 256);
    auto title = m_pictures.Add(fonts + "titlepage", 256, 256);
    auto picture = m_pictures.Add("pic", 40, 30);
    TFontTable::Instance()->AddFont("default", fonts + "default.txt");
    TFontTable::Instance()->AddFont("title", fonts + "title.txt");
    SetHelp("[Main]\r\nPagesCount=2\r\n[Page0]\r\nText0=0,0,100,20,A,FFFFFFFF,0\r\n"
            "[Page1]\r\nDX=3\r\nText0=10,20,200,40,A,80FF0000,0,0,title\r\nImage0=50,60,pic\r\n");
    THelpWindow help(nullptr);
    // Page 1 carries DX=3 and no DY, so its picture is expected at 100 + 50 + 3, 80 + 60.
    help.Advance(1);
    help.SetPosition(100, 80);
    help.DrawSelf();
    EXPECT_EQ(help.m_originX, 100);
    EXPECT_EQ(help.m_originY, 80);
    // The font draws a shadow layer under its body layer.
    int body = 0;
    // The colour 80FF0000 gives red 1 with alpha 0x80 / 255, about 0.502, so body glyphs are red
    // near 0.5 and no glyph, shadow included, exceeds 0.51.
    for (const KS50::TDrawParams& glyph : title->draws) {
        EXPECT_LE(glyph.alpha, 0.51f) << "nothing drawn opaque";
        if (glyph.red != 1.0f) continue;
        ++body;
        EXPECT_FLOAT_EQ(glyph.green, 0.0f);
        EXPECT_FLOAT_EQ(glyph.blue, 0.0f);
        EXPECT_NEAR(glyph.alpha, 0.5f, 0.01f) << "half-transparent red";
    }
    EXPECT_GT(body, 0) << "the block names its font";
    ASSERT_EQ(picture->draws.size(), 1u);
    EXPECT_FLOAT_EQ(picture->draws[0].transform[2].x, 100.0f + 50 + 3) << "unscaled, top-left";
    EXPECT_FLOAT_EQ(picture->draws[0].transform[2].y, 80.0f + 60);
    EXPECT_FLOAT_EQ(picture->draws[0].alpha, 1.0f);
}

TEST_F(HelpWindowTest, WithoutPagesOnlyCloseIsShownAndNothingOfAPageIsDrawn) {
    for (const char* file :
         {"", "[Main]\r\nPagesCount=0\r\n[Page0]\r\nText0=0,0,1,1,k,FFFFFFFF,0\r\n"}) {
        SCOPED_TRACE(file);
        // The empty string registers no help.txt at all; the other file declares zero pages
        // despite having a Page0 section.
        if (*file) SetHelp(file);
        THelpWindow help(nullptr);
        EXPECT_TRUE(help.m_pages.empty());
        EXPECT_EQ(help.CurrentPage(), nullptr);
        EXPECT_FALSE(Shown(help, "help_prev"));
        EXPECT_FALSE(Shown(help, "help_next"));
        EXPECT_TRUE(Shown(help, "help_close"));
        // Advancing, paging and drawing with no pages must leave CurrentPage null and draw
        // nothing.
        help.Advance(2);
        Press(help, THelpWindow::kNext);
        Press(help, THelpWindow::kPrevious);
        EXPECT_EQ(help.CurrentPage(), nullptr);
        help.DrawSelf();
    }
}

TEST_F(HelpWindowTest, ShortLinesAreSkippedWithOneLogLineEach) {
    // Text0 has six fields; Text1's empty field is dropped, leaving six; Image0 drops its empty
    // field, leaving two. Only Text2 and Image1 have enough fields.
    SetHelp("[Main]\r\nPagesCount=2\r\n[Page0]\r\n[Page1]\r\n"
            "Text0=1,2,3,4,five,FFFFFFFF\r\nText1=1,2,3,4,,five,FFFFFFFF\r\n"
            "Text2=1,2,3,4,kept,FFFFFFFF,0\r\nImage0=1,,pic\r\nImage1=1,2,pic\r\n");
    THelpWindow help(nullptr);
    help.Advance(1);
    const THelpPage& page = *help.CurrentPage();
    ASSERT_EQ(page.texts.size(), 1u);
    EXPECT_EQ(page.texts[0].text, u"kept");
    EXPECT_EQ(page.images.size(), 1u);
    EXPECT_EQ(CountInLog("Help: page 1, Text0 has too few fields and is skipped"), 1) << Log();
    EXPECT_EQ(CountInLog("Help: page 1, Text1 has too few fields and is skipped"), 1);
    EXPECT_EQ(CountInLog("Help: page 1, Image0 has too few fields and is skipped"), 1);
    EXPECT_EQ(CountInLog("too few fields"), 3);
}

TEST_F(HelpWindowTest, AWildPageCountIsBoundedByTheFilesSections) {
    // Two billion pages are declared but the file has two sections, Main and Page0, so only two
    // pages are read and one log line says so.
    SetHelp("[Main]\r\nPagesCount=2000000000\r\n[Page0]\r\nText0=0,0,1,1,k,FFFFFFFF,0\r\n");
    THelpWindow help(nullptr);
    EXPECT_EQ(help.m_pages.size(), 2u);
    EXPECT_EQ(CountInLog("Help: help.txt counts 2000000000 pages in 2 sections; 2 are read"), 1)
        << Log();
}

// The board's tip: one page, only close, shown 1.5 s after it was added.
TEST_F(HelpWindowTest, TheBoardsSinglePageHidesThePageButtonsAndWaitsItsDelay) {
    SetHelp(Pages(4));
    TBoardMahjong board;
    TProgress::Instance().Reset();
    // Page 3 arrives as current page 2, and the dialog waits 1.5 s: still delayed after 1.4 s,
    // shown after 1.6 s.
    board.ShowHelpPage(3);
    TMyWindowManager* manager = TMyWindowManager::Instance();
    auto* help = dynamic_cast<THelpWindow*>(manager->FindWindow(WindowId::Help));
    ASSERT_NE(help, nullptr);
    manager->Update(1.4f);
    EXPECT_TRUE(manager->HasDelayedDialogs()) << "still waiting for its delay";
    manager->Update(0.2f);
    EXPECT_FALSE(manager->HasDelayedDialogs());
    EXPECT_EQ(manager->FindWindow(WindowId::Help), help);
    EXPECT_TRUE(help->m_singlePage);
    EXPECT_EQ(help->m_currentPage, 2);
    EXPECT_FALSE(Shown(*help, "help_prev"));
    EXPECT_FALSE(Shown(*help, "help_next"));
    EXPECT_TRUE(Shown(*help, "help_close"));
    // Progress is reset again so the board's tip record does not leak into later tests.
    TProgress::Instance().Reset();
}
