#include "sound.h"

#include "engine/base/format.h"
#include "engine/base/log.h"

namespace KS50 {

TSoundRef TSound::Get(const KString& name, bool loadNow) {
    (void)loadNow;
    WriteLog(Format("TSound::Get: no sound loader for %s", name));
    return TSoundRef();
}

TClassId TSound::ClassId() {
    static const char token = 0;
    return &token;
}

} // namespace KS50
