// COLLADA sources: arrays, accessors and the list and matrix readers.

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>
#include <vector>

#include "engine/core/daesources.h"
#include "tests/engine/core/core3dfixture.h"

using namespace KS50;

namespace {

// Reads each "source" of the text in order into one library.
struct SourceReader {
    // The text is wrapped in one mesh element so that several sibling sources parse as a single
    // document; ReadSource's answer for each source is pushed in document order, so results lines
    // up one to one with the sources as written.
    explicit SourceReader(const std::string& xml) {
        document.Parse(("<mesh>" + xml + "</mesh>").c_str());
        EXPECT_FALSE(document.Error()) << document.ErrorDesc();
        for (const TiXmlElement* source = document.RootElement()->FirstChildElement("source");
             source; source = source->NextSiblingElement("source"))
            results.push_back(library.ReadSource(*source));
    }
    TiXmlDocument document;
    // One library takes every source in turn, so a later source can reach arrays that earlier ones
    // left in it, which the self-naming cases below rely on.
    TDaeSourceLibrary library;
    std::vector<bool> results;
};

// The float_array gets the id with "-array" appended, and its count attribute is written as given,
// so a test can make it disagree with the number of values actually in the text.
std::string FloatSource(const std::string& id, const std::string& values, int count,
                        const std::string& accessor) {
    return "<source id=\"" + id + "\"><float_array id=\"" + id + "-array\" count=\"" +
           std::to_string(count) + "\">" + values + "</float_array><technique_common>" + accessor +
           "</technique_common></source>";
}

// Extra is pasted raw inside the opening accessor tag, so it must carry its own leading space, as
// in " stride=\"3\"".
std::string Xyz(const std::string& source, int count, const std::string& extra = "") {
    return "<accessor source=\"#" + source + "\" count=\"" + std::to_string(count) + "\"" + extra +
           "><param name=\"X\" type=\"float\"/><param name=\"Y\" type=\"float\"/>"
           "<param name=\"Z\" type=\"float\"/></accessor>";
}

// Flattens elements 0 to elements-1, each over its GetValueCount() value offsets; with three X Y Z
// params and two elements that is six values, element 0's three first.
template <class T> std::vector<T> Values(const TDaeAccessor<T>& accessor, int elements) {
    std::vector<T> values;
    for (int i = 0; i < elements; ++i)
        for (int k = 0; k < accessor.GetValueCount(); ++k)
            values.push_back(accessor.Get(i, k));
    return values;
}

} // namespace

TEST(DaeSources, FloatArraysAreReadUnscaledAndAnyBlankPartsValues) {
    // Spaces, a newline, a tab, a CRLF and a double space all separate values alike, and no scale
    // is involved, so the six numbers come back exactly as written.
    SourceReader reader(
        FloatSource("p", "1 2\n3\t4\r\n5  6", 6, Xyz("p-array", 2, " stride=\"3\"")));
    ASSERT_EQ(reader.results, std::vector<bool>{true});
    const TDaeFloatAccessor* positions = reader.library.FindFloatAccessor("p");
    ASSERT_TRUE(positions);
    EXPECT_EQ(Values(*positions, 2), (std::vector<float>{1, 2, 3, 4, 5, 6}));
    // Outside the array or the params: 0.
    EXPECT_EQ(positions->Get(2, 0), 0.0f);
    // With three params, offset 3 lies past the last param, and element -1 lies before the array.
    EXPECT_EQ(positions->Get(-1, 0), 0.0f);
    EXPECT_EQ(positions->Get(0, 3), 0.0f);
}

