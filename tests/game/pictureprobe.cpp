// The game's start-up with a render callback of its own that draws the
// picture "textures/probe" from the assets folder at (96, 96) and prints how
// many of its pixels the frame shows wrongly: pictureprobe -wd=<folder>.

#include <cstdio>
#include <string>
#include <vector>

#include "engine/app/loadsettings.h"
#include "engine/app/platform.h"
#include "engine/app/run.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "game/gameapp.h"
#include "platform/gpu/device.h"
#include "tests/support/gldriver.h"

using namespace KS50;

namespace {

constexpr int32_t kSide = 8, kLeft = 96, kTop = 96, kScreenHeight = 768;

// The picture's pixel (x, y) as red, green, blue; the fixture writes the same.
void Expected(int32_t x, int32_t y, uint8_t rgb[3]) {
    rgb[0] = static_cast<uint8_t>(x * 30);
    rgb[1] = static_cast<uint8_t>(y * 30);
    rgb[2] = static_cast<uint8_t>(200);
}

int32_t WrongPixels() {
    std::vector<uint8_t> rgba(kSide * kSide * 4);
    if (!platform::gpu::ReadPixels(kLeft, kTop, kSide, kSide, kScreenHeight, rgba.data()))
        return -1;
    int32_t wrong = 0;
    for (int32_t y = 0; y < kSide; ++y)
        for (int32_t x = 0; x < kSide; ++x) {
            uint8_t rgb[3];
            Expected(x, y, rgb);
            const uint8_t* read = &rgba[(y * kSide + x) * 4];
            if (read[0] != rgb[0] || read[1] != rgb[1] || read[2] != rgb[2]) ++wrong;
        }
    return wrong;
}

void ProbeRender() {
    TRenderer* renderer = TRenderer::Instance();
    const TTextureRef picture = TTexture::Get("textures/probe");
    if (!picture || !renderer->BeginDraw()) return;
    platform::gpu::Clear(0.0f, 0.0f, 0.0f, 1.0f);
    renderer->Begin2d();
    picture->DrawSprite(kLeft + kSide / 2, kTop + kSide / 2, 1.0f, 1.0f, 0.0f, 0);
    renderer->End2d();
    renderer->EndDraw(false);
    std::printf("wrong %d\n", WrongPixels());
    std::fflush(stdout);
    TPlatform::Instance()->Quit(0);
}

} // namespace

int main(int argc, char** argv) {
    testsupport::KeepGlDriverLoaded();
    std::string commandLine;
    for (int i = 1; i < argc; ++i)
        commandLine += std::string(i > 1 ? " " : "") + argv[i];
    LoadSettings();
    SetGameIdentity();
    return qxRun(commandLine.c_str(), 0, GameInit, GameEvent, ProbeRender, GameUpdate, GameShutdown,
                 true);
}
