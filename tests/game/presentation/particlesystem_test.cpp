/*
 * Exercises ParticleSystem. Load reads one INI file from memory, turns each section whose name
 * contains Item into an emitter and each one containing Line into a shape, and takes both in byte
 * order. It links emitters to shapes by LineIndex and applies Main's Time, X and Y. Restart and
 * Update then drive every emitter, with a trajectory shape moving the emitters it carries. The
 * fixture keeps one system and registers each file with the environment, so a later Load replaces
 * what the earlier one made.
 */
#include "game/presentation/particlesystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/game/presentation/particletestsupport.h"

namespace {

// Sixty updates per second, the step used for the demo runs.
constexpr float kFrame = 1.0f / 60.0f;

class ParticleSystemTest : public particletest::ParticleTest {
protected:
    ParticleSystem& Load(const std::vector<std::string>& lines) {
        environment.AddFile("particles/test.ini", lines);
        system.Load("particles/test.ini");
        return system;
    }
    // The emitters' image names in stored order, which follows the section order.
    std::vector<std::string> Images() const {
        std::vector<std::string> images;
        for (const auto& emitter : system.emitters)
            images.push_back(emitter->settings.image);
        return images;
    }
    // The index of the emitter's shape in the shape list; -1 for none.
    int ShapeIndex(size_t emitter) const {
        // Shapes are matched by pointer, since an emitter refers to its shape by plain pointer
        // into the owned list.
        for (size_t i = 0; i < system.shapes.size(); ++i)
            if (system.shapes[i].get() == system.emitters[emitter]->shape)
                return static_cast<int>(i);
        return -1;
    }

    ParticleSystem system;
};

// The longest life a particle of the emitter can get, sampled over its cycle.
float LongestLife(const ParticlesFX& emitter) {
    float longest = 0.0f;
    for (int i = 0; i <= 100; ++i) {
        // te runs from 0 to 1 in 101 samples. At each sample, life plus half of lifeVar is taken
        // as the longest pick, so a peak between samples can be missed.
        const float te = static_cast<float>(i) / 100.0f;
        longest = std::max(longest, emitter.settings.life.Evaluate(te) +
                                        emitter.settings.lifeVar.Evaluate(te) / 2.0f);
    }
    return longest;
}

} // namespace

TEST_F(ParticleSystemTest, SectionsGoInByteOrderWithTheirLineIndex) {
    Load({"[Main]",
          "Time=1.5",
          "X=7",
          "Y=8",
          "[Item1]",
          "Image=a",
          "LineIndex=2",
          "[Item10]",
          "Image=b",
          "LineIndex=0",
          "[Item2]",
          "Image=c",
          "LineIndex=1",
          "[Line10]",
          "Type=3",
          "Points=1;0;0,0,10,0",
          "[Line2]",
          "Type=2",
          "Points=1,400,300,200,150",
          "[Line3]",
          "Type=1",
          "Points=1,400,300,200,150"});
    // Byte order puts Item10 before Item2, so the images come out a, b, c.
    EXPECT_EQ(Images(), (std::vector<std::string>{"a", "b", "c"}));
    ASSERT_EQ(system.shapes.size(), 3u);
    EXPECT_NE(dynamic_cast<LineLines*>(system.shapes[0].get()), nullptr) << "Line10 comes first";
    EXPECT_NE(dynamic_cast<LineRect*>(system.shapes[1].get()), nullptr);
    EXPECT_NE(dynamic_cast<LineEllipse*>(system.shapes[2].get()), nullptr);
    // LineIndex counts in the sorted shape list Line10, Line2, Line3: Item1's 2 is Line3, Item10's
    // 0 is Line10, and Item2's 1 is Line2.
    EXPECT_EQ(ShapeIndex(0), 2);
    EXPECT_EQ(ShapeIndex(1), 0);
    EXPECT_EQ(ShapeIndex(2), 1);
    // Main's Time becomes the emitter's duration, and X and Y become its position.
    EXPECT_FLOAT_EQ(system.emitters[0]->duration, 1.5f);
    EXPECT_EQ(system.emitters[0]->position.x, 7.0f);
    EXPECT_EQ(system.emitters[0]->position.y, 8.0f);
}

