// A scene object's image, drawing, update, moves and upright hit tests, with
// recording textures in place of pictures.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/objects/object.h"
#include "game/presentation/drawobject.h"
#include "game/scenes/effector.h"
#include "game/objects/staticimage.h"
#include "tests/game/objects/objectrecorder.h"
#include "tests/game/picturefixture.h"

namespace {

// Each test registers its pictures with Picture before CreateSprite, because the sprite's image
// and bounds come from the picture found under imageName at that moment.
class ObjectDrawTest : public testsupport::PictureFixture {
protected:
    // An object at (x, y) showing the picture `name`.
    static std::unique_ptr<TObject> Shown(const std::string& name, int32_t x, int32_t y) {
        // Only the picture name and position are set. Every other field keeps TObject's defaults,
        // and tests change draw type, frames or flags on the returned object.
        auto object = std::make_unique<TObject>();
        object->imageName = name;
        object->x = x;
        object->y = y;
        return object;
    }
};

// Finishes on its second update; counts its draws.
struct ShortEffect : DrawObject {
    // Assigns finished from the count: the first call gives 1 >= 2, which is false, and the second
    // gives 2 >= 2, which is true. After that the owning object deletes the effect.
    bool Update(float) override { return finished = ++updates >= 2; }
    void Draw() override { ++draws; }
    int updates = 0, draws = 0;
};

struct CountingEffector : TEffector {
    void Update(float dt) override { seconds += dt; }
    float seconds = 0.0f;
};

} // namespace

TEST_F(ObjectDrawTest, CreateSpriteTakesTheBoundsFromThePicture) {
    Picture("pic", 40, 30);
    auto parent = Shown("pic", 10, 20);
    // Draw type 0 gives a centred image, while the children keep their default type and come out
    // placed by their corner.
    parent->drawType = 0;
    parent->children.push_back(Shown("pic", 1, 2));
    // This child's picture is not registered, so it still gets an image, but one of size 0.
    parent->children.push_back(Shown("missing", 3, 4));
    parent->CreateSprite();
    ASSERT_NE(parent->image, nullptr);
    EXPECT_TRUE(parent->image->centred) << "draw type 0";
    EXPECT_EQ(parent->image->x, 10.0f);
    EXPECT_EQ(parent->boundLeft, 10);
    EXPECT_EQ(parent->boundTop, 20);
    EXPECT_EQ(parent->GetWidth(), 40);
    EXPECT_EQ(parent->GetHeight(), 30);
    EXPECT_FALSE(parent->children[0]->image->centred);
    EXPECT_EQ(parent->children[0]->GetWidth(), 40);
    EXPECT_EQ(parent->children[1]->GetWidth(), 0) << "no picture, no size";
    ASSERT_NE(parent->children[1]->image, nullptr);

    // DrawTree refreshes each image from its object, and that refresh places by the corner, so
    // CreateSprite's centring lasts only until the first draw.
    parent->DrawTree();
    EXPECT_FALSE(parent->image->centred) << "the image refresh places the corner";
    parent->FreeSprite();
    EXPECT_EQ(parent->image, nullptr);
    EXPECT_EQ(parent->children[0]->image, nullptr);
}

TEST_F(ObjectDrawTest, TheImageRefreshCarriesTheObjectsLook) {
    Picture("strip", 64, 16);
    auto o = Shown("strip", 5, 6);
    o->frames = {{0, 0, 16, 16}, {16, 0, 32, 16}};
    o->animMode = TObject::kAnimLoop;
    o->currentFrame = 1;
    o->CreateSprite();
    // CreateSprite already selects currentFrame's rectangle. The rectangle holds left, top, right
    // and bottom, so frame 1 spans x 16 to 32 and its width is 32 - 16 = 16.
    EXPECT_EQ(o->image->draw.source, (KS50::TRect{16, 0, 32, 16}));
    EXPECT_EQ(o->GetWidth(), 64) << "the sprite's bounds are the texture's";
    o->alpha = 0.25f;
    o->angle = 0.5f;
    o->blendMode = 2;
    // A pivot of 3.9 comes back as 3.0, so the pivot is cut to a whole pixel on its way to the
    // image.
    o->pivotX = 3.9f;
    o->x = 50;
    o->DrawTree();
    EXPECT_EQ(o->GetWidth(), 16) << "the refresh's are the frame's";
    EXPECT_EQ(o->boundLeft, 50);
    EXPECT_EQ(o->image->alpha, 0.25f);
    EXPECT_EQ(o->image->angle, 0.5f);
    EXPECT_EQ(o->image->draw.blendMode, 2);
    EXPECT_EQ(o->image->draw.pivot.x, 3.0f);
    EXPECT_EQ(o->image->x, 50.0f);

    // Only x changes here, so bounds that stay at 50 show the refresh was skipped rather than
    // redone.
    o->dummy = true;
    o->x = 80;
    o->DrawTree();
    EXPECT_EQ(o->boundLeft, 50) << "a dummy's image is left alone";
}

