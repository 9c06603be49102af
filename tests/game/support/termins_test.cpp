/*
 * Checks TTermins, a singleton table of texts loaded from an ini-style file: keys match in any
 * ASCII letter case, a missing key comes back lowercased, values are code page 1251 bytes that
 * GetWide widens, and a failed load keeps the previous table. Each test loads through a file in a
 * temporary folder, and TearDown destroys the singleton so no table carries into the next test.
 */
#include "game/support/termins.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "engine/base/log.h"
#include "game/support/codepage1251.h"
#include "game/ui/tipwindow.h"
#include "tests/support/loglines.h"
#include "tests/support/tempfolder.h"

using KS50::KString;

namespace {

class TerminsTest : public testing::Test {
protected:
    // After Destroy the next Instance call starts with an empty table, as DestroyEmptiesTheTable
    // shows.
    void TearDown() override { TTermins::Destroy(); }
    // Loads the text into the fresh table from a file of the temporary folder.
    bool LoadText(const std::string& text) {
        m_folder.Write("termins.txt", text);
        return TTermins::Instance()->Load("::" + (m_folder / "termins.txt"));
    }
    // Copies exactly ByteLength bytes, so high bytes compare as raw bytes.
    static std::string Narrow(const KString& text) {
        return std::string(text.CStr(), static_cast<size_t>(text.ByteLength()));
    }
    testsupport::TempFolder m_folder;
};

} // namespace

TEST_F(TerminsTest, KeysAreFoundInAnyLetterCase) {
    ASSERT_TRUE(LoadText("[game]\r\nGameName=Some Title\r\n"));
    for (const char* key : {"GameName", "GAMENAME", "gamename"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(Narrow(TTermins::Instance()->Get(key)), "Some Title");
        EXPECT_EQ(TTermins::Instance()->GetWide(key), u"Some Title");
    }
}

TEST_F(TerminsTest, AMissingKeyGivesTheKeyLowerCased) {
    ASSERT_TRUE(LoadText("[game]\r\nok=1\r\n"));
    // The extra arguments leave a missing key's result unchanged.
    EXPECT_EQ(Narrow(TTermins::Instance()->Get("NoSuchKey", "a", "b", "c", "d", "e")), "nosuchkey");
    EXPECT_EQ(TTermins::Instance()->GetWide("NoSuchKey"), u"nosuchkey");
    // Only A to Z are lowered: a code-page letter of the key stays as it is.
    EXPECT_EQ(Narrow(TTermins::Instance()->Get("\xC0Z")), "\xC0z");
}

TEST_F(TerminsTest, TheSectionWhoseNameSortsLastWins) {
    ASSERT_TRUE(LoadText("[b]\r\nok=from b\r\n[a]\r\nok=from a\r\nOnlyA=x\r\n"));
    // Both sections hold ok and [b] wins because b sorts after a, while a key only [a] holds is
    // still found.
    EXPECT_EQ(TTermins::Instance()->GetWide("ok"), u"from b");
    EXPECT_EQ(TTermins::Instance()->GetWide("onlya"), u"x");
}

TEST_F(TerminsTest, ValuesAreCodePage1251) {
    ASSERT_TRUE(LoadText("[t]\r\nletter=\xC0\r\nmixed=a\x98\xB9\xFF\r\n"));
    EXPECT_EQ(TTermins::Instance()->GetWide("letter"), u"\u0410");
    EXPECT_EQ(Narrow(TTermins::Instance()->Get("letter")), "\xC0");
    EXPECT_EQ(TTermins::Instance()->GetWide("mixed"), u"a\u0098\u2116\u044F");
    EXPECT_EQ(Narrow(TTermins::Instance()->Get("mixed")), "a\x98\xB9\xFF");
}

TEST(CodePage1251Test, EveryByteRoundTripsAndOtherCharactersBecomeQuestionMarks) {
    std::string all;
    for (int byte = 1; byte < 256; ++byte)
        all.push_back(static_cast<char>(byte));
    // Bytes 1 to 255 widen and narrow back unchanged; characters the code page lacks become ?.
    EXPECT_EQ(NarrowCp1251(WidenCp1251(all)), all);
    EXPECT_EQ(NarrowCp1251(u"\u00E9\u4E07x\u0401"), "??x\xA8");
    EXPECT_EQ(TTermins::ToWide(KString("\xE0")), u"\u0430");
    EXPECT_EQ(std::string(TTermins::ToEngineString(u"\u0430\u00E9").CStr()), "\xE0?");
}

TEST_F(TerminsTest, AFileWithoutSectionsLeavesTheTableAndIsLogged) {
    ASSERT_TRUE(LoadText("[t]\r\nkept=yes\r\n"));
    testsupport::TempFolder logs;
    KS50::OpenLog(logs.Path().c_str());
    // A file with no header loads nothing: Load fails, logs, and keeps the earlier table.
    EXPECT_FALSE(LoadText("kept=no\r\n"));
    m_folder.Write("lf.txt", "[t]\nkept=no\n");
    EXPECT_TRUE(TTermins::Instance()->Load("::" + (m_folder / "lf.txt")))
        << "a file with bare line feeds is one header line";
    EXPECT_FALSE(TTermins::Instance()->Load("::" + (m_folder / "missing.txt")));
    KS50::OpenLog(nullptr);
    // kept still reads yes, so neither the failed loads nor the LF-only file changed it.
    EXPECT_EQ(TTermins::Instance()->GetWide("kept"), u"yes");
    const std::string log = logs.Read("logfile.txt");
    testsupport::ExpectOneLineEach(
        log,
        {{"termins.txt", "Cannot read ::" + (m_folder / "termins.txt") + ": it has no section"},
         {"lf.txt", "lf.txt: line 1 ends in a line feed without a carriage return"},
         {"missing.txt", "Cannot open ::" + (m_folder / "missing.txt")}});
}

TEST_F(TerminsTest, DestroyEmptiesTheTable) {
    ASSERT_TRUE(LoadText("[t]\r\nkey=value\r\n"));
    TTermins::Destroy();
    EXPECT_EQ(TTermins::Instance()->GetWide("key"), u"key");
}

// Loads the table shipped with the sources and checks that each non-empty key GetTipKey gives for
// 0 to 12 has a text: a result equal to the lowercased key means the key is absent.
TEST_F(TerminsTest, TheDemoTableHoldsTheGameNameAndEveryTip) {
    ASSERT_TRUE(TTermins::Instance()->Load("::" QX_SOURCE_DIR "/assets/termins.txt"));
    EXPECT_EQ(TTermins::Instance()->GetWide("GameName"), u"Orvane Mahjong");
    for (int32_t tip = 0; tip < 13; ++tip) {
        const std::string key = GetTipKey(tip);
        if (key.empty()) continue;
        std::string lower = key;
        for (char& c : lower)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_NE(Narrow(TTermins::Instance()->Get(key)), lower) << "missing: " << key;
    }
}
