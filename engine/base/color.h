#pragma once
// Colours: TColor holds four floats (each expected within 0 to 1), TColor32
// one packed word in the Direct3D ARGB layout (alpha bits 24-31, red 16-23,
// green 8-15, blue 0-7).

#include <cstdint>

namespace KS50 {

struct TColor32;

struct TColor {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 0.0f;

    constexpr TColor() = default;
    constexpr TColor(float red, float green, float blue, float alpha)
        : r(red), g(green), b(blue), a(alpha) {}
    // Each byte divided by 255.
    constexpr explicit TColor(const TColor32& c);

    // Each component becomes its byte (0 to 255) divided by 255.
    constexpr TColor& SetBytes(int32_t red, int32_t green, int32_t blue, int32_t alpha) {
        r = static_cast<float>(red) / 255.0f;
        g = static_cast<float>(green) / 255.0f;
        b = static_cast<float>(blue) / 255.0f;
        a = static_cast<float>(alpha) / 255.0f;
        return *this;
    }
};

constexpr bool operator==(const TColor& x, const TColor& y) {
    return x.r == y.r && x.g == y.g && x.b == y.b && x.a == y.a;
}
constexpr bool operator!=(const TColor& x, const TColor& y) {
    return !(x == y);
}

struct TColor32 {
    uint32_t argb = 0;

    constexpr TColor32() = default;
    // The packed word as it is.
    constexpr TColor32(uint32_t packed) : argb(packed) {}
    // Each value is cut to its low 8 bits and packed.
    constexpr TColor32(int32_t red, int32_t green, int32_t blue, int32_t alpha)
        : argb(Byte(alpha) << 24 | Byte(red) << 16 | Byte(green) << 8 | Byte(blue)) {}
    // Each component times 255, truncated toward zero, then cut to 8 bits: not
    // clamped, so the caller keeps components within 0 to 1.
    constexpr explicit TColor32(const TColor& c)
        : TColor32(Truncate(c.r), Truncate(c.g), Truncate(c.b), Truncate(c.a)) {}

    constexpr uint8_t GetAlpha() const { return static_cast<uint8_t>(argb >> 24); }
    constexpr uint8_t GetRed() const { return static_cast<uint8_t>(argb >> 16); }
    constexpr uint8_t GetGreen() const { return static_cast<uint8_t>(argb >> 8); }
    constexpr uint8_t GetBlue() const { return static_cast<uint8_t>(argb); }
    constexpr void SetAlpha(uint8_t alpha) { SetByte(24, alpha); }
    constexpr void SetRed(uint8_t red) { SetByte(16, red); }
    constexpr void SetGreen(uint8_t green) { SetByte(8, green); }
    constexpr void SetBlue(uint8_t blue) { SetByte(0, blue); }

private:
    static constexpr uint32_t Byte(int32_t value) { return static_cast<uint32_t>(value) & 0xFFu; }
    static constexpr int32_t Truncate(float component) {
        return static_cast<int32_t>(component * 255.0f);
    }
    constexpr void SetByte(int shift, uint8_t value) {
        argb = (argb & ~(0xFFu << shift)) | static_cast<uint32_t>(value) << shift;
    }
};

static_assert(sizeof(TColor32) == 4, "TColor32 is stored in pixel arrays as one 32-bit word");

constexpr bool operator==(TColor32 x, TColor32 y) {
    return x.argb == y.argb;
}
constexpr bool operator!=(TColor32 x, TColor32 y) {
    return x.argb != y.argb;
}

constexpr TColor::TColor(const TColor32& c)
    : TColor(TColor().SetBytes(c.GetRed(), c.GetGreen(), c.GetBlue(), c.GetAlpha())) {}

} // namespace KS50
