#pragma once
// The "buffer:" scratch file: a growable block of memory that lives as long
// as its handle.

#include <memory>

#include "engine/files/spanfiledata.h"

namespace KS50 {

class TStringFileData : public TSpanFileData {
public:
    TStringFileData() : TSpanFileData(TEndOfFile::AfterShortRead) {}
    // Starts an empty file whatever the name; always true.
    bool Open(const KString& name, int32_t mode) override;
    void Close() override;
    // Grows geometrically; answers count, or 0 when the file cannot grow.
    int32_t Write(const void* buffer, int32_t count) override;
    // Not terminated; GetSize bytes.
    const uint8_t* GetBuffer() override { return m_buffer.get(); }

private:
    bool Grow(int32_t needed);

    std::unique_ptr<uint8_t[]> m_buffer;
    int32_t m_capacity = 0;
};

} // namespace KS50
