/*
 * Offers the built-in cursor PNG as a memory file under a fixed name, only when resolving that
 * name finds nothing.
 */
#include "engine/files/systemcursor.h"

#include "engine/files/fileregistry.h"

namespace KS50 {

namespace {
constexpr const char* kSystemCursorName = "__systemcursor__.png";
} // namespace

void RegisterSystemCursorImage() {
    if (!ResolvePath(kSystemCursorName, true).IsEmpty()) return;
    RegisterMemoryFile(kSystemCursorName, kSystemCursorPng, kSystemCursorPngSize);
}

} // namespace KS50
