/*
 * Tests the base asset's class identity, its starting load state and the guards that stop Load
 * early. The local Derived class joins IsA the same way any subclass would: its ClassId returns
 * the address of its own static byte, and its IsA checks that id before deferring to the base.
 */
#include <gtest/gtest.h>

#include "engine/assets/asset.h"
#include "tests/engine/assets/testasset.h"

using namespace KS50;

namespace {

class Derived : public TAsset {
public:
    static TClassId ClassId() {
        // The id is this function-local static's address, so it differs from the base's, as the
        // EXPECT_NE below checks.
        static const char token = 0;
        return &token;
    }
    const char* GetClassName() const override { return "Derived"; }
    bool IsA(TClassId id) const override { return id == ClassId() || TAsset::IsA(id); }
};

} // namespace

TEST(Asset, IsAAnswersForTheClassAndItsBasesOnly) {
    const TAsset base;
    const Derived derived;
    EXPECT_TRUE(base.IsA(TAsset::ClassId()));
    EXPECT_FALSE(base.IsA(Derived::ClassId()));
    EXPECT_TRUE(derived.IsA(Derived::ClassId()));
    EXPECT_TRUE(derived.IsKindOf(TAsset::ClassId()));
    EXPECT_TRUE(derived.IsKindOf(Derived::ClassId()));
    EXPECT_NE(TAsset::ClassId(), Derived::ClassId());
    EXPECT_STREQ(derived.GetClassName(), "Derived");
}

TEST(Asset, StartsNotLoadedAndTheBaseLoadFails) {
    // Made with make_shared so that shared_from_this, checked below, has an owner to return.
    auto asset = std::make_shared<TAsset>();
    EXPECT_EQ(asset->GetLoadState(), kAssetNotLoaded);
    EXPECT_FALSE(asset->DoLoad());
    EXPECT_EQ(asset->shared_from_this(), asset);
}

// Load needs an owning reference and a manager; without either it resets the
// state and stops, with a log line in place of a crash.
TEST(Asset, ALoadWithoutOwnerOrManagerOnlyResetsTheState) {
    assettest::TestAsset unowned;
    unowned.SetLoadState(kAssetLoaded);
    unowned.Load(false);
    EXPECT_EQ(unowned.GetLoadState(), kAssetNotLoaded);
    auto owned = assettest::MakeAsset();
    ASSERT_EQ(TAssetManager::Instance(), nullptr);
    owned->LoadNow();
    EXPECT_EQ(owned->GetLoadState(), kAssetNotLoaded);
    EXPECT_EQ(owned->loads.load(), 0);
}
