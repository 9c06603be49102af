/*
 * Builds and tears down the process-wide platform facade. The constructor publishes the instance
 * and then runs the start-up steps in a fixed order: settings, random seed, window host, window
 * script, computer id, folders, metrics handler, asset folders, string tables and version
 * settings. Shutdown tears the subsystems down through a list of named steps, each placed before
 * the step that destroys what it uses. Screen and cursor calls go to the platform data, the
 * renderer and the frame layer. The window host callbacks and the free random and clipboard
 * functions look the instance up on each call and fall back to defaults when there is none.
 */
#include "platform.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>

#include "engine/app/computerid.h"
#include "engine/app/gamestate.h"
#include "engine/app/keycodes.h"
#include "engine/app/platformdata.h"
#include "engine/app/postmetrics.h"
#include "engine/app/shutdownsteps.h"
#include "engine/app/prevuehandler.h"
#include "engine/assets/assetmanager.h"
#include "engine/assets/loader.h"
#include "engine/base/format.h"
#include "engine/base/guid.h"
#include "engine/base/log.h"
#include "engine/base/settingkeys.h"
#include "engine/base/settingsmap.h"
#include "engine/files/assetfolders.h"
#include "engine/files/file.h"
#include "engine/files/fileregistry.h"
#include "engine/files/stringtable.h"
#include "engine/render/jpeg2000codec.h"
#include "engine/render/qxminivecdraw.h"
#include "engine/render/texture.h"
#include "engine/render/renderer.h"
#include "engine/render/rendererimpl.h"
#include "engine/render/silhouette.h"
#include "engine/script/screen.h"
#include "engine/script/windowhost.h"
#include "engine/script/windowmanager.h"
#include "engine/script/windowscript.h"
#include "engine/sound/oggdatasource.h"
#include "engine/sound/soundmanager.h"
#include "platform/frame/clipboard.h"
#include "platform/frame/framelayer.h"
#include "platform/os/urlopener.h"