TEST_F(ParticleSystemTest, NamesAreMatchedAnywhereAndShapesCountOnlyWhenMade) {
    Load({"[FireItem2]", "LineIndex=1", "[ItemLine]", "Type=0", "Points=1;0;0,0,5,5,9,0",
          "LineIndex=0", "[Line1]", "Type=7", "[Line2]", "Type=3", "Points=1;0", "[Line3]",
          "Type=3", "Points=1;0;1,2,3,4", "[item]", "[Main]", "Time=1"});
    // "FireItem2" and "ItemLine" are emitters; "item" is not.
    ASSERT_EQ(system.emitters.size(), 2u);
    // "ItemLine" is a curve too; Type 7 and the short "Points" make no shape.
    ASSERT_EQ(system.shapes.size(), 2u);
    // The shapes that were made, in byte order, are ItemLine, a curve, and Line3. Line1 and Line2
    // produce nothing and take no index.
    EXPECT_NE(dynamic_cast<LineCurve*>(system.shapes[0].get()), nullptr);
    EXPECT_NE(dynamic_cast<LineLines*>(system.shapes[1].get()), nullptr);
    // The emitters are FireItem2, then ItemLine. FireItem2's LineIndex 1 is Line3, and ItemLine's
    // 0 is its own curve.
    EXPECT_EQ(ShapeIndex(0), 1);
    EXPECT_EQ(ShapeIndex(1), 0);
}

TEST_F(ParticleSystemTest, DefaultsAndOutOfRangeLineIndex) {
    Load({"[Item]", "LineIndex=1", "Image=missing", "[Line]", "Type=3", "Points=1;0;0,0,9,9"});
    ASSERT_EQ(system.emitters.size(), 1u);
    ASSERT_EQ(system.shapes.size(), 1u);
    // With no Main section, the duration is 2. LineIndex 1 is past the only shape, so the emitter
    // gets none.
    EXPECT_FLOAT_EQ(system.emitters[0]->duration, 2.0f);
    EXPECT_EQ(system.emitters[0]->shape, nullptr);
}

TEST_F(ParticleSystemTest, MainAloneFinishesOnTheFirstUpdate) {
    Load({"[Main]", "Time=3"});
    EXPECT_TRUE(system.emitters.empty());
    // With no emitters, the first Update already reports done.
    EXPECT_TRUE(system.Update(kFrame));
    EXPECT_TRUE(system.IsFinished());

    // A missing file leaves the system as it was.
    ParticleSystem fresh;
    fresh.Load("particles/nothing-here.ini");
    EXPECT_TRUE(fresh.emitters.empty());
    EXPECT_FALSE(fresh.IsFinished());
    EXPECT_TRUE(fresh.Update(kFrame));
}

TEST_F(ParticleSystemTest, TexturesAndTheirSourceRectangles) {
    Load({"[Item1]", "Image=glow", "[Item2]", "Image=glow", "TextRect=1,2,3,4", "[Item3]",
          "Image=missing", "ShapeName=heart", "[Item4]", "ShapeName=star"});
    ASSERT_EQ(system.emitters.size(), 4u);
    EXPECT_TRUE(system.emitters[0]->texture);
    // Without TextRect, the rectangle's width and height come from the 32 by 16 recording texture;
    // with TextRect, they keep the given 3.
    EXPECT_EQ(system.emitters[0]->settings.textRect[2], 32);
    EXPECT_EQ(system.emitters[0]->settings.textRect[3], 16);
    EXPECT_EQ(system.emitters[1]->settings.textRect[2], 3);
    EXPECT_FALSE(system.emitters[2]->texture);
    // A name holding missing gets no texture, and its rectangle stays at 0.
    EXPECT_EQ(system.emitters[2]->settings.textRect[2], 0);
    // heart and star give two names.
    EXPECT_EQ(system.shapeNames.size(), 2u);
    EXPECT_FALSE(system.emitters[2]->shapeImage) << "nothing attaches an image to a name";

    // A second file replaces emitters and shapes; the names stay and grow.
    environment.AddFile("particles/other.ini", {"[Item]", "ShapeName=moon"});
    system.Load("particles/other.ini");
    EXPECT_EQ(system.emitters.size(), 1u);
    EXPECT_EQ(system.shapeNames.size(), 3u);
}

