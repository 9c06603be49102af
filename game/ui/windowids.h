#pragma once
// Window ids by which the game window manager finds its windows.

namespace WindowId {
constexpr int Room = 4;
constexpr int MainMenu = 5;
constexpr int GameMenu = 10;
constexpr int QuitGame = 44;
constexpr int LevelName = 77;
constexpr int NoMoves = 102;
constexpr int LevelComplete = 111;
constexpr int Pause = 304;
constexpr int RewardTip = 306;
constexpr int Help = 333;
} // namespace WindowId
