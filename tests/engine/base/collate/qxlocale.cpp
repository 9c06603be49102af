// A locale module for the tests: orders texts by length first, then by bytes,
// so that its verdicts differ visibly from the engine's own comparison.

#include <cstring>

extern "C" int qxCollate(const char* a, const char* b) {
    const size_t lengthA = std::strlen(a), lengthB = std::strlen(b);
    if (lengthA != lengthB) return lengthA < lengthB ? -1 : 1;
    return std::strcmp(a, b);
}