TEST_F(ParticleSystemTest, SharedShapeMovesOnceAndCarriesBothEmitters) {
    Load({"[Main]", "Time=1", "[Item1]", "LineIndex=0", "TRAJECTORY_SPEED=0,1", "NUMBER=0,1",
          "EMISSION_RANGE=0,1", "LIFE=0,5", "TrMoveItems=1", "[Item2]", "LineIndex=0",
          "TRAJECTORY_SPEED=0,1", "NUMBER=0,1", "EMISSION_RANGE=0,1", "LIFE=0,5", "[Line1]",
          "Type=3", "Points=9;0;0,0,100,0"});
    system.Restart(40.0f, 40.0f);
    system.Update(0.25f);
    // Both particles were born at the restart position; the shape then went to 0.25.
    LineBase& shape = *system.shapes[0];
    // t is 0.25 after one update of 0.25 at speed 1, not 0.5, even though two emitters share the
    // shape.
    EXPECT_EQ(shape.t, 0.25f);
    EXPECT_EQ(shape.speed, 1.0f) << "the emitter's speed replaces the file's";
    for (const auto& emitter : system.emitters) {
        // At t = 0.25 along the line from (0, 0) to (100, 0), both emitters sit at (25, 0).
        EXPECT_EQ(emitter->position.x, 25.0f);
        EXPECT_EQ(emitter->position.y, 0.0f);
    }
    // Only the emitter that drags its particles moved them (then each moved up by 0).
    EXPECT_EQ(system.emitters[0]->particles[0].position.x, 25.0f);
    // TrMoveItems shifted the first emitter's particle by the emitter's move, from 40 to 25, while
    // the second particle kept x 40.
    EXPECT_EQ(system.emitters[1]->particles[0].position.x, 40.0f);
}

TEST_F(ParticleSystemTest, WithoutTrajectorySpeedTheShapeStaysAtItsStart) {
    const struct {
        const char* type;
        const char* points;
        int32_t x, y;
    } cases[] = {{"Type=3", "Points=1;0;50,60,100,0", 50, 60},
                 {"Type=2", "Points=1,400,300,200,150", 300, 225},
                 {"Type=0", "Points=1;0;5,6,50,0,100,40", 5, 6},
                 {"Type=1", "Points=1,400,300,200,150", 300, 300}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // Each case reloads the fixture's single system, replacing the previous case's emitter and
        // shape.
        Load({"[Main]", "Time=1", "[Item]", "LineIndex=0", "[Line]", c.type, c.points});
        system.Restart(0.0f, 0.0f);
        for (int i = 0; i < 10; ++i)
            system.Update(0.05f);
        const ParticlesFX& emitter = *system.emitters[0];
        // After ten updates without TRAJECTORY_SPEED, each emitter sits at the start point listed
        // for its shape type.
        EXPECT_EQ(emitter.position.x, static_cast<float>(c.x));
        EXPECT_EQ(emitter.position.y, static_cast<float>(c.y));
    }
}

TEST_F(ParticleSystemTest, DemoFilesDrawAndFinishWithinTheirTimeAndLongestLife) {
    for (const char* name : {"particles/doneitemstrawberry.ini", "particles/flashfxred.ini",
                             "particles/flashfxblue.ini", "particles/flashfxgreen.ini",
                             "particles/flashfxyellow.ini"}) {
        SCOPED_TRACE(name);
        // Reads the file from the source tree's assets folder into memory.
        environment.AddDemoFile(name);
        ParticleSystem demo;
        demo.Load(name);
        ASSERT_FALSE(demo.emitters.empty());
        float longest = 0.0f;
        for (const auto& emitter : demo.emitters) {
            ASSERT_TRUE(emitter->texture) << emitter->settings.image;
            longest = std::max(longest, LongestLife(*emitter));
        }
        demo.Restart(512.0f, 384.0f);
        // Textures is shared by every file in the loop and cleared only with the environment, so
        // the earlier files' draws are counted first and left out of the comparison.
        size_t drawsBefore = 0;
        for (const auto& [textureName, texture] : particletest::Textures())
            drawsBefore += texture->draws.size();
        float elapsed = 0.0f;
        // Update returns true once done; elapsed counts only the updates that did not finish,
        // capped at 10 s.
        while (!demo.Update(kFrame) && elapsed < 10.0f) {
            demo.Draw();
            elapsed += kFrame;
        }
        size_t draws = 0;
        for (const auto& [textureName, texture] : particletest::Textures())
            draws += texture->draws.size();
        EXPECT_GT(draws, drawsBefore);
        // The run must outlast Main's Time and end within that time plus the longest life and two
        // frames.
        EXPECT_GT(elapsed, demo.time);
        EXPECT_LE(elapsed, demo.time + longest + 2 * kFrame);
    }
}
