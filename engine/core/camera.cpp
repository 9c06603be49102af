#include "camera.h"

namespace KS50 {

TClassId TCamera::ClassId() {
    static const char token = 0;
    return &token;
}

} // namespace KS50
