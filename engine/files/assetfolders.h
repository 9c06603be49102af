#pragma once
// Start-up scan that fills the file registry: packs first, then loose files,
// which replace packed names unless the exclusion list keeps them packed.

#include "engine/base/kstring.h"

namespace KS50 {

// Reads the exclusion list, then registers "assets" and, unless the setting
// "activex" is "1", the user and common folders.
void InitAssetFolders();
// Registers one folder tree: files under "assets" by their path below it,
// others as the prefix plus their path below the folder.
void ScanAssetFolder(const KString& folder, const KString& prefix);

} // namespace KS50
