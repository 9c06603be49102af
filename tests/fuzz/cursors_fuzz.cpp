// "cursors.xml" from arbitrary bytes, loaded, switched between sets and stepped.
#include <cstddef>
#include <cstdint>

#include "engine/files/fileregistry.h"
#include "game/ui/gamecursors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The bytes become "cursors.xml" until the run ends by registering that name again with a null
    // block.
    KS50::RegisterMemoryFile("cursors.xml", data, size);
    LoadGameCursors("cursors.xml");
    TGameCursors* cursors = TGameCursors::Instance();
    cursors->SetCursor("hand");
    cursors->Update(0.25f);
    // Custom cursors are switched off, then back on after the default is set, so the later update
    // and draw follow the set switching.
    cursors->SetCustom(false);
    cursors->SetDefault();
    cursors->SetCustom(true);
    cursors->Update(0.25f);
    cursors->Draw();
    // Freed at the end of each run, so no cursor state reaches the next input.
    TGameCursors::FreeInstance();
    KS50::RegisterMemoryFile("cursors.xml", nullptr, 0);
    return 0;
}