TEST_F(ObjectDrawTest, AnInvisibleParentDrawsNoChild) {
    auto texture = Picture("pic", 8, 8);
    auto parent = Shown("pic", 0, 0);
    parent->children.push_back(Shown("pic", 0, 0));
    parent->CreateSprite();
    // The object owns the effect through reset. The raw pointer only reads the draw count, and it
    // stays valid because DrawSelf runs no Update that could delete the effect.
    auto* effect = new ShortEffect;
    parent->effect.reset(effect);

    parent->DrawSelf();
    // Parent and child share one texture, so its draw list counts both images: 2 after one
    // DrawSelf.
    EXPECT_EQ(texture->draws.size(), 2u);
    EXPECT_EQ(effect->draws, 1);
    parent->visible = false;
    // Hidden, the parent draws neither its image nor its child nor its effect, which is why the
    // effect's count is still 1 until the dummy draw makes it 2.
    parent->DrawSelf();
    EXPECT_EQ(texture->draws.size(), 2u);
    parent->visible = true;
    parent->dummy = true;
    parent->DrawSelf();
    EXPECT_EQ(texture->draws.size(), 3u) << "a dummy draws its effect and children only";
    EXPECT_EQ(effect->draws, 2);
}

TEST_F(ObjectDrawTest, AnimationStepsOneFramePerDelay) {
    struct Case {
        int32_t mode;
        int32_t steps;
        int32_t frame;
    };
    // Steps of 0.05 s with a delay of 0.1 s.
    const Case cases[] = {
        {TObject::kAnimOnce, 9, 3},  {TObject::kAnimOnce, 30, 3}, {TObject::kAnimLoop, 8, 0},
        {TObject::kAnimLoop, 10, 1}, {TObject::kAnimNone, 10, 0},
    };
    // Worked cases: 10 looping steps are 0.5 s, five frame steps over four frames, ending on frame
    // 1. Once-mode stops on the last frame, 3, however long it runs, and none never leaves 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.mode) + " " + std::to_string(c.steps));
        TObject o;
        o.frames.assign(4, KS50::TRect{0, 0, 8, 8});
        o.frameDelay = 0.1f;
        o.animMode = c.mode;
        for (int32_t step = 0; step < c.steps; ++step)
            o.Update(0.05f);
        EXPECT_EQ(o.currentFrame, c.frame);
    }
    TObject everyUpdate;
    everyUpdate.frames.assign(3, KS50::TRect{});
    everyUpdate.animMode = TObject::kAnimLoop;
    // No frameDelay is set here, so each of the two updates advances one frame, from 0 to 2.
    everyUpdate.Update(0.0f);
    everyUpdate.Update(0.0f);
    EXPECT_EQ(everyUpdate.currentFrame, 2) << "a delay of 0 steps every update";
}

