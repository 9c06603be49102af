// The engine's device callbacks as the frame layer drives them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/mainloop.h"
#include "engine/app/platform.h"
#include "engine/app/run.h"
#include "engine/assets/assetmanager.h"
#include "engine/assets/loader.h"
#include "engine/base/log.h"
#include "engine/base/settingsmap.h"
#include "engine/base/thread.h"
#include "engine/render/dxtexturedata.h"
#include "engine/render/proxytexture.h"
#include "engine/render/renderer.h"
#include "engine/render/rendererdata.h"
#include "engine/render/rendererimpl.h"
#include "engine/render/surfacetexture.h"
#include "engine/render/textureatlas.h"
#include "platform/gpu/device.h"
#include "tests/engine/app/platformfixture.h"
#include "tests/support/imagefixtures.h"
#include "tests/support/tempfolder.h"

using namespace KS50;

namespace {

// Wraps a callback so that its name and the device's readiness after it are recorded.
std::function<void()> Recorded(std::vector<std::string>& log, const char* name,
                               std::function<void()> callback) {
    // The log is captured by reference, so it must outlive the frame layer's use of the callback.
    // The wrapped engine callback is held by value, so reassigning the field does not make the
    // wrapper call itself. Readiness is read after the callback, so "reset ready" means the device
    // is ready once the reset has run.
    return [&log, name, callback] {
        callback();
        log.push_back(std::string(name) + (TRendererImpl::IsDeviceReady() ? " ready" : ""));
    };
}

// Counts what the device callbacks ask of it.
class DeviceAsset : public TAsset {
public:
    // Both only count. One forced cycle is expected to release the asset twice, once when the
    // device is lost and once when it is destroyed, and to restore it once.
    void Release() override { ++releases; }
    void Restore() override { ++restores; }
    int releases = 0;
    int restores = 0;
};

// Makes and fills a texture when the loader loads it.
class FillingAsset : public TAsset {
public:
    bool DoLoad() override {
        thread = GetThreadNumber();
        texture = TTexture::Create(16, 16, true, TSurfaceTexture::kPlain);
        TColor32* pixels = nullptr;
        int32_t pitch = 0;
        // If the texture can't be made or locked, the load fails, and the test sees a load state
        // other than kAssetLoaded.
        if (!texture || !texture->Lock(pixels, pitch, 2)) return false;
        // Rows are stepped by pitch, not by 16, so any padding at the end of a row is left
        // untouched.
        for (int32_t y = 0; y < 16; ++y)
            for (int32_t x = 0; x < 16; ++x)
                pixels[y * pitch + x] = Expected(x, y);
        texture->Unlock();
        return true;
    }
    static uint32_t Expected(int32_t x, int32_t y) {
        // The conditional binds looser than |, so the low bits are added only on even squares. For
        // (1, 0) the sum is odd and the pixel is 0xFFFF0000. For (3, 1) it is even and the pixel
        // is 0xFF00FF00 | 49, which is 0xFF00FF31. x * 16 + y is at most 255, so it stays in the
        // low byte.
        return (x + y) % 2 ? 0xFFFF0000u : 0xFF00FF00u | static_cast<uint32_t>(x * 16 + y);
    }
    TTextureRef texture;
    int32_t thread = 0;
};

// One frame on black with the texture's top-left at (20, 30); the pixels under it.
std::vector<uint32_t> DrawAndRead(const TTextureRef& texture) {
    TRenderer* renderer = TRenderer::Instance();
    std::vector<uint32_t> pixels(16 * 16);
    EXPECT_TRUE(renderer->BeginDraw());
    platform::gpu::Clear(0.0f, 0.0f, 0.0f, 1.0f);
    EXPECT_TRUE(renderer->Begin2d());
    // 28 and 38 are 20 and 30 plus half of 16, which puts the sprite's top-left where the read
    // below starts.
    texture->DrawSprite(28.0f, 38.0f, 1.0f, 1.0f, 0.0f, 0);
    // Queued sprites are pushed to the device before the read; without this step the read could
    // see only the black clear.
    renderer->GetData()->drawCache->Flush();
    // The read happens inside the frame, before End2d and EndDraw, while the drawn frame is still
    // the target.
    EXPECT_EQ(platform::gpu::GetDevice()->ReadTarget(20, 30, 16, 16, pixels.data()),
              platform::gpu::kOk);
    renderer->End2d();
    renderer->EndDraw(false);
    return pixels;
}

// The picture's pixels as the back buffer reads them back.
std::vector<uint32_t> Argb(const testsupport::Picture& picture) {
    std::vector<uint32_t> pixels;
    // Each four bytes, stored blue, green, red, alpha, become one value with blue in the low byte
    // and alpha in the top byte: the bytes 0x10 0x20 0x30 0xFF give 0xFF302010. Alpha is cast
    // first because a byte above 0x7F shifted left by 24 would not fit a signed int.
    for (size_t at = 0; at < picture.bgra.size(); at += 4)
        pixels.push_back(picture.bgra[at] | picture.bgra[at + 1] << 8 | picture.bgra[at + 2] << 16 |
                         static_cast<uint32_t>(picture.bgra[at + 3]) << 24);
    return pixels;
}

} // namespace

