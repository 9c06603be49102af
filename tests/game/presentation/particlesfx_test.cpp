/*
 * Exercises ParticlesFX, the emitter that reads its settings from one INI section, spawns and
 * culls particles on each Update, places them by shape, steers them and draws them through a
 * recording texture, along with the EmitterSettings parsing it relies on. Every test runs inside
 * the shared particle environment, whose seeded generator makes random picks repeatable. Emitter
 * builds the common start: settings are read first, then Restart puts the emitter at (100, 100),
 * so most positions below are checked against that point. Tests change particles, settings or
 * texture between calls, and the next Update or Draw sees the change.
 */
#include "game/presentation/particlesfx.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/render/blendmodes.h"
#include "tests/game/presentation/particletestsupport.h"
#include "tests/support/recordingtexture.h"
#include "tests/support/tempfolder.h"

namespace {

// One update's time; with lives of 5 s, no particle dies during the few updates each test runs.
constexpr float kFrame = 0.016f;

class ParticlesFXTest : public particletest::ParticleTest {
protected:
    // An emitter at (100, 100) whose particles live 5 s, with the given keys.
    std::unique_ptr<ParticlesFX> Emitter(std::vector<std::string> lines) {
        // Prepending LIFE keeps every test's particles alive while the test counts them.
        lines.insert(lines.begin(), "LIFE=0,5");
        auto emitter = std::make_unique<ParticlesFX>();
        emitter->Read(particletest::Section(lines));
        emitter->Restart(100.0f, 100.0f);
        return emitter;
    }
};

// The length of the first transform column is the drawn scale whatever the rotation, since a
// rotation only turns that column.
float LinearScale(const KS50::TDrawParams& params) {
    return std::hypot(params.transform[0].x, params.transform[0].y);
}

} // namespace

TEST_F(ParticlesFXTest, KeepsTheRangeOfNumberAliveAndCutsTheOldestAtOnce) {
    // Keys are written as curve time, then value. Asking for 10 with an emission range of 0.5
    // keeps five particles alive after every update.
    auto emitter = Emitter({"NUMBER=0,10", "EMISSION_RANGE=0,0.5"});
    for (int frame = 0; frame < 5; ++frame) {
        emitter->Update(kFrame);
        EXPECT_EQ(emitter->particles.size(), 5u);
    }
    // Widening the range to 1 adds five newborns, making ten.
    emitter->settings.emissionRange.Parse("0,1");
    emitter->Update(kFrame);
    ASSERT_EQ(emitter->particles.size(), 10u);
    const float youngest = emitter->particles.back().age;
    // Lowering the number to 3 cuts seven in one update. The survivors all carry the newborns' age
    // plus one step, so the oldest were removed first.
    emitter->settings.number.Parse("0,3");
    emitter->Update(kFrame);
    ASSERT_EQ(emitter->particles.size(), 3u);
    for (const EmitterParticle& particle : emitter->particles)
        EXPECT_FLOAT_EQ(particle.age, youngest + kFrame);
}

TEST_F(ParticlesFXTest, OutlineShapeGoesTopRightBottomLeft) {
    // Width 20 and height 10 around (100, 100) give a box from 90 to 110 across and 95 to 105
    // down. Particle i sits on edge i % 4: top, right, bottom, then left.
    auto emitter =
        Emitter({"NUMBER=0,8", "EMISSION_RANGE=0,1", "Shape=2", "WIDTH=0,20", "HEIGHT=0,10"});
    emitter->Update(kFrame);
    ASSERT_EQ(emitter->particles.size(), 8u);
    for (size_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const KS50::TVec2 p = emitter->particles[i].position;
        EXPECT_GE(p.x, 90.0f);
        EXPECT_LE(p.x, 110.0f);
        EXPECT_GE(p.y, 95.0f);
        EXPECT_LE(p.y, 105.0f);
        switch (i % 4) {
        case 0:
            EXPECT_EQ(p.y, 95.0f);
            break;
        case 1:
            EXPECT_EQ(p.x, 110.0f);
            break;
        case 2:
            EXPECT_EQ(p.y, 105.0f);
            break;
        default:
            EXPECT_EQ(p.x, 90.0f);
            break;
        }
    }
}

