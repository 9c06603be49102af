// COLLADA files: the container's load, the import driver, the geometry pass
// and the images, effects and materials read for the scenes.

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "engine/assets/assethooks.h"
#include "engine/core/containerfile.h"
#include "engine/core/daefile.h"
#include "engine/core/daeimporter.h"
#include "engine/core/meshimpl.h"
#include "engine/core/quaternion.h"
#include "engine/core/skeletalanimation.h"
#include "engine/core/skinmesh.h"
#include "engine/core/skinnedmodel.h"
#include "engine/files/assetfolders.h"
#include "engine/render/devicestate.h"
#include "engine/render/effect3d.h"
#include "tests/engine/assets/testasset.h"
#include "tests/engine/core/core3dfixture.h"
#include "tests/engine/core/containerfiletest.h"
#include "tests/engine/files/filetree.h"
#include "tests/support/imagefixtures.h"

using namespace KS50;

namespace {

// Reads a fixture under the dae fixtures folder whole, as bytes; a file that cannot be opened
// gives an empty string.
std::string ReadFixture(const char* name) {
    std::ifstream in(std::string(QX_FIXTURES_DIR "/dae/") + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Wraps the body in a COLLADA 1.4.1 root after an asset element holding `asset`, for example a
// unit or up_axis element.
std::string Document(const std::string& body, const std::string& asset = "") {
    return "<?xml version=\"1.0\"?><COLLADA version=\"1.4.1\"><asset>" + asset + "</asset>" + body +
           "</COLLADA>";
}

// A float source of `stride` named values per element.
std::string Source(const std::string& id, const std::string& values, int count, int stride) {
    // One float param per stride component, named A, B, C and so on.
    std::string params;
    for (int k = 0; k < stride; ++k)
        params +=
            "<param name=\"" + std::string(1, static_cast<char>('A' + k)) + "\" type=\"float\"/>";
    // The float_array count is the number of words in `values`, so it always matches the text: "0
    // 0 0 1 0 0 0 1 0" gives 9. `count` is the accessor's element count instead.
    int numbers = 0;
    std::istringstream in(values);
    for (std::string word; in >> word;)
        ++numbers;
    return "<source id=\"" + id + "\"><float_array id=\"" + id + "-a\" count=\"" +
           std::to_string(numbers) + "\">" + values +
           "</float_array><technique_common><accessor source=\"#" + id + "-a\" count=\"" +
           std::to_string(count) + "\" stride=\"" + std::to_string(stride) + "\">" + params +
           "</accessor></technique_common></source>";
}

// One geometry "g" with three positions, two normals, two colours and two
// texture coordinates, and the given primitive lists.
std::string Geometry(const std::string& lists, const std::string& id = "g") {
    // Positions are (0,0,0), (1,0,0) and (0,1,0); normals (0,0,1) and (0,1,0); colours (1,0,0) and
    // (0,0.5,1); texture coordinates (0.25,0.75) and (1,1). The vertices element "v" maps to the
    // positions, which is why VERTEX inputs name "#v".
    return "<library_geometries><geometry id=\"" + id + "\"><mesh>" +
           Source("pos", "0 0 0 1 0 0 0 1 0", 3, 3) + Source("nrm", "0 0 1 0 1 0", 2, 3) +
           Source("col", "1 0 0 0 0.5 1", 2, 3) + Source("uv", "0.25 0.75 1 1", 2, 2) +
           "<vertices id=\"v\"><input semantic=\"POSITION\" source=\"#pos\"/></vertices>" + lists +
           "</mesh></geometry></library_geometries>";
}

// The set attribute is written only when `set` is 0 or more; the default -1 leaves it out.
std::string Input(const char* semantic, const char* source, int offset, int set = -1) {
    return std::string("<input semantic=\"") + semantic + "\" source=\"#" + source +
           "\" offset=\"" + std::to_string(offset) + "\"" +
           (set >= 0 ? " set=\"" + std::to_string(set) + "\"" : "") + "/>";
}

// Every list gets material symbol "m"; `count` is the primitive count, not the number of indices
// in `p`.
std::string List(const char* element, int count, const std::string& inputs, const std::string& p) {
    return std::string("<") + element + " material=\"m\" count=\"" + std::to_string(count) + "\">" +
           inputs + "<p>" + p + "</p></" + element + ">";
}

} // namespace

// Imports a document from memory, with an asset cache for the meshes.
class DaeImport : public core3d::Core3dTest {
protected:
    // Each call replaces both the document and the importer. Both are members, so the root element
    // the importer was built from stays alive while it is used. The returned reference holds until
    // the next Import.
    TDaeImporter& Import(const std::string& xml, const char* baseName = "models/table") {
        m_document = std::make_unique<TiXmlDocument>();
        m_document->Parse(xml.c_str());
        EXPECT_FALSE(m_document->Error()) << m_document->ErrorDesc();
        // An empty KString gives no texture folder, so the importer derives one from the base
        // name.
        m_importer = std::make_unique<TDaeImporter>(baseName, m_document->RootElement(), KString());
        return *m_importer;
    }

    // The only mesh of the import.
    TMeshImpl& OnlyMesh() {
        // Expects exactly one mesh and casts the front one to the mesh implementation.
        EXPECT_EQ(m_importer->meshes.GetSize(), 1);
        return static_cast<TMeshImpl&>(*m_importer->meshes.Front());
    }

private:
    std::unique_ptr<TiXmlDocument> m_document;
    std::unique_ptr<TDaeImporter> m_importer;
};

TEST_F(DaeImport, TheTextureFolderSitsBesideTheBaseName) {
    // The texture folder is "textures" beside the base name: "models/ship" gives "models/textures"
    // and a bare "ship" gives "textures". A folder given to the constructor is used instead,
    // without its trailing slash.
    EXPECT_EQ(Import(Document(""), "models/ship").GetTextureFolder(), KString("models/textures"));
    EXPECT_EQ(Import(Document(""), "ship").GetTextureFolder(), KString("textures"));
    TiXmlDocument document;
    document.Parse(Document("").c_str());
    const TDaeImporter given("ship", document.RootElement(), "art/maps/");
    EXPECT_EQ(given.GetTextureFolder(), KString("art/maps"));
}

TEST_F(DaeImport, TheUnitScalesPositionsAndTheUpAxisChangesNothing) {
    // One triangle over positions 0, 1 and 2.
    const std::string list = List("triangles", 1, Input("VERTEX", "v", 0), "0 1 2");
    struct Case {
        const char* asset;
        float scale;
    } cases[] = {
        {"<unit meter=\"0.01\"/>", 0.01f},
        {"<unit name=\"inch\"/>", 1.0f},
        {"<unit meter=\"2\"/><up_axis>Z_UP</up_axis>", 2.0f},
        {"<up_axis>Y_UP</up_axis>", 1.0f},
    };
    // unit meter scales each position, and a unit with only a name keeps 1. Z_UP rotates nothing,
    // so position 2 stays on y.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asset);
        TDaeImporter& importer = Import(Document(Geometry(list), c.asset));
        EXPECT_TRUE(importer.ok);
        EXPECT_EQ(importer.GetUnitScale(), c.scale);
        const TNormalVertex* vertices = OnlyMesh().GetNormalVertices();
        ASSERT_TRUE(vertices);
        // Position 1 is (1,0,0) and position 2 is (0,1,0), so with meter 0.01 these read 0.01, and
        // z stays 0 even under Z_UP.
        EXPECT_FLOAT_EQ(vertices[1].x, c.scale);
        EXPECT_FLOAT_EQ(vertices[2].y, c.scale);
        EXPECT_EQ(vertices[2].z, 0.0f);
    }
}

TEST_F(DaeImport, TheCubeWeldsTwentyFourVertices) {
    // cube.dae has eight corners and six faces with their own normals. Each face makes four
    // vertices (6 x 4 = 24) and two triangles (12 x 3 = 36 indices). Primitive type 4 is what
    // triangle lists get, beside 5, 6, 2 and 3 in the table below.
    TDaeImporter& importer = Import(ReadFixture("cube.dae"));
    EXPECT_TRUE(importer.ok);
    TMeshImpl& mesh = OnlyMesh();
    EXPECT_EQ(mesh.GetName(), KString("cube"));
    EXPECT_EQ(mesh.GetPrimitiveType(), 4);
    EXPECT_EQ(mesh.GetVertexCount(), 24);
    EXPECT_EQ(mesh.GetIndexCount(), 36);
    const TDaePositionMap& positions = importer.GetPositionMap(importer.meshes.Front());
    // The position map lists, for each position index, the vertices made from it; corner 0 lies on
    // three faces, so it has three vertices.
    ASSERT_EQ(positions.size(), 8u);
    ASSERT_EQ(positions.at(0).size(), 3u);
    // The three vertices of position 0 share its place and differ in normal.
    const TNormalVertex* vertices = mesh.GetNormalVertices();
    TVec3 normalSum;
    for (int32_t index : positions.at(0)) {
        core3d::ExpectNear(TVec3(vertices[index].x, vertices[index].y, vertices[index].z),
                           TVec3(-0.5f, -0.5f, -0.5f));
        normalSum += TVec3(vertices[index].nx, vertices[index].ny, vertices[index].nz);
    }
    // The three face normals at corner 0 are the negative axes, so they sum to (-1,-1,-1).
    core3d::ExpectNear(normalSum, TVec3(-1, -1, -1));
    // Records are keyed by geometry id, and the material is the symbol the list names. The mesh is
    // also cached under the geometry name.
    const auto& records = importer.GetGeometryRecords().at("cube");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].mesh, importer.meshes.Front());
    EXPECT_EQ(records[0].material, KString("wood-symbol"));
    EXPECT_TRUE(records[0].node.IsEmpty());
    EXPECT_EQ(manager->Find("cube"), importer.meshes.Front());
}

