/*
 * Tests the asset manager's cache: how a requested name resolves to a file, which maker hook its
 * extension picks, under which keys the result is cached, and whether the load runs now or is
 * queued. The fixture writes a small asset tree, scans it, installs recording makers as hooks and
 * starts a loader with its manager. TearDown undoes these steps in reverse order. Each maker logs
 * its kind and name to calls, so tests compare the exact sequence of hook calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/assethooks.h"
#include "engine/assets/assetmanager.h"
#include "engine/files/assetfolders.h"
#include "tests/engine/assets/testasset.h"
#include "tests/engine/files/filetree.h"

using namespace KS50;
using assettest::MakeAsset;
using assettest::TestAsset;

namespace {

// Which maker was asked for which name, in order.
struct MakerCall {
    std::string kind;
    std::string name;
    bool operator==(const MakerCall&) const = default;
};

// Every file holds one byte, so only the names matter. Under kinds/ there is one file for each
// extension in the maker table, plus an upper-case one, one with no extension, one no hook handles
// and one whose name makes the maker return nothing.
const char* const kFiles[] = {
    "textures/bg.xml", "textures/bg.png", "textures/a.png", "sounds/s.ogg", "models/ship.p3d",
    "kinds/k.jpg",     "kinds/k.png",     "kinds/k.jp2",    "kinds/k.pvr",  "kinds/k.xml",
    "kinds/k.anm",     "kinds/k.ogg",     "kinds/k.spx",    "kinds/k.lua",  "kinds/k.p3d",
    "kinds/k.dae",     "kinds/k.mesh",    "kinds/up.PNG",   "kinds/noext",  "kinds/empty.jpg",
};

// Matched whole against the log, so any change to the manager's message text breaks the not-found
// test.
constexpr const char* kNotFound =
    "TAssetManager::LoadAsset: Failed to find assetName missing/x "
    "with any standard extension (jpg/jp2/png/anm/xml/ogg/mod/p3d/dae)";

} // namespace

class AssetCache : public LoggedFileTreeTest {
protected:
    void SetUp() override {
        LoggedFileTreeTest::SetUp();
        for (const char* file : kFiles)
            Write(std::string("assets/") + file, "x");
        // Scanned after every write so the folder index holds all of kFiles.
        ScanAssetFolder("assets", "");
        SetAssetHooks(Hooks());
        m_running = std::make_unique<assettest::RunningLoader>();
        // A raw pointer; m_running owns the manager, so this is valid only between SetUp and
        // TearDown.
        manager = m_running->manager.get();
    }

    void TearDown() override {
        m_running.reset();
        SetAssetHooks({});
        LoggedFileTreeTest::TearDown();
    }

    TAssetHooks Hooks() {
        TAssetHooks hooks;
        hooks.texture = Maker("texture");
        hooks.animatedTexture = Maker("animation");
        hooks.sound = Maker("sound");
        hooks.scriptCode = Maker("script");
        hooks.containerFile = Maker("container");
        // Returns memberAsset only when asked about the asset a maker made last, so any other
        // container gets an empty reference.
        hooks.findMember = [this](const TAssetRef& container, const KString& member) {
            calls.push_back({"member", member.CStr()});
            return container == lastMade ? memberAsset : TAssetRef();
        };
        return hooks;
    }

    // Like the real makers, each queues what it makes.
    TAssetHooks::TMaker Maker(const std::string& kind) {
        return [this, kind](const KString& name) -> TAssetRef {
            calls.push_back({kind, name.CStr()});
            // A name containing "empty" makes the maker fail, so a test can see that an empty
            // result is not cached.
            if (KString(name).Find("empty") >= 0) return TAssetRef();
            lastMade = MakeAsset(kind);
            // Queues the new asset on the loader; tests that wait on the queue later see it
            // loaded.
            lastMade->Load(false);
            return lastMade;
        };
    }

    void WaitForQueue() { m_running->WaitForQueue(); }

    TAssetManager* manager = nullptr;
    std::vector<MakerCall> calls;
    TAssetRef lastMade;
    // The fixed answer to every member request, so tests can compare against it by identity.
    TAssetRef memberAsset = MakeAsset("member");

private:
    std::unique_ptr<assettest::RunningLoader> m_running;
};

TEST_F(AssetCache, ResolveTriesTheNameThenEachStandardExtensionInOrder) {
    // textures/bg has both .xml and .png files and gets .xml, so xml is tried before png.
    // kinds/noext exists as given, so the bare name is tried first; a name with no file gives an
    // empty string.
    const std::pair<const char*, const char*> cases[] = {
        {"textures/bg", "textures/bg.xml"},
        {"textures/a", "textures/a.png"},
        {"textures/a.png", "textures/a.png"},
        {"sounds/s", "sounds/s.ogg"},
        {"kinds/k", "kinds/k.xml"},
        {"kinds/noext", "kinds/noext"},
        {"missing/x", ""},
    };
    for (const auto& [name, expected] : cases) {
        SCOPED_TRACE(name);
        EXPECT_STREQ(TAssetManager::ResolveAssetFileName(name).CStr(), expected);
    }
}

TEST_F(AssetCache, TheFileExtensionPicksTheMaker) {
    const std::pair<const char*, const char*> cases[] = {
        {"jpg", "texture"},   {"png", "texture"},   {"jp2", "texture"},   {"pvr", "texture"},
        {"xml", "animation"}, {"anm", "animation"}, {"ogg", "sound"},     {"spx", "sound"},
        {"lua", "script"},    {"p3d", "container"}, {"dae", "container"},
    };
    for (const auto& [extension, kind] : cases) {
        SCOPED_TRACE(extension);
        calls.clear();
        const std::string name = std::string("kinds/k.") + extension;
        // The second argument asks for the load to finish before returning and the third silences
        // the not-found log, as the tests below show.
        const TAssetRef asset = manager->LoadAsset(name.c_str(), false, false);
        ASSERT_NE(asset, nullptr);
        EXPECT_EQ(calls, (std::vector<MakerCall>{{kind, name}}));
        EXPECT_EQ(manager->Find(name.c_str()), asset);
    }
}

TEST_F(AssetCache, UnhandledExtensionsAndEmptyMakersGiveNothingAndCacheNothing) {
    // up.PNG shows that extension matching is case-sensitive; noext and k.mesh match no maker;
    // empty.jpg reaches the texture maker, which returns nothing.
    for (const char* name : {"kinds/k.mesh", "kinds/up.PNG", "kinds/noext", "kinds/empty.jpg"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(manager->LoadAsset(name, true, false), nullptr);
        EXPECT_EQ(manager->Find(name), nullptr);
    }
    // None of these failures is logged even with quiet off; only a name that resolves to no file
    // is.
    EXPECT_EQ(CountInLog("TAssetManager::LoadAsset"), 0);
}

TEST_F(AssetCache, ANameWithoutExtensionTakesTheFirstFileFoundAndOneKey) {
    const TAssetRef asset = manager->LoadAsset("textures/bg", false, false);
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(calls, (std::vector<MakerCall>{{"animation", "textures/bg.xml"}}));
    EXPECT_EQ(manager->Find("textures/bg"), asset);
    // The cache key is the name as asked, not the resolved file name.
    EXPECT_EQ(manager->Find("textures/bg.xml"), nullptr);
}

TEST_F(AssetCache, OptionsGoToTheMakerAndTheShortKeysFindTheSameAsset) {
    const TAssetRef asset = manager->LoadAsset("textures/a.png?slow", false, false);
    ASSERT_NE(asset, nullptr);
    // The maker sees the full name with its ?slow option, while the cache also answers the name
    // without the option and without the extension.
    EXPECT_EQ(calls, (std::vector<MakerCall>{{"texture", "textures/a.png?slow"}}));
    for (const char* key : {"textures/a.png?slow", "textures/a.png", "textures/a"})
        EXPECT_EQ(manager->Find(key), asset) << key;
    EXPECT_EQ(manager->LoadAsset("textures/a", false, false), asset);
    // Still one call, because the second LoadAsset was answered from the cache.
    EXPECT_EQ(calls.size(), 1u);
}

// A repeated request finds the container under the full name and asks it for
// the member again, so both requests answer the member.
TEST_F(AssetCache, AMemberPartAnswersTheContainersMemberEveryTime) {
    EXPECT_EQ(manager->LoadAsset("models/ship.p3d<hull", false, false), memberAsset);
    const TAssetRef container = lastMade;
    // The cache holds the container, not the member, under the full name with its member part.
    EXPECT_EQ(manager->Find("models/ship.p3d<hull"), container);
    EXPECT_EQ(manager->LoadAsset("models/ship.p3d<hull", false, false), memberAsset);
    EXPECT_EQ(calls,
              (std::vector<MakerCall>{
                  {"container", "models/ship.p3d"}, {"member", "<hull"}, {"member", "<hull"}}));
    calls.clear();
    // With both parts, the option stays on the name the container maker sees and the member hook
    // gets only <mast.
    manager->LoadAsset("models/ship.p3d<mast?nomip", false, false);
    EXPECT_EQ(calls, (std::vector<MakerCall>{{"container", "models/ship.p3d?nomip"},
                                             {"member", "<mast"}}));
}

TEST_F(AssetCache, AMissingNameIsLoggedOnceUnlessQuiet) {
    EXPECT_EQ(manager->LoadAsset("missing/x", false, true), nullptr);
    EXPECT_EQ(CountInLog(kNotFound), 0);
    // The miss was not cached, so the quiet call left nothing that stops this one from logging.
    EXPECT_EQ(manager->LoadAsset("missing/x", false, false), nullptr);
    EXPECT_EQ(CountInLog(kNotFound), 1);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(manager->Find("missing/x"), nullptr);
}

TEST_F(AssetCache, NowLoadsBeforeReturningAndACachedLoadedAssetIsNotLoadedAgain) {
    const auto asset =
        std::static_pointer_cast<TestAsset>(manager->LoadAsset("textures/a", true, false));
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(asset->GetLoadState(), kAssetLoaded);
    // The cached asset is already loaded, so this call returns it without a second DoLoad; the
    // count of 1 after the queue drains confirms it.
    EXPECT_EQ(manager->LoadAsset("textures/a", true, false), asset);
    WaitForQueue();
    EXPECT_EQ(asset->loads.load(), 1);
}

TEST_F(AssetCache, AQueuedLoadReturnsAtOnceAndTheLoaderLoadsIt) {
    const auto asset =
        std::static_pointer_cast<TestAsset>(manager->LoadAsset("sounds/s", false, false));
    ASSERT_NE(asset, nullptr);
    WaitForQueue();
    EXPECT_EQ(asset->GetLoadState(), kAssetLoaded);
    EXPECT_EQ(asset->loads.load(), 1);
}

TEST_F(AssetCache, AfterTheLastReferenceGoesNoKeyFindsTheAsset) {
    manager->LoadAsset("textures/a.png?slow", false, false);
    // Drops the fixture's reference; once the queue drains, the loader's parked one is the last.
    lastMade.reset();
    WaitForQueue();
    manager->ServiceLoader(); // the loader's parked reference
    for (const char* key : {"textures/a.png?slow", "textures/a.png", "textures/a"})
        EXPECT_EQ(manager->Find(key), nullptr) << key;
}

TEST_F(AssetCache, AddRemoveAndTheKeysOfFrameNames) {
    auto asset = MakeAsset(), other = MakeAsset();
    // True also adds the short key without the option; for a frame name that key keeps the [3] and
    // the extension, so anims/walk is not a key.
    manager->Add("anims/walk.anm[3]?x", asset, true);
    EXPECT_EQ(manager->Find("anims/walk.anm[3]"), asset);
    EXPECT_EQ(manager->Find("anims/walk"), nullptr);
    // With false, only the exact name given is a key.
    manager->Add("plain?x", asset, false);
    EXPECT_EQ(manager->Find("plain"), nullptr);
    // Adding an existing key replaces its asset.
    manager->Add("anims/walk.anm[3]", other, false);
    EXPECT_EQ(manager->Find("anims/walk.anm[3]"), other);
    // Removing one key leaves the other key from the first Add in place.
    manager->Remove("anims/walk.anm[3]");
    EXPECT_EQ(manager->Find("anims/walk.anm[3]"), nullptr);
    EXPECT_EQ(manager->Find("anims/walk.anm[3]?x"), asset);
}

TEST_F(AssetCache, ReleaseAllAndRestoreAllReachEveryLiveAsset) {
    auto live = MakeAsset();
    manager->Add("live", live, false);
    // No reference is kept here, so this asset dies at once and its entry cannot be found
    // afterwards.
    manager->Add("dead", MakeAsset(), false);
    manager->ReleaseAll();
    manager->RestoreAll();
    EXPECT_EQ(live->releases.load(), 1);
    EXPECT_EQ(live->restores.load(), 1);
    EXPECT_EQ(manager->Find("dead"), nullptr);
}

TEST_F(AssetCache, DeferReleaseKeepsTheReferenceUntilTheLoaderIsServiced) {
    std::weak_ptr<TestAsset> watched;
    {
        auto asset = MakeAsset();
        watched = asset;
        // Parks the reference until the next ServiceLoader; the empty reference on the next line
        // is accepted without effect seen here.
        manager->DeferRelease(asset);
        manager->DeferRelease(TAssetRef());
    }
    EXPECT_FALSE(watched.expired());
    manager->ServiceLoader();
    EXPECT_TRUE(watched.expired());
}