TEST_F(ParticlesFXTest, EllipseShapeAlternatesLowerAndUpperHalf) {
    auto emitter =
        Emitter({"NUMBER=0,40", "EMISSION_RANGE=0,1", "Shape=3", "WIDTH=0,40", "HEIGHT=0,20"});
    emitter->Update(kFrame);
    ASSERT_EQ(emitter->particles.size(), 40u);
    for (size_t i = 0; i < 40; ++i) {
        SCOPED_TRACE(i);
        const float dx = emitter->particles[i].position.x - 100.0f;
        const float dy = emitter->particles[i].position.y - 100.0f;
        // Even particles take dy of zero or more, odd ones zero or less.
        if (i % 2 == 0)
            EXPECT_GE(dy, 0.0f);
        else
            EXPECT_LE(dy, 0.0f);
        // The semi-axes are 20 and 10, so the edge's height is 10 * sqrt(1 - dx^2 / 400). At dx =
        // 0 that is 10, and |dy| must lie in (9, 10], within one unit under the edge.
        const float onCurve = std::sqrt((1.0f - dx * dx / 400.0f) * 100.0f);
        EXPECT_LE(std::fabs(dy), onCurve + 1e-4f);
        EXPECT_GT(std::fabs(dy), onCurve - 1.0f);
    }
}

TEST_F(ParticlesFXTest, WidthOneHasNoHorizontalSpread) {
    for (const char* shape : {"Shape=0", "Shape=3"}) {
        SCOPED_TRACE(shape);
        auto emitter =
            Emitter({"NUMBER=0,20", "EMISSION_RANGE=0,1", shape, "WIDTH=0,1", "HEIGHT=0,30"});
        emitter->Update(kFrame);
        for (const EmitterParticle& particle : emitter->particles) {
            EXPECT_EQ(particle.position.x, 100.0f);
            // A width of 1 leaves x at the centre for both shapes; for the ellipse, y also stays
            // at the centre even though the height is 30.
            if (std::string(shape) == "Shape=3") {
                EXPECT_EQ(particle.position.y, 100.0f);
            }
        }
    }
}

TEST_F(ParticlesFXTest, ShapeImagesAndUnknownShapesStartAtTheOrigin) {
    for (const char* shape : {"Shape=1", "Shape=7"}) {
        SCOPED_TRACE(shape);
        auto emitter = Emitter({"NUMBER=0,3", "EMISSION_RANGE=0,1", shape, "WIDTH=0,30"});
        emitter->Update(kFrame);
        // The coordinates sum to zero while the emitter sits at (100, 100), so neither shape
        // places particles around the emitter.
        for (const EmitterParticle& particle : emitter->particles)
            EXPECT_EQ(particle.position.x + particle.position.y, 0.0f);
    }
}

TEST_F(ParticlesFXTest, DeltaAnglesAreEvenlySpaced) {
    auto emitter =
        Emitter({"NUMBER=0,8", "EMISSION_RANGE=0,1", "UseDeltaAngle=1", "START_DIRECTION=0,6.28"});
    emitter->Update(kFrame);
    ASSERT_EQ(emitter->particles.size(), 8u);
    for (size_t i = 0; i < 8; ++i) {
        const KS50::TVec2 d = emitter->particles[i].direction;
        // The step is 6.28 / 8 = 0.785, so particle i points at i * 0.785 radians; particle 2, for
        // example, points at 1.57, nearly along +y.
        const float expected = static_cast<float>(i) * 0.785f;
        EXPECT_NEAR(std::cos(expected), d.x, 1e-5f) << i;
        EXPECT_NEAR(std::sin(expected), d.y, 1e-5f) << i;
    }
    // The step is kept across a restart.
    emitter->Restart(0.0f, 0.0f);
    EXPECT_FLOAT_EQ(emitter->angleStep, 0.785f);
}

TEST_F(ParticlesFXTest, RandomDirectionZeroPointsUp) {
    auto emitter = Emitter({"NUMBER=0,4", "EMISSION_RANGE=0,1"});
    emitter->Update(kFrame);
    // Direction zero gives (0, -1), which is up when y grows downward.
    for (const EmitterParticle& particle : emitter->particles) {
        EXPECT_NEAR(particle.direction.x, 0.0f, 1e-6f);
        EXPECT_NEAR(particle.direction.y, -1.0f, 1e-6f);
    }
}