TEST_F(DaeImport, VerticesFollowTheListsInputs) {
    const std::string vnt =
        Input("VERTEX", "v", 0) + Input("NORMAL", "nrm", 1) + Input("TEXCOORD", "uv", 2);
    {
        SCOPED_TRACE("two triangles over three inputs: six visits, v = 1 - t");
        // The (position, normal, uv) visits are (0,0,0), (1,0,1), (2,0,0), (0,0,0), (2,0,0),
        // (1,1,1). Repeats reuse their vertex, giving four vertices and indices 0 1 2 0 2 3.
        // Vertex 0 takes uv (0.25,0.75), and v is flipped to 1 - 0.75 = 0.25.
        Import(
            Document(Geometry(List("triangles", 2, vnt, "0 0 0 1 0 1 2 0 0  0 0 0 2 0 0 1 1 1"))));
        TMeshImpl& mesh = OnlyMesh();
        EXPECT_EQ(mesh.GetIndexCount(), 6);
        EXPECT_EQ(mesh.GetVertexCount(), 4); // (0,0,0) is met twice, (2,0,0) too
        const std::vector<uint16_t> indices(mesh.GetIndices(), mesh.GetIndices() + 6);
        EXPECT_EQ(indices, (std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));
        EXPECT_FLOAT_EQ(mesh.GetNormalVertices()[0].u, 0.25f);
        EXPECT_FLOAT_EQ(mesh.GetNormalVertices()[0].v, 0.25f);
        EXPECT_FLOAT_EQ(mesh.GetNormalVertices()[0].nz, 1.0f);
        // Vertex 3 is the visit (1,1,1), whose normal (0,1,0) gives ny 1.
        EXPECT_FLOAT_EQ(mesh.GetNormalVertices()[3].ny, 1.0f);
    }
    {
        SCOPED_TRACE("texture set 1 alone is used");
        // The pairs are (0,1), (1,0), (2,0). Vertex 0 takes uv (1,1), so v = 0; vertex 1 takes
        // (0.25,0.75), so v = 0.25.
        Import(Document(
            Geometry(List("triangles", 1, Input("VERTEX", "v", 0) + Input("TEXCOORD", "uv", 1, 1),
                          "0 1 1 0 2 0"))));
        const TNormalVertex* vertices = OnlyMesh().GetNormalVertices();
        EXPECT_FLOAT_EQ(vertices[0].u, 1.0f);
        EXPECT_FLOAT_EQ(vertices[0].v, 0.0f);
        EXPECT_FLOAT_EQ(vertices[1].v, 0.25f);
    }
    {
        SCOPED_TRACE("a colour beside a normal is dropped");
        // With a normal present, the colour input is read past but not stored. The vertices are
        // normal vertices, and the three distinct positions give three of them.
        Import(Document(Geometry(
            List("triangles", 1,
                 Input("VERTEX", "v", 0) + Input("NORMAL", "nrm", 1) + Input("COLOR", "col", 2),
                 "0 0 1 1 0 1 2 0 1"))));
        EXPECT_TRUE(OnlyMesh().GetNormalVertices());
        EXPECT_FALSE(OnlyMesh().GetColorVertices());
        EXPECT_EQ(OnlyMesh().GetVertexCount(), 3);
    }
    {
        SCOPED_TRACE("a colour alone gives colour vertices with alpha 0");
        // The pairs are (0,0), (1,1), (2,0). Colour (1,0,0) becomes 255,0,0, and (0,0.5,1) becomes
        // 0,127,255, since 0.5 x 255 = 127.5 is cut to 127. Alpha is 0 in both.
        Import(Document(Geometry(List(
            "triangles", 1, Input("VERTEX", "v", 0) + Input("COLOR", "col", 1), "0 0 1 1 2 0"))));
        const TColorVertex* vertices = OnlyMesh().GetColorVertices();
        ASSERT_TRUE(vertices);
        EXPECT_EQ(vertices[0].color, TColor32(255, 0, 0, 0));
        EXPECT_EQ(vertices[1].color, TColor32(0, 127, 255, 0));
    }
    {
        SCOPED_TRACE("colour set 1 is ignored but counts toward the indices");
        // The set-1 colour still takes the second index of each pair, so "0 1 1 1 2 1" gives
        // positions 0, 1 and 2 as normal vertices; vertex 2 sits at (0,1,0).
        Import(Document(
            Geometry(List("triangles", 1, Input("VERTEX", "v", 0) + Input("COLOR", "col", 1, 1),
                          "0 1 1 1 2 1"))));
        EXPECT_TRUE(OnlyMesh().GetNormalVertices());
        EXPECT_EQ(OnlyMesh().GetVertexCount(), 3);
        EXPECT_FLOAT_EQ(OnlyMesh().GetNormalVertices()[2].y, 1.0f);
    }
}

