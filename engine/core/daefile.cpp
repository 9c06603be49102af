#include "daefile.h"

namespace KS50 {

TClassId TDaeFile::ClassId() {
    static const char token = 0;
    return &token;
}

bool TDaeFile::DoLoad() {
    return false;
}

} // namespace KS50
