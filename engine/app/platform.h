#pragma once
// The platform facade: the one object through which engine and game reach the
// screen, timer, links, clipboard, cursor, tasks, window manager, string table
// and the platform's random numbers.

#include <cstdint>
#include <memory>
#include <set>

#include "engine/base/kstring.h"
#include "engine/render/texture.h"

namespace KS50 {

class TAssetManager;
class TFile;
class TPlatformData;
class TStringTable;
class TTask;
class TTaskList;
class TWindowManager;

struct TDisplayMode {
    int32_t width = 0, height = 0, bitsPerPixel = 0;
};

// Display modes ordered by width x height x bits per pixel; a mode whose
// product is already present is not added.
class TDisplayModeList {
public:
    void Clear() { m_modes.clear(); }
    void Add(const TDisplayMode& mode) { m_modes.insert(mode); }
    // The first mode for null, else the one after `mode`; null after the last.
    const TDisplayMode* Next(const TDisplayMode* mode) const;
    size_t Size() const { return m_modes.size(); }

private:
    struct ByProduct {
        bool operator()(const TDisplayMode& a, const TDisplayMode& b) const;
    };
    std::set<TDisplayMode, ByProduct> m_modes;
};

class TPlatform {
public:
    // The start-up steps of the facade over the platform data, which it owns.
    explicit TPlatform(TPlatformData* data);
    ~TPlatform();
    TPlatform(const TPlatform&) = delete;
    TPlatform& operator=(const TPlatform&) = delete;

    // Null before construction and after shutdown.
    static TPlatform* Instance();
    // Shuts the facade down and deletes it; nothing when there is none.
    static void Destroy();

    TPlatformData* GetPlatformData() const { return m_data; }

    void SetScreenMode(int32_t width, int32_t height, bool fullScreen, bool letterbox,
                       int32_t multisample);
    // Writes only the outputs given.
    void GetScreenMode(int32_t* width, int32_t* height, bool* fullScreen, bool* letterbox,
                       int32_t* multisample) const;
    // False when a windowed mode would not fit the desktop.
    bool SetFullScreen(bool fullScreen);
    bool IsFullScreen() const;
    bool SetLetterbox(bool letterbox);
    bool IsLetterbox() const;
    bool CanRunWindowed() const;
    void GetDisplayModes(TDisplayModeList* list) const;

    void Sleep(uint32_t milliseconds);
    // Opens a web address (http or https only) with the system's opener, or
    // with the "-host=" program when hosted; anything else is refused and logged.
    void OpenUrl(const KString& address);
    void Quit(int32_t exitCode);

    TStringTable* GetStringTable() const;
    TAssetManager* GetAssetManager() const;
    TWindowManager* GetWindowManager() const;
    void AddTask(TTask* task);
    bool RemoveTask(TTask* task);
    TTaskList* GetTaskList() const;

    KString GetClipboardText() const;
    void ShowCursor(bool visible);
    // The texture's picture as the mouse cursor, hot spot in its pixels; an
    // empty reference is the system arrow. Kept across device resets.
    void SetCursor(const TTextureRef& texture, int32_t hotX, int32_t hotY);
    bool IsDeviceAvailable() const;
    bool IsSoundEnabled() const;
    void SetDialogBoxMode(bool on);
    // Called when the device runs out of video memory; nothing to do.
    void OnDeviceLost() {}

private:
    void Shutdown();

    TPlatformData* m_data;
    std::unique_ptr<TTaskList> m_tasks; // the facade's own list, which nothing fills
};

bool StringToClipboard(const KString& text);
// Uniform in low to high inclusive.
int32_t RandRange(int32_t low, int32_t high);
// In 0 to 1, 1 excluded.
float RandFloat();
bool FileExists(const KString& path);
// A new open file, or null.
TFile* OpenFile(const KString& path, int32_t mode);

} // namespace KS50
