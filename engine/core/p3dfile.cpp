#include "p3dfile.h"

namespace KS50 {

TClassId TP3dFile::ClassId() {
    static const char token = 0;
    return &token;
}

bool TP3dFile::DoLoad() {
    return false;
}

} // namespace KS50