TEST_F(DaeImport, IndexCountsFollowTheListKindAndCount) {
    const std::string vn = Input("VERTEX", "v", 0) + Input("NORMAL", "nrm", 1);
    struct Case {
        const char* element;
        int count;
        std::string inputs;
        const char* p;
        int32_t type;
        std::vector<uint16_t> indices;
    } cases[] = {
        {"tristrips", 4, vn, "0 0 1 0 2 0 0 1 1 1 2 1", 5, {0, 1, 2, 3, 4, 5}},
        {"trifans", 1, vn, "0 0 1 0 2 0 9 9", 6, {0, 1, 2}},
        {"lines", 2, Input("VERTEX", "v", 0), "0 1 1", 2, {0, 1, 1, 0}}, // padded with 0
        {"linestrip", 1, Input("VERTEX", "v", 0), "2 1 0 1", 3, {0, 1}}, // cut
    };
    // For tristrips, 4 triangles make 4 + 2 = 6 indices over six distinct pairs. Trifans reads 3
    // pairs for one triangle and leaves "9 9". Two lines want 4 indices, but "0 1 1" gives 0, 1, 1
    // and a padded 0. A linestrip takes 2 indices of "2 1 0 1", and positions 2 and 1 become
    // vertices 0 and 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        TDaeImporter& importer =
            Import(Document(Geometry(List(c.element, c.count, c.inputs, c.p))));
        EXPECT_TRUE(importer.ok);
        TMeshImpl& mesh = OnlyMesh();
        EXPECT_EQ(mesh.GetPrimitiveType(), c.type);
        EXPECT_EQ(
            std::vector<uint16_t>(mesh.GetIndices(), mesh.GetIndices() + mesh.GetIndexCount()),
            c.indices);
    }
}

TEST_F(DaeImport, ListsThatCannotMakeAMeshFailWithOneLine) {
    const std::string vertex = Input("VERTEX", "v", 0);
    struct Case {
        const char* name;
        std::string geometry;
        const char* log;
    } cases[] = {
        {"no indices", Geometry(List("triangles", 1, vertex, " ")),
         "a triangles list without indices"},
        {"no VERTEX", Geometry(List("triangles", 1, Input("NORMAL", "nrm", 0), "0 1 2")),
         "without a VERTEX input"},
        {"an offset past the inputs",
         Geometry(List("triangles", 1, vertex + Input("NORMAL", "nrm", 2), "0 0 1 0 2 0")),
         "with an input offset outside its 2 inputs"},
        {"no POSITION",
         "<library_geometries><geometry id=\"g\"><mesh>" + Source("pos", "0 0 0", 1, 3) +
             "<vertices id=\"v\"><input semantic=\"NORMAL\" source=\"#pos\"/></vertices>" +
             List("triangles", 1, vertex, "0 0 0") + "</mesh></geometry></library_geometries>",
         "ERROR: Collada geometry g has no POSITION input"},
    };
    // In the offset case, the two inputs sit at offsets 0 and 2, so offset 2 falls outside the
    // inputs 0 to 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The log grows across cases, so each case counts its line before and after the import.
        const int before = CountInLog(c.log);
        // A good list after the bad one is still read.
        const std::string good = List("lines", 1, vertex, "0 1");
        std::string geometry = c.geometry;
        // The good list goes just before </mesh>, after the bad one.
        geometry.insert(geometry.find("</mesh>"), good);
        TDaeImporter& importer = Import(Document(geometry));
        EXPECT_FALSE(importer.ok);
        EXPECT_EQ(CountInLog(c.log), before + 1);
        // A bad list loses only itself and leaves the good lines mesh, but a geometry whose
        // vertices element lacks POSITION builds no mesh at all.
        EXPECT_EQ(importer.meshes.GetSize(), std::string(c.name) == "no POSITION" ? 0 : 1);
    }
}

TEST_F(DaeImport, AListOfMoreThan65536VerticesIsRefused) {
    // 22000 triangles read 66000 indices, each new, from 0 to 65999. The list would need 66000
    // vertices, more than the 65536 that 16-bit indices address, so nothing is built and one line
    // is logged.
    std::string p;
    for (int i = 0; i < 66000; ++i)
        p += std::to_string(i) + " ";
    TDaeImporter& importer =
        Import(Document(Geometry(List("triangles", 22000, Input("VERTEX", "v", 0), p))));
    EXPECT_FALSE(importer.ok);
    EXPECT_TRUE(importer.meshes.IsEmpty());
    EXPECT_EQ(CountInLog("ERROR: Collada geometry g: a list with more than 65536 vertices"), 1);
}

// Whole files through the container, with a running loader.
class DaeFile : public ContainerFileTest {
protected:
    // By default, the file is written as assets/m/x.dae and loaded as m/x.dae.
    DaeFile() : ContainerFileTest("dae") {}
};

// The root name is matched as written, so a lower-case collada is refused; a lone declaration and
// an empty file both have no root.
TEST_F(DaeFile, RootsOtherThanColladaAreRefused) {
    struct Case {
        const char* text;
        const char* log;
    } cases[] = {
        {"<collada version=\"1.4.1\"/>", "ERROR: Collada File m/x.dae missing 'COLLADA' element."},
        {"<?xml version=\"1.0\"?>", "ERROR: Collada File m/x.dae has no root element."},
        {"", "ERROR: Collada File m/x.dae has no root element."},
    };
    int file = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Each case writes its own file (m/x1.dae, m/x2.dae, m/x3.dae), and the expected line is
        // rewritten by replacing the 7 characters of "m/x.dae" with that name.
        const std::string name = "m/x" + std::to_string(++file) + ".dae";
        WriteFile(c.text, ("assets/" + name).c_str());
        std::string log = c.log;
        log.replace(log.find("m/x.dae"), 7, name);
        const TContainerFileRef container = Loaded(name.c_str());
        ASSERT_TRUE(container);
        EXPECT_EQ(container->GetLoadState(), kAssetFailed);
        EXPECT_EQ(CountInLog(log), 1);
    }
    // A file that does not exist still gives a container, in the failed state, and no log line
    // names it.
    const TContainerFileRef missing = Loaded("m/none.dae");
    EXPECT_EQ(missing->GetLoadState(), kAssetFailed);
    EXPECT_EQ(CountInLog("none.dae"), 0);
}

TEST_F(DaeFile, ADocumentWithoutLibrariesLoadsEmpty) {
    WriteFile(Document(""));
    // The name carries "?nomip" after the file name and still loads the file written as m/x.dae.
    const TContainerFileRef container = Loaded("m/x.dae?nomip");
    EXPECT_EQ(container->GetLoadState(), kAssetLoaded);
    EXPECT_TRUE(container->GetMeshes().IsEmpty());
    EXPECT_TRUE(container->GetModels().IsEmpty());
    EXPECT_TRUE(container->GetAnimations().IsEmpty());
    EXPECT_TRUE(container->GetCameras().IsEmpty());
}