using DeviceCycle = PlatformFixture;

TEST_F(DeviceCycle, ForcedCycleRunsTheEngineCallbacksInOrder) {
    std::vector<std::string> log;
    platform::FrameCallbacks callbacks = FrameCallbacksFor(*data);
    // Each field is wrapped around the engine callback it already holds, so the engine still does
    // its work and the wrapper only adds a line.
    callbacks.deviceLost = Recorded(log, "lost", callbacks.deviceLost);
    callbacks.deviceDestroyed = Recorded(log, "destroyed", callbacks.deviceDestroyed);
    callbacks.deviceCreated = Recorded(log, "created", callbacks.deviceCreated);
    callbacks.deviceReset = Recorded(log, "reset", callbacks.deviceReset);
    platform::FrameLayer::Get().SetCallbacks(callbacks);

    TPlatform::Instance()->SetScreenMode(320, 240, false, false, 0);
    // The first screen mode only creates and resets, since there is no earlier device to lose or
    // destroy.
    EXPECT_EQ(log, (std::vector<std::string>{"created", "reset ready"}));
    log.clear();
    platform::FrameLayer::Get().ForceDeviceCycle();
    // Reset ends with the reset-finished event, which makes the device ready again.
    EXPECT_EQ(log, (std::vector<std::string>{"lost", "destroyed", "created", "reset ready"}));
    platform::FrameLayer::Get().SetCallbacks({});
}

TEST_F(DeviceCycle, ForcedCyclePausesTheLoaderAndRebuildsTheCubeMapOnce) {
    ASSERT_NE(TLoader::Instance(), nullptr); // the platform starts it
    TLoader& loader = *TLoader::Instance();
    TRendererImpl* impl = TRenderer::Instance()->GetImpl();
    std::vector<std::string> log;
    auto note = [&](const char* name, std::function<void()> callback) {
        // After each callback the line notes whether the loader is running and whether the normal
        // cube map exists. The expected lines therefore show the loader stopped and the cube map
        // absent from lost through created, with both back only after the reset.
        return [&log, impl, &loader, name, callback] {
            callback();
            log.push_back(std::string(name) + (loader.IsRunning() ? " running" : "") +
                          (impl->GetNormalCubeMap() ? " cube" : ""));
        };
    };
    platform::FrameCallbacks callbacks = FrameCallbacksFor(*data);
    callbacks.deviceLost = note("lost", callbacks.deviceLost);
    callbacks.deviceDestroyed = note("destroyed", callbacks.deviceDestroyed);
    callbacks.deviceCreated = note("created", callbacks.deviceCreated);
    callbacks.deviceReset = note("reset", callbacks.deviceReset);
    platform::FrameLayer::Get().SetCallbacks(callbacks);

    TPlatform::Instance()->SetScreenMode(320, 240, false, false, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"created running", "reset running cube"}));
    log.clear();
    platform::FrameLayer::Get().ForceDeviceCycle();
    EXPECT_EQ(log,
              (std::vector<std::string>{"lost", "destroyed", "created", "reset running cube"}));
    platform::FrameLayer::Get().SetCallbacks({});
    TRenderer::Destroy();
}