namespace KS50 {

namespace {

// Set by the constructor and cleared by the "facade" shutdown step; Instance and every host
// callback read it.
TPlatform* g_platform = nullptr;

void ForwardSettingChange(const KString& key, const KString& value) {
    // Installed as the setting-change handler; it does nothing once the facade is gone.
    if (g_platform) g_platform->GetPlatformData()->OnSettingChanged(key, value);
}

// The text after a switch up to the first blank; empty when the switch is absent.
KString SwitchValue(const char* name) {
    const char* found = std::strstr(GetCommandLineText(), name);
    if (!found) return KString();
    KString value(found + std::strlen(name));
    const int32_t blank = value.FindFirstOf(" \t\r\n");
    if (blank >= 0) value.Erase(blank, -1);
    return value;
}

bool IsControl(char c) {
    // Bytes 0x80 and above count as printable because of the unsigned cast.
    return static_cast<unsigned char>(c) < 0x20 || c == 0x7f;
}

// An http or https address without control characters, which an opener
// could read as the end of the address or as more arguments.
bool IsWebAddress(const KString& address) {
    for (const char* c = address.CStr(); *c; ++c)
        if (IsControl(*c)) return false;
    return address.Find("http://", KStringFlags::IgnoreCase | KStringFlags::Anchored, 0) == 0 ||
           address.Find("https://", KStringFlags::IgnoreCase | KStringFlags::Anchored, 0) == 0;
}

// Waits for the loader thread to end and drops what it parked; the asset
// manager deletes the loader later.
void StopLoader() {
    TLoader* loader = TLoader::Instance();
    if (!loader) return;
    loader->Stop();
    loader->RequestStop();
    loader->ReleaseParked();
}

void LoadStringTables(TPlatformData& data) {
    TStringTable& table = *data.GetStringTable();
    // Label translation is switched on only when strings.xml reloads; the user and common string
    // files load either way.
    if (table.Reload("strings.xml")) data.GetWindowManager()->SetTranslateLabels(true);
    table.LoadStringFiles("user:");
    table.LoadStringFiles("common:");
}

// The window system sits below the facade and reaches it through the host,
// which asks for the facade each time so that it never outlives it.
void ConnectWindowHost() {
    TWindowHost host;
    // Each callback looks up the instance when it is called, so after shutdown clears it they
    // return null or defaults instead of reaching a deleted facade.
    host.tasks = []() -> TTaskList* {
        TPlatform* platform = TPlatform::Instance();
        return platform ? platform->GetTaskList() : nullptr;
    };
    host.quit = [](int32_t code) {
        if (TPlatform* platform = TPlatform::Instance()) platform->Quit(code);
    };
    host.openUrl = [](const KString& address) {
        if (TPlatform* platform = TPlatform::Instance()) platform->OpenUrl(address);
    };
    host.keyName = [](int32_t key) { return KeyCodeToName(key); };
    host.randRange = [](int32_t low, int32_t high) { return RandRange(low, high); };
    host.randFloat = [] { return RandFloat(); };
    host.toClipboard = [](const KString& text) { return StringToClipboard(text); };
    host.clipboardText = []() {
        TPlatform* platform = TPlatform::Instance();
        return platform ? platform->GetClipboardText() : KString();
    };
    host.stringTable = []() -> TStringTable* {
        TPlatform* platform = TPlatform::Instance();
        return platform ? platform->GetStringTable() : nullptr;
    };
    host.screenSize = [](int32_t& width, int32_t& height) {
        // Without a facade, width and height are left unchanged.
        if (TPlatform* platform = TPlatform::Instance())
            platform->GetScreenMode(&width, &height, nullptr, nullptr, nullptr);
    };
    SetWindowHost(std::move(host));
}

} // namespace

// ---- display modes

bool TDisplayModeList::ByProduct::operator()(const TDisplayMode& a, const TDisplayMode& b) const {
    // Widened to 64 bits before multiplying; 8192 x 8192 x 32 is 2^31, which would overflow 32
    // bits. Equal products compare as equal: 640x480x32 and 1280x480x16 are both 9,830,400, so the
    // set keeps only the first one added.
    const int64_t productA = int64_t{a.width} * a.height * a.bitsPerPixel;
    const int64_t productB = int64_t{b.width} * b.height * b.bitsPerPixel;
    return productA < productB;
}

const TDisplayMode* TDisplayModeList::Next(const TDisplayMode* mode) const {
    if (!mode) return m_modes.empty() ? nullptr : &*m_modes.begin();
    // upper_bound returns the first mode with a larger product, so `mode` need not be in the list
    // itself.
    auto found = m_modes.upper_bound(*mode);
    return found == m_modes.end() ? nullptr : &*found;
}

// ---- construction and teardown

TPlatform::TPlatform(TPlatformData* data) : m_data(data), m_tasks(std::make_unique<TTaskList>()) {
    EvaluateCheatMode();
    RegisterJpeg2000Formats();
    if (GetSettingBool("noflipcenter")) SetNoFlipCenter();
    // Published before the handler is installed and before the SetSetting calls below, so those
    // changes already reach this instance.
    g_platform = this;
    SetSettingChangeHandler(&ForwardSettingChange);
    SetSetting(SettingKeys::MemoryMax, "536870912");
    SetSetting(SettingKeys::VirtualVram, "54525952");
    const KString url = SwitchValue("-url=");
    // Tested separately from the value, so "-url=" followed by a blank still sets an empty
    // download address.
    if (std::strstr(GetCommandLineText(), "-url=")) SetSetting(SettingKeys::DownloadUrl, url);
    if (std::strstr(GetCommandLineText(), "--stringtest")) SetSetting(SettingKeys::StringTest, "1");
    SeedFromNewGuids(data->m_random);
    ConnectWindowHost();
    // The platform's task list owns the script from here on.
    data->GetWindowManager()->SetWindowScript(new TWindowScript(0));
    KString computerId;
    SetSetting(SettingKeys::ComputerId, ComputeComputerId(computerId));
    SetUserFolders(data->m_userFolder, data->m_commonFolder, data->m_desktopFolder);
    // The metrics handler is added when the setting is on or when metrics are to be posted.
    if (GetSettingBool(SettingKeys::Prevue) || ShouldPostMetrics(false))
        TGameState::AddHandler(std::make_unique<TPrevueHandler>());
    InitAssetFolders();
    LoadStringTables(*data);
    SetSetting(SettingKeys::BuildTag, data->m_internalName);
    WriteLog(Format("%s, version %s.", data->m_gameName, data->m_version));
    SetSetting(SettingKeys::GameName, data->m_gameName);
    SetSetting(SettingKeys::Version, data->m_version);
    RegisterOggDataSource();
    data->GetAssetManager()->ServiceLoader();
}

TPlatform::~TPlatform() = default;

TPlatform* TPlatform::Instance() {
    return g_platform;
}

void TPlatform::Destroy() {
    // Copied first, because Shutdown sets g_platform to null before the delete below.
    TPlatform* platform = g_platform; // the shutdown clears the process-wide pointer
    if (!platform) return;
    platform->Shutdown();
    delete platform;
}

void TPlatform::Shutdown() {
    // Steps that use something are listed before the step that destroys it. The facade step
    // removes the setting handler, the window host and the instance before the string table, asset
    // manager and platform data go, metrics are posted before the settings are cleared, and the
    // facade's own task list goes last.
    const TShutdownStep steps[] = {
        {"silhouettes", [] { TSilhouette::ReleaseBuffers(); }},
        {"windowmanager", [this] { m_data->DestroyWindowManager(); }},
        {"tasks", [this] { m_data->GetTaskList().DestroyAll(); }},
        {"vectordrawing", [] { TQxMiniVecDraw::Destroy(); }},
        {"loader", [] { StopLoader(); }},
        {"renderer", [] { TRenderer::Destroy(); }},
        {"sound", [] { delete TSoundManager::Instance(); }},
        {"facade",
         [] {
             SetSettingChangeHandler(nullptr);
             SetWindowHost(TWindowHost{});
             g_platform = nullptr;
         }},
        {"stringtable", [this] { m_data->DestroyStringTable(); }},
        {"assetmanager", [this] { m_data->DestroyAssetManager(); }},
        {"platformdata",
         [this] {
             delete m_data;
             // Nulled so that GetWindowManager, which checks m_data, returns null after this step.
             m_data = nullptr;
         }},
        {"metrics",
         [] {
             if (ShouldPostMetrics(true)) PostMetrics();
         }},
        {"settings", [] { ClearSettings(); }},
        {"fileregistry", [] { ClearFileRegistry(); }},
        {"jpeg2000", [] { ClearJpeg2000Formats(); }},
        {"facadetasks",
         [this] {
             m_tasks->DestroyAll();
             m_tasks.reset();
         }},
    };
    RunShutdownSteps(steps);
}

// ---- screen

void TPlatform::SetScreenMode(int32_t width, int32_t height, bool fullScreen, bool letterbox,
                              int32_t multisample) {
    TRenderer* renderer = TRenderer::Instance();
    // Stops the loader's current job before the mode changes.
    if (TLoader* loader = TLoader::Instance()) loader->AbortCurrent();
    TWindowManager* manager = m_data->GetWindowManager();
    // The root screen is made only once, on the first mode set, and sized to that mode.
    if (manager && !manager->GetRootScreen()) {
        manager->SetRootScreen(new TScreen());
        manager->GetRootScreen()->SetSize(width, height);
    }
    m_data->SetScreenMode(width, height, fullScreen, letterbox, multisample);
    renderer->SetOption("initcache", "1");
    renderer->SetOption("width", Format("%d", width));
    renderer->SetOption("height", Format("%d", height));
    renderer->PopClipRect();
    // Replaces the old clip rectangle with one that covers the whole new screen.
    renderer->PushClipRect(TRect{0, 0, width, height});
    TQxMiniVecDraw::Instance();
}

void TPlatform::GetScreenMode(int32_t* width, int32_t* height, bool* fullScreen, bool* letterbox,
                              int32_t* multisample) const {
    // Reports the requested size, which is kept while in full screen too.
    if (width) *width = m_data->m_requestedWidth;
    if (height) *height = m_data->m_requestedHeight;
    if (fullScreen) *fullScreen = IsFullScreen();
    if (letterbox) *letterbox = m_data->m_letterbox;
    if (multisample) *multisample = m_data->m_multisample;
}

bool TPlatform::SetFullScreen(bool fullScreen) {
    // Asking for the current state changes nothing and counts as success.
    if (fullScreen == IsFullScreen()) return true;
    const int32_t width = m_data->m_requestedWidth, height = m_data->m_requestedHeight;
    // Only the move to windowed is checked; going full screen needs no fit.
    if (!fullScreen && !FitsDesktop(width, height)) {
        int32_t desktopWidth = 0, desktopHeight = 0;
        platform::FrameLayer::Get().GetDesktopResolution(desktopWidth, desktopHeight);
        WriteLog(
            KString::Printf("Cannot run windowed: a %dx%d window with its frame does not fit the "
                            "%dx%d desktop; staying full screen",
                            width, height, desktopWidth, desktopHeight));
        return false;
    }
    // Reapplies the requested size; multisample is passed as 0.
    SetScreenMode(width, height, fullScreen, m_data->m_letterbox, 0);
    return true;
}

bool TPlatform::IsFullScreen() const {
    // A host-managed run never counts as full screen.
    return !IsHostManaged() && !platform::FrameLayer::Get().IsWindowed();
}

bool TPlatform::SetLetterbox(bool letterbox) {
    // Always stored; in windowed mode it takes effect at the next full-screen mode set.
    m_data->m_letterbox = letterbox;
    if (IsFullScreen())
        SetScreenMode(m_data->m_requestedWidth, m_data->m_requestedHeight, true, letterbox, 0);
    return true;
}

bool TPlatform::IsLetterbox() const {
    return m_data->m_letterbox;
}

bool TPlatform::CanRunWindowed() const {
    // The setting allows windowed mode even when the window would not fit the desktop.
    return GetSettingBool(SettingKeys::AlwaysAllowWindowed) ||
           FitsDesktop(m_data->m_requestedWidth, m_data->m_requestedHeight);
}

void TPlatform::GetDisplayModes(TDisplayModeList* list) const {
    if (!list) return;
    for (const platform::DisplayMode& mode : platform::FrameLayer::Get().GetDisplayModes())
        list->Add(TDisplayMode{mode.width, mode.height, mode.bitsPerPixel});
}

// ---- services

void TPlatform::Sleep(uint32_t milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

void TPlatform::OpenUrl(const KString& address) {
    if (!IsWebAddress(address)) {
        // One log line, whatever the address holds.
        std::string shown = address.CStr();
        // Control characters are shown as '?', so the refused address stays on one log line.
        std::replace_if(shown.begin(), shown.end(), IsControl, '?');
        WriteLog(Format("Refused to open %s: only web addresses are opened", shown.c_str()));
        return;
    }
    // The "-host=" program is used only in a hosted run and is cut to 259 characters; otherwise
    // xdg-open is started.
    const KString host = m_data->m_hosted ? SwitchValue("-host=").Mid(0, 259) : KString();
    const std::string program = host.IsEmpty() ? "xdg-open" : host.CStr();
    if (!platform::OpenWithOpener(program, address.CStr()))
        WriteLog(Format("Failed to start %s for %s", program.c_str(), address));
}

void TPlatform::Quit(int32_t exitCode) {
    platform::FrameLayer::Get().PostQuitMessage(exitCode);
}

TStringTable* TPlatform::GetStringTable() const {
    return m_data->GetStringTable();
}

TAssetManager* TPlatform::GetAssetManager() const {
    return m_data->GetAssetManager();
}

TWindowManager* TPlatform::GetWindowManager() const {
    // The only accessor here that checks m_data, which the "platformdata" shutdown step sets to
    // null.
    return m_data ? m_data->GetWindowManager() : nullptr;
}

void TPlatform::AddTask(TTask* task) {
    m_data->GetTaskList().Add(task);
}

bool TPlatform::RemoveTask(TTask* task) {
    return m_data->GetTaskList().Remove(task);
}

TTaskList* TPlatform::GetTaskList() const {
    return &m_data->GetTaskList();
}

KString TPlatform::GetClipboardText() const {
    return KString(platform::GetClipboardText().c_str());
}

void TPlatform::ShowCursor(bool visible) {
    // The state is recorded even with no device and is passed to the frame layer only once a
    // device exists.
    if (visible == m_data->m_cursorVisible) return;
    m_data->m_cursorVisible = visible;
    if (platform::FrameLayer::Get().HasDevice()) platform::FrameLayer::Get().ShowCursor(visible);
}

// Textures load when their pixels are first asked for, so locking the picture loads it.
void TPlatform::SetCursor(const TTextureRef& texture, int32_t hotX, int32_t hotY) {
    m_data->SetCursorTexture(texture, hotX, hotY);
}

bool TPlatform::IsDeviceAvailable() const {
    return TRendererImpl::IsDeviceReady();
}

bool TPlatform::IsSoundEnabled() const {
    const TSoundManager* sound = TSoundManager::Instance();
    return sound && sound->IsSoundEnabled();
}

void TPlatform::SetDialogBoxMode(bool on) {
    m_data->SetDialogBoxMode(on);
}

// ---- free functions

bool StringToClipboard(const KString& text) {
    return platform::SetClipboardText(text.CStr());
}

int32_t RandRange(int32_t low, int32_t high) {
    TPlatform* platform = TPlatform::Instance();
    // Without a facade the result is always low.
    if (!platform) return low;
    const double real = platform->GetPlatformData()->m_random.NextReal53();
    // Worked in double, so high - low + 1 cannot overflow. Example: low 1, high 6 and real 0.5
    // give 1 + (int)(3.0) = 4.
    return low + static_cast<int32_t>(real * (static_cast<double>(high) - low + 1.0));
}

float RandFloat() {
    TPlatform* platform = TPlatform::Instance();
    // Without a facade the result is always 0.
    return platform ? UnitFloat(platform->GetPlatformData()->m_random.Next()) : 0.0f;
}

bool FileExists(const KString& path) {
    // An empty path is false and is never resolved.
    return !path.IsEmpty() && !ResolvePath(path, true).IsEmpty();
}

TFile* OpenFile(const KString& path, int32_t mode) {
    auto file = std::make_unique<TFile>();
    // A file that fails to open is deleted by the unique_ptr; on success the caller owns the
    // returned pointer.
    return file->Open(path, mode) ? file.release() : nullptr;
}

} // namespace KS50
