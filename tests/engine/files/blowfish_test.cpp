/*
 * Checks TBlowfish's block functions against known answer vectors for keys of one to twenty-four
 * bytes, then its buffer Encrypt and Decrypt. Those pack each eight bytes as two big-endian 32-bit
 * halves and append one to eight padding bytes, each holding the padding count. On decryption they
 * strip as many bytes as the last byte says, read as a signed count. EncipherRaw builds unpadded
 * ciphertexts, so Decrypt can be fed plaintexts whose last byte is chosen freely.
 */
#include "engine/files/blowfish.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

using namespace KS50;

namespace {

std::vector<uint8_t> FromHex(const std::string& hex) {
    std::vector<uint8_t> bytes;
    // Reads two hex digits per byte; a trailing odd digit is dropped.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back(static_cast<uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

uint32_t Half(const std::string& hex, int half) {
    // Half 0 is the first eight hex digits and half 1 the next eight, each read as one 32-bit
    // value.
    return static_cast<uint32_t>(std::stoul(hex.substr(half * 8, 8), nullptr, 16));
}

void SetHexKey(TBlowfish& blowfish, const std::string& hex) {
    const std::vector<uint8_t> key = FromHex(hex);
    blowfish.SetKey(key.data(), static_cast<int32_t>(key.size()));
}

// Enciphers whole blocks without padding, to make ciphertexts with chosen last bytes.
std::vector<uint8_t> EncipherRaw(const TBlowfish& blowfish, std::vector<uint8_t> bytes) {
    // The size must be a multiple of eight, as every caller passes.
    for (std::size_t offset = 0; offset < bytes.size(); offset += 8) {
        uint32_t left = 0, right = 0;
        for (int i = 0; i < 4; ++i) {
            left = (left << 8) | bytes[offset + i];
            right = (right << 8) | bytes[offset + 4 + i];
        }
        blowfish.EncryptBlock(left, right);
        for (int i = 0; i < 4; ++i) {
            bytes[offset + i] = static_cast<uint8_t>(left >> (24 - 8 * i));
            bytes[offset + 4 + i] = static_cast<uint8_t>(right >> (24 - 8 * i));
        }
    }
    return bytes;
}

struct KnownAnswer {
    const char* key;
    const char* plain;
    const char* cipher;
};

// Eric Young's published Blowfish vectors, the last three from the variable key length set.
const KnownAnswer kKnownAnswers[] = {
    {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
    {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
    {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
    {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
    {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
    {"0131D9619DC1376E", "5CD54CA83DEF57DA", "B1B8CC0B250F09A0"},
    {"F0", "FEDCBA9876543210", "F9AD597C49DB005E"},
    {"F0E1D2C3B4A5968778", "FEDCBA9876543210", "15750E7A4F4EC577"},
    {"F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677", "FEDCBA9876543210", "05044B62FA52D080"},
};

} // namespace

TEST(Blowfish, BlockFunctionsMatchPublishedVectors) {
    for (const KnownAnswer& vector : kKnownAnswers) {
        SCOPED_TRACE(std::string(vector.key) + " / " + vector.plain);
        TBlowfish blowfish;
        SetHexKey(blowfish, vector.key);
        uint32_t left = Half(vector.plain, 0), right = Half(vector.plain, 1);
        blowfish.EncryptBlock(left, right);
        EXPECT_EQ(left, Half(vector.cipher, 0));
        EXPECT_EQ(right, Half(vector.cipher, 1));
        blowfish.DecryptBlock(left, right);
        EXPECT_EQ(left, Half(vector.plain, 0));
        EXPECT_EQ(right, Half(vector.plain, 1));
    }
}

TEST(Blowfish, BufferBlocksUseTheBigEndianHalvesLayout) {
    for (const KnownAnswer& vector : kKnownAnswers) {
        SCOPED_TRACE(std::string(vector.key) + " / " + vector.plain);
        TBlowfish blowfish;
        SetHexKey(blowfish, vector.key);
        const std::vector<uint8_t> plain = FromHex(vector.plain);
        // Eight bytes encrypt to sixteen because a full padding block follows; only the first
        // block is compared with the vector.
        const std::vector<uint8_t> out = blowfish.Encrypt(plain.data(), 8);
        ASSERT_EQ(out.size(), 16u);
        EXPECT_EQ(std::vector<uint8_t>(out.begin(), out.begin() + 8), FromHex(vector.cipher));
        EXPECT_EQ(blowfish.Decrypt(out.data(), 16), plain);
    }
}

TEST(Blowfish, PaddingAddsOneToEightBytesOfItsOwnLength) {
    TBlowfish blowfish;
    SetHexKey(blowfish, "0123456789ABCDEF");
    const std::vector<uint8_t> data(40, 0x5A);
    for (int32_t size : {0, 1, 7, 8, 9, 15, 16, 33}) {
        SCOPED_TRACE(size);
        // For size 9 the padding is 8 - 1 = 7, so sixteen bytes go out: nine 0x5A, then seven
        // 0x07. Sizes 0 and 8 each get a full block of eight 0x08.
        const int32_t padding = 8 - size % 8;
        const std::vector<uint8_t> out = blowfish.Encrypt(data.data(), size);
        ASSERT_EQ(static_cast<int32_t>(out.size()), size + padding);

        std::vector<uint8_t> expected(data.begin(), data.begin() + size);
        expected.insert(expected.end(), static_cast<std::size_t>(padding),
                        static_cast<uint8_t>(padding));
        // Comparing with the unpadded encipherment of the expected bytes checks the padding's
        // contents, not only its length.
        EXPECT_EQ(out, EncipherRaw(blowfish, expected));
        EXPECT_EQ(blowfish.Decrypt(out.data(), static_cast<int32_t>(out.size())),
                  std::vector<uint8_t>(data.begin(), data.begin() + size));
    }
}

TEST(Blowfish, DecryptTrustsOnlyTheLastByteAsTheCount) {
    TBlowfish blowfish;
    SetHexKey(blowfish, "F0E1D2C3B4A5968778");
    struct Case {
        std::size_t size;
        uint8_t last;
        std::size_t kept;
    };
    const Case cases[] = {
        {16, 0, 16},                                  // nothing stripped
        {16, 3, 13},                                  // the other padding bytes are not checked
        {16, 16, 0},                                  // everything stripped
        {16, 17, 0},                                  // more than there is
        {16, 127, 0},                                 // the largest positive count
        {16, 128, 0},                                 // negative as a signed byte
        {16, 255, 0}, {256, 127, 129}, {256, 144, 0}, // would keep 112 bytes if read unsigned
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size << " bytes ending in " << int(c.last));
        std::vector<uint8_t> plain(c.size);
        // Bytes count up from 0x41, wrapping modulo 256 in the 256-byte cases; only the last byte
        // is replaced by the count under test.
        for (std::size_t i = 0; i < plain.size(); ++i)
            plain[i] = static_cast<uint8_t>(0x41 + i);
        plain.back() = c.last;
        const std::vector<uint8_t> cipher = EncipherRaw(blowfish, plain);
        const std::vector<uint8_t> out =
            blowfish.Decrypt(cipher.data(), static_cast<int32_t>(cipher.size()));
        EXPECT_EQ(out, std::vector<uint8_t>(plain.begin(), plain.begin() + c.kept));
    }
}

TEST(Blowfish, PartialBlocksAreZeroFilledAndEmptyInputGivesNothing) {
    TBlowfish blowfish;
    SetHexKey(blowfish, "FEDCBA9876543210");
    // Look for five given bytes whose zero-filled block deciphers to a fifth
    // byte that strips part of them.
    for (uint32_t tail = 0; tail < 0x10000; ++tail) {
        std::vector<uint8_t> block = {
            0x12, 0x34, 0x56, static_cast<uint8_t>(tail >> 8), static_cast<uint8_t>(tail), 0, 0, 0};
        std::vector<uint8_t> plain = block;
        uint32_t left = 0, right = 0;
        for (int i = 0; i < 4; ++i)
            left = (left << 8) | block[i];
        for (int i = 4; i < 8; ++i)
            right = (right << 8) | block[i];
        blowfish.DecryptBlock(left, right);
        const uint8_t count = static_cast<uint8_t>(right >> 24);
        // A count of 1 to 4 keeps at most four bytes, all from the left half, which is why only
        // the left half is copied into plain; plain[4] is always cut off.
        if (count < 1 || count > 4) continue;
        for (int i = 0; i < 4; ++i)
            plain[i] = static_cast<uint8_t>(left >> (24 - 8 * i));
        // Decrypt strips from the five bytes given, not from the eight of the zero-filled block,
        // keeping five minus the count.
        plain.resize(5u - count);
        EXPECT_EQ(blowfish.Decrypt(block.data(), 5), plain);
        // Empty input with a null pointer gives an empty result.
        EXPECT_TRUE(blowfish.Decrypt(nullptr, 0).empty());
        return;
    }
    // Reached only if no tail value from 0 to 0xFFFF gives a count from 1 to 4.
    FAIL() << "no block with a partial count";
}

TEST(Blowfish, FreedTablesEncipherNothing) {
    TBlowfish blowfish;
    const uint8_t byte = 1;
    // A TBlowfish that was never keyed still encrypts one byte to a full block; after Free it
    // produces nothing.
    EXPECT_EQ(blowfish.Encrypt(&byte, 1).size(), 8u);
    blowfish.Free();
    EXPECT_TRUE(blowfish.Encrypt(&byte, 1).empty());
}
