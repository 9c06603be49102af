// Texture data: surface sizes on devices with size limits, the pixel
// conversions of every device format, the padding an upload writes, and what
// locks and unlocks send to the device.

#include <gtest/gtest.h>

#include <vector>

#include "engine/render/dxtexturedata.h"
#include "engine/render/surfaceformat.h"
#include "engine/render/surfacetexture.h"
#include "platform/frame/framelayer.h"
#include "renderfixture.h"

namespace {

using namespace KS50;
namespace gpu = platform::gpu;
using Kind = gpu::RecordingDevice::Kind;

// Device limits for one test, lifted again at its end; formats chosen for them.
class TextureData : public RenderFixture {
protected:
    // Lifting the limits and choosing formats again before the base teardown keeps one test's
    // power-of-two, square or refused-format limits from reaching the next test.
    void TearDown() override {
        Limit({});
        RenderFixture::TearDown();
    }
    // Formats are chosen only after the limits are set, so the choice sees the new refused list.
    // BGRA upload is always allowed here.
    static void Limit(const gpu::TextureLimits& limits) {
        gpu::SetTextureLimits(limits);
        platform::DeviceCaps caps;
        caps.bgraUpload = true;
        ASSERT_TRUE(TDxTextureData::ChooseFormats(caps));
    }
    // Texture data with these flags made for an image of this size.
    static std::unique_ptr<TDxTextureData> Made(int32_t width, int32_t height, uint8_t flags) {
        // Flags must be set before Create, because Create sizes the surface from them: kSlow, for
        // example, keeps the image size under power-of-two limits.
        auto data = std::make_unique<TDxTextureData>();
        data->flags = flags;
        EXPECT_TRUE(data->Create(width, height, true));
        return data;
    }
    // This counts only the UploadTexture calls recorded since the last device.Forget().
    size_t Uploads() const { return device.CallsOf(Kind::UploadTexture).size(); }
};

// A picture whose every pixel differs from its neighbours.
std::vector<TColor32> Picture(int32_t width, int32_t height) {
    // Each pixel is opaque, with red x, green y and blue (x + y) & 0xFF, so (3, 2) is 0xFF030205.
    std::vector<TColor32> pixels(static_cast<size_t>(width) * height);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            pixels[static_cast<size_t>(y) * width + x] =
                0xFF000000u | static_cast<uint32_t>(x) << 16 | static_cast<uint32_t>(y) << 8 |
                static_cast<uint32_t>((x + y) & 0xFF);
    return pixels;
}

} // namespace

