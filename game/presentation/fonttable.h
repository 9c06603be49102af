#pragma once
// The game's font table. For now nothing is read.

#include "engine/base/kstring.h"

class TFontTable {
public:
    static void Load(const KS50::KString& path);
    static void Destroy();
};
