#pragma once
// The input and window events handed to the game's event callback.

#include <cstdint>
#include <memory>

namespace KS50 {

// Event types; the numbers reach the game.
namespace TEventType {
constexpr int32_t Quit = 0;
constexpr int32_t LeftButtonDown = 1; // also a double click
constexpr int32_t OtherButton = 2;    // param: TButtonParam
constexpr int32_t LeftButtonUp = 3;
constexpr int32_t MouseMove = 4;
constexpr int32_t MouseLeave = 5;
constexpr int32_t MouseHover = 6;
constexpr int32_t KeyDown = 7; // param: engine key code
constexpr int32_t KeyUp = 8;
constexpr int32_t Character = 9;   // param: code point
constexpr int32_t Activation = 12; // param: 1 active, 0 inactive
constexpr int32_t FullScreen = 13; // param: 1 full screen, 0 windowed
} // namespace TEventType

// Parameters of OtherButton events.
namespace TButtonParam {
constexpr int32_t RightUp = 0, RightDown = 1, MiddleUp = 2, MiddleDown = 3, Extra1Down = 4,
                  Extra2Down = 5, WheelAway = 6, WheelTowards = 7;
} // namespace TButtonParam

// Modifier bits; mouse events carry only Shift and Ctrl.
namespace TModifier {
constexpr int32_t Shift = 1, Ctrl = 2, Alt = 4, Extended = 8;
} // namespace TModifier

struct TPlatformEvent {
    int32_t type = 0;
    int32_t param = 0;
    int32_t x = 0, y = 0; // client pixels
    int32_t modifiers = 0;
    std::shared_ptr<void> attachment; // empty for every event the platform posts
};

} // namespace KS50
