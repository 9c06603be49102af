/*
 * Maps pack files through the platform mapping. A handler holds its mapping data through a shared
 * pointer, so copies of a handler see the same view, and one Close unmaps it for all of them.
 */
#include "engine/files/filemaphandler.h"

#include "engine/base/userfolders.h"

namespace KS50 {

bool TFileMapData::Open(const KString& path) {
    Close();
    // A leading "::" is removed before GetFullPath expands the path.
    const bool native = path.Find("::", KStringFlags::Anchored, 0) == 0;
    const KString full = GetFullPath(native ? path.Mid(2) : path);
    return !full.IsEmpty() && m_mapping.Open(full.CStr());
}

TFileMapHandler::TFileMapHandler() : m_data(std::make_shared<TFileMapData>()) {}

bool TFileMapHandler::Open(const KString& path) {
    m_path = path;
    return m_data->Open(path);
}

void TFileMapHandler::Close() {
    m_data->Close();
}

const uint8_t* TFileMapHandler::GetData() const {
    return m_data->GetData();
}

size_t TFileMapHandler::GetSize() const {
    return m_data->GetSize();
}

} // namespace KS50
