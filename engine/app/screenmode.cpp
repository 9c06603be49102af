// Screen modes, the per-frame steps and the device events of the platform data.

#include "engine/app/platformdata.h"

#include "engine/app/platform.h"
#include "engine/app/startupstages.h"
#include "engine/assets/assetmanager.h"
#include "engine/assets/loader.h"
#include "engine/base/log.h"
#include "engine/base/settingkeys.h"
#include "engine/base/settingsmap.h"
#include "engine/render/dxtexturedata.h"
#include "engine/render/qxminivecdraw.h"
#include "engine/render/renderer.h"
#include "engine/render/rendererdata.h"
#include "engine/render/rendererimpl.h"
#include "engine/sound/soundmanager.h"
#include "platform/frame/cursor.h"
#include "platform/frame/framelayer.h"
#include "platform/gpu/device.h"

namespace KS50 {

namespace {

constexpr uint32_t kRepaintTimer = 0;
constexpr uint32_t kRepaintPeriodMs = 250;

// The back buffer takes the desktop's aspect when it differs by more than 0.05.
void WidenForLetterbox(TPlatformData& data) {
    int32_t desktopWidth = 0, desktopHeight = 0;
    platform::FrameLayer::Get().GetDesktopResolution(desktopWidth, desktopHeight);
    if (desktopWidth <= 0 || desktopHeight <= 0) return;
    const float difference =
        static_cast<float>(static_cast<double>(desktopWidth) / desktopHeight) -
        static_cast<float>(static_cast<double>(data.m_requestedWidth) / data.m_requestedHeight);
    const auto width = static_cast<uint32_t>(data.m_requestedWidth);
    const auto height = static_cast<uint32_t>(data.m_requestedHeight);
    if (difference > 0.05f)
        data.m_backBufferWidth = static_cast<int32_t>(desktopWidth * height / desktopHeight);
    else if (difference < -0.05f)
        data.m_backBufferHeight = static_cast<int32_t>(desktopHeight * width / desktopWidth);
}

// The platform layer has logged why a window could not be made.
bool CreateWindowOnce() {
    platform::FrameLayer& frame = platform::FrameLayer::Get();
    if (frame.HasWindow()) return true;
    const KString title = GetSetting(SettingKeys::WindowTitle, "Kestrel Application");
    if (frame.CreateMainWindow(title.CStr(), platform::DefaultWindowPosition,
                               platform::DefaultWindowPosition))
        return true;
    frame.PostQuitMessage(-1);
    return false;
}

// Creates or resets the device, lowering the multisample level by 2 until one
// works. A first device that cannot be made at any level ends the run with -1
// (the platform layer or the acceptance rules have logged why); a later mode
// change that fails leaves the frame layer retrying a lost device.
void CreateDevice(const TPlatformData& data, bool fullScreen, int32_t multisample) {
    platform::FrameLayer& frame = platform::FrameLayer::Get();
    platform::DeviceSettings settings;
    settings.backBufferWidth = data.m_backBufferWidth;
    settings.backBufferHeight = data.m_backBufferHeight;
    settings.windowed = !fullScreen;
    settings.waitForVerticalBlank = fullScreen || GetSettingBool(SettingKeys::VsyncWinMode);
    const bool hadDevice = frame.HasDevice();
    for (int32_t level = multisample;; level -= 2) {
        settings.multisample = level == 2 || level == 4 || level == 6 ? level : 0;
        const bool created = frame.CreateDevice(settings);
        if ((created && frame.GetDeviceSettings().multisample == level) || level <= 0) break;
    }
    if (hadDevice || frame.HasDevice()) return;
    WriteLog(KString::Printf("SetScreenMode: no device for %dx%d %s; ending with -1",
                             settings.backBufferWidth, settings.backBufferHeight,
                             fullScreen ? "full screen" : "windowed"));
    frame.PostQuitMessage(-1);
}

void SetSoundPaused(bool paused) {
    if (TSoundManager* sound = TSoundManager::Instance()) sound->SetPaused(paused);
}

} // namespace

void TPlatformData::SetScreenMode(int32_t width, int32_t height, bool fullScreen, bool letterbox,
                                  int32_t multisample) {
    if (!fullScreen && !GetSettingBool(SettingKeys::AlwaysAllowWindowed) &&
        !FitsDesktop(width, height))
        fullScreen = true;
    m_requestedWidth = m_backBufferWidth = width;
    m_requestedHeight = m_backBufferHeight = height;
    m_letterbox = letterbox;
    if (fullScreen && letterbox) WidenForLetterbox(*this);
    platform::FrameLayer& frame = platform::FrameLayer::Get();
    const bool first = !frame.HasDevice();
    if (first) LogStartupStage("screen mode asked for");
    if (!CreateWindowOnce()) return;
    TRendererImpl::SetScreenSize(width, height);
    CreateDevice(*this, fullScreen, multisample);
    if (first) LogStartupStage("window and device made");
    m_fullScreen = !frame.GetDeviceSettings().windowed;
    m_multisample = frame.GetDeviceSettings().multisample;
    TRendererImpl::SetScreenSize(width, height);
    frame.GetBackBufferSize(m_backBufferWidth, m_backBufferHeight);
    frame.SetTimer(kRepaintTimer, kRepaintPeriodMs);
}

void TPlatformData::OnFrameMove(float elapsedSeconds) {
    DispatchEvents();
    if (m_update) m_update(elapsedSeconds);
    // Finished-sound callbacks come every second frame.
    if (m_frameMoveCount == 1) {
        m_frameMoveCount = 0;
        if (TSoundManager* sound = TSoundManager::Instance()) sound->DispatchCallbacks();
    } else {
        ++m_frameMoveCount;
    }
}

void TPlatformData::OnFrameRender() {
    // Black borders around a letterboxed game, and around one whose window the
    // window system made larger than its screen mode.
    const bool windowDiffers =
        m_backBufferWidth != m_requestedWidth || m_backBufferHeight != m_requestedHeight;
    if ((m_fullScreen && m_letterbox) || windowDiffers) TRendererImpl::ClearBackBuffer();
    if (m_render) m_render();
}

void TPlatformData::OnDeviceCreated() {
    TDxTextureData::ChooseFormats(platform::FrameLayer::Get().GetDeviceCaps());
    TRendererImpl::OnDeviceEvent(TDeviceEvent::Created);
}

void TPlatformData::OnDeviceReset() {
    // The back buffer may have come out at another size than was asked for:
    // the letterbox offset follows it before the renderer sends its viewport again.
    platform::FrameLayer::Get().GetBackBufferSize(m_backBufferWidth, m_backBufferHeight);
    if (TLoader* loader = TLoader::Instance()) loader->AbortCurrent();
    TRendererImpl::OnDeviceEvent(TDeviceEvent::Reset);
    TRenderer* renderer = TRenderer::Instance();
    TMutexLock frame(&TRendererData::Instance()->frameMutex);
    SetActive(true);
    TDxTextureData::ChooseFormats(platform::FrameLayer::Get().GetDeviceCaps());
    m_assetManager->RestoreAll();
    TRendererImpl::OnDeviceEvent(TDeviceEvent::ResetFinished);
    renderer->SetOption("initcache", "1");
    if (TQxMiniVecDraw* drawer = TQxMiniVecDraw::Existing()) drawer->CalibrateText();
    SetCursorTexture(m_cursorTexture, m_cursorHotX, m_cursorHotY);
}

void TPlatformData::SetCursorTexture(const TTextureRef& texture, int32_t hotX, int32_t hotY) {
    m_cursorTexture = texture;
    m_cursorHotX = hotX, m_cursorHotY = hotY;
    if (texture)
        TRendererImpl::SetCursor(texture, hotX, hotY);
    else
        platform::SetArrowCursor();
    platform::FrameLayer::Get().ShowCursor(m_cursorVisible);
}

void TPlatformData::OnDeviceLost() {
    m_deviceLostPause = false;
    ApplySoundPause();
    TRendererImpl::OnDeviceEvent(TDeviceEvent::Lost);
    // The frame layer's own shutdown comes after the manager is gone.
    if (m_assetManager) m_assetManager->ReleaseAll();
}

void TPlatformData::OnDeviceDestroyed() {
    TRendererImpl::OnDeviceEvent(TDeviceEvent::Destroyed);
    if (m_assetManager) m_assetManager->ReleaseAll();
}

void TPlatformData::OnFrameDeviceLost() {
    if (!m_active) return;
    m_deviceLostPause = true;
    ApplySoundPause();
}

void TPlatformData::ApplySoundPause() {
    SetSoundPaused(!m_active || m_deviceLostPause);
}

} // namespace KS50
