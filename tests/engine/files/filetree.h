#pragma once
// A working folder of its own for file-layer tests: the process works inside a
// fresh temporary folder with "user", "common" and "desktop" folders, and the
// registry and exclusion set start and end empty.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/base/kstring.h"
#include "engine/base/log.h"
#include "engine/files/exclusionlist.h"
#include "engine/files/file.h"
#include "engine/files/fileregistry.h"
#include "tests/support/tempfolder.h"

class FileTreeTest : public testing::Test {
protected:
    void SetUp() override {
        m_previous = std::filesystem::current_path();
        std::filesystem::current_path(m_root.Path());
        for (const char* folder : {"user", "common", "desktop"})
            std::filesystem::create_directories(m_root / folder);
        KS50::SetUserFolders(Native("user"), Native("common"), Native("desktop"));
        Reset();
    }

    void TearDown() override {
        Reset();
        KS50::SetUserFolders("", "", "");
        std::filesystem::current_path(m_previous);
    }

    static void Reset() {
        KS50::ClearFileRegistry();
        KS50::ReadExcludeList("-*", true);
    }

    // Absolute path of a name below the working folder.
    KS50::KString Native(const std::string& name) const { return (m_root / name).c_str(); }
    void Write(const std::string& name, const std::string& content) const {
        m_root.Write(name, content);
    }
    std::string ReadDisk(const std::string& name) const { return m_root.Read(name); }
    bool Exists(const std::string& name) const { return std::filesystem::exists(m_root / name); }

    // The whole content of a virtual path, or "<closed>" when it will not open.
    static std::string ReadAll(const KS50::KString& path) {
        KS50::TFile file;
        if (!file.Open(path, KS50::kFileRead)) return "<closed>";
        std::string content(static_cast<size_t>(file.Size()), '\0');
        content.resize(static_cast<size_t>(file.Read(content.data(), file.Size())));
        return content;
    }

    testsupport::TempFolder m_root;

private:
    std::filesystem::path m_previous;
};

// The same, with the log written to "log/logfile.txt" below the working folder.
class LoggedFileTreeTest : public FileTreeTest {
protected:
    void SetUp() override {
        FileTreeTest::SetUp();
        KS50::OpenLog(Native("log").CStr());
    }
    void TearDown() override {
        KS50::OpenLog(nullptr);
        FileTreeTest::TearDown();
    }

    std::string Log() const { return ReadDisk("log/logfile.txt"); }
    // How often `text` stands in the log.
    int CountInLog(const std::string& text) const {
        const std::string log = Log();
        int count = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++count;
        return count;
    }
};
