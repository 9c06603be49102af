#pragma once
// The reading half shared by the files that live in memory: a position over a
// span of bytes, clamped to 0..size by every seek.

#include <cstdint>

#include "engine/files/filedata.h"

namespace KS50 {

// When an in-memory file says it is at its end.
enum class TEndOfFile {
    AtSize,         // whenever the position equals the size (memory blocks)
    AfterShortRead, // once a read found fewer bytes than asked, until a seek lands
                    // inside or a byte is put back (pack entries, scratch files);
                    // also while closed
};

class TSpanFileData : public TFileData {
public:
    explicit TSpanFileData(TEndOfFile rule) : m_rule(rule) {}

    // Steps back one byte and clears the end-of-file flag.
    void UngetChar() override;
    // Origins as in filedata.h (others keep the position), clamped to 0..size;
    // a seek that is not cut back to the size clears the end-of-file flag.
    void Seek(int32_t offset, int32_t origin) override;
    int32_t GetSize() override { return m_size; }
    int32_t Tell() override { return m_position; }
    // Copies up to count bytes and advances; 0 for a negative count.
    int32_t Read(void* buffer, int32_t count) override;
    bool IsEof() override;

protected:
    // Reads from these bytes from position 0 on.
    void Attach(const uint8_t* data, int32_t size);
    // Points at the same text after it moved or grew; the position stays.
    void Resize(const uint8_t* data, int32_t size);
    // Forgets the bytes; position 0, at the end.
    void Detach();
    void SetPosition(int32_t position) { m_position = position; }

private:
    TEndOfFile m_rule;
    const uint8_t* m_data = nullptr;
    int32_t m_size = 0;
    int32_t m_position = 0;
    bool m_eof = true;
};

} // namespace KS50
