#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/assethooks.h"
#include "engine/assets/assetmanager.h"
#include "engine/assets/loader.h"
#include "engine/files/assetfolders.h"
#include "engine/render/textureatlas.h"
#include "engine/script/assetloader.h"
#include "tests/engine/files/filetree.h"

using namespace KS50;

namespace {

const char* const kFiles[] = {
    "textures/ui/x.png",         "textures/ui/z.png",      "textures/ui/big/y.png",
    "textures/menu/b.png",       "textures/menu/anim.xml", "textures/menu/anim.png",
    "textures/menu/anim_01.png", "textures/a.png",         "textures/a.png.bak",
    "textures/ab.png",
};

class NamedAsset : public TAsset {};

} // namespace

class AssetLoaderScript : public LoggedFileTreeTest {
protected:
    void SetUp() override {
        LoggedFileTreeTest::SetUp();
        for (const char* file : kFiles)
            Write(std::string("assets/") + file, "x");
        manager = std::make_unique<TAssetManager>();
        // Atlases ask for their images themselves; nothing loads while the
        // test looks at what they asked for.
        manager->ServiceLoader();
        TLoader::Instance()->Pause();
        TAssetHooks hooks;
        hooks.texture = hooks.animatedTexture = [this](const KString& name) -> TAssetRef {
            loads.push_back(name.CStr());
            auto asset = std::make_shared<NamedAsset>();
            made.push_back(asset);
            return asset;
        };
        SetAssetHooks(std::move(hooks));
    }

    void TearDown() override {
        SetAssetHooks({});
        TLoader::Instance()->Resume();
        manager.reset();
        LoggedFileTreeTest::TearDown();
    }

    // Writes the script under a name of its own (a compiled chunk is kept per
    // name), registers the folder, runs it with the table, and starts.
    bool Run(const std::string& script, const char* table) {
        const std::string name = "scripts/load" + std::to_string(++runs) + ".lua";
        Write("assets/" + name, script);
        ScanAssetFolder("assets", "");
        const bool ok = loader.RunScript(name.c_str(), table);
        loader.Start();
        return ok;
    }

    // The files an atlas asked for, by the options an atlas adds to a picture
    // and to an animation; "<none>" when no atlas is cached under the name.
    std::vector<std::string> AtlasImages(const char* name) {
        const TAssetRef asset = manager->Find(name);
        if (!asset || !asset->IsA(TTextureAtlas::ClassId())) return {"<none>"};
        std::vector<std::string> names;
        for (const char* file : kFiles)
            if (manager->Find(KString(file) + "?proxyload,slow") ||
                manager->Find(KString(file) + "?alpha,keepsurface,proxyload,slow"))
                names.push_back(file);
        return names;
    }

    std::unique_ptr<TAssetManager> manager;
    TAssetLoader loader;
    std::vector<std::string> loads;
    std::vector<std::weak_ptr<TAsset>> made;
    int runs = 0;
};

TEST_F(AssetLoaderScript, FlagsOfEveryMatchingMaskLongestFirst) {
    EXPECT_TRUE(Run(R"(
        SetFlags("textures/ui/", "norotate")
        SetFlags("textures/", "slow")
        AddTree("textures/ui/")
    )",
                    ""));
    EXPECT_EQ(loads, (std::vector<std::string>{"textures/ui/big/y.png?norotate,slow",
                                               "textures/ui/x.png?norotate,slow",
                                               "textures/ui/z.png?norotate,slow"}));
}

TEST_F(AssetLoaderScript, ALoadListWithExclusionsAndAnAtlas) {
    EXPECT_TRUE(Run(R"(
        menu = { "textures/ui/*", "-textures/ui/big/", AsAtlas{ name = "menu", "textures/menu/" } }
    )",
                    "menu"));
    EXPECT_EQ(loads, (std::vector<std::string>{"textures/ui/x.png", "textures/ui/z.png"}));
    // The animation's sheet and frames stay out beside it.
    EXPECT_EQ(AtlasImages("menu"),
              (std::vector<std::string>{"textures/menu/b.png", "textures/menu/anim.xml"}));
}

TEST_F(AssetLoaderScript, TheLoaderKeepsWhatItMade) {
    ASSERT_TRUE(Run(R"(
        menu = { "textures/ui/x.png", AsAtlas{ name = "menu", "textures/menu/b.png" } }
    )",
                    "menu"));
    ASSERT_EQ(made.size(), 1u);
    EXPECT_FALSE(made[0].expired());
    EXPECT_TRUE(manager->Find("menu"));
}

TEST_F(AssetLoaderScript, MasksAreNamePrefixesInTheirFolder) {
    EXPECT_TRUE(Run(R"( Add("textures/a.png*") )", ""));
    EXPECT_EQ(loads, (std::vector<std::string>{"textures/a.png"}));
    // "textures/a.png.bak" was collected too, but no maker takes it.
    EXPECT_EQ(CountInLog("TAssetLoader Failed to load textures/a.png.bak"), 1);
}

