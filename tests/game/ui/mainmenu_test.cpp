/*
 * Exercises the main menu screen and the screens and dialogs it opens, all driven through
 * TMyWindowManager with 0.05 s updates, mouse events and direct button clicks. MainMenuTest writes
 * the menu and dialog layouts into the working folder, registers the asset folders, adds a button
 * picture with a transparent corner, creates the player profiles and installs the screen fader;
 * its TearDown frees those singletons so each test begins without them. MoreGamesTest adds a
 * recording GPU device, a platform facade and a link opener that records each address.
 * MainMenuSoundTest checks which sound and music the menu starts when it is shown.
 */
#include "game/ui/mainmenu.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/app/platform.h"
#include "engine/app/platformdata.h"
#include "engine/files/assetfolders.h"
#include "game/board/boardmahjong.h"
#include "game/presentation/shadow.h"
#include "game/presentation/soundsystem.h"
#include "game/scenes/clouds.h"
#include "game/scenes/room.h"
#include "game/ui/fader.h"
#include "game/ui/gamecursors.h"
#include "game/ui/mapwindow.h"
#include "game/ui/messagebox.h"
#include "game/ui/moregameswindow.h"
#include "game/ui/mybutton.h"
#include "game/ui/myeditwindow.h"
#include "game/ui/mywindowmanager.h"
#include "game/ui/selectuserwindow.h"
#include "game/ui/simpletextimage.h"
#include "game/ui/usernamewindow.h"
#include "tests/game/presentation/fonttestsupport.h"
#include "tests/game/presentation/soundfixture.h"
#include "platform/gpu/recordingdevice.h"
#include "platform/os/urlopener.h"
#include "tests/game/player/progressfixture.h"
#include "tests/support/gldriver.h"

using KS50::KString;

namespace {

// 20 updates make one simulated second, so Frames(0.6f) runs 12 of them.
constexpr float kFrame = 0.05f;
// Where each button of the fixture menu lies: 100 wide, 40 high.
constexpr int kButtonX = 100, kPlayY = 100, kExitY = 300;

// Every dialog layout here shares this flight: from y -400 to y 1200 over 0.4 s, so half a second
// of frames is enough for a dialog to finish flying in.
const char* const kFlight =
    R"(<object name="window" type="flywindow" x1="512" y1="-400" x2="512" y2="1200" time="0.4" stay="-1"/>)";

// The rect is x.y.width.height, so every button is 100 by 40 at x 100 and only its y differs.
std::string Button(const char* name, int id, int y) {
    return "<object name=\"" + std::string(name) + "\" type=\"button\" id=\"" + std::to_string(id) +
           "\" rect=\"100." + std::to_string(y) + ".100.40\" image=\"btn\"/>";
}

// Passing false leaves out "main_exit", which the missing-button test relies on; the two name
// labels come last in either layout.
std::string MenuFile(bool withExit) {
    return "<interface><object name=\"window\" type=\"window\" rect=\"512.384.1024.768\"/>" +
           Button("main_play", 1, kPlayY) + Button("main_options", 2, 150) +
           Button("main_help", 3, 200) + (withExit ? Button("main_exit", 5, kExitY) : "") +
           R"(<object name="namelbl" type="imagetext" rect="100.400.200.30"/>
              <object name="notyoulbl" type="imagetext" rect="100.450.200.30"/></interface>)";
}

