#pragma once
// A file on disk, read and written through a C runtime stream.

#include <cstdio>

#include "engine/files/filedata.h"

namespace KS50 {

class TDiskFileData : public TFileData {
public:
    TDiskFileData() = default;
    ~TDiskFileData() override;
    TDiskFileData(const TDiskFileData&) = delete;
    TDiskFileData& operator=(const TDiskFileData&) = delete;

    // Opens a native path in mode "rb", "wb", "ab" or "rb+" (modes 0 to 3);
    // false for an empty name, another mode, a file that will not open, or a
    // folder, device or pipe in the file's place.
    bool Open(const KString& name, int32_t mode) override;
    void Close() override;
    // Pushes back the last byte of the latest read, once; nothing after a
    // read of zero bytes or a seek.
    void UngetChar() override;
    void Seek(int32_t offset, int32_t origin) override;
    int32_t GetSize() override;
    int32_t Tell() override;
    int32_t Read(void* buffer, int32_t count) override;
    int32_t Write(const void* buffer, int32_t count) override;
    bool IsEof() override;

private:
    std::FILE* m_stream = nullptr;
    int m_lastByte = -1;
};

} // namespace KS50
