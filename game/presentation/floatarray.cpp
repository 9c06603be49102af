/*
 * Backs each FloatArray with a zero-filled vector, and turns bad sizes and bad indexes into log
 * lines rather than out-of-range access.
 */
#include "floatarray.h"

#include "engine/base/log.h"

namespace {

void LogArrayError(const char* what) {
    KS50::WriteLog("------------------------------------------ ARRAY ERROR "
                   "-------------------------------------------------- ");
    KS50::WriteLog(what);
}

} // namespace

FloatArray::FloatArray(int32_t size) {
    if (size <= 0) {
        LogArrayError("Array size error!");
        return;
    }
    elements.assign(static_cast<size_t>(size), 0.0f);
    this->size = size;
}

float& FloatArray::At(int32_t index) {
    if (index >= 0 && index < size) return elements[static_cast<size_t>(index)];
    LogArrayError("Bounds error!");
    if (elements.empty()) {
        // Reset on every fallback, since a caller may have written through the reference it got
        // the last time.
        none = 0.0f;
        return none;
    }
    // Writes through an out-of-range index therefore land on element 0.
    return elements.front();
}
