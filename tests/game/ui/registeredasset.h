#pragma once
// One of the game's own asset files, registered under its relative name (as
// the game opens it) for the lifetime of the object.

#include <string>

#include "engine/files/file.h"
#include "engine/files/fileregistry.h"

namespace uitest {

class RegisteredAsset {
public:
    explicit RegisteredAsset(const std::string& name) : m_name(name) {
        KS50::TFile file;
        const std::string path = "::" QX_SOURCE_DIR "/assets/" + name;
        if (file.Open(KS50::KString(path.c_str()), KS50::kFileRead)) {
            m_text.resize(static_cast<size_t>(file.Size()));
            m_text.resize(static_cast<size_t>(file.Read(m_text.data(), file.Size())));
        }
        KS50::RegisterMemoryFile(KS50::KString(name.c_str()), m_text.data(), m_text.size());
    }
    ~RegisteredAsset() { KS50::RegisterMemoryFile(KS50::KString(m_name.c_str()), nullptr, 0); }
    RegisteredAsset(const RegisteredAsset&) = delete;
    RegisteredAsset& operator=(const RegisteredAsset&) = delete;

    bool Empty() const { return m_text.empty(); }

private:
    std::string m_name;
    std::string m_text;
};

} // namespace uitest
