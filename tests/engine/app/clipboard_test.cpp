/*
 * Puts text on the clipboard and checks that the same bytes come back, for non-ASCII UTF-8 text
 * and for the empty string.
 */
#include <gtest/gtest.h>

#include "engine/app/platform.h"
#include "tests/engine/app/platformfixture.h"

using namespace KS50;

using Clipboard = PlatformFixture;

TEST_F(Clipboard, TextRoundTripsAsUtf8) {
    const KString text("Mahjong \xE2\x82\xAC 12 \xF0\x9F\x80\x84");
    ASSERT_TRUE(StringToClipboard(text));
    EXPECT_STREQ(TPlatform::Instance()->GetClipboardText().CStr(), text.CStr());
    ASSERT_TRUE(StringToClipboard(""));
    EXPECT_STREQ(TPlatform::Instance()->GetClipboardText().CStr(), "");
}
