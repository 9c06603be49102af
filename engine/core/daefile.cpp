#include "daefile.h"

#include <tinyxml.h>

#include "engine/assets/nameoptions.h"
#include "engine/base/log.h"
#include "engine/core/daeimporter.h"
#include "engine/files/file.h"
#include "engine/files/xmlfile.h"

namespace KS50 {

TClassId TDaeFile::ClassId() {
    static const char token = 0;
    return &token;
}

// Options after "?" name no file, so the file is opened without them.
bool TDaeFile::DoLoad() {
    if (GetLoadState() != kAssetNotLoaded) return GetLoadState() == kAssetLoaded;
    const KString path = StripNameOptions(m_name);
    TFile file;
    if (!file.Open(path, kFileRead)) return false;
    file.Close();
    TiXmlDocument document;
    const TiXmlElement* root = LoadXmlDocument(document, path) ? document.RootElement() : nullptr;
    if (!root) {
        WriteLog(KString::Printf("ERROR: Collada File %s has no root element.", m_name.CStr()));
        return false;
    }
    if (KString(root->Value()) != KString("COLLADA")) {
        WriteLog(
            KString::Printf("ERROR: Collada File %s missing 'COLLADA' element.", m_name.CStr()));
        return false;
    }
    TDaeImporter importer(GetMemberBaseName(), root, KString());
    m_cameras.Append(importer.cameras);
    m_meshes.Append(importer.meshes);
    m_models.Append(importer.models);
    m_animations.Append(importer.animations);
    // The state comes last: a caller waiting for this load returns as soon as
    // it changes, and then looks for the members.
    RegisterMembers(m_cameras, m_meshes, m_models, m_animations);
    SetLoadState(importer.ok ? kAssetLoaded : kAssetFailed);
    return importer.ok;
}

} // namespace KS50
