/*
 * Tests the game's callbacks GameInit, GameEvent, GameUpdate, GameRender and GameShutdown against
 * a recording GPU device, a platform made from default data, and a sound manager with no audio
 * device. SetUp installs these in order and moves to an empty temporary start folder, so the game
 * reads no settings. TearDown shuts down any game a test left and destroys the singletons.
 * RecordingScreen is pushed onto the game window manager to capture what the app forwards: mouse
 * moves, key-ups, update steps, and the clip and matrix in force at draw time. MessageRecorder
 * collects game-state messages into a global list, and PlayingMusic registers a track list so
 * pausing and fading can be observed.
 */
#include "game/gameapp.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/gamestate.h"
#include "engine/app/platform.h"
#include "engine/app/platformdata.h"
#include "engine/base/settingsmap.h"
#include "engine/files/assetfolders.h"
#include "engine/files/fileregistry.h"
#include "engine/render/renderer.h"
#include "engine/sound/soundmanager.h"
#include "game/player/playerprofiles.h"
#include "game/presentation/soundsystem.h"
#include "game/player/rewardconnector.h"
#include "game/ui/gamecursors.h"
#include "game/ui/logoswindow.h"
#include "game/ui/mainmenu.h"
#include "game/ui/mywindowmanager.h"
#include "platform/audio/device.h"
#include "platform/frame/screensaver.h"
#include "platform/gpu/recordingdevice.h"
#include "platform/os/currentfolder.h"
#include "tests/support/gldriver.h"
#include "tests/support/tempfolder.h"

using namespace KS50;

namespace {

// A full-screen window that notes what reaches it through the game window manager.
struct RecordingScreen : TMyWindow {
    // The id is what the app tests: the tests push id 4 for a screen that is sent key 27 when
    // activation is lost, and id 5 for one that is not. The 1024 by 768 geometry covers the whole
    // game area.
    explicit RecordingScreen(int id) {
        m_windowId = id;
        SetGeometry(0, 0, 1024, 768);
    }
    void OnMouseMove(int x, int y) override { moves.emplace_back(x, y); }
    // Returning true reports the key as handled.
    bool OnKeyUp(int key) override {
        keyUps.push_back(key);
        return true;
    }
    // Recording each dt lets a test see the step after the app has clamped it.
    bool Update(float dt) override {
        steps.push_back(dt);
        return false;
    }
    // The clip rect and world matrix are copied here so a test can check that GameRender set them
    // before any screen drew.
    void Draw() override {
        TRenderer* renderer = TRenderer::Instance();
        clipAtDraw = renderer->GetClipRect();
        renderer->GetWorldMatrix(worldAtDraw);
        ++draws;
    }
    std::vector<std::pair<int, int>> moves;
    std::vector<int> keyUps;
    std::vector<float> steps;
    TRect clipAtDraw{};
    TMat4 worldAtDraw;
    int draws = 0;
};

// Every game-state message in order, as "name=value".
std::vector<std::string> g_messages;
// Added as a handler in the init test, so the metrics messages GameInit sends can be compared in
// the order they were sent.
struct MessageRecorder : TGameStateHandler {
    bool OnMessage(const char* name, const char* value) override {
        g_messages.push_back(std::string(name) + "=" + value);
        return false;
    }
};

// A music list whose one track loads no sound: it fades and pauses all the same.
std::shared_ptr<TMusicPlayList> PlayingMusic() {
    // The track loads no sound, yet PlayByName still starts it, so the pause flag and the fade
    // timer move as they would for real music.
    TiXmlDocument document;
    document.Parse("<sounds><music id='a'/></sounds>");
    auto list = std::make_shared<TMusicPlayList>(document.RootElement(), "music", false);
    list->PlayByName("a");
    // Registering under "music" is how GameEvent and GameUpdate reach the list. The returned
    // pointer keeps it alive for the test, and the shutdown test holds only a weak pointer to
    // watch it being freed.
    TSoundSystem::Instance()->musicLists["music"] = list;
    return list;
}

class GameApp : public testing::Test {
protected:
    void SetUp() override {
        testsupport::KeepGlDriverLoaded();
        // The recording device stands in for the GPU; the render test sets its answer to a lost
        // device.
        platform::gpu::InstallDevice(&device);
        // The game reads its settings from the folder it starts in: an empty
        // one, wherever the tests are run from.
        previousFolder = platform::GetCurrentFolder();
        // This must come before TPlatformData is made, so that settings are looked up in the empty
        // folder.
        platform::SetCurrentFolder(startFolder.Path());
        RecordStartupPaths();
        // The platform, sound manager and game state are reached later through their Instance
        // accessors, and TearDown destroys them. The sound manager gets an empty device pointer,
        // so no audio is opened.
        data = new TPlatformData("", 0, true);
        new TPlatform(data);
        new TSoundManager(std::unique_ptr<platform::audio::Device>());
        // The list is global and outlives each test, so it is emptied before every test.
        g_messages.clear();
        SetGameIdentity();
    }
    void TearDown() override {
        // GameShutdown leaves GetGameApp null, so a test that already shut down is not shut down
        // twice.
        if (GetGameApp()) GameShutdown();
        TGameState::Destroy();
        TPlatform::Destroy();
        platform::gpu::InstallDevice(nullptr);
        // The previous folder is restored last, after everything that might still read files.
        platform::SetCurrentFolder(previousFolder);
    }
    RecordingScreen* Push(int id) {
        auto* screen = new RecordingScreen(id);
        // The manager takes the screen; the raw pointer is kept only to read back its records.
        TMyWindowManager::Instance()->ShowScreen(screen, false, 0);
        return screen;
    }

