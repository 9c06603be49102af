/*
 * Routes TFile's Open to a kind of storage and forwards every other call to the attached data
 * object. The literal path "buffer:" opens a scratch string file. Any other path is resolved
 * first, and its first character picks the kind: '@' gives a flat file map, '&' a memory file, and
 * anything else a disk file. Before a disk file is opened for writing, the missing folders along
 * its native path are created. Calls on a closed handle return fixed defaults.
 */
#include "engine/files/file.h"

#include <cstring>
#include <string>

#include "engine/files/diskfiledata.h"
#include "engine/files/fileapi.h"
#include "engine/files/fileregistry.h"
#include "engine/files/flatfilemap.h"
#include "engine/files/memoryfile.h"
#include "engine/files/stringfiledata.h"
#include "platform/os/folders.h"

namespace KS50 {

namespace {
constexpr char kScratchPath[] = "buffer:";

// Where the folder walk starts: past a user or common folder, which exist
// already, else at the first component.
size_t FolderWalkStart(const std::string& path) {
    // A path inside the user or common folder starts its walk after that folder's slash. With user
    // folder "/u/game", the path "/u/game/save/a.sav" checks only "/u/game/save".
    const TUserFolders folders = GetUserFolders();
    for (const KString* base : {&folders.user, &folders.common}) {
        const std::string folder = base->CStr();
        if (!folder.empty() && path.compare(0, folder.size(), folder) == 0 &&
            path.size() > folder.size() && path[folder.size()] == '/') {
            return folder.size() + 1;
        }
    }
    return 0;
}

// Creates every missing folder on the way to a file about to be written.
void CreateFoldersFor(const KString& nativePath) {
    const std::string path = nativePath.CStr();
    // Every slash after the start ends a folder prefix, so the file name after the last slash is
    // never created as a folder.
    for (size_t slash = path.find('/', FolderWalkStart(path)); slash != std::string::npos;
         slash = path.find('/', slash + 1)) {
        const std::string folder = path.substr(0, slash);
        // The empty prefix before a leading slash is skipped. A folder that fails the
        // read-and-write test (mode 6) is created.
        if (!folder.empty() && !FileAccessible(folder.c_str(), 6)) platform::CreateFolder(folder);
    }
}
} // namespace

TFile::TFile() {
    InitFileLocks();
}

TFile::~TFile() = default;

bool TFile::Open(const KString& path, int32_t mode) {
    Close();
    if (!std::strcmp(path.CStr(), kScratchPath))
        return Attach(std::make_unique<TStringFileData>(), KString(), mode);
    const KString resolved = ResolvePath(path, mode == kFileRead);
    if (resolved.IsEmpty()) return false;
    // The first character of the resolved path selects the storage, and the whole resolved path is
    // passed to that object's Open.
    const int32_t kind = resolved.At(0);
    if (kind == '@') return Attach(std::make_unique<TFlatFileMap>(), resolved, mode);
    if (kind == '&') return Attach(std::make_unique<TMemoryFile>(), resolved, mode);
    // Only writing modes create folders. Reading a missing path just fails in the disk open.
    if (mode > kFileRead) CreateFoldersFor(resolved);
    return Attach(std::make_unique<TDiskFileData>(), resolved, mode);
}

// A data object that failed to open is dropped, so that the handle never
// reports itself open on nothing.
bool TFile::Attach(std::unique_ptr<TFileData> data, const KString& name, int32_t mode) {
    if (!data->Open(name, mode)) return false;
    m_data = std::move(data);
    return true;
}

void TFile::Close() {
    m_data.reset();
}

bool TFile::Eof() const {
    return m_data ? m_data->IsEof() : true;
}

void TFile::Seek(int32_t offset, int32_t origin) {
    if (m_data) m_data->Seek(offset, origin);
}

int32_t TFile::Size() const {
    return m_data ? m_data->GetSize() : 0;
}

int32_t TFile::Tell() const {
    return m_data ? m_data->Tell() : -1;
}

int32_t TFile::Read(void* buffer, int32_t count) {
    return m_data ? m_data->Read(buffer, count) : 0;
}

int32_t TFile::Write(const void* buffer, int32_t count) {
    return m_data ? m_data->Write(buffer, count) : 0;
}

void TFile::UngetChar() {
    if (m_data) m_data->UngetChar();
}

const uint8_t* TFile::GetBuffer() const {
    return m_data ? m_data->GetBuffer() : nullptr;
}

} // namespace KS50
