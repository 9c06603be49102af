#pragma once
// The texts a portal host handler sends to its host window, and their cutting
// into the 8-byte pieces that host messages carry.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace KS50 {

// The longest command text: the handler's buffer holds 256 bytes with the zero.
constexpr size_t kPortalCommandLimit = 255;

// word("argument"), or the bare word for an empty argument.
std::string PortalCommand(std::string_view word, std::string_view argument);
// The text escaped for XML (also its double quotes, which delimit the
// argument), cut at a whole character so that the result has at most
// `budget` bytes.
std::string FitXmlText(std::string_view text, size_t budget);

struct THostPiece {
    uint32_t wordParam = 0; // bytes 0 to 3, little-endian
    uint32_t longParam = 0; // bytes 4 to 7
};

// The text and its terminating zero in pieces of 8 bytes; the bytes of the
// last piece after the zero keep what the piece before had there.
std::vector<THostPiece> HostPieces(std::string_view text);

} // namespace KS50
