/*
 * Lets a test register a recording texture under a name so that the game's image loading finds it.
 * SetUp clears the map and installs makers: the plain lookup answers from g_namedPictures and
 * returns null for any other name, and masked loads always give an empty reference. TearDown puts
 * back default makers and clears the map again, so no texture outlives its test.
 */
#pragma once
// Pictures by name for tests of code that loads its images: each name a test
// gives gets a recording texture; other names load nothing.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "engine/base/kstring.h"
#include "game/objects/staticimage.h"
#include "tests/support/recordingtexture.h"

namespace testsupport {

// Shared by the lambda installed in SetUp and by Picture, since the makers take no state of their
// own.
inline std::map<std::string, std::shared_ptr<RecordingTexture>> g_namedPictures;

class PictureFixture : public testing::Test {
protected:
    void SetUp() override {
        g_namedPictures.clear();
        TImageTextureMakers makers;
        makers.get = [](const KS50::KString& name) -> KS50::TTextureRef {
            const auto found = g_namedPictures.find(name.CStr());
            if (found == g_namedPictures.end()) return nullptr;
            return found->second;
        };
        makers.getWithMask = [](const KS50::KString&, const KS50::KString&) {
            return KS50::TTextureRef();
        };
        SetImageTextureMakers(makers);
    }
    void TearDown() override {
        SetImageTextureMakers(TImageTextureMakers());
        g_namedPictures.clear();
    }
    static std::shared_ptr<RecordingTexture> Picture(const std::string& name, int32_t width,
                                                     int32_t height) {
        // Registering a name again replaces its texture.
        auto texture = std::make_shared<RecordingTexture>(width, height);
        g_namedPictures[name] = texture;
        return texture;
    }
};

} // namespace testsupport