TEST_F(DaeFile, MeshesArePublishedAndCachedUnderNewNames) {
    // Two lists in one geometry make two meshes, and both files use the geometry id "body".
    const std::string body = Geometry(List("triangles", 1, Input("VERTEX", "v", 0), "0 1 2") +
                                          List("lines", 1, Input("VERTEX", "v", 0), "0 1"),
                                      "body");
    WriteFile(Document(body), "assets/m/a.dae");
    WriteFile(Document(body), "assets/m/b.dae");
    const TContainerFileRef a = Loaded("m/a.dae");
    const TContainerFileRef b = Loaded("m/b.dae");
    ASSERT_EQ(a->GetLoadState(), kAssetLoaded);
    ASSERT_EQ(a->GetMeshes().GetSize(), 2);
    ASSERT_EQ(b->GetMeshes().GetSize(), 2);
    // Cache names already taken get an underscore appended, in load order: a's meshes become body
    // and body_, then b's become body__ and body___.
    EXPECT_EQ(manager->Find("body"), a->GetMeshes().Front());
    EXPECT_EQ(manager->Find("body_"), a->GetMeshes().Back());
    EXPECT_EQ(manager->Find("body__"), b->GetMeshes().Front());
    EXPECT_EQ(manager->Find("body___"), b->GetMeshes().Back());
    // The member name finds the first mesh of the geometry.
    EXPECT_EQ(manager->LoadAsset("m/b.dae<body>", true, false), b->GetMeshes().Front());
}

TEST_F(DaeFile, AFailedPassKeepsWhatItBuilt) {
    WriteFile(Document(Geometry(List("triangles", 1, Input("VERTEX", "v", 0), "") +
                                List("lines", 1, Input("VERTEX", "v", 0), "0 1"))));
    // The first list has no indices, so the pass fails. The lines list after it is still built and
    // kept, while the container's state is failed.
    const TContainerFileRef container = Loaded();
    EXPECT_EQ(container->GetLoadState(), kAssetFailed);
    EXPECT_EQ(container->GetMeshes().GetSize(), 1);
    // The kept mesh is cached under the file name without extension, followed by the geometry id
    // in angle brackets.
    EXPECT_TRUE(manager->Find("m/x<g>"));
}

// A caller waiting for the load returns as soon as the state is final, so by
// then every member must be in the cache. The cache hook holds the loader at
// each member it publishes after the state is final, until that caller has
// looked: the window stays open however the threads are scheduled.
TEST_F(DaeFile, AWaitingCallerFindsEveryMemberPublished) {
    const struct {
        const char* file;
        const char* name;
        const char* member;
        std::string document;
    } cases[] = {
        {"assets/m/ok.dae", "m/ok.dae", "m/ok<g>",
         Document(Geometry(List("triangles", 1, Input("VERTEX", "v", 0), "0 1 2")))},
        {"assets/m/failed.dae", "m/failed.dae", "m/failed<g>",
         Document(Geometry(List("triangles", 1, Input("VERTEX", "v", 0), "") +
                           List("lines", 1, Input("VERTEX", "v", 0), "0 1")))},
    };
    // Each case's hooks start from the fixture's, so container loading and member lookup still
    // work; the fixture's hooks are put back afterwards.
    const TAssetHooks fixtureHooks = GetAssetHooks();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<const TAsset*> container{nullptr};
        assettest::Signal looked;
        TAssetHooks hooks = fixtureHooks;
        // A container file being added is remembered. Any other asset added once that container's
        // state has left kAssetNotLoaded blocks here until the test has looked.
        hooks.adding = [&](const KString&, const TAssetRef& asset) {
            if (asset && asset->IsA(TContainerFile::ClassId())) {
                container = asset.get();
                return;
            }
            const TAsset* loading = container.load();
            if (loading && loading->GetLoadState() != kAssetNotLoaded) looked.Wait();
        };
        SetAssetHooks(hooks);
        WriteFile(c.document, c.file);
        const TContainerFileRef loaded = Loaded(c.name);
        // Find runs before Raise. A member not yet published at this point is still held in the
        // hook, so published is false.
        const bool published = manager->Find(c.member) != nullptr;
        looked.Raise();
        // The hook captures this iteration's locals by reference, so the queue is drained before
        // they go out of scope and before the hooks are restored.
        WaitForQueue();
        SetAssetHooks(fixtureHooks);
        // The failed case counts too: its lines mesh must be in the cache although the load
        // failed.
        EXPECT_TRUE(published);
        EXPECT_NE(loaded->GetLoadState(), kAssetNotLoaded);
    }
}

namespace {

// Builds an effect with a profile_COMMON holding `params` (newparam elements) and one technique
// with sid "t".
std::string Effect(const std::string& id, const std::string& params, const std::string& technique) {
    return "<effect id=\"" + id + "\"><profile_COMMON>" + params + "<technique sid=\"t\">" +
           technique + "</technique></profile_COMMON></effect>";
}

// Builds a sampler2D newparam whose source names the surface sid, followed by settings such as
// magfilter or wrap_s.
std::string Sampler(const std::string& sid, const std::string& surface,
                    const std::string& settings) {
    return "<newparam sid=\"" + sid + "\"><sampler2D><source>" + surface + "</source>" + settings +
           "</sampler2D></newparam>";
}

// Builds a 2D surface newparam initialised from the image id.
std::string Surface(const std::string& sid, const std::string& image) {
    return "<newparam sid=\"" + sid + "\"><surface type=\"2D\"><init_from>" + image +
           "</init_from></surface></newparam>";
}

// Builds a lambert technique whose diffuse is a texture naming `texture`, normally a sampler sid.
std::string Textured(const std::string& sampler) {
    return "<lambert><diffuse><texture texture=\"" + sampler + "\"/></diffuse></lambert>";
}

} // namespace

// Images, effects and materials of a document read from memory, with the
// texture files in the file tree.
class DaeMaterials : public DaeFile {
protected:
    void SetUp() override {
        DaeFile::SetUp();
        // A 4 by 4 PNG goes in models/textures, the texture folder for the base name models/table
        // that Import uses; the rescan makes it findable.
        Write("assets/models/textures/wood.png",
              testsupport::EncodePng(testsupport::MakePicture(4, 4, true)));
        ScanAssetFolder("assets", "");
    }

    TDaeImporter& Import(const std::string& body) {
        m_document = std::make_unique<TiXmlDocument>();
        m_document->Parse(Document(body).c_str());
        EXPECT_FALSE(m_document->Error()) << m_document->ErrorDesc();
        // No texture folder is given, so textures are looked up in models/textures.
        m_importer =
            std::make_unique<TDaeImporter>("models/table", m_document->RootElement(), KString());
        return *m_importer;
    }

    // Returns the importer's own result and leaves `effect` unchanged when the id is unknown.
    bool Find(const char* id, T3dEffectRef& effect) {
        return m_importer->FindMaterialEffect(id, effect);
    }
    // The effect the import gives the id; empty when none.
    T3dEffectRef EffectOf(const char* id) {
        T3dEffectRef effect;
        Find(id, effect);
        return effect;
    }

private:
    std::unique_ptr<TiXmlDocument> m_document;
    std::unique_ptr<TDaeImporter> m_importer;
};

