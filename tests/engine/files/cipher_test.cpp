/*
 * Checks TCipher, which keys Blowfish from a key text and encrypts binary buffers or Base64 text.
 * Normally the key text is cut or filled to nine characters from kKeyFillText, kSuffix is
 * appended, and the result is Base64-decoded to key bytes; with the encryption setting
 * "morethan12" it is decoded as given. Encrypt and Decrypt take two calls: given too small an
 * output they write nothing and return the size needed; otherwise they write and return 0, and
 * GetLastLength reports that size. SetUp and TearDown clear the setting so no test passes it on.
 */
#include "engine/files/cipher.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "engine/base/settingsmap.h"
#include "engine/files/base64.h"
#include "engine/files/blowfish.h"

using namespace KS50;

namespace {

const std::string kFill = TCipher::kKeyFillText;
const std::string kSuffix = TCipher::kKeySuffix;

// A Blowfish keyed directly with the Base64 decoding of a key text.
class ReferenceBlowfish : public TBlowfish {
public:
    explicit ReferenceBlowfish(const std::string& keyText) {
        const auto n = static_cast<int32_t>(keyText.size());
        // The key is DecodedBase64Size bytes long whatever the decode count, with unused bytes
        // left zero.
        std::vector<uint8_t> key(static_cast<std::size_t>(DecodedBase64Size(n)), 0);
        DecodeBase64(key.data(), keyText.data(), n);
        SetKey(key.data(), static_cast<int32_t>(key.size()));
    }
};

std::vector<uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

std::vector<uint8_t> EncryptBinary(TCipher& cipher, const std::vector<uint8_t>& plain) {
    const auto size = static_cast<int32_t>(plain.size());
    // The first call, with no output, only asks for the size; the second must then succeed with 0.
    std::vector<uint8_t> out(
        static_cast<std::size_t>(cipher.Encrypt(plain.data(), size, nullptr, 0, false)));
    EXPECT_EQ(
        cipher.Encrypt(plain.data(), size, out.data(), static_cast<int32_t>(out.size()), false), 0);
    return out;
}

std::vector<uint8_t> DecryptBinary(TCipher& cipher, const std::vector<uint8_t>& data) {
    const auto size = static_cast<int32_t>(data.size());
    std::vector<uint8_t> out(
        static_cast<std::size_t>(cipher.Decrypt(data.data(), size, nullptr, 0, false)));
    EXPECT_EQ(
        cipher.Decrypt(data.data(), size, out.data(), static_cast<int32_t>(out.size()), false), 0);
    return out;
}

std::vector<uint8_t> Base64Bytes(const char* text) {
    const auto n = static_cast<int32_t>(std::strlen(text));
    std::vector<uint8_t> bytes(static_cast<std::size_t>(DecodedBase64Size(n)));
    // Shrinks to the decoded count, so '=' padding adds no bytes.
    bytes.resize(static_cast<std::size_t>(DecodeBase64(bytes.data(), text, n)));
    return bytes;
}

// One block enciphered without padding, so its plaintext's last byte is chosen.
std::vector<uint8_t> RawBlock(const TBlowfish& blowfish, uint32_t left, uint32_t right) {
    blowfish.EncryptBlock(left, right);
    std::vector<uint8_t> block(8);
    for (int i = 0; i < 4; ++i) {
        block[i] = static_cast<uint8_t>(left >> (24 - 8 * i));
        block[4 + i] = static_cast<uint8_t>(right >> (24 - 8 * i));
    }
    return block;
}

class Cipher : public ::testing::Test {
protected:
    void SetUp() override { SetSetting("encryption", ""); }
    void TearDown() override { SetSetting("encryption", ""); }

    const std::string m_keyText = "Qm9vdEtleTEy"; // twelve alphabet characters
    // The expected normalised key: the first nine characters of the key text followed by the
    // suffix.
    const std::string m_normalised = m_keyText.substr(0, 9) + kSuffix;
};

} // namespace

TEST_F(Cipher, BinaryEncryptionPadsToWholeBlocks) {
    TCipher cipher(m_keyText.c_str());
    ReferenceBlowfish reference(m_normalised);

    // Even empty input needs 8 bytes, because a full padding block is added.
    EXPECT_EQ(cipher.Encrypt(nullptr, 0, nullptr, 0, false), 8);
    const std::vector<uint8_t> empty = EncryptBinary(cipher, {});
    ASSERT_EQ(empty.size(), 8u);
    EXPECT_EQ(cipher.GetLastLength(), 8);
    // Eight padding bytes, each 0x08, enciphered as one block under the reference key.
    EXPECT_EQ(empty, RawBlock(reference, 0x08080808, 0x08080808));

    const std::vector<uint8_t> eight = Bytes("12345678");
    const std::vector<uint8_t> sixteen = EncryptBinary(cipher, eight);
    EXPECT_EQ(sixteen.size(), 16u);
    EXPECT_EQ(cipher.GetLastLength(), 16);
    EXPECT_EQ(sixteen, reference.Encrypt(eight.data(), 8));
    EXPECT_EQ(DecryptBinary(cipher, sixteen), eight);
    EXPECT_EQ(cipher.GetLastLength(), 8);
}

