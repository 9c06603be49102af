// The messages of the 3D asset format on the wire, and reading them from bytes.

#include <gtest/gtest.h>

#include <string>

#include "engine/base/log.h"
#include "engine/core/effect.pb.h"
#include "engine/core/messageparse.h"
#include "engine/core/vec.pb.h"
#include "tests/support/tempfolder.h"

namespace {

using namespace KS50;

class Messages : public ::testing::Test {
protected:
    void SetUp() override { OpenLog(logs.Path().c_str()); }
    void TearDown() override { OpenLog(nullptr); }

    int CountInLog(const std::string& text) const {
        const std::string log = logs.Read("logfile.txt");
        int count = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1))
            ++count;
        return count;
    }

    testsupport::TempFolder logs;
};

TEST_F(Messages, AMissingRequiredFieldFailsWithOneLogLineAndNoException) {
    KsProtoBuf::Vec3 partial;
    partial.set_x(1.0f);
    partial.set_y(2.0f);
    const std::string bytes = partial.SerializePartialAsString();
    KsProtoBuf::Vec3 read;
    bool parsed = true;
    EXPECT_NO_THROW(parsed = ParseMessage(bytes.data(), bytes.size(), read));
    EXPECT_FALSE(parsed);
    // The lite runtime cannot name the field.
    EXPECT_EQ(CountInLog("Can't parse message of type \"KsProtoBuf.Vec3\" because it is missing "
                         "required fields"),
              1);
    EXPECT_EQ(CountInLog("Can't parse"), 1);
}

TEST_F(Messages, ZeroBytesAreAnEmptyMessage) {
    KsProtoBuf::Effect effect;
    EXPECT_TRUE(ParseMessage("", 0, effect));
    EXPECT_FALSE(effect.has_abstract_effect());
    EXPECT_EQ(CountInLog("Can't parse"), 0);
}

TEST_F(Messages, AnEnumValueOutOfRangeLeavesTheFieldAbsent) {
    // Field 4 (blend_mode) of AbstractEffect as a varint 7.
    const std::string bytes = "\x20\x07";
    KsProtoBuf::AbstractEffect effect;
    ASSERT_TRUE(ParseMessage(bytes.data(), bytes.size(), effect));
    EXPECT_FALSE(effect.has_blend_mode());
    EXPECT_EQ(effect.blend_mode(), KsProtoBuf::BLEND_NO_VALUE);
    EXPECT_EQ(effect.cull_mode(), KsProtoBuf::CULL_NO_VALUE);
}

TEST_F(Messages, FieldsUseTheirNumbersAndWireTypes) {
    KsProtoBuf::InkingEffect inking;
    inking.set_ink_width(3.0f);
    // Tag 29 is field 3, 32-bit; 3.0f is 0x40400000, little-endian.
    EXPECT_EQ(inking.SerializeAsString(), std::string("\x1d\x00\x00\x40\x40", 5));

    KsProtoBuf::Effect effect;
    effect.mutable_abstract_effect()->set_blend_mode(KsProtoBuf::BLEND_ADDITIVE);
    effect.mutable_effect2d();
    effect.mutable_next();
    EXPECT_EQ(effect.SerializeAsString(), std::string("\x0a\x02\x20\x04\x1a\x00\x3a\x00", 8));
    EXPECT_EQ(effect.GetTypeName(), "KsProtoBuf.Effect");

    KsProtoBuf::Effect3d effect3d;
    effect3d.set_shade_mode(KsProtoBuf::SHADE_FLAT);
    EXPECT_EQ(effect3d.SerializeAsString(), std::string("\x10\x02", 2)); // no field 1
}

} // namespace