// 100×50 rounds to 128×64 under power-of-two limits. The square limit takes the larger side,
// giving 128×128, or 100×100 without power-of-two. kSlow keeps 100×50 under every limit, and a
// side of 1 becomes 2, not 1.
TEST_F(TextureData, SurfacesAreRoundedAsTheDeviceAsks) {
    const struct {
        const char* name;
        bool pow2, square;
        uint8_t flags;
        int32_t width, height, allocWidth, allocHeight;
    } cases[] = {
        {"no limits", false, false, 0, 100, 50, 100, 50},
        {"powers of two", true, false, 0, 100, 50, 128, 64},
        {"square powers of two", true, true, 0, 100, 50, 128, 128},
        {"square only", false, true, 0, 100, 50, 100, 100},
        {"slow keeps its size", true, true, TTextureData::kSlow, 100, 50, 100, 50},
        {"a side of 1 becomes 2", true, false, 0, 1, 4, 2, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The third member is the list of refused formats, left empty here.
        Limit({c.pow2, c.square, {}});
        const auto data = Made(c.width, c.height, c.flags);
        // width and height keep the image's size, while allocWidth and allocHeight hold the
        // surface the device was asked for.
        EXPECT_EQ(data->width, c.width);
        EXPECT_EQ(data->height, c.height);
        EXPECT_EQ(data->allocWidth, c.allocWidth);
        EXPECT_EQ(data->allocHeight, c.allocHeight);
    }
}

TEST_F(TextureData, AnUploadRepeatsTheLastColumnAndRowIntoThePadding) {
    // The power-of-two limit makes the 100×50 image sit in a 128×64 surface, which leaves padding
    // to the right and below.
    Limit({true, false, {}});
    const auto data = Made(100, 50, TTextureData::kAlpha);
    const std::vector<TColor32> picture = Picture(100, 50);
    ASSERT_TRUE(data->SetPixels(100, 50, picture.data()));
    TColor32* pixels = nullptr;
    int32_t pitch = 0;
    // A mode of 1 locks read-only. The pitch is in pixels, so it equals allocWidth, 128.
    ASSERT_TRUE(data->Lock(pixels, pitch, 1));
    ASSERT_EQ(pitch, 128);
    auto at = [&](int32_t x, int32_t y) { return pixels[y * pitch + x].argb; };
    auto image = [&](int32_t x, int32_t y) { return picture[y * 100 + x].argb; };
    for (int32_t y = 0; y < 50; ++y) {
        EXPECT_EQ(at(0, y), image(0, y));
        EXPECT_EQ(at(99, y), image(99, y));
        // Only one column of padding is written. Column 100 copies column 99, and column 101 keeps
        // the zero the surface started with.
        EXPECT_EQ(at(100, y), image(99, y)) << "row " << y;
        EXPECT_EQ(at(101, y), 0u) << "the rest stays as it was";
    }
    for (int32_t x = 0; x < 100; ++x) {
        // Likewise, row 50 copies row 49 and row 51 stays zero.
        EXPECT_EQ(at(x, 50), image(x, 49)) << "column " << x;
        EXPECT_EQ(at(x, 51), 0u);
    }
    // The corner of the padding takes the image's last pixel, (99, 49).
    EXPECT_EQ(at(100, 50), image(99, 49));
    data->Unlock();
}

// Channels narrower than 8 bits keep only their top bits and read back without filling the low
// ones. Green 0x3F becomes 0x3C in 6 bits, 0x38 in 5 bits and 0x30 in 4 bits. Alpha 0x80 survives
// 1 and 2 bits, and formats without alpha read back 0.
TEST_F(TextureData, EveryFormatKeepsWhatItsChannelsCanHold) {
    const TColor32 pixel(0x80C03F10u); // alpha 0x80, red 0xC0, green 0x3F, blue 0x10
    const struct {
        gpu::Format format;
        uint32_t withAlpha, withoutAlpha; // read back
    } cases[] = {
        {gpu::Format::A8R8G8B8, 0x80C03F10u, 0xFFC03F10u},
        {gpu::Format::X8R8G8B8, 0x00C03F10u, 0xFFC03F10u},
        {gpu::Format::R8G8B8, 0x00C03F10u, 0xFFC03F10u},
        {gpu::Format::R5G6B5, 0x00C03C10u, 0xFFC03C10u},
        {gpu::Format::X1R5G5B5, 0x00C03810u, 0xFFC03810u},
        {gpu::Format::A1R5G5B5, 0x80C03810u, 0xFFC03810u},
        {gpu::Format::A4R4G4B4, 0x80C03010u, 0xFFC03010u},
        {gpu::Format::X4R4G4B4, 0x00C03010u, 0xFFC03010u},
        {gpu::Format::A8B8G8R8, 0x80C03F10u, 0xFFC03F10u},
        {gpu::Format::X8B8G8R8, 0x00C03F10u, 0xFFC03F10u},
        {gpu::Format::A2R10G10B10, 0x80C03F10u, 0xFFC03F10u},
        {gpu::Format::A2B10G10R10, 0x80C03F10u, 0xFFC03F10u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.format));
        // The 1×1 surface has a pitch of 4 in an 8-byte buffer, which is room for one pixel of
        // every format listed.
        const gpu::SurfaceDesc desc{c.format, 0, gpu::Pool::Managed, 1, 1};
        std::vector<uint8_t> bytes(8, 0);
        const gpu::LockedRect rect{4, bytes.data()};
        // With withAlpha false, alpha always reads back as 0xFF, whatever the format stored.
        for (const bool withAlpha : {true, false}) {
            ASSERT_TRUE(WriteSurface(rect, desc, 1, 1, withAlpha, &pixel));
            TColor32 read;
            ASSERT_TRUE(ExtractSurface(desc, 1, 1, withAlpha, &read, rect));
            EXPECT_EQ(read.argb, withAlpha ? c.withAlpha : c.withoutAlpha) << withAlpha;
        }
    }
}

TEST_F(TextureData, AFormatWithoutMasksWritesNothingAndCannotBeRead) {
    // A8R3G3B2 has no channel masks in the converter, so writing still returns true.
    const gpu::SurfaceDesc desc{gpu::Format::A8R3G3B2, 0, gpu::Pool::Managed, 2, 1};
    std::vector<uint8_t> bytes(4, 0x5A);
    const gpu::LockedRect rect{4, bytes.data()};
    const TColor32 pixels[2] = {0xFFFFFFFFu, 0xFFFFFFFFu};
    EXPECT_TRUE(WriteSurface(rect, desc, 2, 1, true, pixels));
    // The 0x5A fill proves that nothing was written.
    EXPECT_EQ(bytes, std::vector<uint8_t>(4, 0x5A));
    TColor32 read[2];
    EXPECT_FALSE(ExtractSurface(desc, 2, 1, true, read, rect));
    // The log line carries the format's enum value and appears once per failed read.
    EXPECT_EQ(CountInLog("ExtractSurface Encountered unknown format: 29"), 1);
}

