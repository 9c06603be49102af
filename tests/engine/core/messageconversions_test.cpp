// Copies between engine values and the messages of the 3D asset format.

#include <gtest/gtest.h>

#include <utility>

#include "engine/core/mat.pb.h"
#include "engine/core/material.pb.h"
#include "engine/core/messageconversions.h"
#include "engine/core/vec.pb.h"

namespace {

using namespace KS50;

// Compares all four components exactly, since the round trips here are expected to copy floats
// without rounding.
void ExpectRow(const TVec4& row, const TVec4& expected) {
    EXPECT_EQ(row.x, expected.x);
    EXPECT_EQ(row.y, expected.y);
    EXPECT_EQ(row.z, expected.z);
    EXPECT_EQ(row.w, expected.w);
}

TEST(MessageConversions, MatricesTravelRowByRow) {
    // Every entry is distinct and one is fractional, so a swapped row or component, or a rounded
    // value, shows up.
    const TMat4 m(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16.5f);
    KsProtoBuf::Mat4 message;
    ToMessage(m, message);
    EXPECT_TRUE(message.IsInitialized());
    // Rows are stored in constructor order, so row2 holds the third group 9, 10, 11, 12, and its z
    // is 11.
    EXPECT_EQ(message.row2().z(), 11.0f);
    TMat4 back;
    FromMessage(message, back);
    for (int row = 0; row < 4; ++row)
        ExpectRow(back[row], m[row]);

    // Unset rows read as zero rows, not as the identity's.
    KsProtoBuf::Mat4 onlyRow0;
    *onlyRow0.mutable_row0() = message.row0();
    // back still holds m here, so zero rows 1 to 3 show that FromMessage writes every row rather
    // than skipping the unset ones.
    FromMessage(onlyRow0, back);
    ExpectRow(back[0], m[0]);
    for (int row = 1; row < 4; ++row)
        ExpectRow(back[row], TVec4());
}

TEST(MessageConversions, VectorsCopyEveryComponent) {
    KsProtoBuf::Vec2 v2;
    KsProtoBuf::Vec3 v3;
    KsProtoBuf::Vec4 v4;
    ToMessage(TVec2(1.5f, -2.0f), v2);
    ToMessage(TVec3(3.0f, 4.0f, -0.25f), v3);
    ToMessage(TVec4(5.0f, 6.0f, 7.0f, 8.0f), v4);
    EXPECT_TRUE(v2.IsInitialized() && v3.IsInitialized() && v4.IsInitialized());
    TVec2 b2;
    TVec3 b3;
    TVec4 b4;
    FromMessage(v2, b2);
    FromMessage(v3, b3);
    FromMessage(v4, b4);
    EXPECT_EQ(b2.x, 1.5f);
    EXPECT_EQ(b2.y, -2.0f);
    EXPECT_EQ(b3, TVec3(3.0f, 4.0f, -0.25f));
    ExpectRow(b4, TVec4(5.0f, 6.0f, 7.0f, 8.0f));
}

TEST(MessageConversions, ColoursPackAsArgb) {
    KsProtoBuf::Color message;
    // Alpha occupies the top byte: alpha 1 and red 1 both give FF, and blue 0 gives 00 at the
    // bottom.
    ToMessage(TColor(1.0f, 0.5f, 0.0f, 1.0f), message);
    // 0.5 * 255 truncates to 127.
    EXPECT_EQ(message.argb(), 0xFFFF7F00u);

    message.set_argb(0x80FF0000u);
    TColor color;
    FromMessage(message, color);
    // Alpha 0x80 is 128, which reads back as 128/255 rather than as exactly 0.5.
    EXPECT_EQ(color, TColor(1.0f, 0.0f, 0.0f, 128.0f / 255.0f));
    TColor32 packed;
    FromMessage(message, packed);
    EXPECT_EQ(packed.argb, 0x80FF0000u);

    ToMessage(TColor32(0x01020304u), message);
    EXPECT_EQ(message.argb(), 0x01020304u);
    // A default message holds argb 0, so even alpha comes out zero.
    FromMessage(KsProtoBuf::Color(), color);
    EXPECT_EQ(color, TColor(0.0f, 0.0f, 0.0f, 0.0f));
}

TEST(MessageConversions, MaterialsMapTheirFieldsByName) {
    TMaterial material;
    material.diffuse = TColor(1.0f, 0.0f, 0.0f, 1.0f);
    material.ambient = TColor(0.0f, 1.0f, 0.0f, 0.5f);
    material.specular = TColor(0.0f, 0.0f, 1.0f, 0.25f);
    material.emissive = TColor(0.3f, 0.6f, 0.9f, 0.0f);
    material.power = 12.345f;
    KsProtoBuf::Material message;
    ToMessage(material, message);
    EXPECT_TRUE(message.has_ambient() && message.has_emissive() && message.has_diffuse() &&
                message.has_specular() && message.has_power());
    // The message numbers the colours in another order than the record.
    EXPECT_EQ(message.diffuse().argb(), 0xFFFF0000u);
    EXPECT_EQ(message.ambient().argb(), 0x7F00FF00u);
    // Alpha 0.5 gives 127 (7F), and 0.25 gives 63.75, which truncates to 63 (3F).
    EXPECT_EQ(message.specular().argb(), 0x3F0000FFu);

    TMaterial back;
    FromMessage(message, back);
    EXPECT_EQ(back.power, material.power);
    // Member pointers let one loop check all four colour fields of the record.
    const TColor TMaterial::*colours[] = {&TMaterial::diffuse, &TMaterial::ambient,
                                          &TMaterial::specular, &TMaterial::emissive};
    for (const auto colour : colours) {
        const TColor& a = material.*colour;
        const TColor& b = back.*colour;
        // The tolerance is one 8-bit step, which truncation cannot exceed. For example, emissive
        // red 0.3 packs to 76 and reads back as about 0.298.
        for (const auto& [x, y] : {std::pair{a.r, b.r}, {a.g, b.g}, {a.b, b.b}, {a.a, b.a}})
            EXPECT_NEAR(y, x, 1.0f / 255.0f);
    }
}

TEST(MessageConversions, PrimitivesMapBothWays) {
    struct Case {
        int32_t message;
        int32_t engine;
    };
    // Triangle list, fan, strip, line list, strip, point list.
    const Case pairs[] = {{1, 4}, {2, 6}, {3, 5}, {4, 2}, {5, 3}, {6, 1}};
    // Each pair is checked in both directions, so the two functions must invert each other on the
    // six known values.
    for (const Case& c : pairs) {
        SCOPED_TRACE(c.message);
        EXPECT_EQ(PrimitiveFromMessage(c.message), c.engine);
        EXPECT_EQ(PrimitiveToMessage(c.engine), c.message);
    }
    // Values without a counterpart become the triangle fan.
    for (int32_t unknown : {0, 7, -1})
        EXPECT_EQ(PrimitiveFromMessage(unknown), 6) << unknown;
    // Unknown engine values give message 2, which the table pairs with engine 6, so this direction
    // also falls back to the triangle fan.
    for (int32_t unknown : {0, 7, -1})
        EXPECT_EQ(PrimitiveToMessage(unknown), 2) << unknown;
}

} // namespace
