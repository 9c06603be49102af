// An animation description from arbitrary bytes: the first byte picks the
// form (odd: ".anm", even: XML), the rest is the file. Its sheet "fish.png"
// exists, so the frames of a description that reads become proxies.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/base/settingsmap.h"
#include "engine/files/fileregistry.h"
#include "engine/render/animatedtexture.h"
#include "tests/fuzz/imageinput.h"
#include "tests/support/animationfixture.h"

namespace {

void Prepare() {
    KS50::SetSetting("animreadoldscript", "1");
    static const std::string sheet = testsupport::AnimationSheetPng();
    KS50::RegisterMemoryFile("fish.png", sheet.data(), sheet.size());
}

// Asks every question a caller may ask of a loaded animation.
void Walk(KS50::TAnimatedTexture& animation) {
    const int32_t count = animation.GetFrameCount();
    for (int32_t i = -1; i <= count && i < 64; ++i) {
        animation.SetCurrentFrame(i);
        (void)animation.GetFrameRect(i);
        (void)animation.GetWidth();
        (void)animation.GetCurrentFrameTexture();
    }
    for (const auto& [name, timeline] : animation.GetTimelines())
        (void)timeline->GetLength();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool prepared = (Prepare(), true);
    (void)prepared;
    if (size == 0) return 0;
    const char* name = (data[0] & 1) ? "fuzz.anm" : "fuzz.xml";
    fuzzsupport::RegisterInput(name, data + 1, size - 1);
    auto animation = std::make_shared<KS50::TAnimatedTexture>(name);
    const bool loaded = animation->DoLoad();
    animation->SetLoadState(loaded ? KS50::kAssetLoaded : KS50::kAssetFailed);
    if (loaded) Walk(*animation);
    KS50::RegisterMemoryFile(name, nullptr, 0);
    return 0;
}
