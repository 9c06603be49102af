#include "mesh.h"

namespace KS50 {

TClassId TMesh::ClassId() {
    static const char token = 0;
    return &token;
}

} // namespace KS50