// Read-only locks leave the device copy alone; other locks upload at the next
// bind, in place for 32-bit pixels and through the conversion buffer otherwise.
TEST_F(TextureData, OnlyAWritingUnlockReachesTheDevice) {
    // Without refusals, the alpha format is the 32-bit A8R8G8B8. Refusing the three 24- and 32-bit
    // opaque formats leaves R5G6B5, whose pixels go through the conversion buffer.
    const struct {
        const char* name;
        std::vector<gpu::Format> refused;
        uint8_t flags;
        gpu::Format expected;
    } cases[] = {
        {"32-bit, in place", {}, TTextureData::kAlpha, gpu::Format::A8R8G8B8},
        {"16-bit, converted",
         {gpu::Format::X8R8G8B8, gpu::Format::X8B8G8R8, gpu::Format::R8G8B8},
         0,
         gpu::Format::R5G6B5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Limit({false, false, c.refused});
        const auto data = Made(4, 4, c.flags);
        // Nonzero flags (kAlpha) select the alpha format, and zero selects the opaque one.
        EXPECT_EQ(c.flags ? TDxTextureData::GetAlphaFormat() : TDxTextureData::GetOpaqueFormat(),
                  c.expected);
        // The first bind makes the device texture and uploads. Forget then clears the record so
        // that Uploads counts only what the locks cause.
        ASSERT_NE(data->GetDeviceTexture(), 0u);
        device.Forget();
        TColor32* pixels = nullptr;
        int32_t pitch = 0;
        // This read-only lock writes pixels[0] anyway, yet nothing reaches the device.
        ASSERT_TRUE(data->Lock(pixels, pitch, 1));
        pixels[0] = 0xFFF80000u;
        data->Unlock();
        data->GetDeviceTexture();
        EXPECT_EQ(Uploads(), 0u) << "read-only";
        // A mode of 0 is a writing lock, so the next bind uploads exactly once.
        ASSERT_TRUE(data->Lock(pixels, pitch, 0));
        pixels[5] = 0xFFF80000u;
        data->Unlock();
        data->GetDeviceTexture();
        EXPECT_EQ(Uploads(), 1u) << "read-write";
        ASSERT_TRUE(data->Lock(pixels, pitch, 1));
        // 0xF8 fills only red's top five bits, so the value survives even the R5G6B5 case.
        EXPECT_EQ(pixels[5].argb, 0xFFF80000u);
        data->Unlock();
    }
}

TEST_F(TextureData, AManagedTextureGetsItsPixelsBackAfterTheDeviceIsGone) {
    // The pixels set here are the copy that Restore must send again.
    const auto data = Made(2, 2, TTextureData::kAlpha);
    const std::vector<TColor32> picture = Picture(2, 2);
    ASSERT_TRUE(data->SetPixels(2, 2, picture.data()));
    const gpu::TextureHandle first = data->GetDeviceTexture();
    // Release followed by a new generation stands for a lost device. Forget after Restore means
    // the one upload counted comes from the bind.
    data->Release();
    ++device.generation; // the device objects went with the device
    data->Restore();
    device.Forget();
    const gpu::TextureHandle second = data->GetDeviceTexture();
    EXPECT_NE(second, first);
    EXPECT_EQ(device.CallsOf(Kind::UploadTexture).size(), 1u);
    TColor32* pixels = nullptr;
    int32_t pitch = 0;
    ASSERT_TRUE(data->Lock(pixels, pitch, 1));
    // Index 3 is the last of the four pixels in both the lock and the picture.
    EXPECT_EQ(pixels[3].argb, picture[3].argb);
    data->Unlock();
}

TEST_F(TextureData, ARenderTargetIsMadeAgainAtTheRestore) {
    // A render target is remade by Restore itself, with no bind, and keeps its 8×8 size.
    const auto data = Made(8, 8, TTextureData::kRenderTarget | TTextureData::kAlpha);
    ASSERT_TRUE(data->HasDeviceTexture());
    data->Release();
    EXPECT_FALSE(data->HasDeviceTexture());
    data->Restore();
    EXPECT_TRUE(data->HasDeviceTexture());
    EXPECT_EQ(data->allocWidth, 8);
}

TEST_F(TextureData, CompressedImagesOfAnotherPlatformAreRefused) {
    TDxTextureData data;
    // The refusal logs both names, tab-separated, exactly once.
    EXPECT_FALSE(data.LoadPvr("a.pvr", "b.png"));
    EXPECT_EQ(CountInLog("PVR textures can not be loaded on devices other than iPhone. Color = "
                         "a.pvr\tAlpha = b.png"),
              1);
}