TEST_F(ParticlesFXTest, AngleTypeGivesRandomStartAnglesInsteadOfAngle) {
    auto fixed = Emitter({"NUMBER=0,10", "EMISSION_RANGE=0,1", "Angle=2"});
    fixed->Update(kFrame);
    for (const EmitterParticle& particle : fixed->particles)
        EXPECT_FLOAT_EQ(particle.angle, 2.0f);

    auto random = Emitter({"NUMBER=0,10", "EMISSION_RANGE=0,1", "Angle=2", "AngleType=1"});
    random->Update(kFrame);
    std::vector<float> angles;
    for (const EmitterParticle& particle : random->particles) {
        EXPECT_GE(particle.angle, 0.0f);
        EXPECT_LT(particle.angle, 6.28f);
        // AngleType=1 ignores Angle and draws each start angle from [0, 6.28). With the seeded
        // generator, the first and last angles differ.
        EXPECT_NE(particle.angle, 2.0f);
        angles.push_back(particle.angle);
    }
    EXPECT_NE(angles.front(), angles.back());
}

TEST_F(ParticlesFXTest, AlphaKeepsItsLowByteAndColourComesFromTheCurve) {
    auto emitter =
        Emitter({"NUMBER=0,1", "EMISSION_RANGE=0,1", "ALPHA=0,300", "COLOR=0,0xFF102030"});
    emitter->Update(kFrame);
    ASSERT_EQ(emitter->particles.size(), 1u);
    // ALPHA 300 is 0x12C, and only its low byte 0x2C becomes the alpha byte. The red, green and
    // blue bytes come from COLOR, whose own alpha byte 0xFF is dropped.
    EXPECT_EQ(emitter->particles[0].color.argb, 0x2C102030u);
}

TEST_F(ParticlesFXTest, DrawsTwicePerParticleUnlessIntenseIsOff) {
    struct Case {
        const char* intense;
        size_t drawsPerParticle;
    };
    // Shape=0 is a filler key that leaves Intense at its default, which is on. Per the settings
    // test, only the text 1 turns a flag on, so Intense=2 turns it off just as 0 does.
    for (const Case c : {Case{"Shape=0", 2}, Case{"Intense=0", 1}, Case{"Intense=2", 1}}) {
        SCOPED_TRACE(c.intense);
        auto emitter = Emitter({"NUMBER=0,3", "EMISSION_RANGE=0,1", "SIZE=0,2", "ALPHA=0,128",
                                "COLOR=0,0xFF00FF00", "TextRect=1,2,3,4", c.intense});
        auto texture = std::make_shared<testsupport::RecordingTexture>(8, 8);
        emitter->texture = texture;
        emitter->Update(kFrame);
        emitter->Draw();
        // Three particles give three draws, or six when each body draw is followed straight away
        // by its glow.
        ASSERT_EQ(texture->draws.size(), 3 * c.drawsPerParticle);
        const KS50::TDrawParams& body = texture->draws[0];
        EXPECT_EQ(body.blendMode, KS50::kBlendNormal);
        EXPECT_EQ(body.flags, KS50::TDrawParams::kSourceRect);
        // TextRect is x, y, width and height, drawn as left 1, top 2, right 1 + 3 and bottom 2 +
        // 4.
        EXPECT_EQ(body.source, (KS50::TRect{1, 2, 4, 6}));
        EXPECT_FLOAT_EQ(LinearScale(body), 2.0f);
        EXPECT_EQ(body.green, 1.0f);
        EXPECT_EQ(body.red, 0.0f);
        // The fourth channel is ALPHA scaled to 0..1: 128 / 255.
        EXPECT_FLOAT_EQ(body.fourth, 128.0f / 255.0f);
        EXPECT_EQ(body.transform[2].x, emitter->particles[0].position.x);
        if (c.drawsPerParticle == 1) continue;
        const KS50::TDrawParams& glow = texture->draws[1];
        EXPECT_EQ(glow.blendMode, KS50::kBlendAdditive);
        // The additive glow is drawn at 0.4 times SIZE, which is 0.8 for size 2, with red at full
        // where the body had none.
        EXPECT_FLOAT_EQ(LinearScale(glow), 0.8f);
        EXPECT_EQ(glow.red, 1.0f);
        EXPECT_FLOAT_EQ(glow.fourth, 128.0f / 255.0f);
        EXPECT_EQ(glow.source, body.source);
    }
}