TEST_F(Cipher, TooSmallOutputIsLeftAloneAndAsksForTheSize) {
    TCipher cipher(m_keyText.c_str());
    const std::vector<uint8_t> plain = Bytes("abcdefghij");
    EncryptBinary(cipher, Bytes("x"));
    ASSERT_EQ(cipher.GetLastLength(), 8);

    std::vector<uint8_t> out(15, 0xAA);
    // Ten bytes pad to 16 in binary mode. In text mode, 16 bytes take 24 Base64 characters plus a
    // terminator, 25. The output stays untouched and the last length keeps the 8 from the call
    // before.
    EXPECT_EQ(cipher.Encrypt(plain.data(), 10, out.data(), 15, false), 16);
    EXPECT_EQ(cipher.Encrypt(plain.data(), 10, out.data(), 15, true), 25);
    EXPECT_EQ(out, std::vector<uint8_t>(15, 0xAA));
    EXPECT_EQ(cipher.GetLastLength(), 8);

    const std::vector<uint8_t> sealed = EncryptBinary(cipher, plain);
    // Decrypting asks for 10, the plaintext length, when only 9 bytes are offered.
    EXPECT_EQ(cipher.Decrypt(sealed.data(), 16, out.data(), 9, false), 10);
    EXPECT_EQ(out, std::vector<uint8_t>(15, 0xAA));
}

TEST_F(Cipher, TextModeWritesTerminatedBase64) {
    TCipher cipher(m_keyText.c_str());
    ReferenceBlowfish reference(m_normalised);
    const char abc[] = "abc"; // four bytes with the NUL

    // Four bytes pad to eight, which encode to 12 characters, plus the terminating NUL: 13.
    EXPECT_EQ(cipher.Encrypt(abc, 4, nullptr, 0, true), 13);
    char text[13];
    ASSERT_EQ(cipher.Encrypt(abc, 4, text, 13, true), 0);
    EXPECT_EQ(std::strlen(text), 12u);
    EXPECT_EQ(cipher.GetLastLength(), 13);
    EXPECT_EQ(Base64Bytes(text), reference.Encrypt(reinterpret_cast<const uint8_t*>(abc), 4));

    EXPECT_EQ(cipher.Decrypt(text, 12, nullptr, 0, true), 4);
    char plain[4] = {1, 1, 1, 1};
    ASSERT_EQ(cipher.Decrypt(text, 12, plain, 4, true), 0);
    EXPECT_STREQ(plain, "abc");
    EXPECT_EQ(cipher.GetLastLength(), 4);
}

TEST_F(Cipher, TextWithoutItsPaddingStillDecrypts) {
    TCipher cipher(m_keyText.c_str());
    char text[13];
    ASSERT_EQ(cipher.Encrypt("z", 1, text, 13, true), 0);
    ASSERT_EQ(text[11], '='); // eight bytes end in one '='
    char plain[2] = {};
    // The text is cut before its trailing '='; decoding reads it as if padded, so the same 8 bytes
    // come back and yield the one byte.
    ASSERT_EQ(cipher.Decrypt(text, 11, plain, 2, true), 0);
    EXPECT_EQ(cipher.GetLastLength(), 1);
    EXPECT_EQ(plain[0], 'z');
}

TEST_F(Cipher, LastPlaintextByteDecidesWhatIsKept) {
    TCipher cipher(m_keyText.c_str());
    ReferenceBlowfish reference(m_normalised);

    // A last plaintext byte of 0 strips nothing, so all 8 bytes are kept, the NUL among them.
    const std::vector<uint8_t> zeroCount = RawBlock(reference, 0x41424344, 0x45464700);
    EXPECT_EQ(DecryptBinary(cipher, zeroCount), Bytes(std::string("ABCDEFG\0", 8)));
    EXPECT_EQ(cipher.GetLastLength(), 8);

    const std::vector<uint8_t> negative = RawBlock(reference, 0x41424344, 0x45464780);
    // 0x80 is a negative count, so nothing is kept: the size query gives 0, and the real call
    // writes nothing and succeeds.
    EXPECT_EQ(cipher.Decrypt(negative.data(), 8, nullptr, 0, false), 0);
    uint8_t out[8] = {};
    EXPECT_EQ(cipher.Decrypt(negative.data(), 8, out, 8, false), 0);
    EXPECT_EQ(cipher.GetLastLength(), 0);
    EXPECT_TRUE(cipher.DecryptString("").IsEmpty());
}

