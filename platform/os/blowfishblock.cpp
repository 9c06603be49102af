#include "blowfishblock.h"

#include <nettle/blowfish.h>

namespace platform {

static_assert(BlowfishBlock::kBlockSize == BLOWFISH_BLOCK_SIZE);

struct BlowfishBlock::State {
    blowfish_ctx context;
};

BlowfishBlock::BlowfishBlock() : m_state(std::make_unique<State>()) {
    SetKey(nullptr, 0);
}

BlowfishBlock::~BlowfishBlock() = default;

void BlowfishBlock::SetKey(const uint8_t* key, std::size_t length) {
    // nettle cycles the key modulo its length; one zero byte is the same as no key.
    static const uint8_t kNoKey = 0;
    if (length == 0) key = &kNoKey, length = 1;
    // The result only flags weak keys; the tables are complete either way.
    blowfish_set_key(&m_state->context, length, key);
}

void BlowfishBlock::EncryptBlock(uint8_t* block) const {
    blowfish_encrypt(&m_state->context, kBlockSize, block, block);
}

void BlowfishBlock::DecryptBlock(uint8_t* block) const {
    blowfish_decrypt(&m_state->context, kBlockSize, block, block);
}

} // namespace platform
