#pragma once
// The Blowfish block cipher: the standard key schedule and one 8-byte block at a
// time. Modes, padding and text forms belong to the caller.

#include <cstddef>
#include <cstdint>
#include <memory>

namespace platform {

class BlowfishBlock {
public:
    static constexpr std::size_t kBlockSize = 8;

    // The tables start from the standard constants with an empty key.
    BlowfishBlock();
    ~BlowfishBlock();
    BlowfishBlock(const BlowfishBlock&) = delete;
    BlowfishBlock& operator=(const BlowfishBlock&) = delete;

    // Standard key schedule over the key bytes, cycled. An empty key leaves the
    // P-array as the constants, as if XORed with zeros.
    void SetKey(const uint8_t* key, std::size_t length);

    // One block in place, in the standard layout: bytes 0 to 3 are the left
    // half, 4 to 7 the right, each most significant byte first.
    void EncryptBlock(uint8_t* block) const;
    void DecryptBlock(uint8_t* block) const;

private:
    struct State;
    std::unique_ptr<State> m_state;
};

} // namespace platform
