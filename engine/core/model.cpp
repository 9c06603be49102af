#include "model.h"

namespace KS50 {

TClassId TModel::ClassId() {
    static const char token = 0;
    return &token;
}

} // namespace KS50
