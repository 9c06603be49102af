// Feeds arbitrary bytes to the game's sound system as "sounds.xml" with no
// sound device, then plays every list and entry it read and updates them.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/presentation/soundsystem.h"
#include "tests/support/tempfolder.h"

namespace {

const testsupport::TempFolder& Folder() {
    static const testsupport::TempFolder folder;
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // Before the sound library first starts: no backend opens.
    setenv("ALSOFT_DRIVERS", "nonexistent", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Folder().Write("sounds.xml", std::string(reinterpret_cast<const char*>(data), size));
    TSoundSystem* system = TSoundSystem::Instance();
    system->Load("::" + (Folder() / "sounds.xml"));
    for (const auto& [name, list] : system->soundLists)
        for (const auto& entry : list->entries)
            system->PlaySound(entry->id);
    for (const auto& [name, list] : system->musicLists) {
        system->PlayMusicList(name, true);
        for (const auto& entry : list->entries)
            system->PlayMusic(entry->id);
    }
    for (int step = 0; step < 20; ++step)
        system->Update(0.5f);
    system->StopMusic();
    system->Update(10.0f);
    TSoundSystem::Shutdown();
    return 0;
}
