/*
 * The game's entry points to the engine. GameInit sets renderer options and settings, loads the
 * catalogues and shows the first screen. GameEvent rescales each platform event from the game area
 * to the 1024 by 768 virtual screen before the window manager gets it, and GameRender applies the
 * opposite scale when drawing. GameUpdate advances the engine windows, sound, cursors and the app,
 * and GameShutdown saves progress and frees the singletons. GameInit measures the display only
 * when SetGameIdentity has already created the app, which holds the sizes and the active flag.
 */
#include "gameapp.h"

#include <memory>

#include "engine/app/gamestate.h"
#include "engine/app/platform.h"
#include "engine/base/format.h"
#include "engine/base/settingsmap.h"
#include "engine/render/renderer.h"
#include "engine/script/windowmanager.h"
#include "game/board/boardmahjong.h"
#include "game/layout/layout.h"
#include "game/player/playerprofiles.h"
#include "game/presentation/fonttable.h"
#include "game/presentation/soundsystem.h"
#include "game/player/progress.h"
#include "game/player/rewardconnector.h"
#include "game/player/rewards.h"
#include "game/scenes/pocket.h"
#include "game/scenes/tool.h"
#include "game/player/stages.h"
#include "game/support/termins.h"
#include "game/layout/tilesets.h"
#include "game/ui/gamecursors.h"
#include "game/ui/logoswindow.h"
#include "game/ui/mainmenu.h"
#include "game/ui/mywindowmanager.h"
#include "game/ui/notsavednotice.h"
#include "game/ui/uiinfoholder.h"
#include "game/ui/windowids.h"
#include "game/support/widetext.h"
#include "platform/frame/screensaver.h"

using namespace KS50;

namespace {

std::unique_ptr<TGameApp> g_gameApp;

// Prefix used to build the game-mode and medal setting values in SetGameIdentity.
constexpr const char* kGameHandle = "kestrel-skeleton";
// A floor for the texture memory setting; RaiseTextureMemory only raises the setting to it and
// never lowers it.
constexpr int32_t kMinTextureMemory = 250000000;
constexpr float kLongestWindowStep = 0.05f;  // seconds; longer frames advance the windows by
constexpr float kClampedWindowStep = 0.016f; // this much only
constexpr int32_t kVirtualWidth = 1024, kVirtualHeight = 768;
// The ASCII code of Escape, sent as a key-up when the app loses focus in the room.
constexpr int32_t kEscape = 27;
// Fader id passed with the first screen, matching the shadow fader added just before it.
constexpr int kShadowFader = 1;

void RaiseTextureMemory() {
    if (GetSetting("texturememorymax", "").ToInt() < kMinTextureMemory)
        SetSetting("texturememorymax", Format("%d", kMinTextureMemory));
}

// The largest display mode, never below the virtual screen, sets the game area.
void MeasureDisplay(TGameApp& app) {
    TDisplayModeList modes;
    TPlatform::Instance()->GetDisplayModes(&modes);
    // Keeps the largest width and the largest height over all modes, even when they come from
    // different modes.
    for (const TDisplayMode* mode = modes.Next(nullptr); mode; mode = modes.Next(mode)) {
        app.m_displayWidth = std::max(app.m_displayWidth, uint32_t(mode->width));
        app.m_displayHeight = std::max(app.m_displayHeight, uint32_t(mode->height));
    }
    // Capped at the virtual size: a largest mode of 1920x1080 gives a 1024x768 game area, and
    // 800x600 gives 800x600.
    app.m_gameWidth = std::min(app.m_displayWidth, uint32_t(kVirtualWidth));
    app.m_gameHeight = std::min(app.m_displayHeight, uint32_t(kVirtualHeight));
}

void LoadCatalogues() {
    TStages::Instance().Load("stages.xml");
    TPlayerProfiles::Create();
    // Read before anything can save it: a quit during the logos saves what is in memory.
    GetPlayerProfiles()->LoadProgress();
    TSoundSystem::Instance()->Load("sounds.xml");
    GetPlayerProfiles()->ApplyDisplayOptions();
    LoadGameCursors("cursors.xml");
    TGameCursors::Instance()->SetCustom(
        GetPlayerProfiles()->Database().GetInt("customcursor", 1, TPrefsDB::kCurrentUser) == 1);
    TRenderer::Instance()->SetOption("fps", "0");
    TFontTable::Instance()->Load("fonts.xml");
    TTilesets::Load("tilesets/tilesets.xml");
    InterfaceInfo.LoadFile("ui/interface.xml");
    TTilesets::SelectIndex(0);
    Layout_t::InitStatics();
}

void ShowFirstScreen() {
    TMyWindowManager* manager = TMyWindowManager::Instance();
    manager->AddFader(new TFaderShadow());
    // The logos screen comes first when there are splash screens; otherwise the game opens on the
    // main menu.
    TMyWindow* first = HasSplashScreens() ? static_cast<TMyWindow*>(new TLogosWindow())
                                          : static_cast<TMyWindow*>(new TMainMenu());
    manager->ShowScreen(first, false, kShadowFader);
}

void OnActivation(TGameApp& app, int32_t param) {
    // Any nonzero param means active, and sound stays paused while the app is inactive.
    app.m_active = param != 0;
    TSoundSystem::Instance()->Pause(!app.m_active);
    TMyWindowManager* manager = TMyWindowManager::Instance();
    const TMyWindow* top = manager->GetTopScreen();
    // Losing focus while the room is on top acts like an Escape release, so the room gets a chance
    // to pause.
    if (!app.m_active && top && top->m_windowId == WindowId::Room) manager->OnKeyUp(kEscape);
}

} // namespace

