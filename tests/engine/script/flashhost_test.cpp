// The movie host without a player: its answers, where a movie would be
// found, and the movie variables from the string table.

#include <gtest/gtest.h>

#include <string>

#include "engine/files/stringtable.h"
#include "engine/script/flashhost.h"
#include "tests/engine/script/stringrows.h"
#include "tests/engine/files/filetree.h"

using namespace KS50;

namespace {

// Fixture over the logged file tree. LoadStrings writes a string sheet built from the given rows
// and loads it into the shared table, so each test's table holds only its own rows.
class FlashHost : public LoggedFileTreeTest {
protected:
    void LoadStrings(const std::string& rows) {
        Write("strings.xml", StringSheet(rows));
        // The sheet is loaded through its native path behind a "::" prefix. Because this ASSERT
        // sits inside a helper, a failed load ends only the helper, not the calling test.
        ASSERT_TRUE(strings.Load(KString("::") + Native("strings.xml")));
    }

    TStringTable strings;
};

TEST_F(FlashHost, WithoutAPlayerNothingStartsOrPlays) {
    Write("assets/movies/intro.swf", "FWS");
    TFlashHost host("movies/intro.swf");
    // Start fails here and logs the movie name exactly once. The host still counts as ready but
    // never plays, and GetVariable returns its default even after SetVariable.
    EXPECT_FALSE(host.Start(false, true, true));
    EXPECT_EQ(CountInLog("TFlashHost::Start: no Flash player is installed; movies/intro.swf"), 1);
    EXPECT_FALSE(host.IsPlaying());
    EXPECT_TRUE(host.IsReady());
    host.SetVariable("score", "10");
    EXPECT_STREQ(host.GetVariable("score", "none").CStr(), "none");
    host.Stop();
    EXPECT_FALSE(host.IsPlaying());
}

TEST_F(FlashHost, MoviesAreFoundOnlyInsideTheAssetFolder) {
    Write("assets/movies/intro.swf", "FWS");
    Write("intro.swf", "FWS");
    const std::string inAssets = Native("assets/movies/intro.swf").CStr();
    struct Case {
        std::string movie;
        std::string path;
    };
    // An empty expected path means the name is refused. A name that already carries the asset
    // prefix is accepted. Absolute names, the "::" form, any ".." step (even one that leads back
    // inside), backslash steps, missing files and the empty name all give "".
    const Case cases[] = {
        {"movies/intro.swf", inAssets},
        {"assets/movies/intro.swf", inAssets}, // its own path, which lies in the assets
        {"intro.swf", ""},                     // its own path lies outside them
        {inAssets, ""},                        // absolute
        {"::" + inAssets, ""},
        {"../intro.swf", ""},
        {"a/../../intro.swf", ""},
        {"movies/../movies/intro.swf", ""},
        {"movies\\..\\..\\intro.swf", ""},
        {"movies/absent.swf", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.movie);
        EXPECT_EQ(TFlashHost(c.movie.c_str()).GetMoviePath().CStr(), c.path);
    }
}

TEST_F(FlashHost, TheVariablesComeFromTheFlashEntriesPercentEncoded) {
    // Only FLASH_ rows count when any exist, and the prefix is dropped from each name. The sheet's
    // escaped ampersand arrives as "&", and values are percent-encoded, so "a=b/c" becomes
    // "a%3Db%2Fc" and spaces become %20.
    LoadStrings(StringRow("FLASH_title", "Tiles &amp; Co") + StringRow("FLASH_name", "a=b/c") +
                StringRow("flash01_02", "not used") + StringRow("other", "x"));
    // In the table's order, which is by label.
    EXPECT_STREQ(TFlashHost::BuildFlashVars(strings).CStr(),
                 "name=a%3Db%2Fc&title=Tiles%20%26%20Co");
}

TEST_F(FlashHost, WithoutFlashEntriesTheNumberedOnesAreUsedWhole) {
    // With no FLASH_ rows, labels made of "flash" followed by digits and underscores are used,
    // each keeping its whole label as the name. "flashy" and other labels are skipped, and an
    // empty table gives an empty string.
    LoadStrings(StringRow("flash01_02", "one two") + StringRow("flash3", "x") +
                StringRow("flashy", "no") + StringRow("other", "y"));
    EXPECT_STREQ(TFlashHost::BuildFlashVars(strings).CStr(), "flash01_02=one%20two&flash3=x");
    TStringTable empty;
    EXPECT_STREQ(TFlashHost::BuildFlashVars(empty).CStr(), "");
}

} // namespace