TEST_F(DeviceCycle, ShutdownMarksTheSetting) {
    platform::FrameLayer::Get().SetCallbacks(FrameCallbacksFor(*data));
    TPlatform::Instance()->SetScreenMode(320, 240, false, false, 0);
    platform::FrameLayer::Get().Shutdown(0);
    EXPECT_STREQ(GetSetting("shutdown").CStr(), "1");
    platform::FrameLayer::Get().SetCallbacks({});
}

TEST_F(DeviceCycle, ADeviceThatCannotBeMadeEndsTheRunWithMinusOne) {
    struct Case {
        bool screenMode; // else the main loop's own fallback makes the device
        const char* line;
    } cases[] = {
        {true, "SetScreenMode: no device for 320x240 windowed; ending with -1"},
        {false, "RunMainLoop: no device could be created; ending with -1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        testsupport::TempFolder logs;
        OpenLog(logs.Path().c_str());
        platform::FrameCallbacks callbacks = FrameCallbacksFor(*data);
        // Refusing every device makes both the screen-mode path and the main loop's fallback fail.
        callbacks.isDeviceAcceptable = [](const platform::DeviceCaps&,
                                          const platform::DeviceSettings&) { return false; };
        platform::FrameLayer::Get().SetCallbacks(callbacks);
        if (c.screenMode) TPlatform::Instance()->SetScreenMode(320, 240, false, false, 0);
        EXPECT_EQ(RunMainLoop(), -1);
        EXPECT_FALSE(platform::FrameLayer::Get().HasDevice());
        const std::string log = logs.Read("logfile.txt");
        EXPECT_NE(log.find(c.line), std::string::npos) << log;
        // The run ends at once: the fallback does not try the device again.
        EXPECT_EQ(log.find("ending with -1"), log.rfind("ending with -1")) << log;
        OpenLog(nullptr);
        platform::FrameLayer::Get().SetCallbacks({});
        platform::FrameLayer::Get().Shutdown(0);
    }
}

TEST_F(DeviceCycle, ATextureFilledOnTheLoaderThreadDrawsTheSameAfterACycle) {
    platform::FrameLayer::Get().SetCallbacks(FrameCallbacksFor(*data));
    TPlatform::Instance()->SetScreenMode(320, 240, false, false, 0);
    auto asset = std::make_shared<FillingAsset>();
    asset->LoadNow();
    ASSERT_EQ(asset->GetLoadState(), kAssetLoaded);
    // A nonzero number is what the test takes as proof that the load ran on the loader thread.
    EXPECT_NE(asset->thread, 0) << "loaded on the loader thread";
    std::vector<uint32_t> expected;
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 16; ++x)
            expected.push_back(FillingAsset::Expected(x, y));
    EXPECT_EQ(DrawAndRead(asset->texture), expected);
    // The cycle destroys and recreates the device, so getting the same pixels after it shows that
    // the texture's content survived.
    platform::FrameLayer::Get().ForceDeviceCycle();
    EXPECT_EQ(DrawAndRead(asset->texture), expected) << "after the device cycle";
    platform::FrameLayer::Get().SetCallbacks({});
    TRenderer::Destroy();
}

TEST_F(DeviceCycle, LostAndDestroyedReleaseEveryCachedAssetAndTheResetRestoresIt) {
    platform::FrameLayer::Get().SetCallbacks(FrameCallbacksFor(*data));
    TPlatform::Instance()->SetScreenMode(320, 240, false, false, 0);
    auto asset = std::make_shared<DeviceAsset>();
    TAssetManager* manager = TPlatform::Instance()->GetAssetManager();
    manager->Add("cycled", asset, false);
    // Restores are compared with their count just before the cycle, so only the cycle's own
    // restore is checked; releases are checked as an absolute 2.
    const int restoresBefore = asset->restores;
    platform::FrameLayer::Get().ForceDeviceCycle();
    EXPECT_EQ(asset->releases, 2);
    EXPECT_EQ(asset->restores, restoresBefore + 1);
    platform::FrameLayer::Get().SetCallbacks({});
    TRenderer::Destroy();
}

