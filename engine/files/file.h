#pragma once
// The handle through which every file is read and written: closed, or open on
// exactly one data object (disk file, memory block, pack entry or scratch file).

#include <cstdint>
#include <memory>

#include "engine/base/kstring.h"
#include "engine/files/filedata.h"

namespace KS50 {

class TFile {
public:
    TFile();
    ~TFile();
    TFile(const TFile&) = delete;
    TFile& operator=(const TFile&) = delete;

    // Opens a virtual path in a mode of filedata.h. "buffer:" opens an empty
    // scratch file. False leaves the handle closed; writing modes create the
    // missing folders of a native path first.
    bool Open(const KString& path, int32_t mode);
    void Close();
    bool IsOpen() const { return m_data != nullptr; }

    // On a closed handle: Eof true, Size 0, Tell -1, Read and Write 0.
    bool Eof() const;
    void Seek(int32_t offset, int32_t origin);
    int32_t Size() const;
    int32_t Tell() const;
    int32_t Read(void* buffer, int32_t count);
    int32_t Write(const void* buffer, int32_t count);
    void UngetChar();
    // The file's bytes when it keeps them in memory, else null.
    const uint8_t* GetBuffer() const;

private:
    // Attaches the data object when its Open succeeds.
    bool Attach(std::unique_ptr<TFileData> data, const KString& name, int32_t mode);

    std::unique_ptr<TFileData> m_data;
};

} // namespace KS50
