/*
 * Stores values as bytes appended to a vector and reads them back from a bit position that moves
 * eight bits per byte, low byte first.
 */
#include "basebuffer.h"

#include <algorithm>

void TBaseBuffer::Reset() {
    m_data.clear();
    m_writeBits = 0;
    m_writtenBits = 0;
    m_readBits = 0;
}

void TBaseBuffer::WriteByte(uint8_t byte) {
    m_data.push_back(byte);
    m_writeBits += 8;
    // m_writtenBits keeps the furthest write, which SizeInBytes rounds up to whole bytes.
    m_writtenBits = std::max(m_writtenBits, m_writeBits);
}

uint8_t TBaseBuffer::ReadByte() {
    const uint64_t index = m_readBits / 8;
    if (index >= m_data.size()) return 0;
    m_readBits += 8;
    return m_data[index];
}

void TBaseBuffer::WriteBool(bool value) {
    WriteByte(value ? 1 : 0);
}

bool TBaseBuffer::ReadBool() {
    return ReadByte() != 0;
}

void TBaseBuffer::WriteShort(int16_t value) {
    const auto bits = static_cast<uint16_t>(value);
    WriteByte(static_cast<uint8_t>(bits));
    WriteByte(static_cast<uint8_t>(bits >> 8));
}

int16_t TBaseBuffer::ReadShort() {
    const uint16_t low = ReadByte();
    const uint16_t high = ReadByte();
    // Bytes 0xFE, 0xFF give 0xFFFE, which casts to -2.
    return static_cast<int16_t>(low | high << 8);
}

void TBaseBuffer::WriteInt(int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8)
        WriteByte(static_cast<uint8_t>(bits >> shift));
}

int32_t TBaseBuffer::ReadInt() {
    uint32_t bits = 0;
    for (int shift = 0; shift < 32; shift += 8)
        bits |= static_cast<uint32_t>(ReadByte()) << shift;
    return static_cast<int32_t>(bits);
}

void TBaseBuffer::LoadFromMemory(const uint8_t* bytes, size_t length) {
    m_data.assign(bytes, bytes + length);
    // Sets the written size to the new length but leaves m_writeBits unchanged.
    m_writtenBits = uint64_t{length} * 8;
}
