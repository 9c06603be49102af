#pragma once
// Packs: files in the assets folder whose names contain ".qxp", holding named
// entries. Their directories go into the file registry and their bytes stay
// mapped, so that opening an entry needs no disk access.
//
// Format (little-endian): "QXPK", a 32-bit entry count, then per entry a
// length byte, the name, a 32-bit offset and a 32-bit size.

#include <cstdint>

#include "engine/base/kstring.h"
#include "engine/files/fileregistry.h"

namespace KS50 {

class TFileMapHandler;
class TMutex;

// Opens the packs listed in the folder, in ascending name order, always from
// the top "assets" folder. Later packs replace earlier packs' entries.
void ScanPacks(const KString& folder, TFileRegistry& registry);
// Registers the entries of one pack and maps it into the pack table. Entries
// that do not lie wholly inside the file are left out (one log line names the
// pack); a file without the magic is ignored.
void OpenPack(TFileRegistry& registry, const KString& packPath);

// The pack table's lock; take it after the registry lock, never before.
TMutex* GetPackLock();
// The slot at an index of the pack table, null when there is none. Caller
// holds the pack lock.
const TFileMapHandler* GetPack(int32_t index);

} // namespace KS50
