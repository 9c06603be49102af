/*
 * Builds the main menu from its description, loads its scene and reloads the player's progress.
 * Each Update advances the dialog shadow, the held scene updates, the name label, the not-saved
 * notice and the one-time player check, in that order. The menu listens to the dialogs it opens:
 * their show and hide fade a shadow in and out, and OnResult acts only on confirmed exit and
 * new-name results. Play leads either to the map or to the name dialog, and a new player goes
 * through StartNewGame to the map.
 */
#include "game/ui/mainmenu.h"

#include "engine/app/platform.h"
#include "engine/base/log.h"
#include "game/board/boardmahjong.h"
#include "game/support/formatstring.h"
#include "game/gamefunctions.h"
#include "game/player/playerprofiles.h"
#include "game/presentation/shadow.h"
#include "game/presentation/soundsystem.h"
#include "game/player/progress.h"
#include "game/scenes/room.h"
#include "game/ui/helpwindow.h"
#include "game/ui/mapwindow.h"
#include "game/ui/messagebox.h"
#include "game/ui/moregameswindow.h"
#include "game/ui/mybutton.h"
#include "game/ui/mywindowmanager.h"
#include "game/ui/notsavednotice.h"
#include "game/ui/optionswindow.h"
#include "game/ui/selectuserwindow.h"
#include "game/ui/simpletextimage.h"
#include "game/ui/usernamewindow.h"
#include "game/ui/windowids.h"

namespace {

constexpr const char* kMenuFile = "ui/mainmenu.xml";
constexpr const char* kSceneFile = "mainmenu.xml";
constexpr int kShadowFader = 1;
constexpr float kButtonThreshold = 0.9f;
// The only dialog result OnResult acts on; any other result is ignored.
constexpr int32_t kConfirmed = 1;

bool HasPlayers() {
    TPlayerProfiles* profiles = GetPlayerProfiles();
    // A missing profile store counts as having no players.
    return profiles && profiles->Database().GetUserCount() > 0;
}

void ShowScreen(TMyWindow* screen) {
    TMyWindowManager::Instance()->ShowScreen(screen, true, kShadowFader);
}

// The player who is current once the player selection closes: while it is
// open its highlighted one, whom its closing button makes current, else the
// store's current one.
int32_t PlayerToWelcome(TPlayerProfiles& profiles) {
    const auto* selection = dynamic_cast<const TSelectUserWindow*>(
        TMyWindowManager::Instance()->FindWindow(TSelectUserWindow::kWindowId));
    // A negative highlight means nothing is highlighted, so the store's current user is used.
    if (selection && selection->m_highlighted >= 0) return selection->m_highlighted;
    return profiles.Database().GetCurrentUser();
}

} // namespace

bool TMainMenu::s_firstShow = true;

TMainMenu::TMainMenu() : TClassicWindow(kMenuFile, true) {
    m_windowId = WindowId::MainMenu;
    m_deleteOnClose = true;
    if (TPlayerProfiles* profiles = GetPlayerProfiles()) profiles->LoadProgress();
    m_play = FindButton("main_play", true);
    m_help = FindButton("main_help", true);
    m_options = FindButton("main_options", true);
    m_exit = FindButton("main_exit", true);
    m_moreGames = FindButton("main_moregames", false);
    m_nameLabel = dynamic_cast<TSimpleTextImage*>(FindChild("namelbl"));
    // Cleared so the label stays blank until the first Update fills it.
    if (m_nameLabel) m_nameLabel->ClearText();
    m_notYou = FindChild("notyoulbl");
    if (m_notYou) m_notYou->SetListener(this);
    m_scene = LoadScene();
}

TMainMenu::~TMainMenu() = default;

TMyButton* TMainMenu::FindButton(const char* name, bool required) {
    auto* button = dynamic_cast<TMyButton*>(FindChild(name));
    if (button)
        button->m_alphaThreshold = kButtonThreshold;
    else if (required)
        KS50::WriteLog(FormatString("%s has no button \"%s\"", kMenuFile, name).c_str());
    return button;
}

std::unique_ptr<TRoom> TMainMenu::LoadScene() {
    auto scene = std::make_unique<TRoom>();
    scene->LoadFromFile(kSceneFile);
    scene->AfterLoad();
    return scene;
}

bool TMainMenu::Update(float dt) {
    const bool closed = TClassicWindow::Update(dt);
    // The shadow is dropped once its Update returns true, for example after the fade started by
    // OnHide.
    if (m_shadow && m_shadow->Update(dt)) m_shadow.reset();
    m_sceneUpdates.Update(*m_scene, dt);
    ShowPlayerName();
    // Before anything is played: a session whose values live in memory only
    // would otherwise lose its progress without a word.
    NotSavedNotice::Tell(this);
    // Runs after Tell, so a notice opened this frame is found by CheckPlayer, and the name dialog
    // waits until that notice closes.
    CheckPlayer();
    return closed;
}