void TGameApp::Update(float dt) {
    TMyWindowManager::Instance()->Update(dt);
    // Runs after every window has taken its step.
    NotSavedNotice::TellOverTheScreen();
}

TGameApp* GetGameApp() {
    return g_gameApp.get();
}

// The encryption key comes from the settings file; the identity leaves it as configured.
void SetGameIdentity() {
    SetSetting("gamename", "Orvane");
    SetSetting("publisher", "Halvard Games");
    g_gameApp = std::make_unique<TGameApp>();
    SetSetting("softwaretextureculling", "1");
    SetSetting("qxgamehandle", kGameHandle);
    // Writes two numbered pairs: for n = 1, qxgamemodename1 becomes the handle followed by
    // _gamemode1, and qxgamemedalname1 becomes the handle followed by _medal1.
    for (int n = 1; n <= 2; ++n) {
        SetSetting(Format("%s%d", "qxgamemodename", n), Format("%s_gamemode%d", kGameHandle, n));
        SetSetting(Format("%s%d", "qxgamemedalname", n), Format("%s_medal%d", kGameHandle, n));
    }
}

void RegisterMetricsBlock() {
    TGameState* state = TGameState::Instance();
    // Without a game state object, no metrics block is registered.
    if (!state) return;
    state->SetStateInt("SessionTime", 1);
    state->SetState("begin-session", "SessionData");
    state->SetState("fps", "0");
    state->SetState("add-value", GetSetting("version", ""));
    state->SetState("add-timer", "SessionTime");
    state->SetState("add-state", "LastGameHiScore");
    state->SetState("add-state", "HighestMurmelLevel");
    state->SetState("end-session", "SessionData");
}

bool GameInit(const char*) {
    TRenderer* renderer = TRenderer::Instance();
    renderer->SetOption("new_subtractive", "1");
    renderer->SetOption("new_render_blend", "1");
    // Cheat mode is switched off on every start, whatever the settings file says.
    SetSetting("cheatmode", "0");
    RaiseTextureMemory();
    RegisterMetricsBlock();
    TTermins::Instance()->Load("termins.txt");
    LoadRewards("rewards.xml");
    // The title goes as UTF-8, the engine's text, so one beyond ASCII reaches the window unchanged.
    SetSetting("windowtitle", ToNarrow(TTermins::Instance()->GetWide("GameName")).c_str());
    if (g_gameApp) MeasureDisplay(*g_gameApp);
    LoadCatalogues();
    TRewardConnector& totals = TRewardConnector::Instance();
    // Unlike the reset at each level start, this also zeroes the completed-level count.
    totals.m_currentScore = totals.m_pairsCount = totals.m_completedLevels = totals.m_spare = 0;
    TPlatform::Instance()->SetCursor(TTexture::Get("textures/cursors/cur_basa1"), 0, 0);
    ShowFirstScreen();
    return true;
}

