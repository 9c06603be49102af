// A layout's saved state from arbitrary bytes, read into a loaded layout,
// then undone step by step.
#include <cstddef>
#include <cstdint>

#include "engine/files/fileregistry.h"
#include "game/support/basebuffer.h"
#include "game/layout/layout.h"
#include "game/layout/tilesets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One layout, built once from a fixed four-item XML document and kept for every run; each
    // input's state is read over it.
    static Layout_t* layout = [] {
        static const char kLayout[] =
            "<layout><info items=\"4\" layers=\"2\" rows=\"10\" cols=\"10\"/>"
            "<coll i=\"0;0;0;1;0\"/><coll i=\"0;0;4;2;0\"/><coll i=\"0;4;0;7;0\"/>"
            "<coll i=\"1;0;1;1;0\"/></layout>";
        // Subtracting one from sizeof leaves the terminating null out of the registered bytes.
        KS50::RegisterMemoryFile("state.xml", kLayout, sizeof kLayout - 1);
        Layout_t::InitStatics();
        Tileset& tileset = TTilesets::All().emplace_back();
        // Eight entries, selected as the current tileset before the layout loads.
        tileset.entries.resize(8);
        TTilesets::SelectIndex(0);
        auto* made = new Layout_t;
        made->LoadXml("state.xml");
        return made;
    }();
    TBufferBin buffer;
    buffer.LoadFromMemory(data, size);
    layout->LoadState(buffer);
    // The empty body repeats Undo until it returns zero and no history remains.
    while (layout->Undo() != 0 || !layout->undoHistory.empty()) {
    }
    return 0;
}
