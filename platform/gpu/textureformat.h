#pragma once
// The pixel formats a texture may be stored in, the usages and pools a texture
// is made with, and which of them this device takes. The numbers of the
// formats are the ones log lines print.

#include <cstdint>
#include <vector>

namespace platform::gpu {

enum class Format : uint32_t {
    Unknown = 0,
    R8G8B8 = 20,
    A8R8G8B8 = 21,
    X8R8G8B8 = 22,
    R5G6B5 = 23,
    X1R5G5B5 = 24,
    A1R5G5B5 = 25,
    A4R4G4B4 = 26,
    A8R3G3B2 = 29,
    X4R4G4B4 = 30,
    A2B10G10R10 = 31,
    A8B8G8R8 = 32,
    X8B8G8R8 = 33,
    A2R10G10B10 = 35,
};

// Where a texture's pixels live.
enum class Pool : uint32_t {
    Default,   // the device only: render targets and dynamic textures
    Managed,   // the device, with a system copy that survives the device
    SystemMem, // system memory, for reading render targets back
    Scratch,   // system memory only, never drawn
};

// Usage bits.
constexpr uint32_t kUsageRenderTarget = 0x1;
constexpr uint32_t kUsageDynamic = 0x200;
constexpr uint32_t kUsageAutoGenMipmap = 0x400;

// Bytes per pixel the device stores a format in; 0 for a format it cannot store.
uint32_t BytesPerPixel(Format format);
// True when textures of the format can be made with the usage.
bool IsFormatSupported(Format format, uint32_t usage);

// What the device asks of texture sizes and formats. OpenGL asks nothing; a
// test may make the device behave like one that does.
struct TextureLimits {
    bool pow2 = false;           // sides must be powers of two
    bool squareOnly = false;     // width and height must be equal
    std::vector<Format> refused; // formats the device claims not to take
};
void SetTextureLimits(const TextureLimits& limits);
TextureLimits GetTextureLimits();

} // namespace platform::gpu