    platform::gpu::RecordingDevice device;
    TPlatformData* data = nullptr;
    testsupport::TempFolder startFolder;
    std::string previousFolder;
};

} // namespace

TEST_F(GameApp, InitCallsItsStepsInOrder) {
    TGameState::AddHandler(std::make_unique<MessageRecorder>());
    // A leftover score of 5 shows that GameInit resets the reward totals rather than keeping them.
    TRewardConnector::Instance().m_currentScore = 5; // a total left from before
    ASSERT_TRUE(GameInit(""));
    ASSERT_NE(GetPlayerProfiles(), nullptr);
    const TRewardConnector& totals = TRewardConnector::Instance();
    EXPECT_EQ(totals.m_currentScore + totals.m_pairsCount + totals.m_completedLevels, 0);
    EXPECT_STREQ(GetSetting("cheatmode", "unset").CStr(), "0");
    EXPECT_STREQ(GetSetting("windowtitle", "unset").CStr(), "gamename");
    EXPECT_TRUE(TGameCursors::Instance()->IsCustom());
    EXPECT_EQ(GetGameApp()->m_gameWidth, 1024u);
    EXPECT_EQ(GetGameApp()->m_gameHeight, 768u);
    // The first screen arrives under a fader, so exactly one fader is running after init.
    EXPECT_EQ(TMyWindowManager::Instance()->FaderCount(), 1);
    // The metrics block, in its order.
    const std::vector<std::string> metrics = {
        "SessionTime=1",
        "begin-session=SessionData",
        "fps=0",
        "add-value=" + std::string(GetSetting("version").CStr()),
        "add-timer=SessionTime",
        "add-state=LastGameHiScore",
        "add-state=HighestMurmelLevel",
        "end-session=SessionData",
    };
    // Only the first eight messages are compared; the version value is read from the same settings
    // GameInit filled in.
    EXPECT_EQ(std::vector<std::string>(g_messages.begin(), g_messages.begin() + 8), metrics);
}

TEST_F(GameApp, TextureMemoryIsRaisedToTheFloor) {
    const std::pair<const char*, const char*> cases[] = {
        {"300000000", "300000000"}, {"1000", "250000000"}, {"", "250000000"}};
    for (const auto& [given, kept] : cases) {
        SCOPED_TRACE(given);
        SetSetting("texturememorymax", given);
        // Each pass runs a full init and shutdown, so the setting is read afresh every time.
        GameInit("");
        EXPECT_STREQ(GetSetting("texturememorymax").CStr(), kept);
        GameShutdown();
    }
}

