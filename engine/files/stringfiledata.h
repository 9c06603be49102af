#pragma once
// The "buffer:" scratch file: a growable block of memory that lives as long
// as its handle.

#include <memory>

#include "engine/files/filedata.h"

namespace KS50 {

class TStringFileData : public TFileData {
public:
    // Starts an empty file whatever the name; always true.
    bool Open(const KString& name, int32_t mode) override;
    void Close() override;
    void UngetChar() override;
    // Clamps to 0..length; landing inside clears the end-of-file flag.
    void Seek(int32_t offset, int32_t origin) override;
    int32_t GetSize() override { return m_length; }
    int32_t Tell() override { return m_position; }
    // A read that finds fewer bytes than asked sets the end-of-file flag.
    int32_t Read(void* buffer, int32_t count) override;
    // Grows geometrically; answers count, or 0 when the file cannot grow.
    int32_t Write(const void* buffer, int32_t count) override;
    bool IsEof() override { return m_eof; }
    // Not terminated; GetSize bytes.
    const uint8_t* GetBuffer() override { return m_buffer.get(); }

private:
    bool Grow(int32_t needed);

    std::unique_ptr<uint8_t[]> m_buffer;
    int32_t m_capacity = 0;
    int32_t m_length = 0;
    int32_t m_position = 0;
    bool m_eof = true;
};

} // namespace KS50
