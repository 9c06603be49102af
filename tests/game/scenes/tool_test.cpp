/*
 * Tests TTool: loading it from XML, choosing its id between its own data and its sub-tools, saving
 * and loading its state as XML and as binary, its power ramp, and the scene tool list filled by
 * LoadTools. LoadTool parses a string into a fresh tool from the root element. The list fixture
 * clears the process-wide Tools() before and after each test, because LoadTools appends to it.
 */
#include "game/scenes/tool.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <memory>
#include <string>

#include "game/support/basebuffer.h"

namespace {

// A brush with two sub-tools: red sets pictures and points, and blue sets only a param. This lets
// the tests tell parent values from each sub-tool's values.
constexpr const char* kTwoSubTools = R"(
    <tool id="brush" maxclicks="3" power="2.5" powertime="1" img="brush" imginv="inv" hx="4" hy="5"
          param2="p">
      <tool id="red" img="red" imgfly="flyred" hx="1" hy="2" handx="3" handy="4"/>
      <tool id="blue" param1="b1"/>
    </tool>)";

std::unique_ptr<TTool> LoadTool(const char* xml) {
    TiXmlDocument document;
    document.Parse(xml);
    auto tool = std::make_unique<TTool>();
    tool->LoadFromXml(document.RootElement());
    return tool;
}

class ToolsListTest : public testing::Test {
protected:
    void SetUp() override { Tools().clear(); }
    void TearDown() override { Tools().clear(); }
};

} // namespace

TEST(ToolTest, LoadsItsOwnAttributesThenTheSubTools) {
    const auto tool = LoadTool(kTwoSubTools);
    EXPECT_EQ(tool->id, "brush");
    EXPECT_EQ(tool->own.id, "brush");
    EXPECT_EQ(tool->own.param2, "p");
    EXPECT_EQ(tool->maxClicks, 3);
    EXPECT_TRUE(tool->scaling);
    EXPECT_FLOAT_EQ(tool->power.value, 2.5f);
    EXPECT_FLOAT_EQ(tool->powerTime, 1.0f);
    // Picture names take the textures/ prefix.
    EXPECT_EQ(tool->imageName, "textures/brush");
    EXPECT_EQ(tool->inventoryImageNames, std::vector<std::string>{"textures/inv"});
    // Only red has imgfly, so there is one fly name and one fly picture.
    EXPECT_EQ(tool->flyImageNames, std::vector<std::string>{"textures/flyred"});
    EXPECT_EQ(tool->flyImages.size(), 1u);
    EXPECT_EQ(tool->inventoryImages.size(), 1u);
    // Points list the parent first, then each sub-tool in order. A sub-tool without hx, hy or
    // handx, handy gets 0,0.
    EXPECT_EQ(tool->hotSpots, (std::vector<TTool::Point>{{4, 5}, {1, 2}, {0, 0}}));
    EXPECT_EQ(tool->handOffsets, (std::vector<TTool::Point>{{0, 0}, {3, 4}, {0, 0}}));
    ASSERT_EQ(tool->subTools.size(), 2u);
    EXPECT_EQ(tool->subTools[0].imageName, "textures/red");
    EXPECT_EQ(tool->subTools[1].param1, "b1");
    EXPECT_EQ(tool->hotSpotX, 0) << "the point offset is not a hot spot";
}

TEST(ToolTest, TheIdIsTheCurrentSubToolsUnlessItsOwnIsChosen) {
    auto tool = LoadTool(kTwoSubTools);
    // With sub-tools, and the own id not chosen, GetId returns the id of currentSubTool, which
    // starts at 0.
    EXPECT_EQ(tool->GetId(), "red");
    tool->currentSubTool = 1;
    EXPECT_EQ(tool->GetId(), "blue");
    tool->currentSubTool = 7; // from a damaged saved state
    // An index outside the sub-tools falls back to the tool's own id.
    EXPECT_EQ(tool->GetId(), "brush");
    tool->currentSubTool = 0;
    TiXmlDocument state;
    state.Parse(R"(<t c="true"/>)");
    // A state of c="true" chooses the own id.
    tool->LoadXmlState(state.RootElement());
    EXPECT_EQ(tool->GetId(), "brush");
    // A tool without sub-tools returns its own id.
    EXPECT_EQ(LoadTool(R"(<tool id="plain"/>)")->GetId(), "plain");
}

