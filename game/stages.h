#pragma once
// Stages and their levels. For now nothing is read.

#include "engine/base/kstring.h"

class TStages {
public:
    static void Load(const KS50::KString& path);
};
