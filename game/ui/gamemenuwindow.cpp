/*
 * The in-game menu window stacks its buttons in a column inside the "gamemenu_box" box and sets up
 * a tile-set chooser from the settings of the board's game type. Options, help and quit clicks
 * hide the menu and open a dialog over it; OnResult shows it again or closes it. The chooser keeps
 * two indices into the game type's tile-set list: m_chosen, moved by next and prev, and m_initial,
 * the set the menu opened with. SetResult compares the two when the menu closes and applies the
 * chosen set only if they differ.
 */
#include "game/ui/gamemenuwindow.h"

#include <algorithm>

#include "engine/app/platform.h"
#include "game/board/boardmahjong.h"
#include "game/player/playerprofiles.h"
#include "game/player/progress.h"
#include "game/player/stages.h"
#include "game/layout/tilesets.h"
#include "game/ui/helpwindow.h"
#include "game/ui/mywindowmanager.h"
#include "game/ui/optionswindow.h"
#include "game/ui/uibasebox.h"
#include "game/ui/uiinfoholder.h"
#include "game/ui/windowcolumn.h"
#include "game/ui/windowids.h"

namespace {

// This order is the order of the buttons down the column; a name with no matching child is left
// out.
constexpr const char* kMenuButtons[] = {"gamemenu_options", "gamemenu_help", "gamemenu_quit",
                                        "gamemenu_continue", "gamemenu_replay"};

} // namespace

// The board that opened the menu, as its listener.
TBoardMahjong* TGameMenuWindow::Board() const {
    // When the listener is not a board, including a null listener, the board singleton is used.
    auto* board = dynamic_cast<TBoardMahjong*>(m_flyListener);
    return board ? board : TBoardMahjong::Instance();
}

TGameMenuWindow::TGameMenuWindow(const std::string& path, TFlyWindowListener* listener)
    : TFlyWindow(true, path, listener) {
    m_windowId = WindowId::GameMenu;
    ArrangeButtons();
    // The preview offset is relative to the dialog and is used by DrawSelf; without a "preview"
    // box it stays 0,0.
    if (const TUIBaseBox* preview = m_ownHolder ? m_ownHolder->Find("preview") : nullptr) {
        m_previewX = preview->x;
        m_previewY = preview->y;
    }
    SetUpChooser();
}

void TGameMenuWindow::ArrangeButtons() {
    // Without the box the buttons keep the positions their file gives them.
    const TUIBaseBox* box = m_ownHolder ? m_ownHolder->Find("gamemenu_box") : nullptr;
    if (!box) return;
    TWindowColumn column;
    column.x = box->x;
    column.y = box->y;
    column.width = box->width;
    column.height = box->height;
    for (const char* name : kMenuButtons)
        if (TMyWindow* button = FindChild(name)) column.windows.push_back(button);
    column.Arrange();
}

void TGameMenuWindow::SetUpChooser() {
    // Settings can be missing; then both chooser buttons are hidden and m_chosen stays 0.
    m_settings = TStages::Instance().FindGameTypeSettings(Board()->gameType);
    for (const char* name : {"next", "prev"})
        if (TMyWindow* button = FindChild(name)) button->SetVisible(ChooserShown());
    if (m_settings) {
        const Tileset* current = TTilesets::Current();
        const std::vector<std::string>& sets = m_settings->m_tilesets;
        // The chooser starts on the running tile set, for example index 1 of {"a","b","c"} when
        // "b" is current; an unlisted or missing current set gives 0.
        const auto found =
            current ? std::find(sets.begin(), sets.end(), current->name) : sets.end();
        m_chosen = found == sets.end() ? 0 : static_cast<int32_t>(found - sets.begin());
    }
    m_initial = m_chosen;
    UpdateChooser();
}

bool TGameMenuWindow::ChooserShown() const {
    return m_settings && !m_settings->m_tilesets.empty() && m_settings->m_canChange;
}

