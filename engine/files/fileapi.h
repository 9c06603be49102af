#pragma once
// The C-style file layer over heap-allocated TFile handles, for the image
// codecs and the XML and Ogg readers, and the access test on native paths.

#include <cstdint>

#include "engine/base/kstring.h"

namespace KS50 {

class TFile;

// Closes and deletes the handle; null is ignored.
void FileClose(TFile* handle);
void FileSeek(TFile* handle, int32_t offset, int32_t origin);
int32_t FileTell(TFile* handle);
int32_t FileRead(TFile* handle, void* buffer, int32_t count);
int32_t FileWrite(TFile* handle, const void* buffer, int32_t count);
// 1 at the end of the file, else 0.
int32_t FileEof(TFile* handle);
// The next byte (0 to 255), or -1 at the end of the file.
int32_t FileGetc(TFile* handle);
void FileUngetc(TFile* handle);
bool FileIsClosed(TFile* handle);

// Whether a native path may be accessed: mode 0 tests existence, 2 writing,
// 4 reading, 6 reading and writing.
bool FileAccessible(const KString& path, int32_t mode);
bool FileAccessible(const char* path, int32_t mode);

} // namespace KS50
