// The messages of the 3D asset format on the wire, and reading them from bytes.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/base/log.h"
#include "engine/core/effect.pb.h"
#include "engine/core/mat.pb.h"
#include "engine/core/messageconversions.h"
#include "engine/core/messageparse.h"
#include "engine/core/p3dfile.pb.h"
#include "engine/core/vec.pb.h"
#include "tests/support/tempfolder.h"

namespace {

using namespace KS50;

// Routes the engine log into a temporary folder for each test and closes it afterwards, so
// CountInLog sees only that test's lines.
class Messages : public ::testing::Test {
protected:
    void SetUp() override { OpenLog(logs.Path().c_str()); }
    void TearDown() override { OpenLog(nullptr); }

    // Counts occurrences by restarting the search one character after each hit, so overlapping
    // matches count too. It reads the log file as it stands at the time of the call.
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
    // SerializePartialAsString writes the bytes without checking required fields, so z is simply
    // absent from them.
    const std::string bytes = partial.SerializePartialAsString();
    KsProtoBuf::Vec3 read;
    // Starting at true means a throw would leave parsed true, and the next check would fail as
    // well.
    bool parsed = true;
    EXPECT_NO_THROW(parsed = ParseMessage(bytes.data(), bytes.size(), read));
    EXPECT_FALSE(parsed);
    // The lite runtime cannot name the field.
    EXPECT_EQ(CountInLog("Can't parse message of type \"KsProtoBuf.Vec3\" because it is missing "
                         "required fields"),
              1);
    // The broader prefix, also counted exactly once, rules out any second parse-failure line.
    EXPECT_EQ(CountInLog("Can't parse"), 1);
}

TEST_F(Messages, ZeroBytesAreAnEmptyMessage) {
    KsProtoBuf::Effect effect;
    // An empty buffer is a valid message with every field absent, and parsing it logs nothing.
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
    // The getters fall back to the enum defaults when the field is absent.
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
    // Calling the mutable accessors marks the empty submessages present, so they are written as
    // zero-length fields.
    effect.mutable_effect2d();
    effect.mutable_next();
    // The expected strings state their length explicitly because they contain zero bytes.
    EXPECT_EQ(effect.SerializeAsString(), std::string("\x0a\x02\x20\x04\x1a\x00\x3a\x00", 8));
    EXPECT_EQ(effect.GetTypeName(), "KsProtoBuf.Effect");

    KsProtoBuf::Effect3d effect3d;
    effect3d.set_shade_mode(KsProtoBuf::SHADE_FLAT);
    EXPECT_EQ(effect3d.SerializeAsString(), std::string("\x10\x02", 2)); // no field 1
}

// ---- the P3D schema

// Bytes of a message as the writers would produce them, required fields or not.
template <typename M> std::string Bytes(const M& message) {
    // Partial serialisation lets tests build inputs that lack required fields, which the parser
    // must then reject.
    return message.SerializePartialAsString();
}

KsProtoBuf::Mesh NamedMesh(const std::string& name) {
    KsProtoBuf::Mesh mesh;
    mesh.set_name(name);
    return mesh;
}

KsProtoBuf::Vertex VertexWithNormal(float x, float y, float z) {
    KsProtoBuf::Vertex vertex;
    // The position is always 1, 2, 3; only the normal varies.
    ToMessage(TVec3(1.0f, 2.0f, 3.0f), *vertex.mutable_position());
    ToMessage(TVec3(x, y, z), *vertex.mutable_normal());
    return vertex;
}

TEST_F(Messages, P3dFilesParseOrFailAsTheSchemaSays) {
    struct Case {
        const char* name;
        std::string bytes;
        bool parses;
        std::function<void(const KsProtoBuf::P3dFile&)> check;
    };
    KsProtoBuf::P3dFile unnamedMesh;
    unnamedMesh.add_meshes()->add_indices(1);
    KsProtoBuf::P3dFile unnamedModel;
    unnamedModel.add_models()->add_meshes()->set_mesh("hull");
    KsProtoBuf::P3dFile unnamedEntry;
    unnamedEntry.add_models()->add_meshes()->set_flag(true);
    KsProtoBuf::P3dFile camera;
    camera.add_cameras()->set_name("eye");
    KsProtoBuf::P3dFile partialRow;
    partialRow.add_cameras()->set_name("eye");
    partialRow.mutable_cameras(0)->mutable_transform()->mutable_row0()->set_x(1.0f);
    KsProtoBuf::P3dFile whole;
    *whole.add_meshes() = NamedMesh("hull");
    *whole.mutable_meshes(0)->add_vertices() = VertexWithNormal(0, 0, 1);
    *whole.add_skins()->mutable_mesh() = NamedMesh("inner");
    whole.mutable_skins(0)->set_name("skin");
    // Serialised once so that the two truncation cases cut the same bytes.
    const std::string wholeBytes = Bytes(whole);

    // Cases expected to fail pass nullptr as their check. Per this table, a missing mesh name, a
    // model entry missing its mesh and a matrix row holding only x all fail, while a model's name
    // and a camera's transform may be absent.
    const Case cases[] = {
        {"zero bytes", "", true,
         [](const KsProtoBuf::P3dFile& file) {
             EXPECT_EQ(file.animations_size() + file.cameras_size() + file.meshes_size() +
                           file.skins_size() + file.models_size(),
                       0);
         }},
        {"a mesh without its name", Bytes(unnamedMesh), false, nullptr},
        {"a model entry without its mesh", Bytes(unnamedEntry), false, nullptr},
        {"a model without its name", Bytes(unnamedModel), true,
         [](const KsProtoBuf::P3dFile& file) {
             ASSERT_EQ(file.models_size(), 1);
             EXPECT_FALSE(file.models(0).has_name());
             EXPECT_EQ(file.models(0).name(), "");
             EXPECT_EQ(file.models(0).meshes(0).mesh(), "hull");
         }},
        {"a camera without its transform", Bytes(camera), true,
         [](const KsProtoBuf::P3dFile& file) {
             TMat4 transform;
             // FromMessage on the absent transform yields all-zero rows, matching the unset rows
             // in the conversion test.
             FromMessage(file.cameras(0).transform(), transform);
             for (int row = 0; row < 4; ++row) {
                 const TVec4& r = transform[row];
                 EXPECT_TRUE(r.x == 0 && r.y == 0 && r.z == 0 && r.w == 0) << row;
             }
         }},
        {"a matrix row with only x", Bytes(partialRow), false, nullptr},
        {"a mesh and a skin", wholeBytes, true,
         [](const KsProtoBuf::P3dFile& file) {
             EXPECT_EQ(file.meshes(0).name(), "hull");
             EXPECT_EQ(file.meshes(0).vertices(0).normal().z(), 1.0f);
             EXPECT_EQ(file.skins(0).mesh().name(), "inner");
         }},
        {"cut one byte short", wholeBytes.substr(0, wholeBytes.size() - 1), false, nullptr},
        {"cut in the first field", wholeBytes.substr(0, 3), false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KsProtoBuf::P3dFile file;
        // Starting opposite to the expectation means a throw leaves parsed wrong, so the EXPECT_EQ
        // below fails too.
        bool parsed = !c.parses;
        EXPECT_NO_THROW(parsed = ParseMessage(c.bytes.data(), c.bytes.size(), file));
        EXPECT_EQ(parsed, c.parses);
        // The check runs only after a successful parse, so cases expected to fail need none.
        if (parsed && c.check) c.check(file);
    }
}

TEST_F(Messages, EnumValuesOutsideTheSchemaReadAsUnset) {
    KsProtoBuf::Mesh mesh = NamedMesh("m");
    // Field 3 (vertex_type) as 5 and field 5 (primitive_type) as 7.
    const std::string bytes = Bytes(mesh) + std::string("\x18\x05\x28\x07", 4);
    ASSERT_TRUE(ParseMessage(bytes.data(), bytes.size(), mesh));
    EXPECT_FALSE(mesh.has_vertex_type());
    EXPECT_FALSE(mesh.has_primitive_type());
    // Absent enum fields read back as the schema defaults for vertex and primitive type.
    EXPECT_EQ(mesh.vertex_type(), KsProtoBuf::VERTEX_NORMAL_UV);
    EXPECT_EQ(mesh.primitive_type(), KsProtoBuf::PRIMITIVE_TRIANGLE_LIST);
}

TEST_F(Messages, RepeatedFieldsLastScalarWinsAndMessagesMerge) {
    KsProtoBuf::Skeleton::Bone first, second;
    first.set_name("a");
    first.set_id("id");
    first.set_parent(3);
    second.set_name("b");
    second.set_parent(5);
    KsProtoBuf::Vertex partialNormal;
    partialNormal.mutable_normal()->set_z(9.0f);

    KsProtoBuf::Skeleton::Bone bone;
    // Two serialised bones back to back parse as one. Name and parent come from the second, and id
    // survives from the first because the second never sets it.
    const std::string boneBytes = Bytes(first) + Bytes(second);
    ASSERT_TRUE(ParseMessage(boneBytes.data(), boneBytes.size(), bone));
    EXPECT_EQ(bone.name(), "b");
    EXPECT_EQ(bone.id(), "id");
    EXPECT_EQ(bone.parent(), 5);

    // The second normal is incomplete alone; merged into the first it is whole.
    KsProtoBuf::Vertex vertex;
    // The second vertex carries only the normal's z. Merging keeps x and y from the first, and
    // because the merged normal is complete, the parse passes.
    const std::string vertexBytes = Bytes(VertexWithNormal(1, 2, 3)) + Bytes(partialNormal);
    ASSERT_TRUE(ParseMessage(vertexBytes.data(), vertexBytes.size(), vertex));
    EXPECT_EQ(vertex.normal().x(), 1.0f);
    EXPECT_EQ(vertex.normal().y(), 2.0f);
    EXPECT_EQ(vertex.normal().z(), 9.0f);
}

TEST_F(Messages, SchemaFieldsUseTheirNumbersAndEncodings) {
    KsProtoBuf::Skeleton::Bone root;
    root.set_name("n");
    root.set_id("i");
    root.set_parent(-1);
    // Field 3, varint: a negative int32 is sign-extended to ten bytes.
    EXPECT_EQ(root.SerializeAsString(),
              std::string("\x0a\x01n\x12\x01i\x18", 7) + std::string(9, '\xff') + "\x01");

    KsProtoBuf::Mesh mesh = NamedMesh("m");
    mesh.add_indices(1);
    // 300 is 2 times 128 plus 44, so its varint is 44 with the continuation bit (0xAC) followed by
    // 2. Together with the one byte for 1, the packed run is three bytes.
    mesh.add_indices(300);
    // Field 4 packed: one tag, the run's length, then the varints.
    EXPECT_EQ(mesh.SerializeAsString(), std::string("\x0a\x01m\x22\x03\x01\xac\x02", 8));

    KsProtoBuf::Skin::VertexSkinData influence;
    influence.add_weights(1.0f);
    // Packed floats take four bytes each; 1.0f is 0x3F800000, written little-endian.
    EXPECT_EQ(influence.SerializeAsString(), std::string("\x12\x04\x00\x00\x80\x3f", 6));

    KsProtoBuf::Camera eye;
    eye.set_name("e");
    // A default TMat4 still fills every row, so the camera passes IsInitialized.
    ToMessage(TMat4(), *eye.mutable_transform());
    ASSERT_TRUE(eye.IsInitialized());
    // Only the name field and the transform's tag are compared, so the check does not depend on
    // how the matrix values encode.
    EXPECT_EQ(eye.SerializeAsString().substr(0, 4), std::string("\x0a\x01\x65\x12", 4));

    // Nested message types report their full dotted names.
    EXPECT_EQ(influence.GetTypeName(), "KsProtoBuf.Skin.VertexSkinData");
    EXPECT_EQ(KsProtoBuf::Mesh::VertexData().GetTypeName(), "KsProtoBuf.Mesh.VertexData");
    EXPECT_EQ(KsProtoBuf::Model::MeshData().GetTypeName(), "KsProtoBuf.Model.MeshData");
    EXPECT_EQ(KsProtoBuf::Mat3().GetTypeName(), "KsProtoBuf.Mat3");
}

} // namespace
