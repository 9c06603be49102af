#include "game/support/pathhelpers.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct SplitCase {
    std::string path;
    std::string folderWith;
    std::string folderWithout;
    std::string name;
    std::string nameWithoutExtension;
};

// "folder/" ends in a separator, so its name is empty; "/top" keeps "/" as folder only with the
// separator; just the last extension is stripped.
const SplitCase kSplits[] = {
    {"a\\b/c", "a\\b/", "a\\b", "c", "c"},
    {"file.txt", "", "", "file.txt", "file"},
    {"a.b/c", "a.b/", "a.b", "c", "c"},
    {"ui/pics/x.tar.png", "ui/pics/", "ui/pics", "x.tar.png", "x.tar"},
    {"folder/", "folder/", "folder", "", ""},
    {"/top", "/", "", "top", "top"},
    {"", "", "", "", ""},
};

struct CombineCase {
    std::string relative;
    std::string base;
    std::string expected;
};

// Only leading ".." steps are resolved, so "./" and a ".." inside the path stay as written. A base
// without a trailing separator still counts as a folder. When the base runs out of folders the
// extra ".." steps stay in front, and a base of "../" grows to "../../".
const CombineCase kCombines[] = {
    {"../fonts/a.png", "data/ui/", "data/fonts/a.png"},
    {"../fonts/a.png", "data/ui", "data/fonts/a.png"},
    {"C:/x", "data/ui/", "C:/x"},
    {"C:/x", "", "C:/x"},
    {"a.png", "data/ui", "data/ui/a.png"},
    {"a.png", "", "a.png"},
    {"./a/./b.png", "data/", "data/a/./b.png"},
    {"../../a.png", "x/y/z/", "x/a.png"},
    {"../../a.png", "x/", "../a.png"},
    {"../a.png", "", "../a.png"},
    {"../a.png", "../", "../../a.png"},
    {"../a.png", "/", "/a.png"},
    {"/abs/a.png", "data/", "/abs/a.png"},
    {"..\\a.png", "data/ui/", "data\\a.png"},
    {"../a.png", "data\\ui", "data\\a.png"},
    {"../a.png", "D:data/ui/", "D:data/a.png"},
    {"../a.png", "D:\\games\\ui", "D:\\games\\a.png"},
    {"sub/../a.png", "data/", "data/sub/../a.png"},
};

} // namespace

TEST(PathHelpersTest, SplitsAtTheLastSeparator) {
    for (const SplitCase& c : kSplits) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(ExtractFilePath(c.path, true), c.folderWith);
        EXPECT_EQ(ExtractFilePath(c.path, false), c.folderWithout);
        EXPECT_EQ(ExtractFileName(c.path, false), c.name);
        EXPECT_EQ(ExtractFileName(c.path, true), c.nameWithoutExtension);
    }
}

TEST(PathHelpersTest, CombineResolvesOnlyLeadingComponents) {
    for (const CombineCase& c : kCombines) {
        SCOPED_TRACE(c.relative + " against " + c.base);
        EXPECT_EQ(CombinePath(c.relative, c.base), c.expected);
    }
}
