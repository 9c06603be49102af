#pragma once
// The in-game menu the board opens: options, help, quit, continue and replay,
// and a chooser for the tile set of the running game type. It hides itself
// while its options, help or quit dialog is open; a tile set chosen here is
// applied to the running game when the menu closes and kept for the player.

#include <cstdint>
#include <string>

#include "game/ui/flywindow.h"
#include "game/ui/flywindowlistener.h"

class GameTypeSettings;
class TBoardMahjong;

class TGameMenuWindow : public TFlyWindow, public TFlyWindowListener {
public:
    // Button ids.
    static constexpr int32_t kOptions = 1, kHelp = 2, kMainMenu = 3, kResume = 4, kRestart = 5,
                             kPreviousSet = 6, kNextSet = 7;
    // Results of the quit confirmation.
    static constexpr int32_t kQuitProgram = 1, kQuitToMenu = 2, kQuitCancel = 3, kQuitGiveUp = 4;

    // Loads the file, id 10; lays out the menu buttons and sets up the chooser
    // for the board's game type.
    TGameMenuWindow(const std::string& path, TFlyWindowListener* listener);

    void OnClick(int parentId, TMyWindow* parent, int id, TMyButton* button) override;
    // A chosen tile set other than the first one becomes current, is kept
    // for the player and is applied to the running game, by a paid shuffle
    // when the game type asks for one; then the menu flies out.
    void SetResult(int32_t result) override;
    // The dialog, then the chosen tile set's preview.
    void DrawSelf() override;
    // The sub-dialogs' results.
    void OnResult(TFlyWindow* window, int id, int result) override;

    // Whether "next" and "prev" are offered.
    bool ChooserShown() const;

    const GameTypeSettings* m_settings = nullptr;
    int32_t m_previewX = 0, m_previewY = 0;
    int32_t m_chosen = 0, m_initial = 0;

private:
    TBoardMahjong* Board() const;
    void ArrangeButtons();
    void SetUpChooser();
    void UpdateChooser();
    // Hidden, with the dialog over it.
    void OpenOver(TFlyWindow* dialog);
    void ApplyChosenTileset();
};
