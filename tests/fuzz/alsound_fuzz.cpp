// Feeds arbitrary bytes to the game's OpenAL layer as an Ogg file, loaded
// whole and streamed, and plays each to its end on a loopback device: a
// stream that never ends shows as a time-out.

#include <cstdint>
#include <string>
#include <vector>

#include "game/presentation/alsoundmanager.h"
#include "platform/audio/alcontext.h"
#include "platform/audio/output.h"
#include "tests/support/tempfolder.h"

namespace {

constexpr int32_t kRate = 22050;
constexpr int32_t kStepFrames = kRate / 10;

const testsupport::TempFolder& Folder() {
    static const testsupport::TempFolder folder;
    return folder;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    platform::audio::RequestLoopback(kRate);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Folder().Write("fuzz.ogg", std::string(reinterpret_cast<const char*>(data), size));
    TAlSoundManager* manager = TAlSoundManager::Instance();
    std::vector<float> out(kStepFrames * 2);
    for (bool streamed : {false, true}) {
        const uint32_t buffer = manager->Load(Folder() / "fuzz.ogg", streamed);
        const uint32_t source = manager->Play(buffer, 1.0f, false);
        while (manager->IsPlaying(source)) {
            manager->Pump();
            manager->Context()->Render(out.data(), kStepFrames);
        }
        manager->ReleaseBuffer(buffer);
    }
    return 0;
}
