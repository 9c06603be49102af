// Feeds arbitrary bytes to a room as its scene file, read in place through
// the engine's files; a room that read it runs a frame and takes its states
// back. A file that does not parse must leave the room as it was.

#include <tinyxml.h>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/files/fileregistry.h"
#include "game/support/basebuffer.h"
#include "game/scenes/room.h"
#include "game/support/xmlhelpers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = "scene.xml";
    KS50::RegisterMemoryFile(path.c_str(), data, size);
    {
        TRoom room;
        room.name = "before";
        room.LoadFromFile(path);
        TiXmlDocument* document = nullptr;
        const bool parsed = LoadXmlFile(path, document) != nullptr;
        DeleteXmlDocument(document);
        if (!parsed && (room.name != "before" || !room.objects.empty())) std::abort();
        room.Update(0.1f);
        TiXmlElement state("state");
        room.SaveXmlState(&state);
        room.LoadXmlState(&state);
        TBaseBuffer buffer;
        room.SaveBufferState(buffer);
        room.LoadBufferState(buffer);
    }
    KS50::RegisterMemoryFile(path.c_str(), nullptr, 0);
    return 0;
}
