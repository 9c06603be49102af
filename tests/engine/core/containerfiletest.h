/*
 * Gives tests a logged file tree with a running asset loader and asset hooks that open container
 * files and look members up in them. SetUp installs the hooks before the loader starts, and
 * TearDown undoes it in reverse order: loader, then empty hooks, then the tree. WriteFile writes
 * bytes and rescans the asset folder so that Loaded can find them. With no name, both use "m/x."
 * plus the constructor's extension.
 */
#pragma once
// A file tree with a running loader and the container hooks set, for tests
// that load whole container files ("m/x.<extension>" unless named).

#include <memory>
#include <string>
#include <utility>

#include "engine/assets/assethooks.h"
#include "engine/core/containerfile.h"
#include "engine/files/assetfolders.h"
#include "tests/engine/assets/testasset.h"
#include "tests/engine/files/filetree.h"

class ContainerFileTest : public LoggedFileTreeTest {
protected:
    explicit ContainerFileTest(std::string extension) : m_extension(std::move(extension)) {}

    void SetUp() override {
        LoggedFileTreeTest::SetUp();
        KS50::TAssetHooks hooks;
        hooks.containerFile = [](const KS50::KString& name) {
            return KS50::TContainerFile::Load(name, false);
        };
        hooks.findMember = [](const KS50::TAssetRef& asset, const KS50::KString& member) {
            // A null asset, or one that is not a container file, yields an empty reference instead
            // of a bad cast.
            if (!asset || !asset->IsA(KS50::TContainerFile::ClassId())) return KS50::TAssetRef();
            return static_cast<KS50::TContainerFile&>(*asset).FindMember(member);
        };
        KS50::SetAssetHooks(std::move(hooks));
        m_running = std::make_unique<assettest::RunningLoader>();
        manager = m_running->manager.get();
    }

    void TearDown() override {
        m_running.reset();
        KS50::SetAssetHooks({});
        LoggedFileTreeTest::TearDown();
    }

    void WriteFile(const std::string& bytes, const char* name = nullptr) {
        Write(name ? std::string(name) : "assets/m/x." + m_extension, bytes);
        KS50::ScanAssetFolder("assets", "");
    }

    KS50::TContainerFileRef Loaded(const char* name = nullptr) {
        return KS50::TContainerFile::Load(name ? KS50::KString(name) : DefaultName(), true);
    }

    void WaitForQueue() { m_running->WaitForQueue(); }

    KS50::TAssetManager* manager = nullptr;

private:
    // Unlike WriteFile's path, the load name has no "assets/" prefix.
    KS50::KString DefaultName() const { return KS50::KString(("m/x." + m_extension).c_str()); }

    std::string m_extension;
    std::unique_ptr<assettest::RunningLoader> m_running;
};
