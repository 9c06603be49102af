#pragma once
// Compiled Lua chunks as assets: a Lua file is compiled once per name and kept
// as stripped bytecode in the asset cache, so that running it again loads the
// bytecode instead of parsing the source.

#include <string>

#include "engine/assets/asset.h"
#include "engine/base/kstring.h"

namespace KS50 {

class TScriptCode : public TAsset {
public:
    // The compiled chunk of a Lua file (options after "?" ignored), compiled
    // with the package path, or the default path when it is empty; from the
    // cache when it holds one. Empty for an empty name or a file that does not
    // compile, whose message goes into `error` when given.
    static std::shared_ptr<TScriptCode> Load(const KString& name, const KString& packagePath,
                                             KString* error);

    explicit TScriptCode(std::string bytes);

    static TClassId ClassId();
    const char* GetClassName() const override { return "TScriptCode"; }
    bool IsA(TClassId id) const override { return id == ClassId() || TAsset::IsA(id); }
    // Made only by Load.
    bool DoLoad() override { return false; }

    // The bytecode, not text.
    const std::string& GetBytes() const { return m_bytes; }

private:
    std::string m_bytes;
};

} // namespace KS50
