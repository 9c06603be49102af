/*
 * Checks the binary buffer's byte layout and read position: values are written lowest byte first,
 * copied into a fresh buffer with LoadFromMemory and read back in the same order, and reads past
 * the end are padded with zeros. Bytes and Loaded move a buffer's contents out to a vector and
 * into a new buffer, so each read test starts from exactly the bytes a writer produced.
 */
#include "game/support/basebuffer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A null Data pointer, which an empty buffer gives, becomes an empty vector rather than a range
// built from null.
std::vector<uint8_t> Bytes(const TBaseBuffer& buffer) {
    const uint8_t* data = buffer.Data();
    return data ? std::vector<uint8_t>(data, data + buffer.SizeInBytes()) : std::vector<uint8_t>();
}

// The returned buffer holds only the given bytes, and reading starts at its first byte.
TBufferBin Loaded(const std::vector<uint8_t>& bytes) {
    TBufferBin buffer;
    buffer.LoadFromMemory(bytes.data(), bytes.size());
    return buffer;
}

} // namespace

TEST(BaseBufferTest, WritesLittleEndian) {
    TBufferBin buffer;
    buffer.WriteInt(-2);
    buffer.WriteShort(0x1234);
    buffer.WriteBool(true);
    buffer.WriteBool(false);
    buffer.WriteInt(0x01020304);
    buffer.WriteShort(-1);
    // -2 as a 32-bit value gives FE FF FF FF, 0x1234 gives 34 12, each bool takes one byte, and -1
    // as a short gives FF FF.
    EXPECT_EQ(Bytes(buffer), (std::vector<uint8_t>{0xFE, 0xFF, 0xFF, 0xFF, 0x34, 0x12, 1, 0, 0x04,
                                                   0x03, 0x02, 0x01, 0xFF, 0xFF}));
}

TEST(BaseBufferTest, ReadsBackInWrittenOrder) {
    TBufferBin written;
    written.WriteInt(-2);
    written.WriteInt(0x7FFFFFFF);
    written.WriteShort(-32768);
    written.WriteBool(true);
    written.WriteByte(0xAB);

    TBufferBin read = Loaded(Bytes(written));
    // Two ints, a short, a bool and a byte: 4 + 4 + 2 + 1 + 1 = 12 bytes.
    EXPECT_EQ(read.SizeInBytes(), 12);
    EXPECT_EQ(read.ReadInt(), -2);
    EXPECT_EQ(read.ReadInt(), 0x7FFFFFFF);
    EXPECT_EQ(read.ReadShort(), -32768);
    EXPECT_TRUE(read.ReadBool());
    EXPECT_EQ(read.ReadByte(), 0xAB);
}

TEST(BaseBufferTest, MissingTailReadsAsZeros) {
    TBufferBin buffer = Loaded({0xAB, 0xCD});
    // Only AB CD exist, so they become the int's low bytes and the two missing bytes read as zero,
    // giving 0xCDAB.
    EXPECT_EQ(buffer.ReadInt(), 0xCDAB);
    EXPECT_EQ(buffer.ReadShort(), 0);
    EXPECT_FALSE(buffer.ReadBool());

    // The read position stays at the end: bytes loaded later are read next.
    buffer.LoadFromMemory(std::vector<uint8_t>{1, 2, 3}.data(), 3);
    EXPECT_EQ(buffer.ReadByte(), 3);

    // Any nonzero byte reads as true, here 0x02.
    EXPECT_TRUE(Loaded({0x02}).ReadBool());
}

TEST(BaseBufferTest, SizeAndResetFollowTheWrites) {
    TBufferBin buffer;
    EXPECT_EQ(buffer.Data(), nullptr);
    EXPECT_EQ(buffer.SizeInBytes(), 0);
    buffer.WriteByte(1);
    buffer.WriteShort(2);
    EXPECT_EQ(buffer.SizeInBytes(), 3);
    // Reads start at position zero of the same buffer that was written: bytes 01 02 form the short
    // 0x0201.
    EXPECT_EQ(buffer.ReadShort(), 0x0201);

    // After Reset the data is null again, and the write and read that follow show that the read
    // position starts over.
    buffer.Reset();
    EXPECT_EQ(buffer.SizeInBytes(), 0);
    EXPECT_EQ(buffer.Data(), nullptr);
    EXPECT_EQ(buffer.ReadByte(), 0);
    buffer.WriteByte(7);
    EXPECT_EQ(buffer.ReadByte(), 7);
}
