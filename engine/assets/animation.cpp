#include "animation.h"

namespace KS50 {

TClassId TAnimation::ClassId() {
    static const char token = 0;
    return &token;
}

} // namespace KS50
