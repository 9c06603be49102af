#pragma once
// Descriptions of interface elements from "ui/interface.xml". For now nothing is read.

#include "engine/base/kstring.h"

class TUIInfoHolder {
public:
    void LoadFile(const KS50::KString& path);
};

// The game's interface descriptions.
extern TUIInfoHolder InterfaceInfo;
