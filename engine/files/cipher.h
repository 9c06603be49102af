#pragma once
// The engine's cipher for data kept on the player's disk: Blowfish over the
// whole buffer with padding, in bytes or as Base64 text. A cipher belongs to one
// thread, since every operation records the length it delivered.

#include <cstdint>
#include <memory>

#include "engine/base/kstring.h"

namespace KS50 {

class TBlowfish;

class TCipher {
public:
    // Fixed texts of the key normalisation, from the Base64 alphabet. Data
    // enciphered under other texts cannot be read back.
    static constexpr char kKeyFillText[] = "Kt4wPq9ZmR2e";
    static constexpr char kKeySuffix[] = "Vx7";
    static constexpr int32_t kKeyLength = 12;

    // Keys the cipher with the key text, normalised unless the setting
    // "encryption" is "morethan12", then decoded as Base64.
    explicit TCipher(const KString& key);
    ~TCipher();
    TCipher(const TCipher&) = delete;
    TCipher& operator=(const TCipher&) = delete;

    // 0 when the result was written to out; otherwise (out null or capacity too
    // small) the capacity needed, and nothing is written. In text mode Encrypt
    // writes NUL-terminated Base64 and Decrypt reads size characters of it.
    int32_t Encrypt(const void* data, int32_t size, void* out, int32_t capacity, bool text);
    int32_t Decrypt(const void* data, int32_t size, void* out, int32_t capacity, bool text);
    // Bytes the last successful Encrypt or Decrypt wrote, a text's NUL included.
    int32_t GetLastLength() const;

    // The string with its NUL as Base64 text; empty when nothing came out.
    KString EncryptString(const KString& plain);
    // The plaintext of Base64 text up to its NUL; empty when nothing came out.
    KString DecryptString(const KString& text);

private:
    int32_t Deliver(const void* bytes, int32_t length, void* out, int32_t capacity);

    std::unique_ptr<TBlowfish> m_blowfish;
};

} // namespace KS50