// The menu's files in the working folder's assets, a button picture whose
// top-left corner is clear, a player store and the screen fader.
class MainMenuTest : public ProgressFixture {
protected:
    void SetUp() override {
        ProgressFixture::SetUp();
        Write("assets/ui/mainmenu.xml", MenuFile(true));
        // The three dialogs share one layout: caption and message labels, an edit box, "ok" with
        // id 1 and "cancel" with id 2.
        for (const char* dialog : {"mbokcancel", "username", "selectuser"})
            Write(std::string("assets/ui/") + dialog + ".xml",
                  std::string("<interface>") + kFlight +
                      R"(<object name="caption" type="imagetext" rect="0.0.200.30"/>
                         <object name="mess" type="imagetext" rect="0.40.200.30"/>
                         <object name="edit" type="edit" rect="0.80.200.30"/>
                         <object name="ok" type="button" id="1" rect="0.120.80.30"/>
                         <object name="cancel" type="button" id="2" rect="100.120.80.30"/>
                         </interface>)");
        // Runs after the files are written so that they are registered.
        KS50::InitAssetFolders();
        auto button = pictures.Add("btn", 100, 40);
        // The top-left 10 by 10 pixels have alpha 0, so a press at (102, 102) lands on a clear
        // pixel and misses, while the centre of the button hits.
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 100; ++x)
                button->pixels[size_t(y * 100 + x)] =
                    KS50::TColor32(40, 90, 60, x < 10 && y < 10 ? 0 : 255);
        SetStages({4});
        TPlayerProfiles::Create();
        // The fader is installed before any screen, so screen changes in these tests go through
        // it.
        TMyWindowManager::Instance()->AddFader(new TFaderShadow());
    }
    void TearDown() override {
        TMyWindowManager::FreeInstance();
        TGameCursors::FreeInstance();
        TBoardMahjong::Destroy();
        TSoundSystem::Shutdown();
        ProgressFixture::TearDown();
    }
    static TMainMenu* ShowMenu() {
        auto* menu = new TMainMenu();
        TMyWindowManager::Instance()->ShowScreen(menu, false, 0);
        return menu;
    }
    // Rounds to the nearest whole frame count.
    static void Frames(float seconds) {
        for (int n = 0; n < int(seconds / kFrame + 0.5f); ++n)
            TMyWindowManager::Instance()->Update(kFrame);
    }
    // A press and release at the point, as the window manager delivers them.
    static void Press(int x, int y) {
        TMyWindowManager* manager = TMyWindowManager::Instance();
        // The move comes first so the button under the point sees the pointer before the press.
        manager->OnMouseMove(x, y);
        manager->OnMouseDown(x, y, TMyWindowManager::kLeftButton);
        manager->OnMouseUp(x, y, TMyWindowManager::kLeftButton);
    }
    static void Click(TMyWindow& dialog, const char* name) {
        // Calls the button's handlers directly, with no hit test; the ASSERT returns only from
        // this helper, so the test carries on after a missing button.
        auto* button = dynamic_cast<TMyButton*>(dialog.FindChild(name));
        ASSERT_NE(button, nullptr) << name;
        button->OnMouseEnter();
        button->OnMouseDown(1, 1, 1);
        button->OnMouseUp(1, 1, 1);
    }
    static int32_t Players() { return GetPlayerProfiles()->Database().GetUserCount(); }
    // The screen that the running fader brings in, once it is in.
    static TMyWindow* ScreenAfterFader() {
        // Returns null when no fader is running; otherwise 0.6 s of frames lets the fader swap in
        // its new screen before the top screen is read.
        if (!TMyWindowManager::Instance()->GetActiveFader()) return nullptr;
        Frames(0.6f);
        return TMyWindowManager::Instance()->GetTopScreen();
    }

    fonttest::PictureScope pictures;
};

} // namespace

TEST_F(MainMenuTest, WithNoPlayerTheNameDialogOpensAndANameStartsANewGame) {
    TMainMenu* menu = ShowMenu();
    TMyWindowManager* manager = TMyWindowManager::Instance();
    EXPECT_EQ(menu->m_windowId, 5);
    EXPECT_FLOAT_EQ(menu->m_play->m_alphaThreshold, 0.9f);
    EXPECT_EQ(manager->FindWindow(TUserNameWindow::kWindowId), nullptr);
    // The name dialog opens on the first update, not when the menu is shown.
    manager->Update(kFrame);
    auto* names = dynamic_cast<TUserNameWindow*>(manager->FindWindow(TUserNameWindow::kWindowId));
    ASSERT_NE(names, nullptr) << "on the first update";
    EXPECT_EQ(names->m_flyListener, menu);
    EXPECT_FALSE(menu->m_needPlayerCheck);
    ASSERT_NE(menu->m_shadow, nullptr) << "the dialog's show darkens the menu";
    Frames(1.0f);
    EXPECT_FLOAT_EQ(menu->m_shadow->alpha, TMainMenu::kShadowAlpha) << "held";
    Click(*names, "ok");
    // With the edit box still empty OK is refused and the dialog stays shown.
    EXPECT_EQ(names->m_state, TFlyWindow::Shown) << "no name, no OK";
    auto* edit = dynamic_cast<TMyEditWindow*>(names->FindChild("edit"));
    ASSERT_NE(edit, nullptr);
    edit->SetText(u"Ann", true);
    Click(*names, "ok");
    // 0.3 s lets the dialog close and hand back the name before the checks.
    Frames(0.3f);
    ASSERT_EQ(Players(), 1);
    EXPECT_STREQ(GetPlayerProfiles()->GetUserName(0).CStr(), "Ann");
    EXPECT_EQ(menu->m_nameLabel->GetText(), u"Ann");
    EXPECT_EQ(manager->FindWindow(TUserNameWindow::kWindowId), nullptr);
    EXPECT_NE(dynamic_cast<TMapWindow*>(ScreenAfterFader()), nullptr);
}

