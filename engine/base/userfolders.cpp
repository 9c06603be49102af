/*
 * Builds the per-user or common data folder path and the desktop path from the platform's folder
 * queries, and converts paths to their full form. Each folder result passes through GetFullPath
 * and WithClosingSlash before use. GetAppDataFolder then appends the publisher and subfolder,
 * creates both, and copies the whole path into the caller's buffer only when it fits with its
 * terminator.
 */
#include "engine/base/userfolders.h"

#include <cstring>

#include "engine/base/settingsmap.h"
#include "engine/base/widebuffer.h"
#include "platform/os/folders.h"

namespace KS50 {

namespace {
KString WithClosingSlash(KString folder) {
    if (!folder.IsEmpty() && folder.At(-1) != '/') folder += KString("/");
    return folder;
}

bool Fits(const KString& text, int32_t bufferSize) {
    // Strictly less, because the buffer must also hold the terminator: a 10-byte path needs a
    // bufferSize of at least 11.
    return text.ByteLength() < bufferSize;
}

void CopyTo(const KString& text, char* buffer) {
    std::memcpy(buffer, text.CStr(), static_cast<size_t>(text.ByteLength()) + 1);
}

// "Quillon/" without the setting, nothing when it is empty, else its value and "/".
KString PublisherFolder() {
    const KString publisher = GetSetting(KString("publisher"), KString("Quillon"));
    return publisher.IsEmpty() ? KString() : publisher + KString("/");
}
} // namespace

int32_t GetAppDataFolder(bool common, const char* subfolder, char* buffer, int32_t bufferSize) {
    if (!subfolder || !buffer) return -1;
    const KString special = WithClosingSlash(GetFullPath(platform::GetDataFolder(common).c_str()));
    if (special.IsEmpty()) return -1;
    const KString publisher = special + PublisherFolder();
    const KString folder = publisher + KString(subfolder) + KString("/");
    if (!Fits(folder, bufferSize)) {
        // When the full path does not fit, the data folder alone is copied if it fits, and the
        // returned size is the full path's length plus one for its terminator.
        if (Fits(special, bufferSize)) CopyTo(special, buffer);
        return folder.ByteLength() + 1;
    }
    platform::CreateFolder(publisher.CStr());
    platform::CreateFolder(folder.CStr());
    CopyTo(folder, buffer);
    return 0;
}

int32_t GetDesktopFolder(char* buffer, int32_t bufferSize) {
    if (!buffer) return -1;
    const KString desktop = WithClosingSlash(GetFullPath(platform::GetDesktopFolder().c_str()));
    if (desktop.IsEmpty()) return -1;
    if (!Fits(desktop, bufferSize)) return desktop.ByteLength() + 1;
    CopyTo(desktop, buffer);
    return 0;
}

KString GetFullPath(const char* path) {
    return path ? KString(platform::GetFullPath(path).c_str()) : KString();
}

KString GetFullPath(const KString& path) {
    return GetFullPath(path.CStr());
}

KString GetFullPathWide(const char16_t* path) {
    return path ? GetFullPath(WideToKString(path)) : KString();
}

} // namespace KS50
