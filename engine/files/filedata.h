#pragma once
// The open-file object behind a TFile, one subclass per kind of storage.

#include <cstdint>

#include "engine/base/kstring.h"

namespace KS50 {

// Open modes. Any mode above kFileRead counts as writing.
constexpr int32_t kFileRead = 0;
constexpr int32_t kFileWrite = 1; // create or truncate
constexpr int32_t kFileAppend = 2;
constexpr int32_t kFileUpdate = 3; // read and write an existing file

// Seek origins; the order is the system's own (0 is not "start").
constexpr int32_t kSeekCurrent = 0;
constexpr int32_t kSeekStart = 1;
constexpr int32_t kSeekEnd = 2;

class TFileData {
public:
    virtual ~TFileData() = default;
    virtual bool Open(const KString& name, int32_t mode) = 0;
    virtual void Close() = 0;
    // Steps back over the last byte read.
    virtual void UngetChar() = 0;
    virtual void Seek(int32_t offset, int32_t origin) = 0;
    virtual int32_t GetSize() = 0;
    virtual int32_t Tell() = 0;
    // Both answer the number of bytes moved; 0 when nothing could be.
    virtual int32_t Read(void* buffer, int32_t count) = 0;
    virtual int32_t Write(const void* buffer, int32_t count) = 0;
    virtual bool IsEof() = 0;
    // The file's bytes in memory (GetSize of them), for the kinds that keep them.
    virtual const uint8_t* GetBuffer() { return nullptr; }
};

} // namespace KS50