TEST_F(ObjectDrawTest, UpdateRunsTheEffectChildrenExecuterAndEffector) {
    testsupport::CallLog log;
    testsupport::RecordingExecuter executer(log);
    CountingEffector effector;
    TObject o;
    o.executer = &executer;
    o.effector = &effector;
    o.children.push_back(std::make_unique<TObject>());
    // The child's click freeze counts down by the parent's dt: 1.0 - 0.25 - 0.25 = 0.5 after two
    // updates.
    o.children[0]->clickFreeze = 1.0f;
    o.effect = std::make_unique<ShortEffect>();
    // The first update leaves ShortEffect unfinished, so it is kept. Each update also logs one
    // executer call and passes dt to the effector, so two updates of 0.25 leave 0.5.
    o.Update(0.25f);
    EXPECT_NE(o.effect, nullptr);
    o.Update(0.25f);
    EXPECT_EQ(o.effect, nullptr) << "deleted once finished";
    EXPECT_EQ(o.children[0]->clickFreeze, 0.5f);
    EXPECT_EQ(log, (testsupport::CallLog{"exe update", "exe update"}));
    EXPECT_EQ(effector.seconds, 0.5f);
}

TEST_F(ObjectDrawTest, MoveByTakesImageBoundsAndChildrenAlong) {
    Picture("pic", 20, 10);
    auto o = Shown("pic", 5, 5);
    o->children.push_back(Shown("pic", 30, 40));
    o->CreateSprite();
    // MoveBy shifts x, the start position, the bounds and the image together, and moves the child
    // by the same 10, from 30 to 40.
    o->MoveBy(10, 0);
    EXPECT_EQ(o->x, 15);
    EXPECT_EQ(o->startX, 15);
    EXPECT_EQ(o->boundLeft, 15);
    EXPECT_EQ(o->image->x, 15.0f);
    EXPECT_EQ(o->children[0]->x, 40);
    EXPECT_EQ(o->children[0]->startY, 40);
    EXPECT_EQ(o->children[0]->boundLeft, 40);
    EXPECT_EQ(o->children[0]->image->x, 40.0f);
    // An object with no image is still moved: its bounds go from 0 to 4.
    TObject bare;
    bare.MoveBy(-3, 4);
    EXPECT_EQ(bare.boundTop, 4);
}

TEST_F(ObjectDrawTest, UprightHitsUseTheBoundsThenThePixelAlpha) {
    auto texture = Picture("pic", 4, 4);
    // Screen point (100 + x, 200 + y) reads pixel x + y * 4. The case names below give these two
    // pixels' alpha.
    texture->pixels[1 * 4 + 2] = KS50::TColor32(0x40FFFFFFu);
    texture->pixels[2 * 4 + 2] = KS50::TColor32(0x3EFFFFFFu);
    auto o = Shown("pic", 100, 200);
    // The threshold 63 lies between the two alphas, so the first pixel hits and the second misses.
    o->alphaThreshold = 63;
    o->CreateSprite();
    struct Case {
        const char* what;
        int32_t x, y;
        bool hit;
    };
    const Case cases[] = {
        {"alpha 64", 102, 201, true},
        {"alpha 62", 102, 202, false},
        {"transparent", 100, 200, false},
        {"outside", 104, 201, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(o->HitTest(c.x, c.y, true), c.hit);
        // GetLastHit, called here with (0, 0), returns the result of the HitTest just before it.
        EXPECT_EQ(o->GetLastHit(0, 0, true), c.hit);
    }
    // With threshold 0 only the 4 by 4 bounds decide: (100, 200) is inside, and (100, 204) is one
    // row below.
    o->alphaThreshold = 0;
    EXPECT_TRUE(o->HitTest(100, 200, true)) << "bounds only";
    EXPECT_FALSE(o->HitTest(100, 204, true));
    o->alpha = 0.0f;
    EXPECT_FALSE(o->HitTest(101, 201, true)) << "fully transparent";
    o->alpha = 1.0f;
    o->visible = false;
    o->checkOnlyBounds = true;
    EXPECT_FALSE(o->HitTest(101, 201, true)) << "the pixel test still wants it visible";
    o->visible = true;
    o->image.reset();
    o->alphaThreshold = 63;
    EXPECT_FALSE(o->HitTest(102, 201, true)) << "no image";
}

TEST_F(ObjectDrawTest, ATurnedObjectWithoutPictureIsNeverHit) {
    auto o = Shown("missing", 0, 0);
    o->angle = 0.5f;
    o->CreateSprite();
    // Turned and without a picture, the object misses even at its own position.
    EXPECT_FALSE(o->HitTest(0, 0, true));
    o->image.reset();
    EXPECT_FALSE(o->HitTestPixel(0, 0));
}
