/*
 * Builds and tears down the single platform data object and the process-wide state around it. The
 * constructor stores the command line in a file-level pointer, creates the window, asset and
 * string-table managers, and registers the object as the renderer's platform screen. It then reads
 * the start-up paths from settings and derives the instance and window-class names before
 * enforcing a single running copy. RecordStartupPaths must run before construction, because the
 * constructor reads the settings it writes. SetupWorkingDirectories must run after it, because it
 * reads the stored command line and the asset folder.
 */
#include "platformdata.h"

#include "engine/app/assetconnections.h"
#include "engine/app/mainloop.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/assets/assetmanager.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/base/settingkeys.h"
#include "engine/base/settingsmap.h"
#include "engine/base/timer.h"
#include "engine/base/userfolders.h"
#include "engine/files/stringtable.h"
#include "engine/render/rendererimpl.h"
#include "engine/script/modalwindow.h"
#include "engine/script/windowmanager.h"
#include "platform/frame/framelayer.h"
#include "platform/os/currentfolder.h"
#include "platform/os/errortext.h"
#include "platform/os/programpath.h"
#include "platform/os/singleinstance.h"

#ifndef QX_VERSION
#define QX_VERSION ""
#endif

namespace KS50 {

namespace {

// Capacity of the stack buffers that the folder queries fill, passed along with each buffer.
constexpr int32_t kFolderBufferSize = 260;
// How long a later copy waits for the first one to hear it.
constexpr int kKnockPatienceMs = 1000;

// Never null: the constructor turns a null command line into "", so strstr on it in the free
// functions below always has a valid text.
const char* g_commandLine = "";
// Set once by the constructor, before EnforceSingleInstance needs it for Acquire and KnockOnFirst;
// GetWindowClassName hands out a reference to it.
KString g_windowClassName;

// The text after "-wd=": a quoted folder up to the closing quote, else up to the first blank.
KString WorkingFolderSwitch(const char* commandLine) {
    // The first "-wd=" anywhere in the line counts; for -wd="My Games/x" -f the folder is My
    // Games/x, and for -wd=saves -f it is saves.
    const char* found = std::strstr(commandLine, "-wd=");
    if (!found) return KString();
    KString folder(found + 4);
    if (folder.At(0) == '"') {
        folder.Erase(0, 1);
        const int32_t quote = folder.FindChar('"');
        if (quote >= 0) folder.Erase(quote, -1);
    } else {
        const int32_t blank = folder.FindChar(' ');
        if (blank >= 0) folder.Erase(blank, -1);
    }
    return folder;
}

KString AppDataFolder(bool common, const KString& gameName) {
    char buffer[kFolderBufferSize];
    // A nonzero answer from the query means failure and yields an empty folder, which callers
    // treat as "not available".
    return GetAppDataFolder(common, gameName.CStr(), buffer, kFolderBufferSize) == 0
               ? KString(buffer)
               : KString("");
}

KString DesktopFolder() {
    char buffer[kFolderBufferSize];
    return GetDesktopFolder(buffer, kFolderBufferSize) == 0 ? KString(buffer) : KString("");
}

void RemoveTrailingSlash(KString& folder) {
    // Removes at most one '/', so a folder from RecordStartupPaths such as "/opt/game/" becomes
    // "/opt/game".
    if (folder.At(-1) == '/') folder.Erase(-1, 1);
}

bool HostedWithoutPq(const TPlatformData& data) {
    // Hosted, but without the host-managed "-pq=" switch; in this case SetupWorkingDirectories
    // keeps every folder at the program folder.
    return data.m_hosted && !IsHostManaged();
}

} // namespace

// ---- construction

TPlatformData::TPlatformData(const char* commandLine, int32_t showCommand, bool allowMultiple)
    : m_showCommand(showCommand) {
    // Stored first, because everything that later reads the command line goes through this
    // pointer.
    g_commandLine = commandLine ? commandLine : "";
    m_windowManager = std::make_unique<TWindowManager>();
    m_assetManager = std::make_unique<TAssetManager>();
    // Runs only once the asset manager exists.
    ConnectAssetHooks();
    m_stringTable = std::make_unique<TStringTable>();
    TRendererImpl::SetPlatformScreen(this);
    TMiniVecFontCache::SetInstance(&m_fontCache);
    // These three settings are written by RecordStartupPaths; if it has not run, they default to
    // "".
    m_programFolder = GetSetting("programdir", "");
    m_programPath = GetSetting("exepath", "");
    m_startupFolder = GetSetting("startupdir", "");

    // The class name must be set before EnforceSingleInstance, which passes it to the lock and to
    // the knock on a running copy.
    const KString instanceName = InstanceNameOf(m_programPath);
    g_windowClassName = instanceName + KString("_WNDCLASS");
    // May not return: a copy found running ends the process here.
    if (!allowMultiple) EnforceSingleInstance(instanceName);

    m_assetFolder = m_programFolder + KString("assets/");
    m_startTime = StartTimer();
    // Placeholders until SetupWorkingDirectories replaces them with the real user, common and
    // desktop folders.
    m_userFolder = m_commonFolder = m_desktopFolder = m_programFolder;
    m_version = QX_VERSION;
    m_internalName = GetSetting(SettingKeys::InternalName, "KestrelGame");
    m_gameName = GetSetting(SettingKeys::GameName, "Kestrel Application");
}

// The one-millisecond timer period has no counterpart here: the clock is
// monotonic and exact already.
TPlatformData::~TPlatformData() {
    // Releases the cursor texture and the lock before unregistering from the renderer and font
    // cache. The frame layer is shut down last, with the last exit code.
    m_cursorTexture.reset();
    m_singleInstance.reset();
    TRendererImpl::SetPlatformScreen(nullptr);
    TMiniVecFontCache::SetInstance(nullptr);
    platform::FrameLayer::Get().Shutdown(LastExitCode());
}

// Afterwards GetWindowManager returns null; InvalidateWindows and GetRootWindowRect check for
// that.
void TPlatformData::DestroyWindowManager() {
    m_windowManager.reset();
}

void TPlatformData::DestroyStringTable() {
    m_stringTable.reset();
}

void TPlatformData::DestroyAssetManager() {
    m_assetManager.reset();
}

// Only a lock held by another live copy ends this one. A lock that cannot be
// made leaves the game running without the protection, and says why.
void TPlatformData::EnforceSingleInstance(const KString& instanceName) {
    // The runtime folder is preferred; only when it is empty is the per-user application-data
    // folder for the game name used.
    KString lockFolder(platform::SingleInstance::RuntimeFolder().c_str());
    if (lockFolder.IsEmpty()) {
        lockFolder = AppDataFolder(false, GetSetting(SettingKeys::GameName, "Kestrel Application"));
        RemoveTrailingSlash(lockFolder);
    }
    if (lockFolder.IsEmpty()) {
        WriteLog("No folder for the single-instance lock: running without single-instance "
                 "protection");
        return;
    }
    const KString lockPath = lockFolder + KString("/") + instanceName + KString("_MUTEX");
    // The callback logs and asks the frame layer to raise this window when a later copy knocks.
    platform::InstanceClaim claim =
        platform::SingleInstance::Acquire(lockPath.CStr(), g_windowClassName.CStr(), [] {
            WriteLog("Another copy was started: bringing this one to the front");
            platform::FrameLayer::Get().RequestRaise();
        });
    m_singleInstance = std::move(claim.instance);
    // Not held by another copy: either the lock was taken, or it failed with an error. The error
    // is logged, with "; running without it" added when no instance object came back.
    if (!claim.heldByAnother) {
        if (!claim.error.empty())
            WriteLog(Format("Single-instance protection: %s%s", claim.error.c_str(),
                            m_singleInstance ? "" : "; running without it"));
        return;
    }
    // Another copy holds the lock: it is knocked on with kKnockPatienceMs of patience, and this
    // copy exits with code 0 whether or not the knock was answered.
    if (!platform::SingleInstance::KnockOnFirst(lockPath.CStr(), g_windowClassName.CStr(),
                                                kKnockPatienceMs))
        ReportWithoutLog("Another copy is running but did not come to the front");
    std::exit(0);
}

// ---- operations

void TPlatformData::OnSettingChanged(const KString& key, const KString& value) {
    if (key == KString(SettingKeys::MemoryMax)) {
        // The value is parsed with ToInt(0) and handed to OpenLog formatted as text.
        OpenLog(Format("__MEMORYMAX__=%d", value.ToInt(0)).CStr());
    } else if (key == KString(SettingKeys::ViewportScale)) {
        // Parsed with ToFloat(0); GetViewportScale returns this value.
        m_viewportScale = value.ToFloat(0);
    } else if (key == KString("collectspecs")) {
        // The system report comes from a Windows tool that does not exist here.
        WriteLog("collectspecs: no system report tool on this platform");
    } else if (key == KString("getspecs")) {
        // Answers the query by storing the built report under the "specs" setting.
        SetSetting("specs", BuildSpecs());
    } else if (key == KString("collectdxspecs")) {
        TRendererImpl::EnableResourceStats(true);
    } else if (key == KString("stopdxspecs")) {
        TRendererImpl::EnableResourceStats(false);
    } else if (key == KString("dumpdxspecs")) {
        TRendererImpl::ReportResourceStats();
    }
}

std::pair<int32_t, int32_t> TPlatformData::GetLetterboxOffset() const {
    // Example: a 1920x1080 back buffer with 1600x900 requested gives (160, 90). If either axis is
    // smaller than requested, both offsets are 0.
    const int32_t dx = m_backBufferWidth - m_requestedWidth;
    const int32_t dy = m_backBufferHeight - m_requestedHeight;
    if (dx < 0 || dy < 0) return {0, 0};
    return {dx / 2, dy / 2};
}

void TPlatformData::InvalidateWindows() {
    if (m_windowManager) m_windowManager->Invalidate();
}

TRect TPlatformData::GetRootWindowRect() const {
    // An empty rectangle when the window manager is destroyed or has no root screen.
    const TModalWindow* root = m_windowManager ? m_windowManager->GetRootScreen() : nullptr;
    return root ? root->GetRect() : TRect{};
}

bool TPlatformData::GetViewportScale(float& scale) const {
    // The scale is always written; the answer only says whether it applies, which is when hosted.
    scale = m_viewportScale;
    return m_hosted;
}

// A GL context draws dialogs without a special mode; only the flag is kept.
void TPlatformData::SetDialogBoxMode(bool on) {
    m_dialogBoxMode = on;
}

// ---- start-up paths and folders

void RecordStartupPaths() {
    const KString path(platform::ProgramPath().c_str());
    SetSetting("exepath", path);
    // With no '/' in the path, slash is -1 and "programdir" becomes empty; otherwise it keeps the
    // trailing slash, e.g. "/opt/game/".
    const int32_t slash = path.FindChar('/', KStringFlags::Backwards);
    SetSetting("programdir", path.Mid(0, slash + 1));
    SetSetting("startupdir", KString(platform::GetCurrentFolder().c_str()));
}

void SetupWorkingDirectories(TPlatformData& data, const KString& gameName) {
    // Empty common or desktop folders fall back to the user folder, which itself may be empty when
    // the query fails.
    if (!HostedWithoutPq(data)) {
        data.m_userFolder = AppDataFolder(false, gameName);
        data.m_commonFolder = AppDataFolder(true, gameName);
        data.m_desktopFolder = DesktopFolder();
        if (data.m_commonFolder.IsEmpty()) data.m_commonFolder = data.m_userFolder;
        if (data.m_desktopFolder.IsEmpty()) data.m_desktopFolder = data.m_userFolder;
    }
    // The desktop folder is not trimmed; the user and common folders are, so the settings carry no
    // trailing '/'.
    RemoveTrailingSlash(data.m_userFolder);
    RemoveTrailingSlash(data.m_commonFolder);
    const KString folder = WorkingFolderSwitch(g_commandLine);
    // The log is not open yet: these lines are held until it is.
    if (!folder.IsEmpty()) {
        WriteLog(Format("Switching current directory to: %s", folder));
        // On failure, the errno text is logged and the current directory stays as it was.
        if (!platform::SetCurrentFolder(folder.CStr()))
            WriteLog(Format("Cannot switch the current directory to %s: %s", folder,
                            platform::ErrorText(errno).c_str()));
    }
    SetSetting("userdata", data.m_userFolder);
    SetSetting("commondata", data.m_commonFolder);
    // "workingdir" is the asset folder, not the "-wd=" folder.
    SetSetting("workingdir", data.m_assetFolder);
}

KString InstanceNameOf(const KString& programPath) {
    // Example: "/Opt/Game/run" becomes "optgamerun"; a Windows path also loses its backslashes and
    // the drive colon.
    KString name(programPath);
    name.ToLower();
    return name.Replace("/", "", KStringFlags::All)
        .Replace("\\", "", KStringFlags::All)
        .Replace(":", "", KStringFlags::All);
}

const char* GetCommandLineText() {
    return g_commandLine;
}

bool IsHostManaged() {
    // Matches "-pq=" anywhere in the command line, even inside another argument.
    return std::strstr(g_commandLine, "-pq=") != nullptr;
}

bool FitsDesktop(int32_t width, int32_t height) {
    platform::FrameLayer& frame = platform::FrameLayer::Get();
    int32_t desktopWidth = 0, desktopHeight = 0;
    frame.GetDesktopResolution(desktopWidth, desktopHeight);
    const platform::WindowFrameSizes sizes = frame.GetWindowFrameSizes();
    // The frame edges count twice, once for each side, and the caption counts only vertically.
    // Example: a 1920x1080 desktop with edge 1, frame 4 and caption 23 fits widths below 1910 and
    // heights below 1047; equality does not fit.
    const int32_t room = 2 * (sizes.edge + sizes.frame);
    return desktopWidth - room > width && desktopHeight - room - sizes.caption > height;
}

const KString& GetWindowClassName() {
    return g_windowClassName;
}

} // namespace KS50
