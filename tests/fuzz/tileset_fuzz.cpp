// A tileset catalogue naming one tileset file, both from arbitrary bytes.
#include <cstddef>
#include <cstdint>

#include "engine/files/fileregistry.h"
#include "game/layout/tilesets.h"

// Registers a one-entry catalogue whose tileset file is the input, loads it, selects by name and
// then by index 1, one past the only entry, and finally frees everything and unregisters the
// input.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const char kCatalogue[] =
        "<tilesets><tileset path=\"fuzz.xml\" name=\"a\" preview=\"p\"/></tilesets>";
    KS50::RegisterMemoryFile("tilesets.xml", kCatalogue, sizeof kCatalogue - 1);
    KS50::RegisterMemoryFile("fuzz.xml", data, size);
    TTilesets::Load("tilesets.xml");
    TTilesets::SelectByName("a");
    TTilesets::SelectIndex(1);
    TTilesets::FreeAll();
    KS50::RegisterMemoryFile("fuzz.xml", nullptr, 0);
    return 0;
}
