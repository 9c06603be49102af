/*
 * Gives the base texture data a PVR loader that only logs both names and reports failure.
 */
#include "texturedata.h"

#include "engine/base/log.h"

namespace KS50 {

bool TTextureData::LoadPvr(const KString& color, const KString& alpha) {
    WriteLog(KString::Printf(
        "PVR textures can not be loaded on devices other than iPhone. Color = %s\tAlpha = %s",
        color.CStr(), alpha.CStr()));
    return false;
}

} // namespace KS50