TEST_F(DaeMaterials, TheCubesMaterialSamplesTheWoodTexture) {
    // Only the cube's text from its images library onwards is imported.
    Import(ReadFixture("cube.dae").substr(ReadFixture("cube.dae").find("<library_images>")));
    const T3dEffectRef effect = EffectOf("wood-material");
    ASSERT_TRUE(effect);
    // The material id and its effect id resolve to the same effect object.
    EXPECT_EQ(EffectOf("wood-effect"), effect);
    ASSERT_TRUE(effect->GetTexture());
    EXPECT_EQ(effect->GetTexture()->GetName(), KString("models/textures/wood.png"));
    // The texture loads on the queue, so its width is read only after the queue is drained.
    WaitForQueue();
    EXPECT_EQ(effect->GetTexture()->GetWidth(), 4);
    EXPECT_EQ(effect->GetFilter(), 1);
    EXPECT_EQ(effect->GetAddressU(), 2);
    EXPECT_EQ(effect->GetAddressV(), 1);
    EXPECT_EQ(effect->GetCullMode(), kCullNone);
    EXPECT_EQ(effect->GetShadeMode(), 2);
    EXPECT_EQ(effect->GetMaterial().diffuse, TColor(1, 1, 1, 1));
    EXPECT_EQ(effect->GetMaterial().ambient, TColor(0.25f, 0.25f, 0.25f, 1));
    EXPECT_EQ(effect->GetMaterial().emissive, TColor(0, 0, 0, 1));
}

TEST_F(DaeMaterials, ImagesAreLookedUpByFileNameInTheTextureFolder) {
    // A drive path, a relative path and a bare name all reduce to the file name wood.png inside
    // the texture folder.
    for (const char* source : {"C:\\art\\wood.png", "textures/wood.png", "wood.png"}) {
        SCOPED_TRACE(source);
        Import(std::string("<library_images><image id=\"i\"><init_from>") + source +
               "</init_from></image></library_images><library_effects>" +
               Effect("e", Surface("s", "i") + Sampler("t", "s", ""), Textured("t")) +
               "</library_effects>");
        const T3dEffectRef effect = EffectOf("e");
        ASSERT_TRUE(effect);
        EXPECT_EQ(effect->GetTexture(), TTexture::Get("models/textures/wood.png"));
    }
    Import("<library_images><image id=\"i\"><init_from>art/none.png</init_from></image>"
           "</library_images><library_effects>" +
           Effect("e", Surface("s", "i") + Sampler("t", "s", ""), Textured("t")) +
           "</library_effects>");
    // An image that is not on disk still yields a texture named in the texture folder, here 4 by
    // 4.
    const TTextureRef placeholder = EffectOf("e")->GetTexture();
    ASSERT_TRUE(placeholder);
    EXPECT_EQ(placeholder->GetName(), KString("models/textures/none.png"));
    EXPECT_EQ(placeholder->GetWidth(), 4);
    EXPECT_EQ(placeholder->GetHeight(), 4);
}

TEST_F(DaeMaterials, SamplerSettingsAsATable) {
    struct Case {
        std::string settings;
        int32_t filter, addressU, addressV;
    } cases[] = {
        {"<magfilter>LINEAR_MIPMAP_LINEAR</magfilter>", 1, 1, 1},
        {"<magfilter>NEAREST</magfilter><wrap_t>CLAMP</wrap_t>", 0, 1, 0},
        {"<magfilter>NEAREST_MIPMAP_NEAREST</magfilter><wrap_s>BORDER</wrap_s>", 0, 0, 1},
        {"<magfilter>nearest</magfilter><wrap_s>MIRROR</wrap_s><wrap_t>WRAP</wrap_t>", 1, 2, 1},
        {"", 1, 1, 1},
    };
    // For magfilter, LINEAR_MIPMAP_LINEAR gives filter 1, and NEAREST or NEAREST_MIPMAP_NEAREST
    // give 0; lower-case nearest is not matched and keeps 1. For wrap, CLAMP and BORDER give 0,
    // MIRROR gives 2 and WRAP gives 1. A setting that is left out keeps 1.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        Import("<library_effects>" + Effect("e", Sampler("t", "s", c.settings), Textured("t")) +
               "</library_effects>");
        const T3dEffectRef effect = EffectOf("e");
        ASSERT_TRUE(effect);
        EXPECT_EQ(effect->GetFilter(), c.filter);
        EXPECT_EQ(effect->GetAddressU(), c.addressU);
        EXPECT_EQ(effect->GetAddressV(), c.addressV);
    }
    SCOPED_TRACE("a texture naming the image, not a sampler");
    // A texture that names the image directly finds no sampler. The result is no texture, filter
    // and addresses of -1, and a white diffuse.
    Import("<library_images><image id=\"i\"><init_from>wood.png</init_from></image>"
           "</library_images><library_effects>" +
           Effect("e", "", Textured("i")) + "</library_effects>");
    const T3dEffectRef effect = EffectOf("e");
    ASSERT_TRUE(effect);
    EXPECT_FALSE(effect->GetTexture());
    EXPECT_EQ(effect->GetFilter(), -1);
    EXPECT_EQ(effect->GetAddressU(), -1);
    EXPECT_EQ(effect->GetAddressV(), -1);
    EXPECT_EQ(effect->GetMaterial().diffuse, TColor(1, 1, 1, 1));
}

TEST_F(DaeMaterials, ShadingElementsAndMaterials) {
    // Material "early" comes before the effects library and still resolves. "lost" points at an
    // effect that does not exist, and "bare" at one with no shading element.
    Import("<library_materials>"
           "<material id=\"early\"><instance_effect url=\"#both\"/></material>"
           "<material id=\"lost\"><instance_effect url=\"#nothing\"/></material>"
           "<material id=\"bare\"><instance_effect url=\"#none\"/></material>"
           "</library_materials><library_effects>" +
           Effect("both", "",
                  "<phong><diffuse><color>0 0 1 1</color></diffuse></phong>"
                  "<lambert><diffuse><color>1 0.5 0 1</color></diffuse>"
                  "<specular><color>0.5 0.5</color></specular>"
                  "<shininess><float>12.5</float></shininess></lambert>") +
           Effect("flat", "", "<constant><emission><color>0 1 0 1</color></emission></constant>") +
           Effect("none", "", "<extra/>") +
           "<effect id=\"glsl\"><profile_GLSL/></effect></library_effects>");
    const T3dEffectRef both = EffectOf("both");
    ASSERT_TRUE(both);
    EXPECT_EQ(EffectOf("early"), both);
    EXPECT_EQ(both->GetShadeMode(), 2);
    // Both phong and lambert are present, and the lambert's values are the ones kept: diffuse
    // (1,0.5,0,1) and shade mode 2.
    EXPECT_EQ(both->GetMaterial().diffuse, TColor(1, 0.5f, 0, 1));
    // A specular colour of only two numbers has the rest filled with 0, giving (0.5,0.5,0,0).
    EXPECT_EQ(both->GetMaterial().specular, TColor(0.5f, 0.5f, 0, 0));
    EXPECT_EQ(both->GetMaterial().power, 12.5f);
    EXPECT_EQ(both->GetCullMode(), kCullNone);
    const T3dEffectRef flat = EffectOf("flat");
    ASSERT_TRUE(flat);
    // A constant technique gives shade mode 1 and takes its emission colour.
    EXPECT_EQ(flat->GetShadeMode(), 1);
    EXPECT_EQ(flat->GetMaterial().emissive, TColor(0, 1, 0, 1));
    EXPECT_EQ(flat->GetCullMode(), kCullNone);
    EXPECT_FALSE(EffectOf("lost"));
    EXPECT_FALSE(EffectOf("none"));
    EXPECT_FALSE(EffectOf("bare"));
    // An effect whose only profile is GLSL yields no effect.
    EXPECT_FALSE(EffectOf("glsl"));
    // An unknown id leaves the caller's effect as it was.
    T3dEffectRef kept = flat;
    // Find returns true for an unknown id, yet changes nothing.
    EXPECT_TRUE(Find("nobody", kept));
    EXPECT_EQ(kept, flat);
}

