#pragma once
// Blowfish in electronic-codebook mode over a whole buffer, padded with one to
// eight bytes that each hold the padding's length.

#include <cstdint>
#include <memory>
#include <vector>

namespace platform {
class BlowfishBlock;
}

namespace KS50 {

class TBlowfish {
public:
    static constexpr int32_t kBlockSize = 8;

    // Allocates the tables, keyed with nothing until SetKey.
    TBlowfish();
    ~TBlowfish();
    TBlowfish(const TBlowfish&) = delete;
    TBlowfish& operator=(const TBlowfish&) = delete;

    // The standard key schedule; the key bytes are cycled over the P-array.
    void SetKey(const uint8_t* key, int32_t length);

    // One block as two halves: bytes 0 to 3 and 4 to 7, most significant first.
    void EncryptBlock(uint32_t& left, uint32_t& right) const;
    void DecryptBlock(uint32_t& left, uint32_t& right) const;

    // Pads size bytes with p = 8 - size % 8 bytes of value p and enciphers every
    // block: size + p bytes.
    std::vector<uint8_t> Encrypt(const uint8_t* data, int32_t size) const;
    // Deciphers size bytes, zero-filled to whole blocks, and keeps size minus
    // the last byte's signed value; empty when that falls outside 0 to size.
    std::vector<uint8_t> Decrypt(const uint8_t* data, int32_t size) const;

    // Releases the tables; nothing is enciphered after that.
    void Free();

    // Bytes delivered by the last successful operation of the owning cipher.
    int32_t GetLastLength() const { return m_lastLength; }
    void SetLastLength(int32_t length) { m_lastLength = length; }

private:
    using BlockOperation = void (platform::BlowfishBlock::*)(uint8_t*) const;
    void ForEachBlock(std::vector<uint8_t>& bytes, BlockOperation operation) const;
    void OnHalves(uint32_t& left, uint32_t& right, BlockOperation operation) const;

    std::unique_ptr<platform::BlowfishBlock> m_tables;
    int32_t m_lastLength = 0;
};

} // namespace KS50
