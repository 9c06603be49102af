#pragma once
// Compiled Lua chunks as assets. For now only the entry point the asset
// manager calls.

#include "engine/assets/asset.h"
#include "engine/base/kstring.h"

namespace KS50 {

class TScriptCode : public TAsset {
public:
    // The compiled chunk of a Lua file, compiled with the given package path;
    // `error`, when given, receives a compile error. No Lua is compiled yet:
    // logs the name and answers an empty reference.
    static TAssetRef Load(const KString& name, const KString& packagePath, KString* error);

    static TClassId ClassId();
    const char* GetClassName() const override { return "TScriptCode"; }
    bool IsA(TClassId id) const override { return id == ClassId() || TAsset::IsA(id); }
};

} // namespace KS50
