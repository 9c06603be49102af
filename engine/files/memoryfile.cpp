#include "engine/files/memoryfile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "engine/files/memoryspan.h"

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
    if (mode > kFileRead) return false;
    const char* text = name.CStr();
    const char* comma = std::strchr(text, ',');
    if (text[0] != '&' || !comma) return false;
    unsigned long long address = 0, size = 0;
    if (!ParseDecimal(text + 1, address) || address == 0) return false;
    if (!ParseDecimal(comma + 1, size) || size > INT32_MAX) return false;
    m_data = reinterpret_cast<const uint8_t*>(static_cast<uintptr_t>(address));
    m_size = static_cast<int32_t>(size);
    return true;
}

void TMemoryFile::Close() {
    m_data = nullptr;
    m_position = 0;
    m_size = 0;
}

void TMemoryFile::UngetChar() {
    Seek(-1, kSeekCurrent);
}

void TMemoryFile::Seek(int32_t offset, int32_t origin) {
    bool clampedAbove = false;
    m_position = SeekWithin(m_position, m_size, offset, origin, clampedAbove);
}

int32_t TMemoryFile::Read(void* buffer, int32_t count) {
    const int32_t bytes = CopyWithin(m_data, m_size, m_position, buffer, count);
    m_position += bytes;
    return bytes;
}

} // namespace KS50
