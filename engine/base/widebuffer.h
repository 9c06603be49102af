#pragma once
// UTF-16 forms of engine strings, for interfaces that speak wide text.

#include <cstdint>

#include "engine/base/kstring.h"

namespace KS50 {

// Owns a NUL-terminated UTF-16 copy of a string. Bytes that do not form a
// code point become U+FFFD.
class TWideBuffer {
public:
    explicit TWideBuffer(const KString& text);
    ~TWideBuffer();
    TWideBuffer(const TWideBuffer&) = delete;
    TWideBuffer& operator=(const TWideBuffer&) = delete;

    const char16_t* Get() const { return m_units; }
    operator const char16_t*() const { return m_units; }

private:
    char16_t* m_units;
};

// UTF-8 of a NUL-terminated UTF-16 text; an unpaired surrogate becomes U+FFFD.
KString WideToKString(const char16_t* text);

} // namespace KS50
