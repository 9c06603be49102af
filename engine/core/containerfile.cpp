#include "containerfile.h"

#include "engine/base/format.h"
#include "engine/base/log.h"

namespace KS50 {

TContainerFileRef TContainerFile::Load(const KString& name, bool now) {
    (void)now;
    WriteLog(Format("TContainerFile::Load: no 3D loader for %s", name));
    return TContainerFileRef();
}

TClassId TContainerFile::ClassId() {
    static const char token = 0;
    return &token;
}

TAssetRef TContainerFile::FindMember(const KString& name) {
    (void)name;
    return TAssetRef();
}

} // namespace KS50
