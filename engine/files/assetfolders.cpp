#include "engine/files/assetfolders.h"

#include <memory>
#include <set>

#include "engine/base/directorylist.h"
#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/base/mutex.h"
#include "engine/base/settingkeys.h"
#include "engine/base/settingsmap.h"
#include "engine/files/diskfiledata.h"
#include "engine/files/exclusionlist.h"
#include "engine/files/fileregistry.h"
#include "engine/files/pack.h"
#include "engine/files/systemcursor.h"

namespace KS50 {

namespace {
constexpr char kAssetsFolder[] = "assets";
constexpr int32_t kAssetsPrefixLength = 7; // "assets/"
constexpr int32_t kMaxExcludeListSize = 100000;

// Reads the exclusion list by its plain name from the working folder, not
// through the registry; a missing or oversized file leaves the set alone.
void ReadExclusionFile(const char* name) {
    TDiskFileData file;
    if (!file.Open(name, kFileRead)) return;
    const int32_t size = file.GetSize();
    if (size >= kMaxExcludeListSize) return;
    auto text = std::make_unique<char[]>(static_cast<size_t>(size) + 1);
    text[file.Read(text.get(), size)] = '\0';
    ReadExcludeList(text.get(), true);
}

// What loose files below `folder` are registered under, before their names.
KString RelativePart(const KString& folder, const KString& prefix) {
    if (!prefix.IsEmpty()) return KString();
    KString lowerFolder(folder);
    lowerFolder.ToLower();
    KString relative = lowerFolder.Find(kAssetsFolder, KStringFlags::Anchored, 0) == 0
                           ? lowerFolder.Mid(kAssetsPrefixLength)
                           : lowerFolder;
    return relative.IsEmpty() ? relative : relative + KString("/");
}

// The folders one scan has entered. A link back to one of them (a loop, or a
// second way to the same folder) is not followed.
struct TScanState {
    std::set<platform::FolderIdentity> visited;
    bool linkReported = false;
};

void ScanFolder(const KString& folder, const KString& prefix, TScanState& scan);

bool IsVersionControlFolder(const KString& lowerName) {
    return lowerName == KString(".svn") || lowerName == KString(".cvs");
}

// Caller holds the registry lock. The native location keeps the name's case.
void RegisterEntry(const KString& folder, const KString& prefix, const KString& relative,
                   const KString& name, bool isFolder, TScanState& scan) {
    KString lowerName(name);
    lowerName.ToLower();
    const KString virtualName = prefix + relative + lowerName;
    if (!IsNotExcluded(virtualName)) return;
    const KString path = folder + KString("/") + name;
    if (!isFolder)
        GetFileRegistry()[virtualName] = path;
    else if (!IsVersionControlFolder(lowerName))
        ScanFolder(path, prefix.IsEmpty() ? prefix : prefix + lowerName + KString("/"), scan);
}

// True the first time the scan meets the listing's folder.
bool EnterOnce(const TDirectoryList& list, const KString& folder, TScanState& scan) {
    const platform::FolderIdentity identity = list.Identity();
    if (!identity.IsValid() || scan.visited.insert(identity).second) return true;
    if (!scan.linkReported)
        WriteLog(Format("Not following %s: it leads back to a folder already scanned", folder));
    scan.linkReported = true;
    return false;
}

void ScanFolder(const KString& folder, const KString& prefix, TScanState& scan) {
    TMutexLock lock(GetRegistryLock());
    TDirectoryList list(folder);
    if (!EnterOnce(list, folder, scan)) return;
    ScanPacks(folder, GetFileRegistry());
    KString lowerPrefix(prefix);
    lowerPrefix.ToLower();
    const KString relative = RelativePart(folder, prefix);
    KString name;
    bool isFolder = false;
    while (list.Next(name, &isFolder))
        RegisterEntry(folder, lowerPrefix, relative, name, isFolder, scan);
}
} // namespace

void InitAssetFolders() {
    InitFileLocks();
    RegisterSystemCursorImage();
    ReadExclusionFile(GetSettingBool(SettingKeys::Prevue) ? "prevue.txt" : "final.txt");
    ScanAssetFolder(kAssetsFolder, KString());
    if (GetSetting(SettingKeys::Activex) == KString("1")) return;
    const TUserFolders folders = GetUserFolders();
    if (!folders.user.IsEmpty()) ScanAssetFolder(folders.user, "user:");
    if (!folders.common.IsEmpty()) ScanAssetFolder(folders.common, "common:");
}

void ScanAssetFolder(const KString& folder, const KString& prefix) {
    TScanState scan;
    ScanFolder(folder, prefix, scan);
}

} // namespace KS50