TEST_F(MainMenuTest, ThePlayerCheckWaitsForAnOpenSelectionAndNotYouOpensIt) {
    TMainMenu* menu = ShowMenu();
    TMyWindowManager* manager = TMyWindowManager::Instance();
    // Sends the release straight to the menu as if it came from the "notyoulbl" child.
    menu->OnMouseUp(menu->m_notYou, 0, 0, TMyWindowManager::kLeftButton);
    auto* selection =
        dynamic_cast<TSelectUserWindow*>(manager->FindWindow(TSelectUserWindow::kWindowId));
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(selection->m_flyListener, menu);
    // Flown in: a click during the flight is lost.
    Frames(1.0f);
    ASSERT_EQ(selection->m_state, TFlyWindow::Shown);
    EXPECT_EQ(manager->FindWindow(TUserNameWindow::kWindowId), nullptr);
    // The player check is still pending while the selection dialog is open.
    EXPECT_TRUE(menu->m_needPlayerCheck);
    // Done closes the selection; with no player created in this test the pending check then opens
    // the name dialog.
    selection->OnClick(selection->m_windowId, selection, TSelectUserWindow::DoneButton, nullptr);
    Frames(1.5f);
    EXPECT_EQ(manager->FindWindow(TSelectUserWindow::kWindowId), nullptr);
    EXPECT_NE(manager->FindWindow(TUserNameWindow::kWindowId), nullptr);
}

TEST_F(MainMenuTest, CancellingTheExitBoxLeavesTheMenuAndItsShadowFades) {
    GetPlayerProfiles()->CreateUser("Bo");
    TMainMenu* menu = ShowMenu();
    TMyWindowManager* manager = TMyWindowManager::Instance();
    Frames(0.1f);
    EXPECT_EQ(menu->m_nameLabel->GetText(), u"Bo");
    // The point (150, 320) lies inside "main_exit", so the exit box opens.
    Press(kButtonX + 50, kExitY + 20);
    auto* box =
        dynamic_cast<TMessageBoxOkCancelWindow*>(manager->FindWindow(TMainMenu::kExitBoxId));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->m_flyListener, menu);
    EXPECT_EQ(dynamic_cast<TSimpleTextImage*>(box->FindChild("caption"))->m_textKey, "quit");
    EXPECT_EQ(dynamic_cast<TSimpleTextImage*>(box->FindChild("mess"))->m_textKey, "sureexit");
    Frames(1.0f);
    ASSERT_NE(menu->m_shadow, nullptr);
    Click(*box, "cancel");
    Frames(0.5f);
    EXPECT_EQ(manager->FindWindow(TMainMenu::kExitBoxId), nullptr);
    // The shadow outlives the box and fades for a while before it is deleted.
    ASSERT_NE(menu->m_shadow, nullptr);
    EXPECT_LT(menu->m_shadow->alpha, TMainMenu::kShadowAlpha) << "fading out";
    Frames(1.0f);
    EXPECT_EQ(menu->m_shadow, nullptr) << "deleted once faded";
    EXPECT_EQ(manager->GetTopScreen(), menu);
    EXPECT_EQ(manager->GetActiveFader(), nullptr);
}

