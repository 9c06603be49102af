#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/frame/framepicture.h"

namespace {

using platform::CallKey;
using platform::FramePicture;

// Writes down what the picture asks of it; asked for parts, it answers
// `parts`, or that it cannot tell them.
struct Holder : platform::FrameHolder {
    void DrawHeld() override { asked.push_back("draw"); }
    void DropHeld() override { asked.push_back("drop"); }
    bool DrawHeldParts(std::vector<platform::FramePart>& drawn) override {
        asked.push_back("parts");
        drawn = parts;
        return canTell;
    }
    std::vector<std::string> asked;
    std::vector<platform::FramePart> parts;
    bool canTell = true;
};

// A call that sets a state and draws a quad whose last vertex varies.
CallKey Call(int32_t state, uint32_t vertex) {
    const uint32_t quad[] = {1, 2, 3, vertex};
    CallKey key(state);
    key.AddBytes(quad, sizeof quad);
    return key;
}

class FramePictureTest : public ::testing::Test {
protected:
    // One frame of calls; whether it repeated the last frame.
    bool Frame(const std::vector<std::pair<int32_t, uint32_t>>& calls) {
        picture.BeginFrame();
        for (const auto& [state, vertex] : calls)
            picture.NoteCall(Call(state, vertex));
        return picture.EndFrame();
    }

    FramePicture picture;
};

TEST_F(FramePictureTest, AFrameIsTheSameOnlyWhenItsCallsAndContentAreUnchanged) {
    EXPECT_FALSE(Frame({{7, 4}})); // the first frame is always new
    EXPECT_TRUE(Frame({{7, 4}}));
    EXPECT_FALSE(Frame({{7, 5}})); // one vertex moved
    EXPECT_FALSE(Frame({{7, 4}}));
    EXPECT_FALSE(Frame({{8, 4}})); // one state differs
    EXPECT_TRUE(Frame({{8, 4}}));
    picture.NoteChanged(); // a texture was filled again behind its handle
    EXPECT_FALSE(Frame({{8, 4}}));
    EXPECT_TRUE(Frame({{8, 4}}));
    EXPECT_FALSE(Frame({{8, 4}, {9, 4}})); // one call more
    EXPECT_TRUE(Frame({{8, 4}, {9, 4}}));
    EXPECT_FALSE(Frame({{9, 4}, {8, 4}})); // the same calls in another order
    EXPECT_FALSE(Frame({{9, 4}}));         // one call fewer
    EXPECT_TRUE(Frame({{9, 4}}));
    EXPECT_FALSE(Frame({})); // nothing drawn at all
    EXPECT_TRUE(Frame({}));
}

// The device holds a call back only while everything before it repeated the
// last frame; after the first call that differs, none is held.
TEST_F(FramePictureTest, AFrameRepeatsUntilItsFirstDifferentCall) {
    Frame({{1, 0}, {2, 0}, {3, 0}});
    picture.BeginFrame();
    EXPECT_TRUE(picture.NoteCall(Call(1, 0)));
    EXPECT_EQ(picture.GetCallIndex(), 0u);
    EXPECT_FALSE(picture.NoteCall(Call(5, 0)));
    EXPECT_FALSE(picture.NoteCall(Call(3, 0)))
        << "the same call as before, but after one that differed";
    EXPECT_EQ(picture.GetCallIndex(), 2u);
    EXPECT_FALSE(picture.EndFrame());
    EXPECT_TRUE(Frame({{1, 0}, {5, 0}, {3, 0}})) << "the frame that differed is the last one now";
}

TEST_F(FramePictureTest, TheHolderDropsARepeatedFrameAndDrawsAnyOther) {
    Holder holder;
    picture.SetHolder(&holder);
    Frame({{1, 0}});
    Frame({{1, 0}});
    Frame({{1, 1}});
    picture.BeginFrame();
    picture.NoteChanged(); // an expose during the frame
    EXPECT_FALSE(picture.EndFrame());
    EXPECT_EQ(holder.asked, (std::vector<std::string>{"draw", "drop", "draw", "draw"}));
    picture.SetHolder(nullptr);
}

// A texture filled after a call of the open frame may have been drawn as it
// was before; the next frame draws it as it is now.
TEST_F(FramePictureTest, ATextureRefilledAfterTheFramesFirstCallMakesTheNextFrameNewToo) {
    Frame({{1, 0}});
    picture.BeginFrame();
    picture.NoteRefilled(); // before any call: this frame draws the new content
    picture.NoteCall(Call(1, 0));
    EXPECT_FALSE(picture.EndFrame());
    EXPECT_TRUE(Frame({{1, 0}}));
    picture.BeginFrame();
    picture.NoteCall(Call(1, 0));
    picture.NoteRefilled();
    EXPECT_FALSE(picture.EndFrame());
    EXPECT_FALSE(Frame({{1, 0}})) << "drawn with the content as it is now";
    EXPECT_TRUE(Frame({{1, 0}}));
}

// Parts are asked for only where the screen shows them and shows the last
// frame as its calls drew it; a frame whose parts change nothing shows the
// last picture.
TEST_F(FramePictureTest, TheHolderDrawsPartsWhereTheScreenShowsThem) {
    Holder holder;
    picture.SetHolder(&holder);
    Frame({{1, 0}});
    EXPECT_FALSE(Frame({{1, 1}})) << "parts not shown";
    picture.SetPartsShown(true);
    holder.parts = {{1, 2, 3, 4}};
    EXPECT_FALSE(Frame({{1, 2}}));
    EXPECT_EQ(picture.GetParts(), holder.parts);
    holder.parts.clear();
    EXPECT_TRUE(Frame({{1, 3}})) << "no pixel changed";
    holder.canTell = false;
    EXPECT_FALSE(Frame({{1, 4}}));
    EXPECT_TRUE(picture.GetParts().empty());
    holder.canTell = true;
    picture.BeginFrame();
    picture.NoteCall(Call(1, 5));
    picture.NoteChanged(); // a texture filled again in the frame
    EXPECT_FALSE(picture.EndFrame());
    EXPECT_FALSE(Frame({{1, 6}})) << "the frame after one that changed is drawn whole too";
    EXPECT_EQ(holder.asked, (std::vector<std::string>{"draw", "draw", "parts", "parts", "parts",
                                                      "draw", "draw", "draw"}));
    picture.SetPartsShown(false);
    picture.SetHolder(nullptr);
}

TEST_F(FramePictureTest, CallsOutsideAFrameMakeTheNextFrameNew) {
    EXPECT_FALSE(picture.EndFrame()) << "no frame is open";
    Frame({{1, 0}});
    EXPECT_TRUE(Frame({{1, 0}}));
    EXPECT_FALSE(picture.NoteCall(Call(2, 0)));
    EXPECT_FALSE(picture.IsOpen());
    EXPECT_FALSE(Frame({{1, 0}}));
    EXPECT_TRUE(Frame({{1, 0}}));
}

} // namespace