TEST_F(AssetLoaderScript, ExclusionsAndAddsTakeTurns) {
    struct Case {
        const char* list;
        std::vector<std::string> loads;
    };
    const Case cases[] = {
        {R"({ "textures/ui/", "-textures/ui/", "textures/ui/x.png" })", {"textures/ui/x.png"}},
        {R"({ "textures/ui/", "textures/a.png", "-" , "textures/ab.png" })", {"textures/ab.png"}},
        {R"({ "textures/ui/big/", "-textures/ui/big/y.png" })", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        loads.clear();
        EXPECT_TRUE(Run(std::string("list = ") + c.list, "list"));
        EXPECT_EQ(loads, c.loads);
    }
}

TEST_F(AssetLoaderScript, AnExclusionAlsoRemovesNamesAddedWithOptions) {
    EXPECT_TRUE(Run(R"(
        SetFlags("textures/ui/", "norotate")
        list = { "textures/ui/", "-textures/ui/big/" }
    )",
                    "list"));
    EXPECT_EQ(loads, (std::vector<std::string>{"textures/ui/x.png?norotate",
                                               "textures/ui/z.png?norotate"}));
}

TEST_F(AssetLoaderScript, AtlasGroupsNestAndAnEmptyGroupLeavesNoName) {
    EXPECT_TRUE(Run(R"(
        list = {
            AsAtlas{ name = "empty", "nothing/" },
            AsAtlas{ name = "outer", "textures/ui/x.png", AsAtlas{ name = "inner", "textures/menu/b.png" } },
            AsAtlas{ "textures/ui/z.png" },
        }
    )",
                    "list"));
    EXPECT_TRUE(loads.empty());
    EXPECT_EQ(AtlasImages("empty"), (std::vector<std::string>{"<none>"}));
    EXPECT_EQ(AtlasImages("inner"), (std::vector<std::string>{"<none>"}));
    // The unnamed group's picture is asked for too, by an atlas of its own.
    EXPECT_EQ(AtlasImages("outer"),
              (std::vector<std::string>{"textures/ui/x.png", "textures/ui/z.png",
                                        "textures/menu/b.png"}));
}

TEST_F(AssetLoaderScript, StartWithNothingCollectedLoadsNothing) {
    EXPECT_TRUE(Run("", ""));
    EXPECT_TRUE(loads.empty());
    EXPECT_EQ(CountInLog("TAssetLoader"), 0);
}

TEST_F(AssetLoaderScript, Failures) {
    // A table name that names no table: Load is not called.
    EXPECT_FALSE(Run(R"( Add("textures/ui/x.png") list = "textures/ui/" )", "list"));
    EXPECT_EQ(loads, (std::vector<std::string>{"textures/ui/x.png"}));
    // A script that does not run: what it added at the top level still loads.
    loads.clear();
    EXPECT_FALSE(Run(R"( Add("textures/ui/z.png") error("broken") )", "list"));
    EXPECT_EQ(loads, (std::vector<std::string>{"textures/ui/z.png"}));
    EXPECT_EQ(CountInLog("Failed to run script scripts/load2.lua"), 1);
    // An error inside Load goes to "_ALERT"; what was collected stays.
    loads.clear();
    EXPECT_TRUE(Run(R"( list = { "textures/menu/b.png", true, "textures/a.png" } )", "list"));
    EXPECT_EQ(loads, (std::vector<std::string>{"textures/menu/b.png"}));
    EXPECT_EQ(CountInLog("Lua error: "), 2);
    EXPECT_FALSE(loader.RunScript("scripts/missing.lua", "list"));
}

TEST(AssetLoader, ApplyFlagsWalksBackFromTheName) {
    TAssetLoader loader;
    EXPECT_STREQ(loader.ApplyFlags("textures/ui/x.png").CStr(), "textures/ui/x.png");
    loader.SetFlags("textures/", "slow");
    loader.SetFlags("textures/u", "u");
    loader.SetFlags("textures/ui/", "norotate");
    loader.SetFlags("textures/ui/x.png", "whole");
    loader.SetFlags("textures/a", "a");
    const std::pair<const char*, const char*> cases[] = {
        // The key equal to the whole name is not applied.
        // "textures/a" sorts between the prefixes "textures/" and "textures/u"
        // without being one: the walk ends there.
        {"textures/ui/x.png", "textures/ui/x.png?norotate,u"},
        {"textures/ui/x.png?keep", "textures/ui/x.png?keep,whole,norotate,u"},
        {"textures/b.png", "textures/b.png"},
        {"textures/ab.png", "textures/ab.png?a,slow"},
        {"sounds/s.ogg", "sounds/s.ogg"},
    };
    for (const auto& [name, expected] : cases) {
        SCOPED_TRACE(name);
        EXPECT_STREQ(loader.ApplyFlags(name).CStr(), expected);
    }
}

TEST(AssetLoader, DropAnimationFramesKeepsTheAnimationOnly) {
    TFileNameSet set{"f/anim.xml",  "f/anim.png",    "f/anim_01.png", "f/other.png",
                     "f/anim2.xml", "f/anim2_1.png", "g/anim.png"};
    DropAnimationFrames(set);
    EXPECT_EQ(set, (TFileNameSet{"f/anim.xml", "f/anim2.xml", "f/other.png", "g/anim.png"}));
}
