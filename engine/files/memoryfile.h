#pragma once
// A read-only view of a block of program memory, named "&<address>,<size>"
// in decimal. The block is not owned: whoever registered it keeps it alive.

#include "engine/files/filedata.h"

namespace KS50 {

class TMemoryFile : public TFileData {
public:
    // False (and closed) for a writing mode, a name without ',', address 0 or
    // a size that does not fit 32 bits.
    bool Open(const KString& name, int32_t mode) override;
    void Close() override;
    void UngetChar() override;
    void Seek(int32_t offset, int32_t origin) override;
    int32_t GetSize() override { return m_size; }
    int32_t Tell() override { return m_position; }
    int32_t Read(void* buffer, int32_t count) override;
    // Memory blocks are never written.
    int32_t Write(const void*, int32_t) override { return 0; }
    bool IsEof() override { return m_position == m_size; }

private:
    const uint8_t* m_data = nullptr;
    int32_t m_position = 0;
    int32_t m_size = 0;
};

} // namespace KS50