// Each row checks elements 0 and 1; for example with stride 3 and params (unnamed, Y, Z) the
// readable offsets are 1 and 2, giving 2 3 for element 0 and 5 6 for element 1, while a FLOAT3
// param spans offsets 0 to 2 and W takes offset 3, so all eight values are read.
TEST(DaeSources, AccessorsAsATable) {
    struct Case {
        const char* name;
        std::string xml;
        std::vector<float> expected; // element 0 then 1 over the value offsets
    } cases[] = {
        {"stride 0 reads as 1",
         FloatSource("s", "7 8 9", 3,
                     "<accessor source=\"#s-array\" count=\"3\" stride=\"0\">"
                     "<param name=\"V\" type=\"float\"/></accessor>"),
         {7, 8}},
        {"an unnamed first param is skipped",
         FloatSource("s", "1 2 3 4 5 6", 6,
                     "<accessor source=\"#s-array\" count=\"2\" stride=\"3\">"
                     "<param type=\"float\"/><param name=\"Y\" type=\"float\"/>"
                     "<param name=\"Z\" type=\"float\"/></accessor>"),
         {2, 3, 5, 6}},
        {"FLOAT3 in capitals counts 3",
         FloatSource("s", "1 2 3 4 5 6 7 8", 8,
                     "<accessor source=\"#s-array\" count=\"2\" stride=\"4\">"
                     "<param name=\"P\" type=\"FLOAT3\"/><param name=\"W\" type=\"float\"/>"
                     "</accessor>"),
         {1, 2, 3, 4, 5, 6, 7, 8}},
        {"an unknown type counts 1",
         FloatSource("s", "1 2 3 4", 4,
                     "<accessor source=\"#s-array\" count=\"2\" stride=\"2\">"
                     "<param type=\"weird\"/><param name=\"B\" type=\"float\"/></accessor>"),
         {2, 4}},
        {"offset moves element 0",
         FloatSource("s", "0 0 1 2 3 4", 6,
                     "<accessor source=\"#s-array\" count=\"2\" offset=\"2\" stride=\"2\">"
                     "<param name=\"A\" type=\"float\"/><param name=\"B\" type=\"float\"/>"
                     "</accessor>"),
         {1, 2, 3, 4}},
        {"a short text reads the rest as 0",
         FloatSource("s", "1 2 3 4", 6, Xyz("s-array", 2, " stride=\"3\"")),
         {1, 2, 3, 4, 0, 0}},
        {"an accessor naming its own source takes the last array",
         FloatSource("s", "5 6 7 8 9 10", 6, Xyz("s", 2, " stride=\"3\"")),
         {5, 6, 7, 8, 9, 10}},
    };
    // Every case builds its own reader and library, so the one source is always found under s and
    // nothing read by an earlier case can leak in.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SourceReader reader(c.xml);
        ASSERT_EQ(reader.results, std::vector<bool>{true});
        const TDaeFloatAccessor* accessor = reader.library.FindFloatAccessor("s");
        ASSERT_TRUE(accessor);
        EXPECT_EQ(Values(*accessor, 2), c.expected);
    }
}

TEST(DaeSources, IntAndNameArrays) {
    // A 40-character name checks that long names come back whole.
    const std::string longName(40, 'n');
    // The int array claims 4 values but holds 3 separated by runs of spaces; the IDREF source
    // gives two names for a count of three and has no accessor.
    SourceReader reader(
        "<source id=\"i\"><int_array id=\"ia\" count=\"4\">1    2      3</int_array>"
        "<technique_common><accessor source=\"#ia\" count=\"4\">"
        "<param name=\"I\" type=\"int\"/></accessor></technique_common></source>"
        "<source id=\"n\"><Name_array id=\"na\" count=\"2\">  " +
        longName +
        "\n bone2 "
        "</Name_array><technique_common><accessor source=\"#na\" count=\"2\">"
        "<param name=\"JOINT\" type=\"name\"/></accessor></technique_common></source>"
        "<source id=\"short\"><IDREF_array id=\"sa\" count=\"3\">a b</IDREF_array></source>");
    // The int and name sources are accepted; the IDREF source is refused.
    EXPECT_EQ(reader.results, (std::vector<bool>{true, true, false}));
    const TDaeIntAccessor* ints = reader.library.FindIntAccessor("i");
    ASSERT_TRUE(ints);
    // The missing fourth int reads as 0, as short float text does.
    EXPECT_EQ(Values(*ints, 4), (std::vector<int32_t>{1, 2, 3, 0}));
    const TDaeNameAccessor* names = reader.library.FindNameAccessor("n");
    ASSERT_TRUE(names);
    EXPECT_EQ(Values(*names, 2), (std::vector<std::string>{longName, "bone2"}));
    // Element 5 of a two-name accessor gives an empty string rather than failing.
    EXPECT_EQ(names->Get(5, 0), "");
    // Accessors are looked up by kind, so the int source is not found as a float one.
    EXPECT_FALSE(reader.library.FindFloatAccessor("i"));
}