// "main_play": a player who has not begun a level starts a new game, with
// the progress reset; one who has keeps it. Both go to the map.
TEST_F(MainMenuTest, PlayResetsTheProgressOnlyWithoutAStartedLevel) {
    GetPlayerProfiles()->CreateUser("Cy");
    for (bool started : {false, true}) {
        SCOPED_TRACE(started);
        // A fresh window manager and fader for each pass, so the second menu starts without the
        // first pass's screens.
        TMyWindowManager::FreeInstance();
        TMyWindowManager::Instance()->AddFader(new TFaderShadow());
        ShowMenu();
        TProgress& progress = TProgress::Instance();
        progress.m_modeIndex = 1;
        TProgressRecord& record = progress.m_records[0];
        record.m_stage = 0;
        record.m_level = 2;
        record.m_levelStartedOnce = started;
        // The background is set away from kNoPair so a reset is visible afterwards.
        TBoardMahjong::Instance()->background.state = TBoardBackground::kSlotA;
        // A press on the clear corner must change nothing, not even the mode index.
        Press(kButtonX + 2, kPlayY + 2);
        EXPECT_EQ(TMyWindowManager::Instance()->GetActiveFader(), nullptr)
            << "the clear corner is no hit";
        EXPECT_EQ(progress.m_modeIndex, 1);
        Press(kButtonX + 50, kPlayY + 20);
        EXPECT_EQ(progress.m_modeIndex, 0);
        // Without a started level the level becomes -1 and the background returns to kNoPair; with
        // one, both are kept.
        EXPECT_EQ(record.m_level, started ? 2 : -1);
        EXPECT_EQ(TBoardMahjong::Instance()->background.state,
                  started ? TBoardBackground::kSlotA : TBoardBackground::kNoPair);
        EXPECT_NE(dynamic_cast<TMapWindow*>(ScreenAfterFader()), nullptr);
    }
}

// A cloud layer a quarter of a pixel an update: the scene stands for three
// frames, and the fourth runs all four updates.
TEST_F(MainMenuTest, TheSceneRunsItsHeldUpdatesOnceItWouldMoveAPixel) {
    Write("assets/mainmenu.xml", R"(<scene><Clouds imgclouds="c1" speed="0.25"/></scene>)");
    KS50::InitAssetFolders();
    pictures.Add("c1", 40, 10);
    TMainMenu* menu = ShowMenu();
    ASSERT_EQ(menu->m_scene->clouds.size(), 1u);
    // A reference, so it follows the first layer's offset as the menu updates.
    const float& offset = menu->m_scene->clouds[0]->layers.layers[0].offset;
    for (int frame = 0; frame < 3; ++frame)
        menu->Update(1.0f / 60.0f);
    // Exact compares hold because the offset moves only in whole pixels.
    EXPECT_EQ(offset, 0.0f);
    menu->Update(1.0f / 60.0f);
    EXPECT_EQ(offset, 1.0f);
}

TEST_F(MainMenuTest, AMenuFileWithoutARequiredButtonLogsItAndStillShows) {
    Write("assets/ui/mainmenu.xml", MenuFile(false));
    GetPlayerProfiles()->CreateUser("Di");
    TMainMenu* menu = ShowMenu();
    EXPECT_EQ(menu->m_exit, nullptr);
    EXPECT_EQ(menu->m_moreGames, nullptr);
    // The missing required button is logged exactly once, and the menu still works without it.
    EXPECT_EQ(CountInLog("ui/mainmenu.xml has no button \"main_exit\""), 1) << Log();
    EXPECT_EQ(CountInLog("main_moregames"), 0) << "optional";
    Press(kButtonX + 50, kPlayY + 20);
    EXPECT_NE(dynamic_cast<TMapWindow*>(ScreenAfterFader()), nullptr);
}

namespace {

// Every result a listener hears, as "<id> <result>".
struct ResultLog : TFlyWindowListener {
    void OnResult(TFlyWindow*, int id, int result) override {
        // Keeps the window id and result as text so the two boxes' answers can be sorted and
        // compared in one step.
        results.push_back(std::to_string(id) + " " + std::to_string(result));
    }
    std::vector<std::string> results;
};

} // namespace

