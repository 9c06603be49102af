#pragma once
// The byte buffer of all saved state: values are written in a fixed order and
// read back in the same order, little-endian, with no header, tags or lengths.
// Positions count bits but always move by whole bytes.

#include <cstddef>
#include <cstdint>
#include <vector>

class TBaseBuffer {
public:
    TBaseBuffer() = default;
    virtual ~TBaseBuffer() = default;

    // Empties the data and sets every position to 0.
    virtual void Reset();
    // Appends the byte at the end of the data.
    virtual void WriteByte(uint8_t byte);
    // The byte at the read position; past the end 0, and the position stays,
    // so a missing tail reads as zeros.
    virtual uint8_t ReadByte();

    void WriteBool(bool value);
    // True for any byte but 0.
    bool ReadBool();
    void WriteShort(int16_t value);
    int16_t ReadShort();
    void WriteInt(int32_t value);
    int32_t ReadInt();

    // Bytes from the read position to the end of the data.
    size_t BytesLeft() const {
        const uint64_t read = m_readBits / 8;
        return read < m_data.size() ? static_cast<size_t>(m_data.size() - read) : 0;
    }
    int32_t SizeInBytes() const { return static_cast<int32_t>((m_writtenBits + 7) / 8); }
    // The first byte, or null when the data is empty.
    const uint8_t* Data() const { return m_data.empty() ? nullptr : m_data.data(); }
    // Replaces the data with a copy of the bytes; the read position stays, so
    // use a fresh or reset buffer.
    void LoadFromMemory(const uint8_t* bytes, size_t length);

private:
    std::vector<uint8_t> m_data;
    uint64_t m_writeBits = 0;
    uint64_t m_writtenBits = 0;
    uint64_t m_readBits = 0;
};

// The buffer the profiles create for each save or load.
class TBufferBin : public TBaseBuffer {};