TEST_F(ParticlesFXTest, DrawOrderPivotAndBlend) {
    auto emitter = Emitter({"NUMBER=0,2", "EMISSION_RANGE=0,1", "Intense=0", "DrawReverse=1",
                            "DrawAdditive=1", "PivotX=10", "SIZE=0,3"});
    auto texture = std::make_shared<testsupport::RecordingTexture>(8, 8);
    emitter->texture = texture;
    emitter->Update(kFrame);
    ASSERT_EQ(emitter->particles.size(), 2u);
    // Moving the second particle away from the first lets the two draws show which particle came
    // first.
    emitter->particles[1].position.x = 150.0f;
    emitter->Draw();
    ASSERT_EQ(texture->draws.size(), 2u);
    // DrawReverse draws the last particle first.
    EXPECT_EQ(texture->draws[0].transform[2].x, emitter->particles[1].position.x);
    EXPECT_EQ(texture->draws[1].transform[2].x, emitter->particles[0].position.x);
    // DrawAdditive switches the single body draw to additive blending, and PivotX sets the
    // pivot-offset flag.
    EXPECT_EQ(texture->draws[0].blendMode, KS50::kBlendAdditive);
    EXPECT_TRUE(texture->draws[0].flags & KS50::TDrawParams::kPivotOffset);
    // Angle 0: the offset is (PivotX, PivotY), scaled by the size.
    EXPECT_FLOAT_EQ(texture->draws[0].pivot.x, 30.0f);
    // With no PivotY key, the y offset comes out 0.
    EXPECT_FLOAT_EQ(texture->draws[0].pivot.y, 0.0f);

    // Without a texture, Draw records nothing.
    emitter->texture.reset();
    emitter->Draw();
    EXPECT_EQ(texture->draws.size(), 2u);
}

TEST_F(ParticlesFXTest, FinishesWhenTheCycleIsOverAndTheLastParticleHasDied) {
    auto emitter = std::make_unique<ParticlesFX>();
    emitter->Read(particletest::Section({"NUMBER=0,2", "EMISSION_RANGE=0,1", "LIFE=0,0.12"}));
    emitter->duration = 0.5f;
    int updates = 0;
    while (!emitter->IsFinished() && updates < 1000) {
        // over is taken before the update. IsFinished turns true on the update after the cycle has
        // run past duration with no particle left, not on the update that empties the list.
        const bool over = emitter->elapsed > emitter->duration && emitter->particles.empty();
        emitter->Update(0.05f);
        ++updates;
        EXPECT_EQ(emitter->IsFinished(), over) << updates;
    }
    // Pairs live three updates and are born at updates 1, 5 and 9; the cycle
    // is over from update 11 and the last pair dies in update 12.
    EXPECT_EQ(updates, 13);
    EXPECT_TRUE(emitter->particles.empty());
    // Finishing resets elapsed to 0, and one more update keeps the emitter finished.
    EXPECT_EQ(emitter->elapsed, 0.0f);
    emitter->Update(0.05f);
    EXPECT_TRUE(emitter->IsFinished());

    // With neverEnding set, 200 updates (10 s) never finish, and elapsed stays within one cycle
    // plus a step, so the cycle keeps starting over.
    emitter->settings.neverEnding = true;
    emitter->Restart(0.0f, 0.0f);
    for (int i = 0; i < 200; ++i)
        emitter->Update(0.05f);
    EXPECT_FALSE(emitter->IsFinished());
    EXPECT_LE(emitter->elapsed, 0.55f);
}

TEST_F(ParticlesFXTest, LivesOfZeroOrNoNumberEndAtOnce) {
    // A life of zero, NaN or below zero leaves no particle after an update. With a duration of
    // 0.1, the emitter then finishes within five updates of 0.05.
    for (const char* life : {"LIFE=0,0", "LIFE=0,nan", "LIFE=0,-1"}) {
        SCOPED_TRACE(life);
        auto emitter = std::make_unique<ParticlesFX>();
        emitter->Read(particletest::Section({"NUMBER=0,5", "EMISSION_RANGE=0,1", life}));
        emitter->duration = 0.1f;
        emitter->Update(0.05f);
        EXPECT_TRUE(emitter->particles.empty());
        for (int i = 0; i < 4; ++i)
            emitter->Update(0.05f);
        EXPECT_TRUE(emitter->IsFinished());
    }
}

TEST_F(ParticlesFXTest, LiveParticlesAreCappedWithOneLogLine) {
    const testsupport::TempFolder folder;
    // The log goes to a temporary folder and is closed, by passing nullptr, before the file is
    // read.
    KS50::OpenLog(folder.Path().c_str());
    auto emitter = Emitter({"NUMBER=0,1e12", "EMISSION_RANGE=0,1", "Image=sparks"});
    emitter->Update(kFrame);
    emitter->Update(kFrame);
    KS50::OpenLog(nullptr);
    EXPECT_EQ(emitter->particles.size(), static_cast<size_t>(ParticlesFX::kMaxParticles));
    const std::string log = folder.Read("logfile.txt");
    // 1e12 does not fit an int32_t. The request is reported as 2147483647, the largest int32_t
    // value, and the live count is held at kMaxParticles.
    const std::string line = "Particle emitter of \"sparks\" asks for 2147483647 particles";
    const size_t first = log.find(line);
    ASSERT_NE(first, std::string::npos) << log;
    // Both updates hit the cap, yet the message appears only once.
    EXPECT_EQ(log.find(line, first + 1), std::string::npos);
}

