#pragma once
// The room screen in which a level is played. It holds no game logic: it
// hosts the game of the current level (the board for mahjong levels), starts
// the level when shown, stops the game when hidden, and hands the game the
// frames, the drawing and the input.

#include "game/board/gamebase.h"
#include "game/ui/classicwindow.h"

class TRoomWindow : public TClassicWindow, public TGameBaseListener {
public:
    // From the "board" description, id 4, deleted on close.
    TRoomWindow();
    // The game forgets the room as its listener.
    ~TRoomWindow() override;

    // Visible, the classic fade-in, then the level.
    void Show() override;
    // Stops the game, then hides.
    void Hide() override;
    // The game first; the children only while no dialog is open over it.
    // Never reports the room closed.
    bool Update(float dt) override;
    void DrawSelf() override;
    void DrawOver() override;
    void OnMouseMove(int x, int y) override;
    void OnMouseDown(int x, int y, int button) override;
    void OnMouseUp(int x, int y, int button) override;
    // Goes to the game's key handler and counts as taken.
    bool OnKeyUp(int key) override;
    // The level after the record's one, in the next city past a city's last
    // level; after the last city the map instead.
    void OnNextLevel(TGameBase* game) override;
    // The map comes back.
    void OnLevelNotStarted(TGameBase* game) override;

    // Hosts the game of the record's level. A level of a kind without a game
    // is refused, and the map comes back.
    void StartLevel();

    TGameBase* m_game = nullptr;

protected:
    // The game that plays mahjong levels: the board.
    virtual TGameBase* MahjongGame();

private:
    // The map through the shadow fader, once no fader runs.
    void LeaveForMap();

    bool m_leaveForMap = false;
};
