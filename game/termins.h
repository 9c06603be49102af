#pragma once
// The game's text table. For now nothing is read: every key reads as itself,
// lower-cased.

#include "engine/base/kstring.h"

class TTermins {
public:
    static void Load(const KS50::KString& path);
    static KS50::KString Get(const KS50::KString& key);
    static void Destroy();
};
