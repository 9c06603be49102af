#pragma once
// Window ids by which the game window manager finds its windows.

namespace WindowId {
constexpr int Room = 4;
constexpr int MainMenu = 5;
constexpr int Pause = 304;
constexpr int Help = 333;
} // namespace WindowId
