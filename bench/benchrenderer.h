#pragma once
// The renderer on a real GL window, set up the way the drawing benchmarks use it.

#include <cstdint>

namespace KS50 {
class TRenderer;
}

namespace benchsupport {

// Opens the window and device with a back buffer of the size and gives the
// renderer the whole of it, with the draw cache on; aborts when either the
// window or the device cannot be made, since nothing could be measured.
KS50::TRenderer* OpenBenchRenderer(int32_t width, int32_t height);

} // namespace benchsupport