TEST_F(GameApp, EventsAreScaledAndHandledByType) {
    RecordingScreen* room = Push(4);
    // With the game width halved to 512, a move at x 100 reaches the screen and the cursor as 200,
    // with y unchanged. The event passed in still reads 100, so the scaling is applied to a copy.
    GetGameApp()->m_gameWidth = 512;
    TPlatformEvent move{TEventType::MouseMove, 0, 100, 50, 0, nullptr};
    EXPECT_TRUE(GameEvent(&move));
    EXPECT_EQ(move.x, 100) << "the engine's record is not changed";
    EXPECT_EQ(room->moves, (std::vector<std::pair<int, int>>{{200, 50}}));
    TGameCursors* cursors = TGameCursors::Instance();
    EXPECT_TRUE(cursors->m_visible);
    EXPECT_EQ(cursors->GetMouseX(), 200);
    // The width is put back so the later events are not scaled.
    GetGameApp()->m_gameWidth = 1024;

    TPlatformEvent leave{TEventType::MouseLeave, 0, 3, 4, 0, nullptr};
    EXPECT_TRUE(GameEvent(&leave));
    EXPECT_FALSE(cursors->m_visible);

    const std::shared_ptr<TMusicPlayList> music = PlayingMusic();
    TPlatformEvent inactive{TEventType::Activation, 0, 0, 0, 0, nullptr};
    // Losing activation pauses the music and sends key 27 to the id-4 screen. Regaining it resumes
    // the music.
    EXPECT_TRUE(GameEvent(&inactive));
    EXPECT_TRUE(music->paused);
    EXPECT_EQ(room->keyUps, std::vector<int>{27});
    TPlatformEvent active{TEventType::Activation, 1, 0, 0, 0, nullptr};
    GameEvent(&active);
    EXPECT_FALSE(music->paused);

    TPlatformEvent fullScreen{TEventType::FullScreen, 1, 0, 0, 0, nullptr};
    // The profiles are created so the full-screen event has somewhere to be stored.
    TPlayerProfiles::Create();
    EXPECT_TRUE(GameEvent(&fullScreen)); // the profiles store it; their own tests read it back

    TPlatformEvent quit{TEventType::Quit, 0, 0, 0, 0, nullptr};
    // Quit is the only event here that makes GameEvent return false. Only the move and the one
    // key-up ever reached the screen.
    EXPECT_FALSE(GameEvent(&quit));
    EXPECT_EQ(room->moves.size(), 1u) << "only the move reached the screen";
    EXPECT_EQ(room->keyUps, std::vector<int>{27});
}

// On the id-5 screen, losing activation pauses the music but sends no key.
TEST_F(GameApp, LosingActivationOnTheMainMenuOnlyPauses) {
    RecordingScreen* menu = Push(5);
    const std::shared_ptr<TMusicPlayList> music = PlayingMusic();
    TPlatformEvent inactive{TEventType::Activation, 0, 0, 0, 0, nullptr};
    GameEvent(&inactive);
    EXPECT_TRUE(music->paused);
    EXPECT_TRUE(menu->keyUps.empty());
}

TEST_F(GameApp, OnlyTheGameWindowsGetTheClampedStep) {
    RecordingScreen* screen = Push(5);
    auto slowCursor = std::make_unique<TGameCursor>();
    slowCursor->speed = 10.0f;
    TGameCursor* cursor = slowCursor.get();
    // A custom cursor is installed so the test can read how much frame time it is given.
    TGameCursors::Instance()->Add(std::move(slowCursor));
    TGameCursors::Instance()->SetCursor("");
    const std::shared_ptr<TMusicPlayList> music = PlayingMusic();
    // The cursor and the music receive both full steps, so the fade has 0.05 + 0.2 = 0.25 s. The
    // screen receives 0.05, but the 0.2 step is clamped to 0.016.
    for (float dt : {0.05f, 0.2f}) {
        const float before = cursor->frameTime;
        GameUpdate(dt);
        EXPECT_FLOAT_EQ(cursor->frameTime - before, dt);
    }
    EXPECT_FLOAT_EQ(music->fade.elapsed, 0.25f) << "the music fades by the whole steps";
    EXPECT_EQ(screen->steps, (std::vector<float>{0.05f, 0.016f}));
}

TEST_F(GameApp, RenderSetsClipAndMatrixFirstAndLeavesTheOverlayOff) {
    RecordingScreen* screen = Push(5);
    // A game width of 512 against the 1024-wide window makes the world matrix scale x by 512 /
    // 1024 = 0.5, while the clip stays the full 1024 by 768.
    GetGameApp()->m_gameWidth = 512;
    TRenderer* renderer = TRenderer::Instance();
    ASSERT_FALSE(renderer->ToggleStatsOverlay()) << "the overlay is on before the frame";
    GameRender();
    ASSERT_EQ(screen->draws, 1);
    EXPECT_EQ(screen->clipAtDraw, (TRect{0, 0, 1024, 768}));
    TMat4 expected;
    expected.SetIdentity().Scale(0.5f, 1.0f, 1.0f);
    for (int row = 0; row < 4; ++row) {
        const TVec4 &got = screen->worldAtDraw[row], &want = expected[row];
        // The comparison is exact, so the scale must come out as 0.5 with no rounding.
        EXPECT_TRUE(got.x == want.x && got.y == want.y && got.z == want.z && got.w == want.w)
            << "row " << row;
    }
    EXPECT_FALSE(renderer->ToggleStatsOverlay()) << "the frame left the overlay off";
    renderer->ToggleStatsOverlay();

    // When the device reports a lost device, the frame cannot begin and no screen is drawn. The
    // answer is reset to kOk so TearDown and later frames work normally.
    device.answer = platform::gpu::kErrorDeviceLost;
    GameRender();
    EXPECT_EQ(screen->draws, 1) << "nothing is drawn when the frame cannot begin";
    device.answer = platform::gpu::kOk;
}

