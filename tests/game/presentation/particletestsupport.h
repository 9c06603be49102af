#pragma once
// What the particle tests share: the platform's generator that the emitters
// draw from, INI text made from lines, particle files kept in memory, and a
// recording texture handed out for every picture name.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/platform.h"
#include "engine/app/platformdata.h"
#include "engine/files/fileregistry.h"
#include "game/support/inifile.h"
#include "game/objects/staticimage.h"
#include "tests/support/gldriver.h"
#include "tests/support/recordingtexture.h"

namespace particletest {

// Lines joined with CR LF, as the game's INI files are written.
inline std::string IniText(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines)
        text += line + "\r\n";
    return text;
}

inline std::map<std::string, std::shared_ptr<testsupport::RecordingTexture>>& Textures() {
    static std::map<std::string, std::shared_ptr<testsupport::RecordingTexture>> textures;
    return textures;
}

// A 32 by 16 recording texture per name, made on first request; the empty
// name and names holding "missing" have none.
inline KS50::TTextureRef RecordingTextureNamed(const KS50::KString& name) {
    const std::string text = name.CStr();
    if (text.empty() || text.find("missing") != std::string::npos) return {};
    auto& texture = Textures()[text];
    if (!texture) texture = std::make_shared<testsupport::RecordingTexture>(32, 16);
    return texture;
}

inline KS50::TTextureRef RecordingMaskedTexture(const KS50::KString& colour, const KS50::KString&) {
    return RecordingTextureNamed(colour);
}

// While it lives: the platform facade with a seeded generator, recording
// textures, and particle files registered from memory.
class ParticleEnvironment {
public:
    ParticleEnvironment() {
        testsupport::KeepGlDriverLoaded();
        KS50::RecordStartupPaths();
        data = new KS50::TPlatformData("", 0, true);
        new KS50::TPlatform(data);
        data->m_random.Seed(20261214);
        Textures().clear();
        TImageTextureMakers makers;
        makers.get = &RecordingTextureNamed;
        makers.getWithMask = &RecordingMaskedTexture;
        SetImageTextureMakers(makers);
    }
    ~ParticleEnvironment() {
        for (const std::string& name : m_files)
            KS50::RegisterMemoryFile(name.c_str(), nullptr, 0);
        SetImageTextureMakers(TImageTextureMakers());
        Textures().clear();
        KS50::TPlatform::Destroy();
    }
    ParticleEnvironment(const ParticleEnvironment&) = delete;
    ParticleEnvironment& operator=(const ParticleEnvironment&) = delete;

    // Registers the text as a file of that name while the environment lives.
    void AddText(const std::string& name, const std::string& text) {
        m_contents.push_back(std::make_unique<std::string>(text));
        KS50::RegisterMemoryFile(name.c_str(), m_contents.back()->data(),
                                 m_contents.back()->size());
        m_files.push_back(name);
    }
    void AddFile(const std::string& name, const std::vector<std::string>& lines) {
        AddText(name, IniText(lines));
    }
    // The demo content's file of that name under "assets/".
    void AddDemoFile(const std::string& name) {
        std::ifstream in(std::string(QX_SOURCE_DIR) + "/assets/" + name, std::ios::binary);
        AddText(name, std::string(std::istreambuf_iterator<char>(in), {}));
    }

    KS50::TPlatformData* data = nullptr;

private:
    std::vector<std::unique_ptr<std::string>> m_contents;
    std::vector<std::string> m_files;
};

// One section parsed from "key=value" lines.
inline IniSection Section(const std::vector<std::string>& lines) {
    std::vector<std::string> all = {"[Item]"};
    all.insert(all.end(), lines.begin(), lines.end());
    const std::string text = IniText(all);
    IniFile_t file;
    file.Parse(text.data(), text.size(), true);
    return file.GetSection("Item");
}

class ParticleTest : public testing::Test {
protected:
    ParticleEnvironment environment;
};

} // namespace particletest