TEST(DaeSources, TheFirstArrayOfAnIdWinsAndUnknownArraysFail) {
    SourceReader reader(FloatSource("a", "1 2 3", 3, Xyz("a-array", 1)) +
                        FloatSource("a", "7 8 9", 3, Xyz("a-array", 1)) +
                        FloatSource("b", "1 1 1", 3, Xyz("nothing", 1)) +
                        "<source id=\"c\"><technique_common>" + Xyz("c", 1) +
                        "</technique_common></source>");
    // The second "a" keeps the first array and accessor; "b" names no array;
    // "c", naming itself, takes the array read last, b's.
    EXPECT_EQ(reader.results, (std::vector<bool>{true, true, false, true}));
    // The values are the first a's 1 2 3, not the second's 7 8 9.
    EXPECT_EQ(Values(*reader.library.FindFloatAccessor("a"), 1), (std::vector<float>{1, 2, 3}));
    EXPECT_FALSE(reader.library.FindFloatAccessor("b"));
    EXPECT_EQ(Values(*reader.library.FindFloatAccessor("c"), 1), (std::vector<float>{1, 1, 1}));

    // In a fresh library no array has been read yet, so a self-naming source has nothing to take
    // and is refused.
    SourceReader alone("<source id=\"d\"><technique_common>" + Xyz("d", 1) +
                       "</technique_common></source>");
    EXPECT_EQ(alone.results, std::vector<bool>{false});
}

TEST(DaeSources, MatrixReaders) {
    // The scale 0.5 reaches the translation column (10 20 30 becomes 5 10 15) but not the diagonal
    // 1s, since the result still equals a plain translation.
    const TMat4 m = ReadMatrixText("1 0 0 10 0 1 0 20\n0 0 1 30 0 0 0 1", 0.5f);
    core3d::ExpectNear(m, core3d::Translation(5, 10, 15));

    SourceReader reader(FloatSource("named", "1 0 0 4 0 1 0 6 0 0 1 8 0 0 0 1", 16,
                                    "<accessor source=\"#named-array\" count=\"1\" stride=\"16\">"
                                    "<param name=\"TRANSFORM\" type=\"float4x4\"/></accessor>") +
                        FloatSource("unnamed", "1 0 0 4 0 1 0 6 0 0 1 8 0 0 0 1", 16,
                                    "<accessor source=\"#unnamed-array\" count=\"1\" stride=\"16\">"
                                    "<param type=\"float4x4\"/></accessor>"));
    // Starting with two filler matrices shows whether the reader replaces the vector or leaves it
    // alone.
    std::vector<TMat4> matrices(2, core3d::Translation(9, 9, 9));
    ASSERT_TRUE(ReadMatrices(*reader.library.FindFloatAccessor("named"), 2.0f, matrices));
    ASSERT_EQ(matrices.size(), 1u);
    // The named TRANSFORM source replaces the contents with its one matrix, translation 4 6 8
    // doubled by the scale 2 to 8 12 16.
    core3d::ExpectNear(matrices[0], core3d::Translation(8, 12, 16));

    std::vector<TMat4> kept(2, core3d::Translation(9, 9, 9));
    // With an unnamed param, the call still answers true but leaves the vector as it was, both
    // filler matrices included.
    ASSERT_TRUE(ReadMatrices(*reader.library.FindFloatAccessor("unnamed"), 2.0f, kept));
    ASSERT_EQ(kept.size(), 2u);
    core3d::ExpectNear(kept[1], core3d::Translation(9, 9, 9));
}

TEST(DaeSources, ListReaders) {
    // Surrounding blanks are ignored, and the unreadable token x keeps its place as 0 instead of
    // being dropped.
    EXPECT_EQ(ReadIntList("  4 -5  x 7 "), (std::vector<int32_t>{4, -5, 0, 7}));
    // The second argument caps how many values are read.
    EXPECT_EQ(ReadIntList("1 2 3 4 5", 3), (std::vector<int32_t>{1, 2, 3}));
    // Values beyond int32 clamp to its limits rather than wrapping.
    EXPECT_EQ(ReadIntList("99999999999 -99999999999"),
              (std::vector<int32_t>{2147483647, -2147483647 - 1}));
    EXPECT_TRUE(ReadIntList("").empty());
    // Only two of the four values are read, each times the scale 3: 1 2 becomes 3 6.
    EXPECT_EQ(ReadFloatList("1 2 3 4", 2, 3.0f), (std::vector<float>{3, 6}));
    std::vector<std::string> names;
    // One name for a count of two fails, while two names succeed.
    EXPECT_FALSE(ReadNameList("a", 2, names));
    EXPECT_TRUE(ReadNameList("a b", 2, names));
    // A count far beyond its text is cut rather than allocated.
    EXPECT_EQ(ReadFloatList("1", 2000000000, 1.0f).size(), 1u + kDaeCountSlack);
}
