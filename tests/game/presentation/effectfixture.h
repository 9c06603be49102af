#pragma once
// Effects load their pictures by name: here every name gets one recording
// texture, and the names asked for are kept.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/app/platform.h"
#include "engine/base/crtrandom.h"
#include "game/objects/staticimage.h"
#include "tests/support/recordingtexture.h"

namespace effecttest {

inline std::shared_ptr<testsupport::RecordingTexture> g_texture;
inline std::vector<std::string> g_names;

class EffectFixture : public testing::Test {
protected:
    void SetUp() override {
        // Without a platform RandomInt answers its lower bound: drifts point
        // along +x, nothing falls, sparkles sit 40 pixels up and left.
        ASSERT_EQ(KS50::TPlatform::Instance(), nullptr);
        KS50::SeedRand(1);
        g_names.clear();
        g_texture = std::make_shared<testsupport::RecordingTexture>(380, 20);
        TImageTextureMakers makers;
        makers.get = [](const KS50::KString& name) -> KS50::TTextureRef {
            g_names.emplace_back(name.CStr());
            return g_texture;
        };
        makers.getWithMask = [](const KS50::KString&, const KS50::KString&) {
            return KS50::TTextureRef();
        };
        SetImageTextureMakers(makers);
    }
    void TearDown() override {
        SetImageTextureMakers(TImageTextureMakers());
        g_texture.reset();
    }
};

} // namespace effecttest