TEST_F(Cipher, StringsRoundTripThroughBase64) {
    TCipher cipher(m_keyText.c_str());
    for (const char* text : {"", "abc", "C:\\Games\\Mahjong", "Grüße, 麻将"}) {
        SCOPED_TRACE(text);
        const KString sealed = cipher.EncryptString(text);
        // The string's terminator is encrypted too, so "abc" is 4 bytes, padded to 8 and encoded
        // as 12 characters; strlen counts UTF-8 bytes for the non-ASCII sample.
        const int32_t bytes = static_cast<int32_t>(std::strlen(text)) + 1;
        EXPECT_EQ(sealed.ByteLength(), EncodedBase64Size(bytes + 8 - bytes % 8));
        EXPECT_STREQ(cipher.DecryptString(sealed).CStr(), text);
    }
    EXPECT_EQ(cipher.EncryptString("abc").ByteLength(), 12);
}

TEST_F(Cipher, DecryptStringStopsAtTheBufferWhenThereIsNoTerminator) {
    TCipher cipher(m_keyText.c_str());
    char text[25];
    ASSERT_EQ(cipher.Encrypt("abcdefghij", 10, text, 25, true), 0);
    // Ten bytes with no terminator pad to 16 and encode to 24 characters; DecryptString still
    // returns the ten, stopping at the end of its decrypted buffer.
    EXPECT_STREQ(cipher.DecryptString(text).CStr(), "abcdefghij");

    TCipher other("T3RoZXJLZXkx");
    // Under a different key the padding count is arbitrary; the result is at most the 16 decrypted
    // bytes and differs from the original text.
    const KString garbage = other.DecryptString(text);
    EXPECT_LE(garbage.ByteLength(), 16);
    EXPECT_STRNE(garbage.CStr(), "abcdefghij");
}

TEST_F(Cipher, KeyTextIsNormalisedToTwelveAlphabetCharacters) {
    struct Case {
        const char* key;
        std::string normalised;
    };
    const Case cases[] = {
        {"Qm9vdEtleTEy", "Qm9vdEtle" + kSuffix},
        {"ABCDEFGHIJKLMNOPQRST", "ABCDEFGHI" + kSuffix}, // cut, then the suffix
        {"ABCDEFGHIJKLM", "ABCDEFGHI" + kSuffix},
        {"abc", "abc" + kFill.substr(0, 6) + kSuffix},
        {"", kFill.substr(0, 9) + kSuffix},
        {"ÄÖÜäöüßÄÖÜäö", kFill.substr(0, 9) + kSuffix}, // not ASCII: replaced whole
        {"Schlüssel", kFill.substr(0, 9) + kSuffix},
    };
    const std::vector<uint8_t> sample = Bytes("player options");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        TCipher cipher(c.key);
        ReferenceBlowfish reference(c.normalised);
        // Fourteen sample bytes pad to sixteen; equal ciphertexts show that the cipher used the
        // normalised key.
        EXPECT_EQ(EncryptBinary(cipher, sample), reference.Encrypt(sample.data(), 14));
    }
}

TEST_F(Cipher, MoreThanTwelveUsesTheKeyTextAsItIs) {
    SetSetting("encryption", "morethan12");
    const std::string key = "U2l4dGVlbkNoYXJz"; // sixteen characters: twelve key bytes
    const std::vector<uint8_t> sample = Bytes("level 7 unlocked");
    TCipher cipher(key.c_str());

    TBlowfish twelveBytes;
    const std::vector<uint8_t> keyBytes = Base64Bytes(key.c_str());
    ASSERT_EQ(keyBytes.size(), 12u);
    twelveBytes.SetKey(keyBytes.data(), 12);
    // With the setting, the key text is decoded and used unchanged.
    EXPECT_EQ(EncryptBinary(cipher, sample), twelveBytes.Encrypt(sample.data(), 16));

    SetSetting("encryption", "");
    TCipher normalised(key.c_str());
    // Without the setting, the same key text is cut and suffixed, so the ciphertext differs.
    EXPECT_NE(EncryptBinary(normalised, sample), twelveBytes.Encrypt(sample.data(), 16));
}

TEST_F(Cipher, MoreThanTwelveWithAnEmptyKeyStillWorks) {
    SetSetting("encryption", "morethan12");
    TCipher cipher("");
    TBlowfish unkeyed;
    const std::vector<uint8_t> sample = Bytes("x");
    // With the setting, an empty key text gives the same ciphertext as a TBlowfish that was never
    // keyed, and strings still round-trip.
    EXPECT_EQ(EncryptBinary(cipher, sample), unkeyed.Encrypt(sample.data(), 1));
    EXPECT_STREQ(cipher.DecryptString(cipher.EncryptString("still here")).CStr(), "still here");
}
