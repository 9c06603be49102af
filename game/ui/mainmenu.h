#pragma once
// The main menu: "ui/mainmenu.xml" over the animated scene "mainmenu.xml".
// From it the player starts or continues the game, opens the options, the
// help, the player selection or the more-games screen, or quits after a
// confirmation. It opens the player-name dialog by itself while the store
// has no player, and darkens behind every dialog it listens to.

#include <memory>

#include "game/scenes/heldupdates.h"
#include "game/ui/classicwindow.h"
#include "game/ui/flywindowlistener.h"
#include "game/ui/mywindowlistener.h"

class TMyButton;
class TRoom;
class TShadow;
class TSimpleTextImage;

class TMainMenu : public TClassicWindow, public TFlyWindowListener, public TMyWindowListener {
public:
    // The exit confirmation's window id.
    static constexpr int32_t kExitBoxId = 20;
    static constexpr float kShadowAlpha = 0.6f;
    // True until the first show of the run, which plays "gamename".
    static bool s_firstShow;

    // Loads the file, reloads the current player's progress and the scene.
    TMainMenu();
    ~TMainMenu() override;

    using TClassicWindow::OnHide;
    using TClassicWindow::OnMouseUp;
    using TClassicWindow::OnShow;

    // The window, the shadow, the scene, the name label and the player check.
    // The scene's updates are held until its picture would move a pixel:
    // its slow motion is drawn at a lower rate, and the frames between
    // repeat the last one.
    bool Update(float dt) override;
    void DrawSelf() override;
    void DrawOver() override;
    void OnShow() override;

    void OnClick(int parentId, TMyWindow* parent, int id, TMyButton* button) override;
    void OnResult(TFlyWindow* dialog, int id, int result) override;
    void OnShow(TFlyWindow* dialog, int id) override;
    void OnHide(TFlyWindow* dialog, int id) override;
    // "notyoulbl" opens the player selection.
    void OnMouseUp(TMyWindow* window, int x, int y, int button) override;

    // Mode 0, a fresh background, the progress reset, then the map.
    void StartNewGame();

    std::unique_ptr<TRoom> m_scene;
    HeldUpdates m_sceneUpdates;
    TMyButton* m_play = nullptr;
    TMyButton* m_help = nullptr;
    TMyButton* m_options = nullptr;
    TMyButton* m_exit = nullptr;
    TMyButton* m_moreGames = nullptr;
    TSimpleTextImage* m_nameLabel = nullptr;
    TMyWindow* m_notYou = nullptr;
    std::unique_ptr<TShadow> m_shadow;
    bool m_needPlayerCheck = true;

private:
    // The named button with its hit threshold; null, with one log line when
    // it is required, when the file has none.
    TMyButton* FindButton(const char* name, bool required);
    // The name of the player who is current once an open player selection
    // closes, so that it follows the selection's highlight.
    void ShowPlayerName();
    void CheckPlayer();
    void Play();
    // Makes the scene of "mainmenu.xml", loaded and prepared; never entered.
    static std::unique_ptr<TRoom> LoadScene();
};
