#pragma once
// The operating-system side of the platform: names, folders, the single
// instance, device acceptance, the system specs report and the reactions to
// setting changes. One per process, created by the run entry.

#include <cstdint>
#include <deque>
#include <memory>
#include <utility>

#include "engine/app/platformevent.h"
#include "engine/base/kstring.h"
#include "engine/base/mersennetwister.h"
#include "engine/base/tasklist.h"
#include "engine/render/minivecfont.h"
#include "engine/render/platformscreen.h"
#include "engine/render/texture.h"

namespace platform {
class SingleInstance;
struct DeviceCaps;
struct DeviceSettings;
struct Message;
} // namespace platform

namespace KS50 {

class TAssetManager;
class TStringTable;
class TWindowManager;

// The game's callbacks.
using TInitFunction = bool (*)(const char* commandLine);
using TEventFunction = bool (*)(TPlatformEvent* event);
using TRenderFunction = void (*)();
using TUpdateFunction = void (*)(float elapsedSeconds);
using TShutdownFunction = void (*)();

// The position that stands for "where the cursor is now".
constexpr int32_t kCurrentCursorPosition = -10000;
// The modifiers that stand for "the keyboard's state now".
constexpr int32_t kCurrentModifiers = -1;

class TPlatformData : public TPlatformScreen {
public:
    // Records names and folders; unless allowMultiple, ends the process with
    // code 0 after asking an already running copy to come to the front.
    TPlatformData(const char* commandLine, int32_t showCommand, bool allowMultiple);
    ~TPlatformData() override;
    TPlatformData(const TPlatformData&) = delete;
    TPlatformData& operator=(const TPlatformData&) = delete;

    void OnSettingChanged(const KString& key, const KString& value);
    // Half the difference between back-buffer and requested size; (0, 0) when negative.
    std::pair<int32_t, int32_t> GetLetterboxOffset() const override;
    // The viewport scale; answers whether it applies, which it does when hosted.
    bool GetViewportScale(float& scale) const override;
    void SetViewportScale(float scale) override { m_viewportScale = scale; }
    void InvalidateWindows() override;
    TRect GetRootWindowRect() const override;
    KString GetGameName() const { return m_gameName; }
    KString GetVersion() const { return m_version; }
    void SetDialogBoxMode(bool on);

    // Events (platformevents.cpp). A position of kCurrentCursorPosition (or
    // null) means the cursor position; queued events wait for DispatchEvents,
    // others go to the game at once, and a false answer quits.
    void PostEvent(int32_t type, int32_t param, int32_t modifiers, const int32_t* position,
                   bool queued);
    void PostKeyEvent(int32_t virtualKey, bool down, int32_t modifiers, bool queued);
    void SetActive(bool active);
    void DispatchEvents();
    int64_t WindowProc(const platform::Message& message, bool& handled);

    // Screen and frames (screenmode.cpp).
    void SetScreenMode(int32_t width, int32_t height, bool fullScreen, bool letterbox,
                       int32_t multisample);
    void OnFrameMove(float elapsedSeconds);
    void OnFrameRender();
    void OnDeviceCreated();
    void OnDeviceReset();
    void OnDeviceLost();
    void OnDeviceDestroyed();
    void OnFrameDeviceLost();
    // Engine sound pauses exactly while inactive or paused for a lost device.
    void ApplySoundPause();

    // Remembers the cursor (for device resets) and shows it: the texture's
    // picture, or the system arrow without one.
    void SetCursorTexture(const TTextureRef& texture, int32_t hotX, int32_t hotY);

    TWindowManager* GetWindowManager() const { return m_windowManager.get(); }
    void DestroyWindowManager();
    TAssetManager* GetAssetManager() const { return m_assetManager.get(); }
    void DestroyAssetManager();
    TStringTable* GetStringTable() const { return m_stringTable.get(); }
    void DestroyStringTable();
    TTaskList& GetTaskList() { return m_taskList; }

    int32_t m_showCommand = 0;
    bool m_hosted = false;
    bool m_hostTest = false;
    float m_viewportScale = 1.0f;
    bool m_cursorVisible = true;
    TTextureRef m_cursorTexture; // empty: the system arrow
    int32_t m_cursorHotX = 0, m_cursorHotY = 0;
    bool m_active = true;
    bool m_deviceLostPause = false;
    KString m_assetFolder, m_programFolder, m_programPath, m_userFolder, m_commonFolder,
        m_desktopFolder, m_systemFolder, m_startupFolder;
    uint32_t m_startTime = 0;
    uint32_t m_pausedTime = 0;
    bool m_hoverArmed = false;
    bool m_leaveArmed = false;
    TMersenneTwister m_random;
    bool m_letterbox = false;
    int32_t m_requestedWidth = 0, m_requestedHeight = 0;
    int32_t m_backBufferWidth = 0, m_backBufferHeight = 0;
    uintptr_t m_hostWindow = 0;
    KString m_gameName, m_version, m_internalName;
    bool m_dialogBoxMode = false; // read after event dispatch
    TRenderFunction m_render = nullptr;
    TUpdateFunction m_update = nullptr;
    TEventFunction m_event = nullptr;
    TShutdownFunction m_shutdown = nullptr;
    int32_t m_multisample = 0;
    bool m_fullScreen = false;

private:
    void EnforceSingleInstance(const KString& instanceName);
    void HandleCharacter(const platform::Message& message);
    void HandleKey(const platform::Message& message);
    void HandleAltKey(const platform::Message& message);
    void HandleMouse(const platform::Message& message);
    void HandleButton(const platform::Message& message);

    std::unique_ptr<platform::SingleInstance> m_singleInstance;
    std::unique_ptr<TWindowManager> m_windowManager;
    std::unique_ptr<TAssetManager> m_assetManager;
    std::unique_ptr<TStringTable> m_stringTable;
    TMiniVecFontCache m_fontCache;
    TTaskList m_taskList;
    std::deque<TPlatformEvent> m_eventQueue;
    uint16_t m_highSurrogate = 0;
    int32_t m_frameMoveCount = 0;
};

// "exepath", "programdir" and "startupdir"; the first thing the settings load does.
void RecordStartupPaths();
// User, common and desktop folders, "-wd=", and the settings "userdata",
// "commondata" and "workingdir".
void SetupWorkingDirectories(TPlatformData& data, const KString& gameName);
// The frame layer's acceptance rules; the first failing one logs and rejects.
bool IsDeviceAcceptable(const platform::DeviceCaps& caps, const platform::DeviceSettings& settings);
// The shading-language version, major in the high byte (4.50 is 0x432); 0 without shaders.
int32_t ShaderVersionOf(const platform::DeviceCaps& caps);
// The system specs report: an XML text whose root is "specs".
KString BuildSpecs();

// Delivers an event to the game; false without a callback, a facade or a window manager.
bool CallEventFunction(TEventFunction function, TPlatformEvent* event);
// Whether a window of this client size fits the desktop work area.
bool FitsDesktop(int32_t width, int32_t height);
// Whether "-pq=" was given (host-managed mode).
bool IsHostManaged();

// The program's name for itself: its path, lower-cased, without separators.
KString InstanceNameOf(const KString& programPath);
// The command line the run started with (process-wide, set by the platform data).
const char* GetCommandLineText();
// The instance name followed by "_WNDCLASS".
const KString& GetWindowClassName();

} // namespace KS50
