/*
 * Turns a registered memory-block name "&<address>,<size>" back into a pointer and a length and
 * attaches a read-only span to them, the reverse of the form RegisterMemoryFile writes.
 */
#include "engine/files/memoryfile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace KS50 {

namespace {
// A decimal number at `text`; false when there is none or it overflows.
bool ParseDecimal(const char* text, unsigned long long& value) {
    char* end = nullptr;
    errno = 0;
    value = std::strtoull(text, &end, 10);
    return end != text && errno == 0;
}
} // namespace

bool TMemoryFile::Open(const KString& name, int32_t mode) {
    Close();
    // Any mode above kFileRead is refused, so only reading opens.
    if (mode > kFileRead) return false;
    const char* text = name.CStr();
    const char* comma = std::strchr(text, ',');
    if (text[0] != '&' || !comma) return false;
    unsigned long long address = 0, size = 0;
    if (!ParseDecimal(text + 1, address) || address == 0) return false;
    // Attach takes an int32_t size, hence the cap; for example "&4096,10" attaches 10 bytes at
    // address 4096.
    if (!ParseDecimal(comma + 1, size) || size > INT32_MAX) return false;
    Attach(reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(address)),
           static_cast<int32_t>(size));
    return true;
}

} // namespace KS50
