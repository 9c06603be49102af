/*
 * Tests TFaderShadow, a screen cover that rises, reports its midpoint, falls, pauses and then
 * reports its end. The tests also check how the fader and TShadow stretch their picture over the
 * screen. SetUp installs texture makers that log each name looked up and return the one recording
 * texture g_shadow, or an empty reference once a test has reset it. Run attaches an EventLog,
 * starts the fader and notes the event heard after each update, giving a timeline that can be
 * compared directly.
 */
#include "game/ui/fader.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/presentation/shadow.h"
#include "tests/support/recordingtexture.h"

using KS50::KString;
using KS50::TTextureRef;
using testsupport::RecordingTexture;

namespace {

std::shared_ptr<RecordingTexture> g_shadow; // the picture, when the test gives one
// Every texture name the makers are asked for, in order; cleared in SetUp.
std::vector<std::string> g_lookups;

// EventLog notes start, middle and end as plain words, in the order the fader calls them.
struct EventLog : TFaderListener {
    void OnFaderStart(TFader*) override { events.push_back("start"); }
    void OnFaderMiddle(TFader*) override { events.push_back("middle"); }
    void OnFaderEnd(TFader*) override { events.push_back("end"); }
    std::vector<std::string> events;
};

class FaderTest : public testing::Test {
protected:
    void SetUp() override {
        g_lookups.clear();
        g_shadow = std::make_shared<RecordingTexture>(1024, 768);
        TImageTextureMakers makers;
        // The lambda returns g_shadow as it is at call time, so a reset pointer makes the fader
        // load no picture.
        makers.get = [](const KString& name) -> TTextureRef {
            g_lookups.emplace_back(name.CStr());
            return g_shadow;
        };
        makers.getWithMask = [](const KString&, const KString&) { return TTextureRef(); };
        SetImageTextureMakers(makers);
    }
    void TearDown() override {
        // Default makers are restored so that later tests do not reach this fixture's globals.
        SetImageTextureMakers(TImageTextureMakers());
        g_shadow.reset();
    }
    // The event heard after each update of dt, "" for none, until the end.
    static std::vector<std::string> Run(TFaderShadow& fader, float dt, int updates) {
        EventLog log;
        fader.m_listener = &log;
        fader.Start();
        std::vector<std::string> heard;
        for (int i = 0; i < updates; ++i) {
            const size_t before = log.events.size();
            fader.Update(dt);
            // Only the last event of an update is kept, and an update that fires none records "".
            heard.push_back(log.events.size() > before ? log.events.back() : "");
        }
        return heard;
    }
};

} // namespace

TEST_F(FaderTest, MidpointAtHalfASecondAndEndAfterThePause) {
    TFaderShadow fader;
    // Constructing the fader looks up its picture exactly once.
    EXPECT_EQ(g_lookups, std::vector<std::string>{"textures/gui/sh1"});
    // 0.125 s steps: midpoint at 0.5 s (4th), end at 1.25 s, the first at or after 1.2 s.
    const std::vector<std::string> heard = Run(fader, 0.125f, 11);
    // The midpoint comes on the 4th step (0.5 s) and the end on the 10th (1.25 s). The update
    // after that is silent, and the fader is Idle again.
    const std::vector<std::string> expected = {"", "", "", "middle", "", "", "", "", "", "end", ""};
    EXPECT_EQ(heard, expected);
    EXPECT_EQ(fader.m_state, TFaderShadow::Idle);
}

TEST_F(FaderTest, OneStateStepPerUpdate) {
    TFaderShadow fader;
    // Even a 0.7 s step, longer than each phase, advances only one state per update, so the end
    // comes on the third update. With no pause, the uncover and the end happen in the same update.
    EXPECT_EQ(Run(fader, 0.7f, 4), (std::vector<std::string>{"middle", "", "end", ""}))
        << "the cover ends in the first update, the uncover in the second, the pause in the third";
    TFaderShadow quick;
    quick.m_pauseTime = 0.0f;
    EXPECT_EQ(Run(quick, 0.7f, 2), (std::vector<std::string>{"middle", "end"}));
}

TEST_F(FaderTest, TheCoverFollowsTheTween) {
    TFaderShadow fader;
    fader.Draw();
    // The first Draw comes before Start, while alpha is 0, so nothing is recorded.
    EXPECT_TRUE(g_shadow->draws.empty()) << "nothing shows before a start: alpha 0 is not drawn";
    EventLog log;
    fader.m_listener = &log;
    fader.Start();
    EXPECT_EQ(log.events, std::vector<std::string>{"start"});
    // The cover reaches alpha 1 in 0.5 s, so 0.25 s gives 0.5. After the midpoint, a further 0.125
    // s of uncovering takes alpha from 1 to 0.75.
    fader.Update(0.25f);
    fader.Draw();
    EXPECT_FLOAT_EQ(g_shadow->draws.back().alpha, 0.5f);
    fader.Update(0.25f);
    fader.Update(0.125f);
    fader.Draw();
    EXPECT_FLOAT_EQ(g_shadow->draws.back().alpha, 0.75f) << "uncovering";
    EXPECT_FLOAT_EQ(g_shadow->draws.back().transform[2].x, 0.0f) << "at the top-left corner";
}

TEST_F(FaderTest, WithoutThePictureTheTimingIsTheSame) {
    TFaderShadow withPicture;
    // The timeline is taken with a picture first and then compared with one taken without any.
    const std::vector<std::string> expected = Run(withPicture, 0.125f, 11);
    g_shadow.reset();
    TFaderShadow without;
    EXPECT_EQ(Run(without, 0.125f, 11), expected);
    without.Draw(); // nothing to draw with, and no harm
    EXPECT_FALSE(without.m_image.GetTexture());
}

TEST_F(FaderTest, LoadImageLoadsThePictureAgain) {
    TFaderShadow fader;
    g_lookups.clear();
    // LoadImage repeats the lookup of the same name.
    fader.LoadImage();
    EXPECT_EQ(g_lookups, std::vector<std::string>{"textures/gui/sh1"});
}

// The fader and the dialog shadow stretch their picture over the 1024 by 768
// screen: a full-screen picture stays as it is, a small one is scaled up.
TEST_F(FaderTest, TheVeilCoversTheScreenWhateverThePictureSize) {
    // The scale is 1024 / width across and 768 / height down. For example, 128 by 32 gives 8 and
    // 24.
    const struct {
        int32_t width, height;
        float scaleX, scaleY;
    } cases[] = {{1024, 768, 1.0f, 1.0f}, {64, 48, 16.0f, 16.0f}, {128, 32, 8.0f, 24.0f}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        g_shadow = std::make_shared<RecordingTexture>(c.width, c.height);
        TFaderShadow fader;
        fader.Start();
        fader.Update(0.25f);
        fader.Draw();
        TShadow shadow;
        shadow.FadeIn(0.6f);
        shadow.Update(0.25f);
        shadow.Draw();
        // Every name resolves to g_shadow, so both the fader's and the shadow's draws land on the
        // same texture.
        ASSERT_EQ(g_shadow->draws.size(), 2u);
        for (const KS50::TDrawParams& draw : g_shadow->draws) {
            EXPECT_FLOAT_EQ(draw.transform[0].x, c.scaleX);
            EXPECT_FLOAT_EQ(draw.transform[1].y, c.scaleY);
            EXPECT_FLOAT_EQ(draw.transform[2].x, 0.0f) << "from the top-left corner";
            EXPECT_FLOAT_EQ(draw.transform[2].y, 0.0f);
        }
    }
}
