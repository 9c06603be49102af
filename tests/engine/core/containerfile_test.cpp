// Container files: made and cached by name, loaded at once or queued, and
// their members found by name, in the lists and in the asset cache.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/assets/assethooks.h"
#include "engine/core/containerfile.h"
#include "engine/core/daefile.h"
#include "engine/core/meshimpl.h"
#include "engine/core/p3dfile.h"
#include "engine/core/skinnedmodel.h"
#include "engine/files/assetfolders.h"
#include "tests/engine/assets/testasset.h"
#include "tests/engine/files/filetree.h"

using namespace KS50;

namespace {

// Counts occurrences including overlapping ones, since each search restarts one character past the
// previous hit: aa occurs twice in aaa.
int CountOf(const std::string& text, const std::string& part) {
    int count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

// A mesh of three colour vertices forming one triangle.
TMeshRef MeshNamed(const char* name) {
    return std::make_shared<TMeshImpl>(name, std::make_unique<TColorVertex[]>(3), 3,
                                       std::vector<uint16_t>{0, 1, 2}, 4);
}

// A skinned model with an empty mesh list and a default TMat4.
TModelRef ModelNamed(const char* name) {
    return std::make_shared<TSkinnedModel>(name, nullptr, TQxLinkList<TModelMeshData>(), TMat4());
}

// The smallest concrete animation, with a fixed length of one.
struct Animation : TAnimation {
    explicit Animation(const char* name) : TAnimation(name) {}
    float GetLength() const override { return 1.0f; }
};

// A container that fills its lists when it loads, or fails, counting its loads.
class TestContainer : public TContainerFileImpl {
public:
    // When fills is false, DoLoad fails at once and leaves every list empty.
    explicit TestContainer(const char* name, bool fills = true) : m_name(name), m_fills(fills) {}
    KString GetName() const override { return m_name; }
    bool DoLoad() override {
        ++loads;
        if (!m_fills) return false;
        // hull is both a camera and a mesh, so lookups and registration show which kind wins a
        // shared name.
        m_cameras.PushBack(TCameraImpl::Create("eye"));
        m_cameras.PushBack(TCameraImpl::Create("hull"));
        m_meshes.PushBack(MeshNamed("hull"));
        m_meshes.PushBack(MeshNamed("deck"));
        m_models.PushBack(ModelNamed("boat"));
        m_animations.PushBack(std::make_shared<Animation>("sail"));
        return true;
    }

    // Counts DoLoad calls, so tests can show that a load is not run again.
    int loads = 0;

private:
    KString m_name;
    bool m_fills;
};

} // namespace

class ContainerFile : public LoggedFileTreeTest {
protected:
    // Writes three files and scans them as assets, then installs hooks: container names load
    // through TContainerFile::Load without loading at once, textures are plain test assets, and
    // member lookups reach FindMember only for containers, giving an empty reference otherwise. A
    // running loader is started last and its manager and loader are kept for the tests.
    void SetUp() override {
        LoggedFileTreeTest::SetUp();
        for (const char* file : {"assets/models/ship.p3d", "assets/x.p3d", "assets/pic.png"})
            Write(file, "x");
        ScanAssetFolder("assets", "");
        TAssetHooks hooks;
        hooks.containerFile = [](const KString& name) { return TContainerFile::Load(name, false); };
        hooks.texture = [](const KString&) { return assettest::MakeAsset(); };
        hooks.findMember = [](const TAssetRef& asset, const KString& member) {
            if (!asset || !asset->IsA(TContainerFile::ClassId())) return TAssetRef();
            return static_cast<TContainerFile&>(*asset).FindMember(member);
        };
        SetAssetHooks(std::move(hooks));
        m_running = std::make_unique<assettest::RunningLoader>();
        manager = m_running->manager.get();
        loader = m_running->loader;
    }

    void TearDown() override {
        // Undoes SetUp in reverse order: the loader goes first, then the hooks.
        m_running.reset();
        SetAssetHooks({});
        LoggedFileTreeTest::TearDown();
    }

