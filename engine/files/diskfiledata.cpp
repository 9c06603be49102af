/*
 * Implements TFileData over a C runtime stream opened through the platform layer. Besides the
 * stream, it keeps the last byte returned by Read, which UngetChar pushes back with ungetc. Close,
 * Seek and a read of zero bytes reset that byte to -1, so a stale byte is never pushed back.
 * Positions and sizes come from ftell and are clamped to 32 bits.
 */
#include "engine/files/diskfiledata.h"

#include <cstdint>

#include "platform/os/filestream.h"

namespace KS50 {

namespace {
const char* StreamMode(int32_t mode) {
    // Indexed by the mode constants: kFileRead (0) gives "rb" and kFileUpdate (3) gives "rb+". Any
    // other mode gives null, and Open then fails.
    static const char* const kModes[] = {"rb", "wb", "ab", "rb+"};
    return mode >= kFileRead && mode <= kFileUpdate ? kModes[mode] : nullptr;
}

// Translates the engine's origin numbering into the C runtime's. An unknown origin seeks from the
// start.
int SeekOrigin(int32_t origin) {
    if (origin == kSeekCurrent) return SEEK_CUR;
    if (origin == kSeekEnd) return SEEK_END;
    return SEEK_SET;
}

// Positions past 2 GiB do not fit the file layer's 32-bit answers.
int32_t ClampPosition(long position) {
    return position > INT32_MAX ? INT32_MAX : static_cast<int32_t>(position);
}
} // namespace

TDiskFileData::~TDiskFileData() {
    Close();
}

bool TDiskFileData::Open(const KString& name, int32_t mode) {
    // Closing first means a failed open leaves the object closed rather than still on the previous
    // file.
    Close();
    const char* streamMode = StreamMode(mode);
    if (name.IsEmpty() || !streamMode) return false;
    m_stream = platform::OpenFileStream(name.CStr(), streamMode);
    return m_stream != nullptr;
}

void TDiskFileData::Close() {
    if (m_stream) std::fclose(m_stream);
    m_stream = nullptr;
    m_lastByte = -1;
}

void TDiskFileData::UngetChar() {
    if (m_stream && m_lastByte != -1) std::ungetc(m_lastByte, m_stream);
    // Cleared after the push-back, so a second UngetChar in a row does nothing.
    m_lastByte = -1;
}

// A byte read before the seek no longer precedes the position.
void TDiskFileData::Seek(int32_t offset, int32_t origin) {
    if (m_stream) std::fseek(m_stream, offset, SeekOrigin(origin));
    m_lastByte = -1;
}

int32_t TDiskFileData::GetSize() {
    if (!m_stream) return 0;
    // Measures by seeking to the end and back, so the current position is kept. A negative end
    // position gives size 0.
    const long position = std::ftell(m_stream);
    std::fseek(m_stream, 0, SEEK_END);
    const long size = std::ftell(m_stream);
    std::fseek(m_stream, position, SEEK_SET);
    return size < 0 ? 0 : ClampPosition(size);
}

int32_t TDiskFileData::Tell() {
    return m_stream ? ClampPosition(std::ftell(m_stream)) : 0;
}

int32_t TDiskFileData::Read(void* buffer, int32_t count) {
    if (!m_stream || count <= 0) return 0;
    const size_t bytes = std::fread(buffer, 1, static_cast<size_t>(count), m_stream);
    // A read that finds nothing leaves nothing to push back.
    m_lastByte = bytes > 0 ? static_cast<const unsigned char*>(buffer)[bytes - 1] : -1;
    return static_cast<int32_t>(bytes);
}

int32_t TDiskFileData::Write(const void* buffer, int32_t count) {
    if (!m_stream || count <= 0) return 0;
    return static_cast<int32_t>(std::fwrite(buffer, 1, static_cast<size_t>(count), m_stream));
}

bool TDiskFileData::IsEof() {
    return !m_stream || std::feof(m_stream) != 0;
}

} // namespace KS50
