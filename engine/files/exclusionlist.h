#pragma once
// The names whose loose files may not replace their packed versions, read
// from "final.txt" ("prevue.txt" in preview builds).

#include "engine/base/kstring.h"

namespace KS50 {

class TMutex;

TMutex* GetExclusionLock();
// True when the lower-case name is not in the exclusion set.
bool IsNotExcluded(const KString& name);
// Adds (or removes) each blank-separated token, lower-cased; the token "-*"
// empties the set. True when a "-*" was met.
bool ReadExcludeList(const char* text, bool add);

} // namespace KS50
