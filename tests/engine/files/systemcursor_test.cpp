/*
 * Checks that registering the system cursor image adds a built-in PNG under its reserved name, but
 * leaves alone a file already registered under that name. Each half clears the file registry
 * first, so the other half's registration cannot carry over.
 */
#include "engine/files/systemcursor.h"

#include <gtest/gtest.h>

#include <cstring>

#include "engine/files/file.h"
#include "engine/files/fileregistry.h"

using namespace KS50;

namespace {
int32_t ReadAll(const char* name, char* buffer, int32_t size) {
    TFile file;
    // Returns -1 when the open fails, so a missing file can never match an expected byte count.
    return file.Open(name, 0) ? file.Read(buffer, size) : -1;
}
} // namespace

TEST(SystemCursor, BuiltInImageUnlessTheGameHasOne) {
    ClearFileRegistry();
    RegisterSystemCursorImage();
    char bytes[1024];
    EXPECT_EQ(ReadAll("__systemcursor__.png", bytes, sizeof bytes),
              static_cast<int32_t>(kSystemCursorPngSize));
    EXPECT_EQ(std::memcmp(bytes, "\x89PNG\r\n\x1a\n", 8), 0);

    static const char kOwn[] = "the game's own cursor";
    ClearFileRegistry();
    RegisterMemoryFile("__systemcursor__.png", kOwn, sizeof kOwn);
    RegisterSystemCursorImage();
    EXPECT_EQ(ReadAll("__systemcursor__.png", bytes, sizeof bytes),
              static_cast<int32_t>(sizeof kOwn));
    EXPECT_STREQ(bytes, kOwn);
    ClearFileRegistry();
}
