#include "engine/files/cipher.h"

#include <cstring>
#include <vector>

#include "engine/base/settingsmap.h"
#include "engine/files/base64.h"
#include "engine/files/blowfish.h"

namespace KS50 {

namespace {

constexpr int32_t kSuffixLength = 3;
static_assert(sizeof TCipher::kKeyFillText - 1 == TCipher::kKeyLength);
static_assert(sizeof TCipher::kKeySuffix - 1 == kSuffixLength);

// Twelve characters, so the key always decodes to nine bytes. Filling and
// cutting to twelve and then replacing the last three keeps only the first
// nine characters of the filled text.
KString NormalizedKey(const KString& key) {
    // Byte for byte: the collation that KString comparisons use may fold case.
    if (std::strcmp(GetSetting("encryption").CStr(), "morethan12") == 0) return key;
    const KString fill(TCipher::kKeyFillText);
    const KString text = key.IsAscii() ? key : fill;
    return (text + fill).Mid(0, TCipher::kKeyLength - kSuffixLength) + KString(TCipher::kKeySuffix);
}

// The whole decoding buffer is the key, zeros past the decoded bytes included.
std::vector<uint8_t> KeyBytes(const KString& text) {
    std::vector<uint8_t> key(static_cast<std::size_t>(DecodedBase64Size(text.ByteLength())), 0);
    DecodeBase64(key.data(), text.CStr(), text.ByteLength());
    return key;
}

} // namespace

TCipher::TCipher(const KString& key) : m_blowfish(std::make_unique<TBlowfish>()) {
    const std::vector<uint8_t> bytes = KeyBytes(NormalizedKey(key));
    m_blowfish->SetKey(bytes.data(), static_cast<int32_t>(bytes.size()));
}

TCipher::~TCipher() {
    m_blowfish->Free();
}

int32_t TCipher::Encrypt(const void* data, int32_t size, void* out, int32_t capacity, bool text) {
    const std::vector<uint8_t> enciphered =
        m_blowfish->Encrypt(static_cast<const uint8_t*>(data), size);
    const auto length = static_cast<int32_t>(enciphered.size());
    if (!text) return Deliver(enciphered.data(), length, out, capacity);
    const int32_t needed = EncodedBase64Size(length) + 1;
    if (!out || capacity < needed) return needed;
    char* chars = static_cast<char*>(out);
    chars[EncodeBase64(chars, enciphered.data(), length)] = '\0';
    m_blowfish->SetLastLength(needed);
    return 0;
}

int32_t TCipher::Decrypt(const void* data, int32_t size, void* out, int32_t capacity, bool text) {
    const auto* bytes = static_cast<const uint8_t*>(data);
    std::vector<uint8_t> decoded;
    if (text) {
        decoded.resize(static_cast<std::size_t>(DecodedBase64Size(size)));
        size = DecodeBase64(decoded.data(), static_cast<const char*>(data), size);
        bytes = decoded.data();
    }
    const std::vector<uint8_t> plain = m_blowfish->Decrypt(bytes, size);
    return Deliver(plain.data(), static_cast<int32_t>(plain.size()), out, capacity);
}

int32_t TCipher::GetLastLength() const {
    return m_blowfish->GetLastLength();
}

KString TCipher::EncryptString(const KString& plain) {
    const int32_t size = plain.ByteLength() + 1;
    const int32_t needed = Encrypt(plain.CStr(), size, nullptr, 0, true);
    if (needed <= 0) return KString();
    std::vector<char> text(static_cast<std::size_t>(needed));
    if (Encrypt(plain.CStr(), size, text.data(), needed, true) != 0) return KString();
    return KString(text.data());
}

KString TCipher::DecryptString(const KString& text) {
    const int32_t needed = Decrypt(text.CStr(), text.ByteLength(), nullptr, 0, true);
    if (needed <= 0) return KString();
    std::vector<char> plain(static_cast<std::size_t>(needed));
    if (Decrypt(text.CStr(), text.ByteLength(), plain.data(), needed, true) != 0) return KString();
    // A wrong key leaves garbage that may hold no NUL: stop at the buffer's end.
    return KString(plain.data(), static_cast<int32_t>(strnlen(plain.data(), plain.size())));
}

int32_t TCipher::Deliver(const void* bytes, int32_t length, void* out, int32_t capacity) {
    if (!out || capacity < length) return length;
    if (length > 0) std::memcpy(out, bytes, static_cast<std::size_t>(length));
    m_blowfish->SetLastLength(length);
    return 0;
}

} // namespace KS50