namespace {

// Builds a Name_array source of `count` joint names under one JOINT param.
std::string NameSource(const std::string& id, const std::string& names, int count) {
    return "<source id=\"" + id + "\"><Name_array id=\"" + id + "-a\" count=\"" +
           std::to_string(count) + "\">" + names +
           "</Name_array><technique_common><accessor source=\"#" + id + "-a\" count=\"" +
           std::to_string(count) +
           "\"><param name=\"JOINT\" type=\"name\"/></accessor>"
           "</technique_common></source>";
}

// Builds a source of `count` 4 by 4 matrices of 16 floats each, whatever the number of values
// passed.
std::string MatrixSource(const std::string& id, const std::string& values, int count) {
    return "<source id=\"" + id + "\"><float_array id=\"" + id + "-a\" count=\"" +
           std::to_string(16 * count) + "\">" + values +
           "</float_array><technique_common><accessor source=\"#" + id + "-a\" count=\"" +
           std::to_string(count) +
           "\" stride=\"16\"><param name=\"T\" type=\"float4x4\"/>"
           "</accessor></technique_common></source>";
}

// The identity matrix, row by row; the trailing space lets copies be joined.
const std::string kIdentity = "1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1 ";

// A skin "c" over geometry "g" (position 0 made into three vertices) with
// joints J0 to J7, identity inverse binds and the given influences.
std::string SkinDocument(const std::string& weights, const std::string& vcount,
                         const std::string& v, bool weightFirst = false) {
    // Eight identity inverse bind matrices, one per joint.
    std::string binds;
    for (int i = 0; i < 8; ++i)
        binds += kIdentity;
    const std::string joint = "<input semantic=\"JOINT\" source=\"#joints\" offset=\"0\"/>";
    const std::string weight = "<input semantic=\"WEIGHT\" source=\"#weights\" offset=\"1\"/>";
    // The triangle's visits are (0,0,0), (0,1,0) and (0,0,1): position 0 each time, with a
    // different normal or uv, so three vertices share position 0. The weights source declares 9
    // values whatever is passed. vertex_weights has three entries, for positions 0, 1 and 2, and
    // weightFirst swaps only the order of the inputs, not their offsets.
    return Document(Geometry(List("triangles", 1,
                                  Input("VERTEX", "v", 0) + Input("NORMAL", "nrm", 1) +
                                      Input("TEXCOORD", "uv", 2),
                                  "0 0 0  0 1 0  0 0 1")) +
                    "<library_controllers><controller id=\"c\"><skin source=\"#g\">" +
                    NameSource("joints", "J0 J1 J2 J3 J4 J5 J6 J7", 8) +
                    MatrixSource("binds", binds, 8) + Source("weights", weights, 9, 1) +
                    "<joints><input semantic=\"JOINT\" source=\"#joints\"/>"
                    "<input semantic=\"INV_BIND_MATRIX\" source=\"#binds\"/></joints>"
                    "<vertex_weights count=\"3\">" +
                    (weightFirst ? weight + joint : joint + weight) + "<vcount>" + vcount +
                    "</vcount><v>" + v +
                    "</v></vertex_weights></skin></controller></library_controllers>");
}

} // namespace

