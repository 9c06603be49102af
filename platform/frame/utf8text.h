#pragma once
// UTF-8 helpers for the window title and for text input.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

// The UTF-16 code units of a UTF-8 text; each malformed byte becomes U+FFFD.
std::u16string Utf8ToUtf16(std::string_view text);

// The first maxCharacters code points of a UTF-8 text; never splits one.
std::string CutUtf8(std::string_view text, std::size_t maxCharacters);

} // namespace platform
