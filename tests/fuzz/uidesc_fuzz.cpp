// A UI description file from arbitrary bytes, read into a holder next to
// the shared descriptions.
#include <cstddef>
#include <cstdint>

#include "engine/files/fileregistry.h"
#include "game/ui/uiinfoholder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    KS50::RegisterMemoryFile("ui/fuzz.xml", data, size);
    TUIInfoHolder holder;
    holder.LoadFile("ui/fuzz.xml");
    holder.Find("window");
    KS50::RegisterMemoryFile("ui/fuzz.xml", nullptr, 0);
    return 0;
}