TEST_F(ParticlesFXTest, MoveStepsPerCallAlongDirectionWeightTangentAndDrift) {
    auto emitter =
        Emitter({"VELOCITY=0,2", "WEIGHT=0,0.5", "TANGENT_ACCEL=0,3", "MOTION_RAND=0,-4"});
    EmitterParticle particle;
    particle.life = 1.0f;
    particle.position = KS50::TVec2(110.0f, 100.0f); // right of the emitter
    particle.direction = KS50::TVec2(0.0f, -1.0f);
    emitter->particles.push_back(particle);
    // Move takes no time and advances one fixed step. Summing the parts gives x = 110 + 0.70711
    // and y = 100 - 2 + 0.5 + 3 + 0.70711 = 102.20711.
    emitter->Move();
    // Up 2, down 0.5, tangent (0, 3), drift (0.707, 0.707).
    EXPECT_NEAR(emitter->particles[0].position.x, 110.70711f, 1e-4f);
    EXPECT_NEAR(emitter->particles[0].position.y, 102.20711f, 1e-4f);
}

TEST_F(ParticlesFXTest, SetPositionMovesParticlesOnlyWhenAsked) {
    auto emitter = Emitter({"NUMBER=0,1", "EMISSION_RANGE=0,1"});
    emitter->Update(kFrame);
    // With false, only the emitter moves, from (100, 100) to (110, 90); the particle stays at
    // (100, 100).
    emitter->SetPosition(110.0f, 90.0f, false);
    EXPECT_EQ(emitter->particles[0].position.x, 100.0f);
    // With true, particles shift by the emitter's move, (10, 5), which takes the particle to (110,
    // 105).
    emitter->SetPosition(120.0f, 95.0f, true);
    EXPECT_EQ(emitter->particles[0].position.x, 110.0f);
    EXPECT_EQ(emitter->particles[0].position.y, 105.0f);
    // Restart empties the particle list and places the emitter.
    emitter->Restart(5.0f, 6.0f);
    EXPECT_TRUE(emitter->particles.empty());
    EXPECT_EQ(emitter->position.x, 5.0f);
}

TEST(EmitterSettingsTest, FlagsAreSetOnlyByOneAndTextRectStopsAtTheFirstBadNumber) {
    const struct {
        const char* text;
        int32_t rect[4];
    } rects[] = {{"1,2,3,4", {1, 2, 3, 4}},
                 {"5,6", {5, 6, 0, 0}},
                 {"7,x,9,9", {7, 0, 0, 0}},
                 {"", {0, 0, 0, 0}},
                 {" 8, 9,10,11", {8, 9, 10, 11}}};
    for (const auto& c : rects) {
        SCOPED_TRACE(c.text);
        // Starting from -1 shows that all four slots are written, with 0 from the first bad or
        // missing number on; leading spaces are accepted.
        int32_t rect[4] = {-1, -1, -1, -1};
        ParseTextRect(c.text, rect);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(rect[i], c.rect[i]);
    }
    const std::string text = particletest::IniText(
        {"[S]", "Intense=2", "FixSize=0", "NeverEnding=1", "DrawAdditive=true", "FramesCount=4"});
    IniFile_t file;
    file.Parse(text.data(), text.size(), true);
    EmitterSettings settings;
    settings.Read(file.GetSection("S"));
    // Only the text 1 sets a flag: Intense=2 and DrawAdditive=true leave theirs off, and FixSize=0
    // clears a flag that defaults on.
    EXPECT_FALSE(settings.intense);
    EXPECT_FALSE(settings.fixSize);
    EXPECT_TRUE(settings.neverEnding);
    EXPECT_FALSE(settings.drawAdditive);
    EXPECT_EQ(settings.framesCount, 4);
    EmitterSettings defaults;
    defaults.Read(IniSection());
    // An empty section keeps the defaults: intense and fixSize on, one frame, and no keys in the
    // NUMBER curve.
    EXPECT_TRUE(defaults.intense);
    EXPECT_TRUE(defaults.fixSize);
    EXPECT_EQ(defaults.framesCount, 1);
    EXPECT_EQ(defaults.number.KeyCount(), 0u);
}