TEST_F(MainMenuTest, MessageBoxesShowTheirKeysAndAnswerTheButtonsId) {
    Write("assets/ui/mbok.xml", std::string("<interface>") + kFlight +
                                    R"(<object name="caption" type="imagetext" rect="0.0.200.30"/>
                                       <object name="mess" type="imagetext" rect="0.40.200.30"/>
                                       <object name="ok" type="button" id="1" rect="0.120.80.30"/>
                                       </interface>)");
    KS50::InitAssetFolders();
    ResultLog listener;
    TMyWindowManager* manager = TMyWindowManager::Instance();
    auto* ok = new TMessageBoxOkWindow(&listener, "", "NoMorePlayersAvalible");
    auto* okCancel = new TMessageBoxOkCancelWindow(&listener, "quit", "DeleteWarning", 1);
    // The OK box has no id of its own and takes -1; the OK-Cancel box takes the id passed last.
    EXPECT_EQ(ok->m_windowId, -1);
    EXPECT_EQ(okCancel->m_windowId, 1);
    const auto text = [](TMyWindow* box, const char* child) {
        return dynamic_cast<TSimpleTextImage*>(box->FindChild(child))->GetText();
    };
    EXPECT_EQ(text(ok, "caption"), u"") << "an empty key keeps the description's, none here";
    EXPECT_EQ(text(ok, "mess"), u"nomoreplayersavalible") << "a key the table lacks shows itself";
    EXPECT_EQ(text(okCancel, "caption"), u"quit");
    manager->AddDialog(ok);
    manager->AddDialog(okCancel);
    // Long enough for both boxes to fly in before their buttons are clicked.
    Frames(0.5f);
    Click(*okCancel, "cancel");
    Click(*ok, "ok");
    Frames(0.5f);
    // Sorted because the two answers may arrive in either order; "-1 1" is OK (id 1) on the first
    // box and "1 2" is Cancel (id 2) on the second.
    std::sort(listener.results.begin(), listener.results.end());
    EXPECT_EQ(listener.results, (std::vector<std::string>{"-1 1", "1 2"}));
    // Both boxes have gone, leaving no modal window.
    EXPECT_EQ(manager->GetTopModal(), nullptr);
}

namespace {

// The more-games screen over a platform facade whose link opener is the test's.
class MoreGamesTest : public MainMenuTest {
protected:
    void SetUp() override {
        MainMenuTest::SetUp();
        testsupport::KeepGlDriverLoaded();
        platform::gpu::InstallDevice(&device);
        KS50::RecordStartupPaths();
        new KS50::TPlatform(new KS50::TPlatformData("", 0, true));
        // Records each address and reports success, so nothing is opened outside the test.
        platform::SetUrlOpener([this](const std::string&, const std::string& address) {
            opened.push_back(address);
            return true;
        });
    }
    void TearDown() override {
        // The opener is cleared before the base teardown; the platform is destroyed after it and
        // the GPU device is removed last.
        platform::SetUrlOpener(nullptr);
        MainMenuTest::TearDown();
        KS50::TPlatform::Destroy();
        platform::gpu::InstallDevice(nullptr);
    }
    // The screen file with the links as the "param" of "wgp" and "wgc"; an
    // empty one leaves its element out.
    void Screen(const std::string& first, const std::string& second) {
        std::string body = R"(<interface><object name="back" type="button" id="1"/>)";
        // An empty link leaves the element out, which the screen then logs as missing.
        if (!first.empty())
            body += R"(<object name="wgp" type="button" id="10" param=")" + first + "\"/>";
        if (!second.empty())
            body += R"(<object name="wgc" type="button" id="11" param=")" + second + "\"/>";
        Write("assets/ui/moregames.xml", body + "</interface>");
        // The registry is cleared and rebuilt after each rewrite, so the screen reads this case's
        // file.
        KS50::ClearFileRegistry();
        KS50::InitAssetFolders();
    }

    platform::gpu::RecordingDevice device;
    std::vector<std::string> opened;
};

} // namespace