// A 16 by 16 picture file, and the screen mode up, for the cycles of the
// textures made from it.
class PictureCycle : public DeviceCycle {
protected:
    void SetUp() override {
        DeviceCycle::SetUp();
        platform::FrameLayer::Get().SetCallbacks(FrameCallbacksFor(*data));
        TPlatform::Instance()->SetScreenMode(320, 240, false, false, 0);
        folder.Write("picture.png", testsupport::EncodePng(picture));
    }
    void TearDown() override {
        platform::FrameLayer::Get().SetCallbacks({});
        TRenderer::Destroy();
        DeviceCycle::TearDown();
    }

    testsupport::TempFolder folder;
    const testsupport::Picture picture = testsupport::MakePicture(16, 16, true);
    // file is declared after folder, and members are built in declaration order, so folder's path
    // is ready when file is made. The "::" prefix is part of the name handed to the texture layer.
    const KString file = KString("::") + (folder / "picture.png").c_str();
};

// A picture the texture layer reloads from its file keeps no system copy once
// drawn; one that nothing reloads keeps it. Both draw the same after a cycle,
// and a lock of a dropped copy reads the pixels back from the device.
TEST_F(PictureCycle, PicturesFromFilesKeepASystemCopyOnlyWhereNothingElseRestoresThem) {
    const struct Case {
        const char* options;
        bool keepsCopy;
    } cases[] = {{"", false}, {"?noqueue", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        const TTextureRef texture = TSurfaceTexture::CreateFromFile(file + c.options, false);
        ASSERT_TRUE(texture);
        texture->LoadNow();
        // The same data object is checked before and after the cycle, so its system-copy flag is
        // followed across it.
        const TDxTextureData& data = *static_cast<TSurfaceTexture&>(*texture).GetData();
        EXPECT_TRUE(data.HasSystemCopy()) << "not drawn yet";
        EXPECT_EQ(DrawAndRead(texture), Argb(picture));
        EXPECT_EQ(data.HasSystemCopy(), c.keepsCopy) << "once drawn";
        platform::FrameLayer::Get().ForceDeviceCycle();
        EXPECT_EQ(DrawAndRead(texture), Argb(picture)) << "after the device cycle";
        EXPECT_EQ(data.HasSystemCopy(), c.keepsCopy) << "drawn again";

        TColor32* pixels = nullptr;
        int32_t pitch = 0;
        // In the "" case no copy is left, so these pixels come from the device.
        ASSERT_TRUE(texture->LockRead(pixels, pitch));
        std::vector<uint32_t> locked;
        for (int32_t y = 0; y < 16; ++y)
            for (int32_t x = 0; x < 16; ++x)
                locked.push_back(pixels[y * pitch + x].argb);
        texture->Unlock();
        EXPECT_EQ(locked, Argb(picture));
        EXPECT_TRUE(data.HasSystemCopy()) << "a picture that is read keeps what it read";
    }
}

// An atlas page lets its system copy go once drawn: the atlas's saved copy of
// the page fills it again after a device cycle.
TEST_F(PictureCycle, AnAtlasPageComesBackFromItsSavedCopy) {
    const TTextureAtlasRef atlas = TTextureAtlas::Create("");
    atlas->AddImage(file);
    atlas->Build(true);
    ASSERT_EQ(atlas->GetLoadState(), kAssetLoaded);
    // Looking the file up after the build gives a proxy whose target is the atlas page that holds
    // the picture.
    const TTextureRef proxy = TTexture::Get(file);
    ASSERT_TRUE(proxy && proxy->IsA(TProxyTexture::ClassId()));
    const TTextureRef page = static_cast<TProxyTexture&>(*proxy).GetTarget();
    const TDxTextureData& pageData = *static_cast<TSurfaceTexture&>(*page).GetData();
    EXPECT_TRUE(pageData.HasSystemCopy()) << "not drawn yet";
    EXPECT_EQ(DrawAndRead(proxy), Argb(picture));
    EXPECT_FALSE(pageData.HasSystemCopy()) << "once drawn";
    platform::FrameLayer::Get().ForceDeviceCycle();
    EXPECT_EQ(DrawAndRead(proxy), Argb(picture)) << "after the device cycle";
    EXPECT_FALSE(pageData.HasSystemCopy()) << "drawn again";
}
