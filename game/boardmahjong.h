#pragma once
// The board screen. For now only its singleton pointer, which nothing fills.

class TBoardMahjong {
public:
    // The board, or null while there is none.
    static TBoardMahjong* Instance();
    // Deletes the board when there is one.
    static void Destroy();
};
