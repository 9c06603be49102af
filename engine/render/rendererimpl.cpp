#include "rendererimpl.h"

#include "platform/frame/framelayer.h"

namespace KS50 {

namespace {
bool g_deviceReady = false;
} // namespace

void TRendererImpl::SetScreenSize(int32_t, int32_t) {}

void TRendererImpl::OnDeviceEvent(int32_t event) {
    if (event == 0) g_deviceReady = true;
    if (event == 3 || event == 4) g_deviceReady = false;
}

bool TRendererImpl::IsDeviceReady() { return g_deviceReady; }

void TRendererImpl::GetMousePosition(int32_t& x, int32_t& y) {
    x = y = 0;
    platform::FrameLayer::Get().GetMousePosition(x, y);
}

} // namespace KS50