TEST_F(GameApp, ShutdownRunsItsStepsAndForgetsTheApp) {
    GameInit("");
    bool screenDeleted = false;
    // The destructor sets the flag, which shows that shutdown deletes the screens still held by
    // the window manager.
    struct Watched : TMyWindow {
        bool* deleted;
        explicit Watched(bool* flag) : deleted(flag) {}
        ~Watched() override { *deleted = true; }
    };
    TMyWindowManager::Instance()->ShowScreen(new Watched(&screenDeleted), false, 0);
    // Only a weak pointer is held, so the list expires as soon as the sound system frees it.
    const std::weak_ptr<TMusicPlayList> music = PlayingMusic();
    GameShutdown();
    EXPECT_TRUE(music.expired()) << "the sound system is deleted with its lists";
    EXPECT_EQ(GetPlayerProfiles(), nullptr);
    EXPECT_TRUE(screenDeleted);
    // Shutdown also releases the display keep-awake and clears the app pointer.
    EXPECT_FALSE(platform::IsDisplayKeptAwake());
    EXPECT_EQ(GetGameApp(), nullptr);
}

TEST_F(GameApp, TheFirstScreenIsTheLogosOnlyWithASplashPictureThenTheMainMenu) {
    const std::string previous = platform::GetCurrentFolder();
    // A splash picture under assets/branding decides whether the logos come first. Each pass
    // starts with a fresh folder, clears the file registry, reinitialises the asset folders and
    // frees the window manager, so that GameInit builds its screens from nothing.
    for (bool splash : {true, false}) {
        SCOPED_TRACE(splash);
        testsupport::TempFolder game;
        std::filesystem::create_directories(game / "assets");
        if (splash) game.Write("assets/branding/splash1.png", "png");
        platform::SetCurrentFolder(game.Path());
        ClearFileRegistry();
        InitAssetFolders();
        TMyWindowManager::FreeInstance();
        GameInit("");
        TMyWindowManager* manager = TMyWindowManager::Instance();
        EXPECT_EQ(manager->GetTopScreen(), nullptr) << "it comes in under the fader";
        ASSERT_NE(manager->GetActiveFader(), nullptr);
        // Half a second lets the fader reveal the first screen.
        manager->Update(0.5f);
        TMyWindow* first = manager->GetTopScreen();
        EXPECT_EQ(dynamic_cast<TLogosWindow*>(first) != nullptr, splash);
        EXPECT_EQ(dynamic_cast<TMainMenu*>(first) != nullptr, !splash);
        // The logos start with their first drawing; one logo takes 4 s.
        for (int i = 0; i < 60; ++i) {
            manager->Draw();
            manager->Update(0.1f);
        }
        EXPECT_NE(dynamic_cast<TMainMenu*>(manager->GetTopScreen()), nullptr)
            << "the logos step aside for the main menu";
        // The folder is restored before the temporary folder is removed at the end of the pass.
        platform::SetCurrentFolder(previous);
    }
}

TEST_F(GameApp, TheDisplayIsKeptAwakeExactlyWhileFullScreenAndActive) {
    // All four combinations are tried; only full screen together with active keeps the display
    // awake, and each GameUpdate applies the current state.
    const bool cases[][2] = {{false, false}, {false, true}, {true, false}, {true, true}};
    for (const auto& [fullScreen, active] : cases) {
        SCOPED_TRACE(testing::Message() << "full screen " << fullScreen << ", active " << active);
        TPlatform::Instance()->SetScreenMode(640, 480, fullScreen, false, 0);
        ASSERT_EQ(TPlatform::Instance()->IsFullScreen(), fullScreen);
        GetGameApp()->m_active = active;
        GameUpdate(0.01f);
        EXPECT_EQ(platform::IsDisplayKeptAwake(), fullScreen && active);
    }
    GameShutdown();
    // Shutdown releases the keep-awake, even after the last case turned it on.
    EXPECT_FALSE(platform::IsDisplayKeptAwake());
}
