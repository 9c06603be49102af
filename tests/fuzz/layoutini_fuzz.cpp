// The INI layout form from arbitrary bytes.
#include "tests/fuzz/layout_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzLayoutFile(data, size, true);
    return 0;
}
