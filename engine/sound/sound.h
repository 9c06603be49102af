#pragma once
// Engine sounds as assets. For now only the shared reference and the entry
// point the asset manager calls.

#include <memory>

#include "engine/assets/asset.h"
#include "engine/base/kstring.h"

namespace KS50 {

class TSound;
using TSoundRef = std::shared_ptr<TSound>;

class TSound : public TAsset {
public:
    // The sound for a file name with options. No sound files are read yet:
    // logs the name and answers an empty reference.
    static TSoundRef Get(const KString& name, bool loadNow);

    static TClassId ClassId();
    const char* GetClassName() const override { return "TSound"; }
    bool IsA(TClassId id) const override { return id == ClassId() || TAsset::IsA(id); }
};

} // namespace KS50
