// Particle-file bytes loaded as a particle system, then 120 frames of updates
// and draws on the null renderer, with one blank picture for every name.

#include <cstddef>
#include <cstdint>

#include "engine/app/platform.h"
#include "engine/app/platformdata.h"
#include "engine/files/fileregistry.h"
#include "engine/render/renderer.h"
#include "game/presentation/particlesystem.h"
#include "game/objects/staticimage.h"
#include "tests/support/stubtexture.h"

namespace {

KS50::TTextureRef Picture(const KS50::KString&) {
    static const KS50::TTextureRef picture = testsupport::BlankSurface(16, 16);
    return picture;
}

void Prepare() {
    static const bool prepared = [] {
        KS50::RecordStartupPaths();
        new KS50::TPlatform(new KS50::TPlatformData("", 0, true));
        KS50::TRenderer::Instance(); // no device: the null renderer
        TImageTextureMakers makers;
        makers.get = &Picture;
        SetImageTextureMakers(makers);
        return true;
    }();
    (void)prepared;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Prepare();
    KS50::RegisterMemoryFile("particles/fuzz.ini", data, size);
    ParticleSystem system;
    system.Load("particles/fuzz.ini");
    system.Restart(512.0f, 384.0f);
    KS50::TRenderer* renderer = KS50::TRenderer::Instance();
    for (int frame = 0; frame < 120; ++frame) {
        system.Update(1.0f / 60.0f);
        const bool drawing = renderer->BeginDraw();
        system.Draw();
        if (drawing) renderer->EndDraw(false);
    }
    KS50::RegisterMemoryFile("particles/fuzz.ini", nullptr, 0);
    return 0;
}
