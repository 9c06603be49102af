/*
 * The address of a function-local static serves as the class's unique id.
 */
#include "3danimation.h"

namespace KS50 {

TClassId T3dAnimation::ClassId() {
    static const char token = 0;
    return &token;
}

} // namespace KS50