bool GameEvent(TPlatformEvent* event) {
    TGameApp* app = g_gameApp.get();
    TPlatformEvent scaled = *event;
    // With no app the scale factor is 1; otherwise a game area of 800x600 turns a click at
    // (400,300) into (512,384).
    const double width = app ? app->m_gameWidth : kVirtualWidth;
    const double height = app ? app->m_gameHeight : kVirtualHeight;
    scaled.x = static_cast<int32_t>(kVirtualWidth / width * event->x);
    scaled.y = static_cast<int32_t>(kVirtualHeight / height * event->y);
    TGameCursors* cursors = TGameCursors::Instance();
    if (scaled.type == TEventType::MouseLeave) cursors->m_visible = false;
    // A quit event asks the platform to quit and returns false, so it never reaches the window
    // manager.
    if (scaled.type == TEventType::Quit) {
        TPlatform::Instance()->Quit(0);
        return false;
    }
    if (scaled.type == TEventType::FullScreen && GetPlayerProfiles())
        GetPlayerProfiles()->StoreFullscreen();
    // Mouse movement shows the cursor again after a mouse-leave hid it, and moves it to the scaled
    // position.
    if (scaled.type == TEventType::MouseMove) {
        cursors->m_visible = true;
        cursors->SetMousePos(scaled.x, scaled.y);
    }
    if (scaled.type == TEventType::Activation && app) OnActivation(*app, scaled.param);
    // Every other event, including those handled above, is passed on in virtual coordinates.
    TMyWindowManager::Instance()->OnEvent(scaled);
    return true;
}

void GameUpdate(float elapsedSeconds) {
    if (TWindowManager* windows = TWindowManager::Instance()) windows->Update(elapsedSeconds);
    TSoundSystem::Instance()->Update(elapsedSeconds);
    TGameCursors::Instance()->Update(elapsedSeconds);
    // Only the app's windows are clamped: a 0.1 s frame advances them by 0.016 s, while a 0.03 s
    // frame passes unchanged. Sound and cursors always get the real time.
    const float windowStep =
        elapsedSeconds > kLongestWindowStep ? kClampedWindowStep : elapsedSeconds;
    if (g_gameApp) g_gameApp->Update(windowStep);
    KeepDisplayAwake();
}

void GameRender() {
    TRenderer* renderer = TRenderer::Instance();
    // The toggle answers whether the overlay is now off; the game keeps it off.
    if (!renderer->ToggleStatsOverlay()) renderer->ToggleStatsOverlay();
    renderer->SetClipRect(TRect{0, 0, kVirtualWidth, kVirtualHeight});
    const float width = g_gameApp ? float(g_gameApp->m_gameWidth) : float(kVirtualWidth);
    const float height = g_gameApp ? float(g_gameApp->m_gameHeight) : float(kVirtualHeight);
    TMat4 matrix;
    // Maps virtual coordinates onto the game area; an 800-wide area scales x by 800/1024 =
    // 0.78125.
    matrix.SetIdentity().Scale(width * (1.0f / kVirtualWidth), height / kVirtualHeight, 1.0f);
    if (TWindowManager* windows = TWindowManager::Instance()) windows->Draw();
    // When BeginDraw fails, nothing else is drawn this frame.
    if (!renderer->BeginDraw()) return;
    const bool in2d = renderer->Begin2d();
    renderer->SetWorldMatrix(matrix);
    TMyWindowManager::Instance()->Draw();
    TGameCursors::Instance()->Draw();
    // End2d is paired only with a Begin2d that succeeded.
    if (in2d) renderer->End2d();
    renderer->EndDraw(true);
}

void GameShutdown() {
    // Progress is saved while the profiles still exist, because they are freed on the next line.
    if (TPlayerProfiles* profiles = GetPlayerProfiles()) profiles->SaveProgress();
    TPlayerProfiles::Free();
    TProgress::Instance().Reset();
    TGameCursors::FreeInstance();
    FreeRewards();
    TBoardMahjong::Destroy();
    TTermins::Destroy();
    TSoundSystem::Shutdown();
    TFontTable::Instance()->Destroy();
    platform::SetDisplayKeptAwake(false);
    TMyWindowManager::FreeInstance();
    TPocket::FreeCloseButton();
    Tools().clear(); // after the scenes, before the engine that holds their images
    // The app goes last, after every subsystem that reads its sizes or active flag.
    g_gameApp.reset();
}

void KeepDisplayAwake() {
    TPlatform* platform = TPlatform::Instance();
    // The display is kept awake only in full screen and only while the app exists and is active.
    const bool awake = platform && platform->IsFullScreen() && g_gameApp && g_gameApp->m_active;
    platform::SetDisplayKeptAwake(awake);
}
