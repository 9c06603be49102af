#pragma once
// The bare room screen the board tests play in: the board's buttons and
// labels are made as its children.

#include <memory>

#include "game/ui/mywindow.h"
#include "game/ui/mywindowmanager.h"
#include "game/ui/windowids.h"

namespace boardtest {

// Shows a bare room at once and makes the board's buttons and labels in it.
template <class Board> std::unique_ptr<Board> MakeBoardInRoom(TMyWindow*& room) {
    room = new TMyWindow();
    room->m_windowId = WindowId::Room;
    room->SetGeometry(0, 0, 1024, 768);
    TMyWindowManager::Instance()->ShowScreen(room, false, 0);
    auto board = std::make_unique<Board>();
    board->CreateButtons();
    board->CreateLabels();
    return board;
}

// Frees the window manager, and the room with it when a screen change
// without a fader has handed the room back to its maker.
inline void FreeManagerAndRoom(TMyWindow* room) {
    const bool handedBack = !TMyWindowManager::Instance()->Contains(room, true);
    TMyWindowManager::FreeInstance();
    if (handedBack) delete room;
}

} // namespace boardtest
