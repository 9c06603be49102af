/*
 * Owns the single board through a file-local pointer: Instance hands out the raw pointer and
 * Destroy deletes the board.
 */
#include "game/boardmahjong.h"

#include <memory>

#include "game/standincalls.h"

namespace {
std::unique_ptr<TBoardMahjong> g_board;
} // namespace

TBoardMahjong* TBoardMahjong::Instance() {
    return g_board.get();
}

void TBoardMahjong::Destroy() {
    NoteStandInCall("TBoardMahjong::Destroy");
    g_board.reset();
}