void TMainMenu::ShowPlayerName() {
    if (!m_nameLabel) return;
    TPlayerProfiles* profiles = GetPlayerProfiles();
    if (!HasPlayers()) {
        m_nameLabel->ClearText();
        return;
    }
    m_nameLabel->SetText(profiles->GetUserName(PlayerToWelcome(*profiles)));
}

void TMainMenu::CheckPlayer() {
    if (!m_needPlayerCheck || HasPlayers()) return;
    const TMyWindowManager* manager = TMyWindowManager::Instance();
    if (manager->FindWindow(TUserNameWindow::kWindowId) ||
        manager->FindWindow(TSelectUserWindow::kWindowId) ||
        manager->FindWindow(NotSavedNotice::kWindowId))
        return;
    // The flag is cleared only when the dialog actually opens. The check therefore waits while any
    // of the three windows is open, and it opens the name dialog at most once for this menu.
    m_needPlayerCheck = false;
    ShowUserNameWindow(this);
}

void TMainMenu::DrawSelf() {
    TClassicWindow::DrawSelf();
    m_scene->Draw();
}

void TMainMenu::DrawOver() {
    if (m_shadow) m_shadow->Draw();
}

void TMainMenu::OnShow() {
    TClassicWindow::OnShow();
    // s_firstShow is static, so only the first menu shown in the run plays the game-name sound.
    if (s_firstShow) {
        PlayGameSound("gamename");
        s_firstShow = false;
    }
    TSoundSystem* sounds = TSoundSystem::Instance();
    // Music that is already playing is left alone, so returning from the map does not restart the
    // track.
    if (!sounds->IsMusicPlaying("mainmenu")) sounds->PlayMusic("mainmenu");
}

void TMainMenu::OnClick(int, TMyWindow*, int, TMyButton* button) {
    TMyWindowManager* manager = TMyWindowManager::Instance();
    // Clicks that carry no button are ignored.
    if (!button) return;
    if (button == m_play)
        Play();
    else if (button == m_options)
        manager->AddDialog(new TOptionsWindow(this));
    else if (button == m_help)
        manager->AddDialog(new THelpWindow(this));
    else if (button == m_exit)
        manager->AddDialog(new TMessageBoxOkCancelWindow(this, "quit", "sureexit", kExitBoxId));
    else if (button == m_moreGames)
        ShowScreen(new TMoreGamesWindow());
}

void TMainMenu::Play() {
    if (!HasPlayers()) {
        ShowUserNameWindow(this);
        return;
    }
    TProgress& progress = TProgress::Instance();
    progress.m_modeIndex = 0;
    // A player who has started a level once goes to the map with their progress kept. Otherwise
    // StartNewGame resets the progress first.
    if (progress.Current().m_levelStartedOnce)
        ShowScreen(new TMapWindow());
    else
        StartNewGame();
}

void TMainMenu::StartNewGame() {
    TProgress::Instance().m_modeIndex = 0;
    TBoardMahjong::Instance()->background.Reset();
    // The reset happens before the map is built, so the map shows the fresh progress.
    if (TPlayerProfiles* profiles = GetPlayerProfiles()) profiles->ResetProgress();
    ShowScreen(new TMapWindow());
}

void TMainMenu::OnResult(TFlyWindow* dialog, int id, int result) {
    if (result != kConfirmed) return;
    if (id == kExitBoxId) {
        if (KS50::TPlatform* platform = KS50::TPlatform::Instance()) platform->Quit(0);
    } else if (id == TUserNameWindow::kWindowId) {
        TPlayerProfiles* profiles = GetPlayerProfiles();
        auto* names = dynamic_cast<TUserNameWindow*>(dialog);
        // Nothing is created when the store is missing or the dialog is not a TUserNameWindow.
        if (!profiles || !names) return;
        profiles->CreateUser(names->GetTypedName());
        // Progress is loaded after the user is created; StartNewGame then resets it and opens the
        // map.
        profiles->LoadProgress();
        StartNewGame();
    }
}

void TMainMenu::OnShow(TFlyWindow*, int) {
    // Each dialog show makes a new shadow, which replaces any shadow still fading from the
    // previous dialog.
    m_shadow = std::make_unique<TShadow>();
    m_shadow->FadeIn(kShadowAlpha);
}

void TMainMenu::OnHide(TFlyWindow*, int) {
    if (m_shadow) m_shadow->FadeOut();
}

void TMainMenu::OnMouseUp(TMyWindow* window, int, int, int) {
    // Only a release on "notyoulbl" opens the selection; any other window is ignored.
    if (window == m_notYou && m_notYou)
        TMyWindowManager::Instance()->AddDialog(new TSelectUserWindow(this));
}
