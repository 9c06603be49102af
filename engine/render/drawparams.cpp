#include "drawparams.h"

namespace KS50 {

TDrawParams::TDrawParams(const TVec2& position, float alpha_, float scale, int32_t flags_)
    : alpha(alpha_), flags(flags_) {
    if (scale != 1.0f) transform.Scale(scale);
    transform[2] = TVec3(position.x, position.y, 1.0f);
}

} // namespace KS50
