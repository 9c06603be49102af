/*
 * Converts between 32-bit ARGB pixels and device surface formats described by per-channel bit
 * masks. GetFormatMasks maps a format to its bits per pixel and masks; a zero bit count marks a
 * format this code cannot handle. Pack and Unpack rescale each 8-bit channel to or from the width
 * of its mask, using CountBits and LowestBit. Store and Fetch move the packed value to or from the
 * surface one byte at a time. WriteSurface and ExtractSurface walk the locked rectangle row by
 * row, stepping by the surface pitch.
 */
#include "surfaceformat.h"

#include <algorithm>

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "engine/render/deviceguard.h"

namespace KS50 {

namespace gpu = platform::gpu;

namespace {

// One channel of an 8-bit value placed at its mask.
uint32_t PackChannel(uint32_t value, uint32_t mask) {
    // Channels wider than 8 bits are filled by shifting left, and narrower ones keep the top bits.
    const int32_t bits = CountBits(mask);
    // For example, 0xFF under mask 0xF800 has 5 bits: 0xFF >> 3 is 0x1F, shifted by 11 to 0xF800.
    // Under a 10-bit mask it becomes 0x3FC.
    const uint32_t scaled = bits <= 8 ? value >> (8 - bits) : value << (bits - 8);
    return (scaled << LowestBit(mask)) & mask;
}

// The channel under a mask with its top bit moved to bit 7.
uint8_t UnpackChannel(uint32_t value, uint32_t mask) {
    // For example, mask 0xF800 gives shift 11 + 5 - 8 = 8, and mask 0x1F gives -3, a left shift.
    // Either way the channel's top bit lands on bit 7.
    const int32_t shift = LowestBit(mask) + CountBits(mask) - 8;
    const uint32_t channel = value & mask;
    return static_cast<uint8_t>((shift >= 0 ? channel >> shift : channel << -shift) & 0xFF);
}

uint32_t Pack(TColor32 pixel, const TFormatMasks& masks, bool withAlpha) {
    const uint32_t argb = pixel.argb;
    uint32_t value = PackChannel((argb >> 16) & 0xFF, masks.red) |
                     PackChannel((argb >> 8) & 0xFF, masks.green) |
                     PackChannel(argb & 0xFF, masks.blue);
    // Without alpha, the whole alpha mask is set, which makes the stored pixel fully opaque.
    // Formats with a zero alpha mask gain nothing.
    return value | (withAlpha ? PackChannel(argb >> 24, masks.alpha) : masks.alpha);
}

TColor32 Unpack(uint32_t value, const TFormatMasks& masks, bool withAlpha) {
    const uint32_t alpha = withAlpha ? UnpackChannel(value, masks.alpha) : 0xFFu;
    return TColor32(alpha << 24 | uint32_t{UnpackChannel(value, masks.red)} << 16 |
                    uint32_t{UnpackChannel(value, masks.green)} << 8 |
                    UnpackChannel(value, masks.blue));
}

// Little-endian pixels of 2, 3 or 4 bytes.
void Store(uint8_t* at, uint32_t bytes, uint32_t value) {
    for (uint32_t i = 0; i < bytes; ++i)
        at[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t Fetch(const uint8_t* at, uint32_t bytes) {
    uint32_t value = 0;
    for (uint32_t i = 0; i < bytes; ++i)
        value |= uint32_t{at[i]} << (8 * i);
    return value;
}

} // namespace

TFormatMasks GetFormatMasks(gpu::Format format) {
    using enum gpu::Format;
    switch (format) {
    case R8G8B8:
        // A 24-bit format: Store and Fetch move 3 bytes per pixel.
        return {24, 0xFF0000, 0xFF00, 0xFF, 0};
    case A8R8G8B8:
        return {32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000};
    case X8R8G8B8:
        return {32, 0xFF0000, 0xFF00, 0xFF, 0};
    case R5G6B5:
        return {16, 0xF800, 0x7E0, 0x1F, 0};
    case X1R5G5B5:
        return {16, 0x7C00, 0x3E0, 0x1F, 0};
    case A1R5G5B5:
        return {16, 0x7C00, 0x3E0, 0x1F, 0x8000};
    case A4R4G4B4:
        return {16, 0xF00, 0xF0, 0xF, 0xF000};
    case X4R4G4B4:
        return {16, 0xF00, 0xF0, 0xF, 0};
    case A2B10G10R10:
        return {32, 0x3FF, 0xFFC00, 0x3FF00000, 0xC0000000};
    case A8B8G8R8:
        return {32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000};
    case X8B8G8R8:
        return {32, 0xFF, 0xFF00, 0xFF0000, 0};
    case A2R10G10B10:
        return {32, 0x3FF00000, 0xFFC00, 0x3FF, 0xC0000000};
    default:
        // Zero bits tells both callers that the format is unknown.
        return {};
    }
}

int32_t CountBits(uint32_t mask) {
    int32_t count = 0;
    // Each pass clears the lowest set bit, so 0xF800 takes five passes.
    for (; mask; mask &= mask - 1)
        ++count;
    return count;
}

int32_t LowestBit(uint32_t mask) {
    // Without this guard, the loop would never end for 0.
    if (!mask) return 0;
    int32_t bit = 0;
    while (!(mask & (1u << bit)))
        ++bit;
    return bit;
}

bool WriteSurface(const gpu::LockedRect& rect, const gpu::SurfaceDesc& desc, int32_t width,
                  int32_t height, bool withAlpha, const TColor32* pixels) {
    TDeviceGuard guard;
    // Only an unusable device reports failure. Every case below that writes nothing still returns
    // true.
    if (!guard.CanUseDevice()) return false;
    const TFormatMasks masks = GetFormatMasks(desc.format);
    if (!masks.bits || !rect.bits || width <= 0 || height <= 0) return true;
    const uint32_t bytes = masks.bits / 8;
    const auto surfaceWidth = static_cast<int32_t>(desc.width);
    const auto surfaceHeight = static_cast<int32_t>(desc.height);
    // One more column and row than the image where the surface has room for them.
    const int32_t columns = std::min(width + 1, surfaceWidth);
    const int32_t rows = std::min(height + 1, surfaceHeight);
    for (int32_t y = 0; y < rows; ++y) {
        // Rows past the image's last row read that last row again.
        const TColor32* source = pixels + static_cast<size_t>(std::min(y, height - 1)) * width;
        // The pitch is in bytes and may exceed width times bytes per pixel.
        uint8_t* row = rect.bits + static_cast<size_t>(y) * rect.pitch;
        for (int32_t x = 0; x < columns; ++x)
            Store(row + static_cast<size_t>(x) * bytes, bytes,
                  Pack(source[std::min(x, width - 1)], masks, withAlpha));
    }
    return true;
}

bool ExtractSurface(const gpu::SurfaceDesc& desc, int32_t width, int32_t height, bool withAlpha,
                    TColor32* out, const gpu::LockedRect& rect) {
    const TFormatMasks masks = GetFormatMasks(desc.format);
    if (!masks.bits) {
        WriteLog(Format("ExtractSurface Encountered unknown format: %d",
                        static_cast<int32_t>(desc.format)));
        return false;
    }
    const uint32_t bytes = masks.bits / 8;
    // Reads width × height without checking them against the surface size, so the caller must keep
    // them within the locked rectangle.
    for (int32_t y = 0; y < height; ++y) {
        const uint8_t* row = rect.bits + static_cast<size_t>(y) * rect.pitch;
        for (int32_t x = 0; x < width; ++x)
            out[static_cast<size_t>(y) * width + x] =
                Unpack(Fetch(row + static_cast<size_t>(x) * bytes, bytes), masks, withAlpha);
    }
    return true;
}

} // namespace KS50