TEST(ToolTest, StatesRoundTrip) {
    auto saved = LoadTool(kTwoSubTools);
    saved->currentIsOwn = true;
    saved->currentSubTool = 1;
    saved->subTools[1].available = true;

    TiXmlElement element("t");
    // The XML state keeps the own choice, the sub-tool index and each sub-tool's available flag.
    saved->SaveXmlState(&element);
    auto fromXml = LoadTool(kTwoSubTools);
    fromXml->LoadXmlState(&element);
    EXPECT_TRUE(fromXml->currentIsOwn);
    EXPECT_EQ(fromXml->currentSubTool, 1);
    EXPECT_FALSE(fromXml->subTools[0].available);
    EXPECT_TRUE(fromXml->subTools[1].available);

    TBufferBin buffer;
    saved->SaveState(buffer);
    auto fromBuffer = LoadTool(kTwoSubTools);
    // The binary state restores the same choice of own id and sub-tool index.
    fromBuffer->LoadState(buffer);
    EXPECT_TRUE(fromBuffer->currentIsOwn);
    EXPECT_EQ(fromBuffer->currentSubTool, 1);

    TiXmlElement empty("t");
    fromXml->LoadXmlState(&empty);
    EXPECT_TRUE(fromXml->currentIsOwn) << "absent values keep the current ones";
    EXPECT_TRUE(fromXml->subTools[1].available);
}

TEST(ToolTest, PowerRunsTowardZeroOrFromZero) {
    struct Case {
        float start;
        float afterHalf, afterWhole;
    };
    // With powertime 2, a start of 4 falls linearly to 2 after 1 s and to 0 after 2 s. A start of
    // -2 returns 0 and runs to -1, then to -2. A start of 0 stays at 0.
    const Case cases[] = {{-2.0f, -1.0f, -2.0f}, {4.0f, 2.0f, 0.0f}, {0.0f, 0.0f, 0.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        auto tool = LoadTool(R"(<tool id="t" powertime="2"/>)");
        EXPECT_EQ(tool->StartPower(c.start), c.start > 0.0f ? c.start : 0.0f);
        tool->Update(1.0f);
        EXPECT_FLOAT_EQ(tool->power.value, c.afterHalf);
        tool->Update(1.0f);
        EXPECT_FLOAT_EQ(tool->power.value, c.afterWhole);
        EXPECT_TRUE(tool->power.finished);
    }
    auto tool = LoadTool(R"(<tool id="t" effect="sparks"/>)");
    tool->StartPower(1.0f);
    EXPECT_EQ(tool->effect, nullptr) << "no tool effect is registered";
    // Releasing the tool drops its power to 0.
    tool->Release();
    EXPECT_EQ(tool->power.value, 0.0f);
}

TEST_F(ToolsListTest, EveryToolElementMakesAPlainToolFromTheScene) {
    TiXmlDocument document;
    document.Parse(R"(<scene><tools><tool id="a" type="magic"/><other id="x"/>
                      <tool id="b" type="brush"/></tools></scene>)");
    LoadTools(document.RootElement());
    // Loading the same scene twice appends, giving four tools. Non-tool elements are skipped, and
    // the type attribute does not change the class that is made.
    LoadTools(document.RootElement());
    ASSERT_EQ(Tools().size(), 4u) << "loading the scene again appends another set";
    EXPECT_EQ(Tools()[0]->id, "a");
    EXPECT_EQ(Tools()[1]->id, "b");
    for (const auto& tool : Tools())
        EXPECT_TRUE(tool->fromScene);
    TiXmlDocument none;
    none.Parse("<scene/>");
    // A scene without tools leaves the list unchanged.
    LoadTools(none.RootElement());
    EXPECT_EQ(Tools().size(), 4u);
}
