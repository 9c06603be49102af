#pragma once
// How deeply the XML parser would nest elements in a text, found without
// recursion, so that a hostile document is refused before it can exhaust the
// stack.

#include <cstdint>

namespace KS50 {

// A text in which a broken multi-byte character hides a markup character: the
// parser would read it differently from any sound reading.
constexpr int32_t kXmlUnreadable = -1;

// The deepest element nesting the parser would reach in the NUL-terminated
// text, or any number above `limit` once it is passed, or kXmlUnreadable. The
// scan follows the parser's reading of tags, quoted values, comments, CDATA and
// declarations; where the parser would stop on an error, the scan stops too.
int32_t XmlNestingDepth(const char* text, int32_t limit);

} // namespace KS50
