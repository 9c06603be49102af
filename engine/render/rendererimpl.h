#pragma once
// The renderer's device half. For now: the screen size, the device events and
// the mouse position in client pixels; device state comes with the renderer.

#include <cstdint>

namespace KS50 {

class TRendererImpl {
public:
    static void SetScreenSize(int32_t width, int32_t height);
    // 0 reset finished, 1 reset, 2 created, 3 destroyed, 4 lost.
    static void OnDeviceEvent(int32_t event);
    // False while the device is lost.
    static bool IsDeviceReady();
    static void GetMousePosition(int32_t& x, int32_t& y);
};

} // namespace KS50