    // A loaded test container, cached under its name.
    std::shared_ptr<TestContainer> Cached(const char* name) {
        // Added without loading, then loaded at once, so its lists are filled and loads is 1 when
        // it is returned.
        auto container = std::make_shared<TestContainer>(name);
        manager->Add(name, container, false);
        container->LoadNow();
        return container;
    }

    int LogCount(const std::string& text) const {
        // Reads the log file from disk on each call, so it sees everything logged so far.
        return CountOf(ReadDisk("log/logfile.txt"), text);
    }

    TAssetManager* manager = nullptr;
    TLoader* loader = nullptr;

private:
    std::unique_ptr<assettest::RunningLoader> m_running;
};

TEST_F(ContainerFile, EachClassAnswersForItselfAndItsBases) {
    // The answers in each case below line up with this order of class ids.
    const TClassId ids[] = {
        TP3dFile::ClassId(),       TDaeFile::ClassId(), TContainerFileImpl::ClassId(),
        TContainerFile::ClassId(), TAsset::ClassId(),   TMesh::ClassId()};
    struct Case {
        const char* className;
        std::shared_ptr<TAsset> asset;
        bool answers[6];
    };
    const Case cases[] = {
        {"TP3dFile", std::make_shared<TP3dFile>("a.p3d"), {true, false, true, true, true, false}},
        {"TDaeFile", std::make_shared<TDaeFile>("a.dae"), {false, true, true, true, true, false}},
        {"TContainerFileImpl",
         std::make_shared<TestContainer>("t"),
         {false, false, true, true, true, false}},
        {"TMesh", MeshNamed("m"), {false, false, false, false, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        EXPECT_STREQ(c.asset->GetClassName(), c.className);
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(c.asset->IsA(ids[i]), c.answers[i]) << i;
            // For these classes IsA and IsKindOf give the same answer.
            EXPECT_EQ(c.asset->IsKindOf(ids[i]), c.answers[i]) << i;
        }
    }
    const TCameraImpl camera("c");
    EXPECT_STREQ(camera.GetClassName(), "TCameraImpl");
    EXPECT_TRUE(camera.IsA(TCameraImpl::ClassId()));
    EXPECT_TRUE(camera.IsA(TCamera::ClassId()));
    EXPECT_TRUE(camera.IsA(TAsset::ClassId()));
    EXPECT_FALSE(camera.IsA(TModel::ClassId()));
    EXPECT_FALSE(camera.IsA(TMesh::ClassId()));
    EXPECT_TRUE(ModelNamed("m")->IsA(TModel::ClassId()));
    EXPECT_TRUE(Animation("a").IsA(TAnimation::ClassId()));
    EXPECT_FALSE(Animation("a").IsA(TCamera::ClassId()));
}

TEST_F(ContainerFile, TwoLoadsOfOneNameGiveOneContainer) {
    const TContainerFileRef first = TContainerFile::Load("models/ship.p3d", false);
    ASSERT_TRUE(first);
    EXPECT_EQ(TContainerFile::Load("models/ship.p3d", false), first);
    // With either second argument, a later Load of the same name returns the cached container.
    EXPECT_EQ(TContainerFile::Load("models/ship.p3d", true), first);
    EXPECT_EQ(manager->Find("models/ship.p3d"), first);
    // Without short names: the extension-less name is not cached.
    EXPECT_FALSE(manager->Find("models/ship"));
}

TEST_F(ContainerFile, TheNameDecidesTheKindOfContainer) {
    struct Case {
        const char* name;
        const char* className; // null: no container
    };
    // A name containing .p3d is a P3D file even when it ends in .dae, and upper-case extensions
    // give no container at all.
    const Case cases[] = {
        {"a.p3d", "TP3dFile"},     {"b.dae", "TDaeFile"}, {"a.p3d.dae", "TP3dFile"},
        {"c.dae.p3d", "TP3dFile"}, {"z.P3D", nullptr},    {"y.DAE", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TContainerFileRef container = TContainerFile::Load(c.name, false);
        if (!c.className) {
            EXPECT_FALSE(container);
            continue;
        }
        ASSERT_TRUE(container);
        EXPECT_STREQ(container->GetClassName(), c.className);
        EXPECT_EQ(container->GetName(), KString(c.name));
    }
    // Upper-case extensions went to the asset manager, which found no such file.
    EXPECT_EQ(LogCount("Failed to find assetName z.P3D"), 1);
    EXPECT_EQ(LogCount("Failed to find assetName y.DAE"), 1);
}

TEST_F(ContainerFile, OtherNamesAreKeptOnlyWhenTheAssetManagerMakesAContainer) {
    // A name without an extension is resolved through the scanned asset folder, here to
    // models/ship.p3d, and the container is cached under both names.
    const TContainerFileRef ship = TContainerFile::Load("models/ship", false);
    ASSERT_TRUE(ship);
    EXPECT_EQ(ship->GetName(), KString("models/ship.p3d"));
    EXPECT_EQ(manager->Find("models/ship"), ship);
    EXPECT_EQ(TContainerFile::Load("models/ship.p3d", false), ship);

    const size_t linesBefore = ReadDisk("log/logfile.txt").size();
    // pic names a PNG file, not a container: Load returns nothing and writes nothing to the log.
    EXPECT_FALSE(TContainerFile::Load("pic", false));
    EXPECT_EQ(ReadDisk("log/logfile.txt").size(), linesBefore);
}

TEST_F(ContainerFile, AnotherKindOfAssetCachedUnderTheNameIsRefused) {
    const auto texture = assettest::MakeAsset();
    manager->Add("t.p3d", texture, false);
    // A non-container already cached under the name is refused, logged once and left in the cache.
    EXPECT_FALSE(TContainerFile::Load("t.p3d", true));
    EXPECT_EQ(LogCount("TContainerFile::Load: t.p3d is cached as a TAsset, not as a container"), 1);
    EXPECT_EQ(manager->Find("t.p3d"), texture);
}

TEST_F(ContainerFile, AQueuedLoadIsWaitedForByTheGetters) {
    // With the loader paused the load stays queued, so the reader thread blocks in GetMeshes until
    // Resume lets the load run.
    loader->Pause();
    const TContainerFileRef container = TContainerFile::Load("queued.p3d", false);
    ASSERT_TRUE(container);
    EXPECT_EQ(container->GetLoadState(), kAssetNotLoaded);
    // Sentinels that show the thread really made its assignments.
    int32_t stateSeen = -1;
    int meshes = -1;
    std::thread reader([&] {
        meshes = container->GetMeshes().GetSize();
        stateSeen = container->GetLoadState();
    });
    loader->Resume();
    reader.join();
    // The file does not exist: the load ended in failure before GetMeshes returned.
    EXPECT_EQ(stateSeen, kAssetFailed);
    EXPECT_EQ(meshes, 0);
}

TEST_F(ContainerFile, AFailedLoadIsNotRetriedAndLeavesEveryListEmpty) {
    // Loading at once on a missing file gives a container in the failed state, not a null
    // reference.
    const TContainerFileRef missing = TContainerFile::Load("missing.p3d", true);
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->GetLoadState(), kAssetFailed);

    auto failing = std::make_shared<TestContainer>("f.p3d", false);
    manager->Add("f.p3d", failing, false);
    // Load hands back the cached failing container as it is.
    EXPECT_EQ(TContainerFile::Load("f.p3d", true), failing);
    for (const TContainerFileRef& container : {missing, TContainerFileRef(failing)}) {
        SCOPED_TRACE(container->GetName().CStr());
        EXPECT_EQ(container->GetCameras().GetSize(), 0);
        EXPECT_EQ(container->GetMeshes().GetSize(), 0);
        EXPECT_EQ(container->GetModels().GetSize(), 0);
        EXPECT_EQ(container->GetAnimations().GetSize(), 0);
        EXPECT_FALSE(container->FindMember("hull"));
        EXPECT_EQ(container->GetLoadState(), kAssetFailed);
    }
    // Neither Load nor the getters and FindMember ran DoLoad a second time.
    EXPECT_EQ(failing->loads, 1);
}

TEST_F(ContainerFile, MembersAreFoundByTheirExactName) {
    const auto container = Cached("ship.p3d");
    struct Case {
        const char* name;
        const char* className; // null: nothing found
    };
    // Lookups are case-sensitive; one angle bracket may be dropped at either end, so <hull>, boat>
    // and <sail match while <<deck>> does not, and the empty name matches nothing.
    const Case cases[] = {
        {"hull", "TCameraImpl"}, // a camera before a mesh of the same name
        {"<hull>", "TCameraImpl"},  {"deck", "TMesh"},       {"<deck>", "TMesh"},
        {"boat>", "TSkinnedModel"}, {"<sail", "TAnimation"}, {"Deck", nullptr},
        {"<<deck>>", nullptr},      {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TAssetRef member = container->FindMember(c.name);
        if (!c.className) {
            EXPECT_FALSE(member);
            continue;
        }
        ASSERT_TRUE(member);
        EXPECT_STREQ(member->GetClassName(), c.className);
    }
    // Each typed finder searches only its own list: deck is a mesh, not a model.
    EXPECT_EQ(container->FindMesh("hull")->GetName(), KString("hull"));
    EXPECT_FALSE(container->FindMesh("Hull"));
    EXPECT_FALSE(container->FindModel("deck"));
    EXPECT_EQ(container->FindAnimation("sail")->GetName(), KString("sail"));
    EXPECT_EQ(container->FindCamera("eye")->GetName(), KString("eye"));
    // None of the lookups reloaded the container.
    EXPECT_EQ(container->loads, 1);
}

TEST_F(ContainerFile, TheAssetManagerFindsAMemberOfACachedContainer) {
    const auto container = Cached("x.p3d");
    // The composite name x.p3d<deck> reaches the cached container through the findMember hook.
    const TAssetRef deck = manager->LoadAsset("x.p3d<deck>", true, false);
    ASSERT_TRUE(deck);
    EXPECT_EQ(deck, container->FindMesh("deck"));
}

TEST_F(ContainerFile, MembersAreRegisteredUnderTheirCompositeNames) {
    const auto container = Cached("models/ship.p3d?nomip");
    container->RegisterMembers();
    // Members are registered under the base name, options and extension dropped, followed by the
    // member name in angle brackets.
    EXPECT_EQ(manager->Find("models/ship<eye>"), container->FindCamera("eye"));
    EXPECT_EQ(manager->Find("models/ship<deck>"), container->FindMesh("deck"));
    EXPECT_EQ(manager->Find("models/ship<boat>"), container->FindModel("boat"));
    EXPECT_EQ(manager->Find("models/ship<sail>"), container->FindAnimation("sail"));
    // The mesh was registered after the camera of the same name.
    EXPECT_EQ(manager->Find("models/ship<hull>"), container->FindMesh("hull"));
    // The name with its extension is not used for registration.
    EXPECT_FALSE(manager->Find("models/ship.p3d<deck>"));
}

TEST(ContainerFileNames, TheMemberBaseNameDropsOptionsMemberAndExtension) {
    struct Case {
        const char* name;
        const char* base;
    };
    // Options after ? and a member in angle brackets go; a.p3d.dae loses both extensions while
    // a.dae.p3d keeps .dae, and upper-case extensions stay.
    const Case cases[] = {
        {"models/ship.p3d?nomip", "models/ship"},
        {"a.dae", "a"},
        {"a.p3d.dae", "a"},
        {"a.dae.p3d", "a.dae"},
        {"A.P3D", "A.P3D"},
        {"x.p3d<hull>", "x"},
        {"x.p3d<hull>?opt<1>", "x"},
        {".p3d", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(TP3dFile(c.name).GetMemberBaseName(), KString(c.base));
    }
}
