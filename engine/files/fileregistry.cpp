#include "engine/files/fileregistry.h"

#include <cinttypes>
#include <cstring>

#include "engine/base/format.h"
#include "engine/base/mutex.h"
#include "engine/files/exclusionlist.h"
#include "engine/files/fileapi.h"

namespace KS50 {

namespace {
constexpr char kNativePrefix[] = "::";
constexpr char kAssetsPrefix[] = "assets";
constexpr int32_t kAssetsPrefixLength = 6;

struct TFolderPrefix {
    const char* prefix;
    KString TUserFolders::*folder;
};
const TFolderPrefix kFolderPrefixes[] = {{"user:", &TUserFolders::user},
                                         {"common:", &TUserFolders::common},
                                         {"desktop:", &TUserFolders::desktop}};

// Guarded by the registry lock.
TUserFolders& UserFolders() {
    static TUserFolders folders;
    return folders;
}

bool BeginsWith(const KString& text, const char* prefix) {
    return std::strncmp(text.CStr(), prefix, std::strlen(prefix)) == 0;
}

const TFolderPrefix* FindFolderPrefix(const KString& lowerPath) {
    for (const TFolderPrefix& entry : kFolderPrefixes)
        if (BeginsWith(lowerPath, entry.prefix)) return &entry;
    return nullptr;
}

// False when a ".." segment climbs above the start of the relative path.
bool StaysInside(const char* relative) {
    int32_t depth = 0;
    for (const char* segment = relative; *segment;) {
        const size_t length = std::strcspn(segment, "/");
        if (length == 2 && std::strncmp(segment, "..", 2) == 0) {
            if (--depth < 0) return false;
        } else if (length != 0 && !(length == 1 && *segment == '.')) {
            ++depth;
        }
        segment += segment[length] ? length + 1 : length;
    }
    return true;
}

// Caller holds the registry lock. The rest keeps its case: file names on disk
// are case-sensitive, only the registry key is lower case.
KString ResolveFolderPath(const KString& path, const KString& lowerPath,
                          const TFolderPrefix& prefix, bool read) {
    const KString& folder = UserFolders().*prefix.folder;
    // Without a folder the path would land at the file-system root.
    if (folder.IsEmpty()) return KString();
    const int32_t prefixLength = static_cast<int32_t>(std::strlen(prefix.prefix));
    const KString relative = path.Mid(prefixLength);
    // Content names these paths, so one must not reach the files around the
    // folder. The caller's line names the path, with UnresolvableReason.
    if (!StaysInside(relative.CStr())) return KString();
    KString native = folder + KString("/") + relative;
    if (read && !FileAccessible(native, 6)) return KString();
    GetFileRegistry()[lowerPath] = native;
    return native;
}

// "assets/" or "assets\" is dropped and the rest resolved for writing, which
// skips the exclusion and access tests.
KString ResolveAssetsPath(const KString& path, const KString& lowerPath) {
    const int32_t separator = lowerPath.At(kAssetsPrefixLength);
    if (separator != '/' && separator != '\\') return KString();
    return ResolvePath(path.Mid(kAssetsPrefixLength + 1), false);
}

// Caller holds the registry lock; empty when the name is unknown.
KString LookUp(const KString& lowerPath) {
    const TFileRegistry& registry = GetFileRegistry();
    const auto found = registry.find(lowerPath);
    return found != registry.end() ? found->second : KString();
}
} // namespace

void InitFileLocks() {
    GetRegistryLock();
    GetExclusionLock();
}

TMutex* GetRegistryLock() {
    static TMutex lock;
    return &lock;
}

TFileRegistry& GetFileRegistry() {
    static TFileRegistry registry;
    return registry;
}

void SetUserFolders(const KString& user, const KString& common, const KString& desktop) {
    TMutexLock lock(GetRegistryLock());
    UserFolders() = TUserFolders{user, common, desktop};
}

TUserFolders GetUserFolders() {
    TMutexLock lock(GetRegistryLock());
    return UserFolders();
}

void RegisterMemoryFile(const KString& name, const void* address, size_t size) {
    KString lowerName(name);
    lowerName.ToLower();
    TMutexLock lock(GetRegistryLock());
    if (!address) {
        GetFileRegistry().erase(lowerName);
        return;
    }
    GetFileRegistry()[lowerName] =
        KString::Printf("&%" PRIuPTR ",%zu", reinterpret_cast<uintptr_t>(address), size);
}

bool NextRegisteredFile(const KString& prefix, KString& current, bool recursive) {
    KString lowerPrefix(prefix);
    lowerPrefix.ToLower();
    TMutexLock lock(GetRegistryLock());
    const TFileRegistry& registry = GetFileRegistry();
    auto candidate = registry.lower_bound(current.IsEmpty() ? lowerPrefix : current);
    if (candidate != registry.end() && candidate->first == current) ++candidate;
    // Names with a "/" past the prefix's own folder lie deeper.
    const int32_t nameStart = lowerPrefix.Length() + 1;
    while (!recursive && candidate != registry.end() &&
           candidate->first.FindChar('/', 0, nameStart) != -1) {
        ++candidate;
    }
    if (candidate == registry.end() || !BeginsWith(candidate->first, lowerPrefix.CStr()))
        return false;
    current = candidate->first;
    return true;
}

void ClearFileRegistry() {
    TMutexLock lock(GetRegistryLock());
    GetFileRegistry().clear();
}

KString ResolvePath(const KString& path, bool read) {
    KString lowerPath(path);
    lowerPath.ToLower();
    TMutexLock lock(GetRegistryLock());
    KString known = LookUp(lowerPath);
    if (!known.IsEmpty()) return known;
    // Native paths are neither remembered nor excluded. Only reading needs
    // the file to exist: a native path may name a file about to be written.
    if (BeginsWith(lowerPath, kNativePrefix)) {
        KString native = path.Mid(2);
        return !read || FileAccessible(native, 4) ? native : KString();
    }
    if (read && !IsNotExcluded(lowerPath)) return KString();
    if (const TFolderPrefix* prefix = FindFolderPrefix(lowerPath))
        return ResolveFolderPath(path, lowerPath, *prefix, read);
    if (BeginsWith(lowerPath, kAssetsPrefix)) return ResolveAssetsPath(path, lowerPath);
    return KString();
}

KString UnresolvableReason(const KString& path) {
    KString lowerPath(path);
    lowerPath.ToLower();
    const TFolderPrefix* prefix = FindFolderPrefix(lowerPath);
    if (!prefix) return KString();
    const KString relative = path.Mid(static_cast<int32_t>(std::strlen(prefix->prefix)));
    if (StaysInside(relative.CStr())) return KString();
    return Format(": \"..\" leads out of %s", prefix->prefix);
}

} // namespace KS50
