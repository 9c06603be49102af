/*
 * Wraps the platform Blowfish block routine in electronic-codebook mode over whole buffers with
 * length padding. Encrypt copies the data into a buffer already filled with the padding value and
 * enciphers it in place, block by block. Decrypt zero-fills the input to whole blocks, deciphers
 * it, and trims by the last byte. The halves interface packs two 32-bit words into one block, most
 * significant byte first, and unpacks the result. After Free, the buffer operations return empty
 * and the halves are left unchanged.
 */
#include "engine/files/blowfish.h"

#include <cstring>

#include "platform/os/blowfishblock.h"

namespace KS50 {

static_assert(TBlowfish::kBlockSize == platform::BlowfishBlock::kBlockSize);

TBlowfish::TBlowfish() : m_tables(std::make_unique<platform::BlowfishBlock>()) {}

TBlowfish::~TBlowfish() = default;

void TBlowfish::SetKey(const uint8_t* key, int32_t length) {
    if (m_tables) m_tables->SetKey(key, length > 0 ? static_cast<std::size_t>(length) : 0);
}

void TBlowfish::EncryptBlock(uint32_t& left, uint32_t& right) const {
    OnHalves(left, right, &platform::BlowfishBlock::EncryptBlock);
}

void TBlowfish::DecryptBlock(uint32_t& left, uint32_t& right) const {
    OnHalves(left, right, &platform::BlowfishBlock::DecryptBlock);
}

std::vector<uint8_t> TBlowfish::Encrypt(const uint8_t* data, int32_t size) const {
    if (size < 0 || !m_tables) return {};
    // Padding is always 1 to 8 bytes: size 5 gives 3, and size 16 gives a whole extra block of 8.
    const int32_t padding = kBlockSize - size % kBlockSize;
    // The vector starts filled with the padding value, so copying the data over its front leaves
    // exactly the padding bytes behind it.
    std::vector<uint8_t> bytes(static_cast<std::size_t>(size + padding),
                               static_cast<uint8_t>(padding));
    if (size > 0) std::memcpy(bytes.data(), data, static_cast<std::size_t>(size));
    ForEachBlock(bytes, &platform::BlowfishBlock::EncryptBlock);
    return bytes;
}

std::vector<uint8_t> TBlowfish::Decrypt(const uint8_t* data, int32_t size) const {
    if (size <= 0 || !m_tables) return {};
    // Rounds up: size 13 gives 2 blocks, with 3 zero bytes after the input.
    const int32_t blocks = (size + kBlockSize - 1) / kBlockSize;
    std::vector<uint8_t> bytes(static_cast<std::size_t>(blocks * kBlockSize), 0);
    std::memcpy(bytes.data(), data, static_cast<std::size_t>(size));
    ForEachBlock(bytes, &platform::BlowfishBlock::DecryptBlock);
    // Only the count in the last byte is trusted; the other padding bytes are not checked.
    const int32_t length = size - static_cast<int8_t>(bytes[static_cast<std::size_t>(size - 1)]);
    // The last byte is read as signed. A value of 128 or more is negative, which makes length
    // exceed size, so the result is empty.
    if (length < 0 || length > size) return {};
    bytes.resize(static_cast<std::size_t>(length));
    return bytes;
}

void TBlowfish::Free() {
    m_tables.reset();
}

void TBlowfish::ForEachBlock(std::vector<uint8_t>& bytes, BlockOperation operation) const {
    // Buffer blocks are already in the halves' byte layout.
    for (std::size_t offset = 0; offset < bytes.size(); offset += kBlockSize)
        ((*m_tables).*operation)(bytes.data() + offset);
}

void TBlowfish::OnHalves(uint32_t& left, uint32_t& right, BlockOperation operation) const {
    if (!m_tables) return;
    uint8_t block[kBlockSize];
    for (int32_t i = 0; i < 4; ++i) {
        block[i] = static_cast<uint8_t>(left >> (24 - 8 * i));
        block[4 + i] = static_cast<uint8_t>(right >> (24 - 8 * i));
    }
    ((*m_tables).*operation)(block);
    // Rebuilds the halves from the deciphered block in the same byte order used to split them
    // above.
    left = right = 0;
    for (int32_t i = 0; i < 4; ++i) {
        left = (left << 8) | block[i];
        right = (right << 8) | block[4 + i];
    }
}

} // namespace KS50
