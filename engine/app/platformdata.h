#pragma once
// The operating-system side of the platform: names, folders, the single
// instance, device acceptance, the system specs report and the reactions to
// setting changes. One per process, created by the run entry.

#include <cstdint>
#include <memory>
#include <utility>

#include "engine/base/kstring.h"
#include "engine/base/mersennetwister.h"

namespace platform {
class SingleInstance;
struct DeviceCaps;
struct DeviceSettings;
} // namespace platform

namespace KS50 {

class TPlatformData {
public:
    // Records names and folders; unless allowMultiple, ends the process with
    // code 0 after asking an already running copy to come to the front.
    TPlatformData(const char* commandLine, int32_t showCommand, bool allowMultiple);
    ~TPlatformData();
    TPlatformData(const TPlatformData&) = delete;
    TPlatformData& operator=(const TPlatformData&) = delete;

    void OnSettingChanged(const KString& key, const KString& value);
    // Half the difference between back-buffer and requested size; (0, 0) when negative.
    std::pair<int32_t, int32_t> GetLetterboxOffset() const;
    KString GetGameName() const { return m_gameName; }
    KString GetVersion() const { return m_version; }
    void SetDialogBoxMode(bool on);

    int32_t m_showCommand = 0;
    bool m_hosted = false;
    bool m_hostTest = false;
    float m_viewportScale = 1.0f;
    bool m_cursorVisible = true;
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
    bool m_dialogBoxMode = false;  // read after event dispatch

private:
    void EnforceSingleInstance(const KString& instanceName);

    std::unique_ptr<platform::SingleInstance> m_singleInstance;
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

// The program's name for itself: its path, lower-cased, without separators.
KString InstanceNameOf(const KString& programPath);
// The command line the run started with (process-wide, set by the platform data).
const char* GetCommandLineText();
// The instance name followed by "_WNDCLASS".
const KString& GetWindowClassName();

} // namespace KS50
