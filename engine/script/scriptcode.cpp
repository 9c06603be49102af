#include "scriptcode.h"

#include "engine/base/format.h"
#include "engine/base/log.h"

namespace KS50 {

TAssetRef TScriptCode::Load(const KString& name, const KString& packagePath, KString* error) {
    (void)packagePath;
    (void)error;
    if (name.IsEmpty()) return TAssetRef();
    WriteLog(Format("TScriptCode::Load: no Lua compiler for %s", name));
    return TAssetRef();
}

TClassId TScriptCode::ClassId() {
    static const char token = 0;
    return &token;
}

} // namespace KS50
