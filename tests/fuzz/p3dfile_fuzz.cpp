// Feeds arbitrary bytes to the P3D file parser, then reads what parsed
// through the conversions and writes it back, as loading and saving would.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/base/matrix.h"
#include "engine/core/messageconversions.h"
#include "engine/core/messageparse.h"
#include "engine/core/p3dfile.pb.h"

namespace {

using namespace KS50;

// Converts each vertex's position, normal, uv and colour. It then aborts unless the primitive
// type, converted to the engine's value and back, equals the stored one.
void ReadMesh(const KsProtoBuf::Mesh& mesh) {
    for (const KsProtoBuf::Vertex& vertex : mesh.vertices()) {
        TVec3 position, normal;
        TVec2 uv;
        TColor color;
        FromMessage(vertex.position(), position);
        FromMessage(vertex.normal(), normal);
        FromMessage(vertex.uv(), uv);
        FromMessage(vertex.color(), color);
    }
    if (PrimitiveToMessage(PrimitiveFromMessage(mesh.primitive_type())) != mesh.primitive_type())
        std::abort();
}

// Converts meshes, skin meshes with their bone matrices, camera transforms, and the materials of
// model meshes that carry a 3D effect, as loading would.
void ReadAll(const KsProtoBuf::P3dFile& file) {
    for (const KsProtoBuf::Mesh& mesh : file.meshes())
        ReadMesh(mesh);
    for (const KsProtoBuf::Skin& skin : file.skins()) {
        ReadMesh(skin.mesh());
        for (const KsProtoBuf::Mat4& bone : skin.bone_matrices()) {
            TMat4 m;
            FromMessage(bone, m);
        }
    }
    for (const KsProtoBuf::Camera& camera : file.cameras()) {
        TMat4 m;
        FromMessage(camera.transform(), m);
    }
    for (const KsProtoBuf::Model& model : file.models())
        for (const KsProtoBuf::Model::MeshData& entry : model.meshes())
            if (entry.has_effect() && entry.effect().has_effect3d()) {
                TMaterial material;
                FromMessage(entry.effect().effect3d().effect_material(), material);
            }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    KsProtoBuf::P3dFile file;
    // Input that does not parse ends the run unchecked; only parsed files are converted and
    // round-tripped.
    if (!ParseMessage(data, size, file)) return 0;
    ReadAll(file);
    // A parsed file is whole: it writes back and reads back the same.
    const std::string bytes = file.SerializeAsString();
    KsProtoBuf::P3dFile again;
    if (!ParseMessage(bytes.data(), bytes.size(), again)) std::abort();
    // The comparison is with the first serialization, not the raw input, because writing need not
    // reproduce the input's own bytes.
    if (again.SerializeAsString() != bytes) std::abort();
    return 0;
}
