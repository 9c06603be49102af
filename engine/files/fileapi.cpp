/*
 * Gives C-style callers free functions over heap-allocated TFile handles. Each function forwards
 * to the matching method, and FileClose deletes the handle, which releases its data object.
 * FileAccessible turns access mode bits into read and write flags for the platform test.
 */
#include "engine/files/fileapi.h"

#include "engine/files/file.h"
#include "platform/os/fileaccess.h"

namespace KS50 {

namespace {
constexpr int32_t kAccessWrite = 2;
constexpr int32_t kAccessRead = 4;
} // namespace

void FileClose(TFile* handle) {
    delete handle;
}

void FileSeek(TFile* handle, int32_t offset, int32_t origin) {
    handle->Seek(offset, origin);
}

int32_t FileTell(TFile* handle) {
    return handle->Tell();
}

int32_t FileRead(TFile* handle, void* buffer, int32_t count) {
    return handle->Read(buffer, count);
}

int32_t FileWrite(TFile* handle, const void* buffer, int32_t count) {
    return handle->Write(buffer, count);
}

int32_t FileEof(TFile* handle) {
    return handle->Eof() ? 1 : 0;
}

int32_t FileGetc(TFile* handle) {
    // Checks for the end first, then reads one byte. A short read also gives -1, so a result of 0
    // to 255 is always a real byte.
    if (handle->Eof()) return -1;
    uint8_t byte = 0;
    return handle->Read(&byte, 1) == 1 ? byte : -1;
}

void FileUngetc(TFile* handle) {
    handle->UngetChar();
}

bool FileIsClosed(TFile* handle) {
    return !handle->IsOpen();
}

bool FileAccessible(const KString& path, int32_t mode) {
    return FileAccessible(path.CStr(), mode);
}

bool FileAccessible(const char* path, int32_t mode) {
    // Mode 0 sets neither flag. A null path is never accessible.
    return path &&
           platform::IsAccessible(path, (mode & kAccessRead) != 0, (mode & kAccessWrite) != 0);
}

} // namespace KS50
