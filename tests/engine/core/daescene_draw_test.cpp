// A COLLADA scene loaded by name, posed by an animation from a second file and
// drawn on the recording device: the skinned strip and the box on its tip bone
// land where a hand computation puts them.

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/qxvectorlist.h"
#include "engine/core/skinmesh.h"
#include "engine/core/skinnedmodel.h"
#include "engine/render/renderer.h"
#include "engine/render/rendererimpl.h"
#include "engine/render/vertex.h"
#include "platform/gpu/recordingdevice.h"
#include "tests/engine/core/containerfiletest.h"

namespace {

using namespace KS50;
namespace gpu = platform::gpu;

std::string ReadFixture(const char* name) {
    std::ifstream in(std::string(QX_FIXTURES_DIR "/dae/") + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Keeps, with every draw, its vertex positions and the world matrix it drew under.
class WorldRecordingDevice : public gpu::RecordingDevice {
public:
    struct Drawn {
        gpu::Matrix world;
        std::vector<TVec3> positions;
    };

    gpu::Result DrawIndexedPrimitiveUp(gpu::Primitive type, uint32_t vertexCount,
                                       uint32_t primitiveCount, const uint16_t* indices,
                                       uint32_t format, const void* vertices,
                                       uint32_t stride) override {
        Drawn drawn;
        GetTransform(gpu::TransformType::World, drawn.world);
        EXPECT_EQ(stride, sizeof(TNormalVertex));
        const auto* bytes = static_cast<const uint8_t*>(vertices);
        for (uint32_t i = 0; i < vertexCount; ++i) {
            TNormalVertex vertex;
            std::memcpy(&vertex, bytes + i * stride, sizeof vertex);
            drawn.positions.emplace_back(vertex.x, vertex.y, vertex.z);
        }
        drawnList.push_back(drawn);
        return RecordingDevice::DrawIndexedPrimitiveUp(type, vertexCount, primitiveCount, indices,
                                                       format, vertices, stride);
    }

    std::vector<Drawn> drawnList;
};

// Stands at one time of its animation.
class FixedTimeTrack : public TAnimationTrack {
public:
    FixedTimeTrack(std::shared_ptr<TAnimation> animation_, float time) : m_time(time) {
        animation = std::move(animation_);
        weight = 1.0f;
    }
    void BeginPose() override {}
    float GetTime() override { return m_time; }

private:
    float m_time;
};

// A row vector times the device's world matrix.
TVec3 Transform(const TVec3& p, const gpu::Matrix& m) {
    const float in[4] = {p.x, p.y, p.z, 1.0f};
    float out[3] = {};
    for (int column = 0; column < 3; ++column)
        for (int row = 0; row < 4; ++row)
            out[column] += in[row] * m.m[row][column];
    return TVec3(out[0], out[1], out[2]);
}

// `p` turned about z by the angle of cosine c and sine s, then moved by `to`.
TVec3 Turned(const TVec3& p, float c, float s, const TVec3& to) {
    return TVec3(c * p.x - s * p.y + to.x, s * p.x + c * p.y + to.y, p.z + to.z);
}

bool Contains(const std::vector<TVec3>& points, const TVec3& wanted, float tolerance) {
    for (const TVec3& p : points)
        if (std::fabs(p.x - wanted.x) <= tolerance && std::fabs(p.y - wanted.y) <= tolerance &&
            std::fabs(p.z - wanted.z) <= tolerance)
            return true;
    return false;
}

class DaeSceneDraw : public ContainerFileTest {
protected:
    DaeSceneDraw() : ContainerFileTest("dae") {}

    void SetUp() override {
        ContainerFileTest::SetUp();
        Write("assets/models/animnode.dae", ReadFixture("animnode.dae"));
        WriteFile(ReadFixture("strip.dae"), "assets/models/strip.dae");
        gpu::InstallDevice(&device);
        renderer = TRenderer::Instance();
        TRendererImpl::SetScreenSize(64, 64);
        renderer->SetOption("initcache", "1");
    }
    void TearDown() override {
        TRenderer::Destroy();
        gpu::InstallDevice(nullptr);
        ContainerFileTest::TearDown();
    }

    WorldRecordingDevice device;
    TRenderer* renderer = nullptr;
};

// Tip turns about z from 0 to 90 degrees over its 30 keys; at 30 keys a
// second, t = 0.5 lands on key 15 itself, whose matrix holds these.
constexpr float kCos = 0.687699f, kSin = 0.725995f;
constexpr float kTolerance = 1e-4f;

TEST_F(DaeSceneDraw, TipBoundVerticesAndTheBoxFollowTheAnimatedTip) {
    const TAssetRef asset = manager->LoadAsset("models/strip.dae<Scene>", true, false);
    ASSERT_TRUE(asset);
    ASSERT_TRUE(asset->IsA(TSkinnedModel::ClassId()));
    auto& model = static_cast<TSkinnedModel&>(*asset);
    const TAssetRef animation = manager->LoadAsset("models/animnode.dae<animation>", true, false);
    ASSERT_TRUE(animation);
    ASSERT_TRUE(animation->IsKindOf(TAnimation::ClassId()));

    TQxVectorList<TAnimationTrackRef> tracks;
    tracks.PushBack(
        std::make_shared<FixedTimeTrack>(std::static_pointer_cast<TAnimation>(animation), 0.5f));
    ASSERT_TRUE(renderer->BeginDraw());
    ASSERT_TRUE(renderer->Begin3d());
    model.Draw(model.GetMeshData(), tracks, TMat4());
    renderer->End3d();
    renderer->EndDraw(true);

    // The box on Tip first, then the strip; each sends one draw.
    ASSERT_EQ(device.drawnList.size(), 2u);
    const WorldRecordingDevice::Drawn& box = device.drawnList[0];
    const WorldRecordingDevice::Drawn& strip = device.drawnList[1];

    // The box's corners (5 cm from its centre) stay in the mesh; the world
    // matrix turns them with Tip and carries them to Tip's place, (2, 0, 0) m.
    ASSERT_EQ(box.positions.size(), 8u);
    for (const TVec3& corner : box.positions) {
        SCOPED_TRACE(testing::Message() << corner.x << " " << corner.y << " " << corner.z);
        EXPECT_NEAR(std::fabs(corner.x), 0.05f, kTolerance);
        const TVec3 placed = Transform(corner, box.world);
        const TVec3 wanted = Turned(corner, kCos, kSin, TVec3(2, 0, 0));
        EXPECT_NEAR(placed.x, wanted.x, kTolerance);
        EXPECT_NEAR(placed.y, wanted.y, kTolerance);
        EXPECT_NEAR(placed.z, wanted.z, kTolerance);
    }

    // The strip is skinned on the processor and drawn under the model's world.
    const TVec3 identity = Transform(TVec3(1, 2, 3), strip.world);
    EXPECT_NEAR(identity.x, 1.0f, kTolerance);
    EXPECT_NEAR(identity.y, 2.0f, kTolerance);
    EXPECT_NEAR(identity.z, 3.0f, kTolerance);
    // Columns at 0 and 1 m follow Root, which no channel moves; the column at
    // 2 m is half Root, half Tip; the end column follows Tip alone.
    const TVec3 tipAt(2, 0, 0);
    const TVec3 halfway = Turned(TVec3(0, 0.1f, 0), kCos, kSin, tipAt);
    const std::vector<TVec3> wanted = {
        {0, 0, 0},
        {0, 0.1f, 0},
        {1, 0, 0},
        {1, 0.1f, 0},
        {2, 0, 0},
        {(2 + halfway.x) / 2, (0.1f + halfway.y) / 2, 0},
        Turned(TVec3(1, 0, 0), kCos, kSin, tipAt),
        Turned(TVec3(1, 0.1f, 0), kCos, kSin, tipAt),
    };
    ASSERT_EQ(strip.positions.size(), wanted.size());
    for (const TVec3& point : wanted) {
        SCOPED_TRACE(testing::Message() << point.x << " " << point.y << " " << point.z);
        EXPECT_TRUE(Contains(strip.positions, point, kTolerance));
    }
}

} // namespace