void TGameMenuWindow::UpdateChooser() {
    // A list of three sets gives a last index of 2. Missing settings give 0 and an empty list
    // gives -1, and either way both buttons end up disabled at m_chosen 0.
    const int32_t last = m_settings ? static_cast<int32_t>(m_settings->m_tilesets.size()) - 1 : 0;
    if (TMyWindow* next = FindChild("next")) next->m_disabled = m_chosen >= last;
    if (TMyWindow* prev = FindChild("prev")) prev->m_disabled = m_chosen <= 0;
}

void TGameMenuWindow::OnClick(int, TMyWindow*, int id, TMyButton*) {
    // The click is kept so that closing through the quit dialog can report it, kMainMenu, as the
    // menu's result.
    m_result = id;
    switch (id) {
    case kOptions:
        return OpenOver(new TOptionsWindow(this));
    case kHelp:
        return OpenOver(new THelpWindow(this));
    case kMainMenu: {
        auto* quit = new TFlyWindow(true, "ui/quitgame.xml", this);
        quit->m_windowId = WindowId::QuitGame;
        return OpenOver(quit);
    }
    case kPreviousSet:
        // Stops at the first set.
        m_chosen = std::max(m_chosen - 1, 0);
        return UpdateChooser();
    case kNextSet:
        // Stops at the last set; with three sets and m_chosen 2, min(3, 2) keeps it at 2.
        if (m_settings)
            m_chosen =
                std::min(m_chosen + 1, static_cast<int32_t>(m_settings->m_tilesets.size()) - 1);
        return UpdateChooser();
    default:
        // Resume, restart and any other id close the menu with that id.
        SetResult(id);
    }
}

void TGameMenuWindow::OpenOver(TFlyWindow* dialog) {
    SetVisible(false);
    TMyWindowManager::Instance()->AddDialog(dialog);
}

void TGameMenuWindow::OnResult(TFlyWindow*, int id, int result) {
    // Closing options or help just brings the menu back.
    if (id != WindowId::QuitGame) return SetVisible(true);
    switch (result) {
    case kQuitProgram:
        if (KS50::TPlatform* platform = KS50::TPlatform::Instance()) platform->Quit(0);
        return;
    case kQuitToMenu:
        return SetResult(m_result);
    case kQuitCancel:
        return SetVisible(true);
    case kQuitGiveUp:
        // Giving up marks the level as no longer in progress before the menu closes.
        TProgress::Instance().Current().m_levelInProgress = false;
        return SetResult(m_result);
    default:
        return;
    }
}

void TGameMenuWindow::SetResult(int32_t result) {
    // The choice is compared with the one the menu opened with (m_initial), not with index 0. It
    // is applied before the base class closes the menu.
    if (m_chosen != m_initial) ApplyChosenTileset();
    TFlyWindow::SetResult(result);
}

// The chosen set becomes the initial one, so that a second close applies
// nothing; the player keeps it for the levels and runs to come.
void TGameMenuWindow::ApplyChosenTileset() {
    m_initial = m_chosen;
    // m_settings is set here: without it neither chooser click can move m_chosen off its starting
    // 0.
    const std::string& name = m_settings->m_tilesets[static_cast<size_t>(m_chosen)];
    TTilesets::SelectByName(name);
    TBoardMahjong* board = Board();
    // The choice is stored per game type, only when profiles exist.
    if (TPlayerProfiles* profiles = GetPlayerProfiles())
        profiles->StoreTileset(board->gameType, name);
    // The game type either has the board reshuffle, or keeps the layout and gives its tiles the
    // new set's entries.
    if (m_settings->m_needReshuffle) {
        board->OnShuffle();
    } else if (Tileset* current = TTilesets::Current()) {
        board->ActiveLayout().ApplyTileset(current->entries);
    }
}

void TGameMenuWindow::DrawSelf() {
    TFlyWindow::DrawSelf();
    if (!ChooserShown()) return;
    // An unknown name in the list means no preview is drawn.
    Tileset* chosen = TTilesets::FindByName(m_settings->m_tilesets[static_cast<size_t>(m_chosen)]);
    if (!chosen) return;
    // The preview follows the dialog, offset by the "preview" box.
    chosen->preview.SetPosition(GetX() + m_previewX, GetY() + m_previewY, true);
    chosen->preview.Draw(DrawAlpha());
}