// With five influences, joints 0 to 4 carry weights 0.4, 0.3, 0.1, 0.1 and 0.1. The four largest
// are kept, with ties going to the larger joint, giving 0, 1, 4, 3, and the weights are divided by
// their sum 0.9.
TEST_F(DaeImport, SkinInfluencesAsATable) {
    // kNo marks a slot without a bone. A vcount of 0, or weights summing to 0, leave bones kNo and
    // weight 1 in the first slot.
    constexpr uint16_t kNo = TVertexSkinData::kNoBone;
    // With WEIGHT first, pairs "0 3" and "1 5" are read as (weight index, joint): joint 3 with
    // 0.25 and joint 5 with 0.75, then sorted by weight. A joint past the eight names keeps its
    // slot and weight but binds kNo; in the tie it sorts first, as joint 9.
    struct Case {
        const char* name;
        std::string document;
        std::vector<uint16_t> bones;
        std::vector<float> weights;
    } cases[] = {
        {"five influences keep four",
         SkinDocument("0.4 0.3 0.1 0.1 0.1", "5 0 0", "0 0 1 1 2 2 3 3 4 4"),
         {0, 1, 4, 3},
         {0.4f / 0.9f, 0.3f / 0.9f, 0.1f / 0.9f, 0.1f / 0.9f}},
        {"equal weights: the larger joint first",
         SkinDocument("0.5", "2 0 0", "2 0 7 0"),
         {7, 2, kNo, kNo},
         {0.5f, 0.5f, 0, 0}},
        {"vcount 0 keeps the default",
         SkinDocument("1", "0 1 1", "1 0 1 0"),
         {kNo, kNo, kNo, kNo},
         {1, 0, 0, 0}},
        {"weights summing to 0 keep the default",
         SkinDocument("0", "2 0 0", "1 0 2 0"),
         {kNo, kNo, kNo, kNo},
         {1, 0, 0, 0}},
        {"WEIGHT listed first reads the first value",
         SkinDocument("0.25 0.75", "2 0 0", "0 3 1 5", true),
         {5, 3, kNo, kNo},
         {0.75f, 0.25f, 0, 0}},
        {"a joint past the names binds no bone",
         SkinDocument("0.5", "2 0 0", "1 0 9 0"),
         {kNo, 1, kNo, kNo},
         {0.5f, 0.5f, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TDaeImporter& importer = Import(c.document);
        std::vector<TDaeMeshRecord> records;
        // The skeleton root passed in is copied into the record.
        ASSERT_TRUE(importer.FindControllerRecords("c", "Root", records));
        ASSERT_EQ(records.size(), 1u);
        EXPECT_EQ(records[0].skeletonRoot, KString("Root"));
        const auto& skin = static_cast<TSkinMesh&>(*records[0].mesh);
        EXPECT_EQ(skin.GetName(), KString("c"));
        ASSERT_EQ(skin.GetSkinData().size(), 3u);
        // The three vertices of the welded position share the influences.
        for (const TVertexSkinData& data : skin.GetSkinData()) {
            EXPECT_EQ(std::vector<uint16_t>(data.boneIndices, data.boneIndices + 4), c.bones);
            for (int k = 0; k < 4; ++k)
                EXPECT_NEAR(data.weights[k], c.weights[k], 1e-6);
        }
    }
}

TEST_F(DaeImport, SkinsThatCannotBeBuiltAreRefused) {
    // vcount asks for two influences of position 0, that is two pairs, but v holds only one.
    TDaeImporter& importer = Import(SkinDocument("0.5", "2 0 0", "0 0"));
    std::vector<TDaeMeshRecord> records;
    EXPECT_FALSE(importer.FindControllerRecords("c", "Root", records));
    EXPECT_TRUE(records.empty());
    EXPECT_EQ(CountInLog("ERROR: Collada controller c: its \"v\" ends before its vcount does"), 1);
    // An unknown controller id also fails.
    EXPECT_FALSE(importer.FindControllerRecords("unknown", "Root", records));
}

TEST_F(DaeImport, TheStripScenePlacesASkinAndABoxOnItsSkeleton) {
    TDaeImporter& importer = Import(ReadFixture("strip.dae"));
    EXPECT_TRUE(importer.ok);
    ASSERT_EQ(importer.models.GetSize(), 1);
    const auto& model = static_cast<TSkinnedModel&>(*importer.models.Front());
    EXPECT_EQ(model.GetName(), KString("Scene"));
    ASSERT_TRUE(model.GetSkeleton());
    const std::vector<TBone>& bones = model.GetSkeleton()->GetBones();
    ASSERT_EQ(bones.size(), 2u);
    // The tip bone hangs on bone 0, placed 2 along x at rest.
    EXPECT_EQ(bones[1].id, KString("Tip"));
    EXPECT_EQ(bones[1].parent, 0);
    core3d::ExpectNear(bones[1].restTransform, core3d::Translation(2, 0, 0));

    // GetMeshData is called on a non-const model, hence the cast.
    TQxList<TModel::TModelMeshData>& entries = const_cast<TSkinnedModel&>(model).GetMeshData();
    ASSERT_EQ(entries.GetSize(), 2);
    const TModel::TModelMeshData& box = entries.Front();
    const TModel::TModelMeshData& strip = entries.Back();
    EXPECT_EQ(box.mesh->GetName(), KString("box"));
    EXPECT_EQ(box.attachment, KString("Tip"));
    ASSERT_TRUE(box.effect);
    EXPECT_EQ(static_cast<T3dEffect&>(*box.effect).GetMaterial().diffuse,
              TColor(0.2f, 0.2f, 0.8f, 1));
    ASSERT_TRUE(strip.mesh->IsA(TSkinMesh::ClassId()));
    EXPECT_EQ(strip.mesh->GetName(), KString("strip-skin"));
    EXPECT_EQ(strip.attachment, KString("StripNode"));
    ASSERT_TRUE(strip.effect);
    const auto& skin = static_cast<TSkinMesh&>(*strip.mesh);
    // Inverse bind translations at the document's unit.
    core3d::ExpectNear(skin.GetBones()[1].inverseBind, core3d::Translation(-2, 0, 0));
    // The middle column (x = 2 m) follows both bones equally, the tip one alone.
    const TVertexSkinData& middle =
        skin.GetSkinData()[importer.GetPositionMap(skin.GetBindPose()).at(4)[0]];
    // Equal weights list bone 1 before bone 0, as in the skin table, each with 0.5.
    EXPECT_EQ(middle.boneIndices[0], 1);
    EXPECT_EQ(middle.boneIndices[1], 0);
    EXPECT_FLOAT_EQ(middle.weights[0], 0.5f);
    EXPECT_EQ(importer.meshes.GetSize(), 3);
}

TEST_F(DaeImport, SkeletonRootsBonesAndEntries) {
    const std::string skin =
        "<library_controllers><controller id=\"c\"><skin source=\"#g\">" +
        NameSource("joints", "Spine", 1) + MatrixSource("binds", kIdentity, 1) +
        Source("weights", "1", 1, 1) +
        "<joints><input semantic=\"JOINT\" source=\"#joints\"/>"
        "<input semantic=\"INV_BIND_MATRIX\" source=\"#binds\"/></joints>"
        "<vertex_weights count=\"3\"><input semantic=\"JOINT\" source=\"#joints\" offset=\"0\"/>"
        "<input semantic=\"WEIGHT\" source=\"#weights\" offset=\"1\"/>"
        "<vcount>1 1 1</vcount><v>0 0 0 0 0 0</v></vertex_weights></skin></controller>"
        "</library_controllers>";
    auto controller = [](const char* node, const char* skeleton) {
        return std::string("<node id=\"") + node +
               "\"><instance_controller url=\"#c\"><skeleton>#" + skeleton +
               "</skeleton></instance_controller></node>";
    };
    const std::string scene =
        "<library_visual_scenes><visual_scene id=\"S\">"
        "<node id=\"Spine\" sid=\"Spine\">"
        "<node id=\"LeftArm\" sid=\"LeftArm\"><node id=\"Hand\"><node id=\"Finger\" sid=\"F\"/>"
        "</node></node>"
        "<node id=\"RightArm\" sid=\"RightArm\"><node sid=\"Lost\"><node "
        "id=\"Gone\"/></node></node>"
        "</node>" +
        controller("BodyL", "LeftArm") + controller("BodyR", "RightArm") +
        controller("BodyX", "G1") +
        "<node id=\"G1\"><instance_geometry url=\"#g\"/></node>"
        "<node id=\"G2\"><instance_geometry url=\"#g\"/></node>"
        "</visual_scene></library_visual_scenes>"
        "<scene><instance_visual_scene url=\"#S\"/></scene>"
        "<scene><instance_visual_scene url=\"#S\"/></scene>";
    TDaeImporter& importer = Import(
        Document(Geometry(List("triangles", 1, Input("VERTEX", "v", 0), "0 1 2")) + skin + scene));
    EXPECT_TRUE(importer.ok);
    ASSERT_EQ(importer.models.GetSize(), 2);
    // The controller was read once: the geometry's mesh and one skin mesh.
    EXPECT_EQ(importer.meshes.GetSize(), 2);
    TSkeletonRef skeleton;
    // The skeleton is looked up by the id of its root node.
    importer.FindSkeleton("Spine", skeleton);
    ASSERT_TRUE(skeleton);
    std::vector<std::string> names, ids;
    std::vector<int32_t> parents;
    for (const TBone& bone : skeleton->GetBones()) {
        names.push_back(bone.name.CStr());
        ids.push_back(bone.id.CStr());
        parents.push_back(bone.parent);
    }
    // Nodes with an id become bones. Hand has no sid and is named NOT_A_BONE, while Finger is
    // named by its sid F. The node with sid Lost has no id, and neither it nor its child Gone
    // appears.
    EXPECT_EQ(names, (std::vector<std::string>{"Spine", "LeftArm", "NOT_A_BONE", "F", "RightArm"}));
    EXPECT_EQ(ids, (std::vector<std::string>{"Spine", "LeftArm", "Hand", "Finger", "RightArm"}));
    EXPECT_EQ(parents, (std::vector<int32_t>{-1, 0, 1, 2, 0}));
    // Two scene elements instance the same visual scene, giving two models. Each carries the whole
    // five-bone skeleton, whichever node its controllers name as skeleton, G1 included.
    for (auto it = importer.models.Begin(); it != importer.models.End(); ++it) {
        auto& model = static_cast<TSkinnedModel&>(**it);
        ASSERT_TRUE(model.GetSkeleton());
        EXPECT_EQ(model.GetSkeleton()->GetBones().size(), 5u);
        std::vector<std::string> attachments;
        for (auto entry = model.GetMeshData().Begin(); entry != model.GetMeshData().End(); ++entry)
            attachments.push_back(entry->attachment.CStr());
        // Entries follow the nodes in document order: the three controller nodes, then the two
        // geometry nodes. The last entry uses the geometry's own mesh.
        EXPECT_EQ(attachments, (std::vector<std::string>{"BodyL", "BodyR", "BodyX", "G1", "G2"}));
        EXPECT_EQ(model.GetMeshData().Back().mesh, importer.meshes.Front());
    }
}

namespace {

// The key's rotation rebuilds, as the skeleton poses with it, the column
// matrix of a quarter turn about z: x goes to y.
void ExpectQuarterTurnAboutZ(const TVec4& rotation) {
    // The rotation must have unit length before it rebuilds a matrix.
    EXPECT_NEAR(rotation.x * rotation.x + rotation.y * rotation.y + rotation.z * rotation.z +
                    rotation.w * rotation.w,
                1.0f, 1e-5f);
    TMat4 m;
    QuatToMatrix(rotation, m);
    // TMat4 takes rows here. Row 0 (0,-1,0,0) and row 1 (1,0,0,0) send x to y under the column
    // convention.
    core3d::ExpectNear(m, TMat4(0, -1, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1));
}

} // namespace

TEST_F(DaeImport, MatrixChannelsBecomeKeys) {
    // animnode.dae animates node Tip with 30 keys at key rate 30. The last key moves it 2 along x,
    // with unit scale and a quarter turn.
    TDaeImporter& importer = Import(ReadFixture("animnode.dae"));
    EXPECT_TRUE(importer.ok);
    ASSERT_EQ(importer.animations.GetSize(), 1);
    const auto& animation = static_cast<TSkeletalAnimation&>(*importer.animations.Front());
    EXPECT_EQ(animation.GetName(), KString("animation"));
    ASSERT_EQ(animation.GetChannels().size(), 1u);
    const TAnimationChannel& tip = animation.GetChannels()[0];
    EXPECT_EQ(tip.name, KString("Tip"));
    ASSERT_EQ(tip.rotations.size(), 30u);
    EXPECT_FLOAT_EQ(animation.GetKeyRate(), 30.0f);
    core3d::ExpectNear(tip.translations[29], TVec3(2, 0, 0));
    core3d::ExpectNear(tip.scales[29], TVec3(1, 1, 1));
    ExpectQuarterTurnAboutZ(tip.rotations[29]);

    // Builds one animation library with `keys` times 0, 1, ... and one matrix, targeting the
    // node's matrix.
    auto library = [](const std::string& node, const std::string& matrices, int keys) {
        std::string times;
        for (int k = 0; k < keys; ++k)
            times += std::to_string(k) + " ";
        return "<library_animations><animation>" + Source("t" + node, times, keys, 1) +
               MatrixSource("m" + node, matrices, 1) + "<sampler id=\"s" + node +
               "\"><input semantic=\"INPUT\" source=\"#t" + node +
               "\"/><input semantic=\"OUTPUT\" "
               "source=\"#m" +
               node + "\"/></sampler><channel source=\"#s" + node + "\" target=\"" + node +
               "/matrix\"/></animation></library_animations>";
    };
    // A's matrix is a quarter turn about z scaled by 2, so its scale is (2,2,2). B's doubles y
    // only, so (1,2,1). C has two times for one matrix, is refused with one line, and leaves two
    // animations.
    TDaeImporter& second = Import(Document(library("A", "0 -2 0 0 2 0 0 0 0 0 2 0 0 0 0 1", 1) +
                                           library("B", "1 0 0 0 0 2 0 0 0 0 1 0 0 0 0 1", 1) +
                                           library("C", kIdentity, 2)));
    ASSERT_EQ(second.animations.GetSize(), 2);
    const auto& a = static_cast<TSkeletalAnimation&>(*second.animations.Front());
    const auto& b = static_cast<TSkeletalAnimation&>(*second.animations.Back());
    // B's animation element has no id and is named "animation".
    EXPECT_EQ(b.GetName(), KString("animation"));
    core3d::ExpectNear(a.GetChannels()[0].scales[0], TVec3(2, 2, 2));
    ExpectQuarterTurnAboutZ(a.GetChannels()[0].rotations[0]);
    core3d::ExpectNear(b.GetChannels()[0].scales[0], TVec3(1, 2, 1));
    EXPECT_EQ(CountInLog("ERROR: Collada channel C/matrix: 2 times for 1 matrices of 16 values"),
              1);
}

TEST_F(DaeImport, ElementsOutsideTheSubsetAreSkippedWithOneLineEach) {
    const std::string vertex = Input("VERTEX", "v", 0);
    // One channel targets A/matrix with one key; nested inside another animation, it is skipped.
    const std::string channel = Source("tA", "0", 1, 1) + MatrixSource("mA", kIdentity, 1) +
                                "<sampler id=\"sA\"><input semantic=\"INPUT\" source=\"#tA\"/>"
                                "<input semantic=\"OUTPUT\" source=\"#mA\"/></sampler>"
                                "<channel source=\"#sA\" target=\"A/matrix\"/>";
    const struct {
        std::string document;
        const char* log;
    } cases[] = {
        {Document(Geometry("<polylist material=\"m\" count=\"1\">" + vertex +
                           "<vcount>3</vcount><p>0 1 2</p></polylist>")),
         "Collada models/table: geometry g: skipped a polylist element"},
        {Document(Geometry("<polygons material=\"m\" count=\"1\">" + vertex +
                           "<p>0 1 2</p></polygons>")),
         "Collada models/table: geometry g: skipped a polygons element"},
        {Document("<library_animations><animation id=\"walk\"><animation id=\"legs\">" + channel +
                  "</animation></animation></library_animations>"),
         "Collada models/table: animation walk: skipped the animation legs nested in it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.log);
        // Each case must add exactly one line mentioning Collada: the skip line itself, and no
        // error.
        const int before = CountInLog("Collada");
        TDaeImporter& importer = Import(c.document);
        EXPECT_TRUE(importer.ok); // the subset is what it was
        // A skipped list or nested animation builds nothing, and the outer animation walk, holding
        // only the nested one, gives no animation either.
        EXPECT_TRUE(importer.meshes.IsEmpty());
        EXPECT_TRUE(importer.animations.IsEmpty());
        EXPECT_EQ(CountInLog("Collada"), before + 1);
        EXPECT_EQ(CountInLog(c.log), 1);
    }
}
