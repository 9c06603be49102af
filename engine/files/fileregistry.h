#pragma once
// The file registry: every known virtual name (lower case) and where its bytes
// are: a native path, a pack entry "@<pack>:<offset>,<size>" or a memory block
// "&<address>,<size>". ResolvePath turns virtual paths into those locations.

#include <cstddef>
#include <map>

#include "engine/base/kstring.h"

namespace KS50 {

class TMutex;

using TFileRegistry = std::map<KString, KString>;

// The native folders behind "user:", "common:" and "desktop:".
struct TUserFolders {
    KString user;
    KString common;
    KString desktop;
};

// Makes sure the registry and exclusion locks exist; cheap after the first call.
void InitFileLocks();
// The registry and its (recursive) lock. Take the lock before touching the
// registry, and before the pack or exclusion locks when holding several.
TMutex* GetRegistryLock();
TFileRegistry& GetFileRegistry();

void SetUserFolders(const KString& user, const KString& common, const KString& desktop);
TUserFolders GetUserFolders();

// Maps the name to a block of memory that must outlive the registration; a
// null address removes the name instead.
void RegisterMemoryFile(const KString& name, const void* address, size_t size);
// Steps `current` to the next registered name that begins with the prefix
// (directly inside its folder unless recursive). Start with an empty current;
// false when no further name qualifies.
bool NextRegisteredFile(const KString& prefix, KString& current, bool recursive);
void ClearFileRegistry();

// The location of a virtual path for reading or writing; empty when it cannot
// be resolved. Folder paths that resolve are remembered. A "user:",
// "common:" or "desktop:" path whose ".." leads out of its folder never
// resolves; nothing is logged here, since a loader tries several names.
KString ResolvePath(const KString& path, bool read);
// ": " and why the path's own text keeps it from resolving (a ".." that leads
// out of its folder), for the line that names a file that cannot be opened;
// empty when its text is not the reason.
KString UnresolvableReason(const KString& path);

} // namespace KS50
