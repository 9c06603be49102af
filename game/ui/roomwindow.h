#pragma once
// The room screen that hosts the game of the current level (the board for
// mahjong levels): it starts the game when shown, stops it when hidden, and
// hands it the frames and the input.

#include "game/gamebase.h"
#include "game/ui/mywindow.h"

class TRoomWindow : public TMyWindow, public TGameBaseListener {
public:
    TRoomWindow();

    void OnShow() override;
    void OnHide() override;
    // The game first; the children only while no dialog is open over it.
    bool Update(float dt) override;
    void DrawSelf() override;
    void DrawOver() override;
    void OnMouseMove(int x, int y) override;
    void OnMouseDown(int x, int y, int button) override;
    void OnMouseUp(int x, int y, int button) override;
    bool OnKeyDown(int key) override;
    // The next level of the progress record, saved, then the game again.
    void OnGameNext(TGameBase* game) override;

    TGameBase* m_game = nullptr;

private:
    // The game for the level the progress record points at, or null.
    TGameBase* ChooseGame();
};