// Links open through the platform's opener and leave the screen where it is;
// only button 1 goes back to the menu.
TEST_F(MoreGamesTest, LinksOpenOnlyForWebAddressesAndTheScreenStays) {
    const struct {
        const char* name;
        std::string first, second;
        std::vector<std::string> opened;
        const char* logged;
    } cases[] = {
        {"two web links",
         "https://example.org/a",
         "http://example.org/b",
         {"https://example.org/a", "http://example.org/b"},
         nullptr},
        {"a file link",
         "file:///etc/passwd",
         "javascript:alert(1)",
         {},
         "Refused to open file:///etc/passwd"},
        {"no second element",
         "https://example.org/a",
         "",
         {"https://example.org/a"},
         "ui/moregames.xml has no element \"wgc\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Screen(c.first, c.second);
        opened.clear();
        // A fresh window manager per case, so each case's screen starts as the top screen.
        TMyWindowManager::FreeInstance();
        TMyWindowManager* manager = TMyWindowManager::Instance();
        manager->AddFader(new TFaderShadow());
        auto* screen = new TMoreGamesWindow();
        manager->ShowScreen(screen, false, 0);
        // Both link ids are clicked in every case, even when their element is absent.
        for (int id : {TMoreGamesWindow::kFirstLinkId, TMoreGamesWindow::kSecondLinkId})
            screen->OnClick(-1, screen, id, nullptr);
        EXPECT_EQ(opened, c.opened);
        if (c.logged) {
            EXPECT_EQ(CountInLog(c.logged), 1) << Log();
        }
        // Opening links starts no fader, so the screen stays on top.
        EXPECT_EQ(manager->GetActiveFader(), nullptr);
        EXPECT_EQ(manager->GetTopScreen(), screen);
    }
    TMyWindowManager* manager = TMyWindowManager::Instance();
    // After the loop the top screen is the last case's more-games screen.
    auto* screen = static_cast<TMoreGamesWindow*>(manager->GetTopScreen());
    // Only the back id leaves the screen, and it goes through the fader to the menu.
    screen->OnClick(-1, screen, TMoreGamesWindow::kBackId, nullptr);
    EXPECT_NE(dynamic_cast<TMainMenu*>(ScreenAfterFader()), nullptr);
}

namespace {

class MainMenuSoundTest : public soundtest::SoundFixture {
protected:
    void TearDown() override {
        TMyWindowManager::FreeInstance();
        TGameCursors::FreeInstance();
        TSoundSystem::Shutdown();
        SoundFixture::TearDown();
    }
    // A fresh sound system, with nothing playing.
    TSoundSystem* Sounds() {
        // Shutting down and reloading drops everything that was playing, so each check sees only
        // the plays from the next show.
        TSoundSystem::Shutdown();
        TSoundSystem::Instance()->Load("::" + (m_folder / "sounds.xml"));
        return TSoundSystem::Instance();
    }
    // A menu shown by the window manager, then taken off again.
    static void ShowAndDrop() {
        auto* menu = new TMainMenu();
        TMyWindowManager::Instance()->ShowScreen(menu, false, 0);
        // The sounds started by showing the menu are checked after it is removed and deleted.
        delete TMyWindowManager::Instance()->Remove(menu);
    }
};

} // namespace

// "gamename" on the first show of the run only; "mainmenu" whenever it is silent.
TEST_F(MainMenuSoundTest, TheGameNamePlaysOnTheFirstShowOnly) {
    WriteTone("name", 0.5);
    m_folder.Write("sounds.xml", "<x><sound id='gamename' name='name' streamed='false'/><music "
                                 "id='mainmenu' name='name'/></x>");
    // The flag is static, so it is set here in case an earlier menu in the run cleared it.
    TMainMenu::s_firstShow = true;
    TSoundSystem* sounds = Sounds();
    ShowAndDrop();
    EXPECT_TRUE(sounds->IsSoundPlaying("gamename"));
    EXPECT_TRUE(sounds->IsMusicPlaying("mainmenu"));
    // The first show clears the flag, so the second show plays the music without "gamename".
    EXPECT_FALSE(TMainMenu::s_firstShow);
    sounds = Sounds();
    ShowAndDrop();
    EXPECT_FALSE(sounds->IsSoundPlaying("gamename"));
    EXPECT_TRUE(sounds->IsMusicPlaying("mainmenu"));
}
