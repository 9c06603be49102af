/*
 * Checks the Base64 helpers: their size functions, the standard test vectors in both directions, a
 * round trip of every byte value, and how the decoder reads unpadded text and characters outside
 * the alphabet. Encode sizes its output with EncodedBase64Size and checks that the write fills it
 * exactly. Decode writes into a buffer one byte larger than DecodedBase64Size, filled with 0xAA,
 * and fails if any byte past the returned count changes.
 */
#include "engine/files/base64.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace KS50;

namespace {

std::string Encode(const std::string& bytes) {
    std::string text(
        static_cast<std::size_t>(EncodedBase64Size(static_cast<int32_t>(bytes.size()))), '?');
    const int32_t written =
        EncodeBase64(text.data(), reinterpret_cast<const uint8_t*>(bytes.data()),
                     static_cast<int32_t>(bytes.size()));
    EXPECT_EQ(written, static_cast<int32_t>(text.size()));
    return text;
}

// Decodes into a guarded buffer and checks that nothing past the count is touched.
std::string Decode(const std::string& text) {
    const auto n = static_cast<int32_t>(text.size());
    std::vector<uint8_t> out(static_cast<std::size_t>(DecodedBase64Size(n)) + 1, 0xAA);
    const int32_t count = DecodeBase64(out.data(), text.data(), n);
    EXPECT_LE(count, DecodedBase64Size(n));
    for (std::size_t i = static_cast<std::size_t>(std::max(count, 0)); i < out.size(); ++i)
        EXPECT_EQ(out[i], 0xAA) << "byte " << i;
    return std::string(out.begin(), out.begin() + std::max(count, 0));
}

} // namespace

TEST(Base64, SizesRoundUpToWholeGroups) {
    // Encoding rounds up to whole groups of three bytes, four characters each, so 4 bytes need 8
    // characters. Decoding allows three bytes per four characters, rounded up, so 5 characters
    // allow 6 bytes. Negative sizes give 0.
    const int32_t encoded[][2] = {{0, 0}, {1, 4}, {2, 4}, {3, 4}, {4, 8}, {9, 12}, {-5, 0}};
    for (const auto& c : encoded)
        EXPECT_EQ(EncodedBase64Size(c[0]), c[1]) << c[0];
    const int32_t decoded[][2] = {{0, 0}, {1, 3}, {4, 3}, {5, 6}, {12, 9}, {16, 12}, {-5, 0}};
    for (const auto& c : decoded)
        EXPECT_EQ(DecodedBase64Size(c[0]), c[1]) << c[0];
}

TEST(Base64, StandardVectorsBothWays) {
    const char* cases[][2] = {{"", ""},
                              {"f", "Zg=="},
                              {"fo", "Zm8="},
                              {"foo", "Zm9v"},
                              {"foob", "Zm9vYg=="},
                              {"fooba", "Zm9vYmE="},
                              {"foobar", "Zm9vYmFy"},
                              {"\xfb\xff\xbf", "+/+/"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c[1]);
        EXPECT_EQ(Encode(c[0]), c[1]);
        EXPECT_EQ(Decode(c[1]), c[0]);
    }
}

TEST(Base64, EveryByteValueRoundTrips) {
    std::string bytes;
    for (int value = 0; value < 256; ++value)
        bytes.push_back(static_cast<char>(value));
    EXPECT_EQ(Decode(Encode(bytes)), bytes);
}

TEST(Base64, UnpaddedTextIsReadAsIfPaddedWithEquals) {
    // A lone "Z" carries six bits, 011001; filled with zero bits to a byte it is 01100100, the
    // letter d.
    const char* cases[][2] = {{"Zm9vYg", "foob"}, {"Zm9vYmE", "fooba"}, {"Zg", "f"}, {"Z", "d"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        EXPECT_EQ(Decode(c[0]), c[1]);
    }
}

TEST(Base64, CharactersOutsideTheAlphabetAreZeroBits) {
    // Each unknown character, including - and _, counts as six zero bits.
    EXPECT_EQ(Decode("Zm9v!!!!"), std::string("foo\0\0\0", 6));
    EXPECT_EQ(Decode("-_ .Zm9v"), std::string("\0\0\0foo", 6));
    // An '=' inside the text is not a trailing one: the full group counts.
    EXPECT_EQ(Decode("Zg==Zm9v"), std::string("f\0\0foo", 6));
}
