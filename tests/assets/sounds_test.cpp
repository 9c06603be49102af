// Every sound that "sounds.xml" names opens with vorbisfile, as the game's
// sound layer opens it: effects are short mono files decoded whole and peak
// below -3 dBFS; the music loops are streamed and join without a click.
#include <gtest/gtest.h>
#include <tinyxml.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

const std::string kAssets = QX_ASSETS_DIR;

// One child of the root: its element name as the list, and its id, name and streamed attributes,
// with absent ones as empty text.
struct Entry {
    std::string list, id, name, streamed;
};

std::vector<Entry> ReadEntries() {
    TiXmlDocument document;
    std::vector<Entry> out;
    // A missing or unparsable file gives an empty list, which the first test reports as a failure.
    if (!document.LoadFile(kAssets + "/sounds.xml")) return out;
    for (const TiXmlElement* e = document.RootElement()->FirstChildElement(); e;
         e = e->NextSiblingElement()) {
        auto text = [e](const char* name) {
            const char* value = e->Attribute(name);
            return std::string(value ? value : "");
        };
        out.push_back({e->Value(), text("id"), text("name"), text("streamed")});
    }
    return out;
}

struct Decoded {
    bool opened = false;
    int channels = 0;
    double seconds = 0;
    std::vector<int16_t> samples; // the first channel
};

Decoded Decode(const std::string& path) {
    Decoded out;
    OggVorbis_File file;
    if (ov_fopen(path.c_str(), &file) != 0) return out;
    out.opened = true;
    const vorbis_info* info = ov_info(&file, -1);
    out.channels = info ? info->channels : 0;
    out.seconds = ov_time_total(&file, -1);
    std::vector<char> buffer(65536);
    int section = 0;
    long got = 0;
    // The arguments ask for little-endian, 16-bit, signed samples, interleaved by channel.
    while ((got = ov_read(&file, buffer.data(), static_cast<int>(buffer.size()), 0, 2, 1,
                          &section)) > 0) {
        // Steps one frame at a time and keeps only its first channel: for stereo that is 4 bytes,
        // with bytes 2 and 3 skipped. The max keeps a channel count of 0 from making the step 0.
        for (long k = 0; k + 1 < got; k += 2 * std::max(1, out.channels)) {
            const auto low = static_cast<uint8_t>(buffer[k]);
            const auto high = static_cast<uint8_t>(buffer[k + 1]);
            // Little-endian: a low byte 0x34 and a high byte 0x12 give 0x1234 (4660); 0x00 and
            // 0xFF give -256.
            out.samples.push_back(static_cast<int16_t>(low | (high << 8)));
        }
    }
    ov_clear(&file);
    return out;
}

int Peak(const std::vector<int16_t>& samples) {
    int peak = 0;
    for (int16_t s : samples)
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

// The largest jump between neighbouring samples inside the file.
int LargestStep(const std::vector<int16_t>& samples) {
    int step = 0;
    for (size_t k = 1; k < samples.size(); ++k)
        step = std::max(step, std::abs(samples[k] - samples[k - 1]));
    return step;
}

} // namespace

// The ids are compared case for case, so both "removecoll" and "RemoveColl" must be listed.
TEST(Sounds, EveryIdTheGamePlaysIsListed) {
    const std::vector<Entry> entries = ReadEntries();
    ASSERT_FALSE(entries.empty()) << "sounds.xml is missing or empty";
    std::set<std::string> ids;
    for (const Entry& e : entries)
        if (e.list == "sound") ids.insert(e.id);
    for (const char* id :
         {"removecoll",  "selectcoll",  "hint",       "shuffle",    "undo",       "swapbonus",
          "remover",     "changebonus", "swap",       "change",     "timeup",     "levelcomplete",
          "nomoremoves", "collappear",  "getreward",  "flywindow",  "gamename",   "tipwindow",
          "gotstar",     "btnclick",    "item_found", "RemoveColl", "SelectColl", "LevelComplete"})
        EXPECT_TRUE(ids.count(id)) << id;
}

TEST(Sounds, EffectsAreShortMonoAndSoft) {
    // 32767 times 10^-0.15, about 23197.
    const double kMinus3dB = 32767 * std::pow(10.0, -3.0 / 20);
    for (const Entry& e : ReadEntries()) {
        if (e.list != "sound") continue;
        SCOPED_TRACE(e.id + " " + e.name);
        // Effects must say exactly "false"; music only must not, so a music entry without the
        // attribute (empty text) passes.
        EXPECT_EQ(e.streamed, "false");
        const Decoded sound = Decode(kAssets + "/" + e.name + ".ogg");
        ASSERT_TRUE(sound.opened);
        EXPECT_EQ(sound.channels, 1);
        EXPECT_GT(sound.seconds, 0.0);
        EXPECT_LE(sound.seconds, 2.0);
        EXPECT_LE(Peak(sound.samples), kMinus3dB);
    }
}

TEST(Sounds, MusicLoopsAreStreamedAndJoinWithoutAClick) {
    std::set<std::string> lists;
    for (const Entry& e : ReadEntries()) {
        if (e.list != "music" && e.list != "music1") continue;
        SCOPED_TRACE(e.list + " " + e.id);
        lists.insert(e.list + ":" + e.id);
        EXPECT_NE(e.streamed, "false");
        const Decoded music = Decode(kAssets + "/" + e.name + ".ogg");
        ASSERT_TRUE(music.opened);
        EXPECT_GE(music.seconds, 30.0);
        EXPECT_LE(music.seconds, 45.0);
        // At least three samples, so the seam and the largest step are both defined.
        ASSERT_GT(music.samples.size(), 2u);
        // The jump from the last sample back to the first is no larger than
        // the music's own steps.
        const int seam = std::abs(music.samples.front() - music.samples.back());
        // Both the seam and the steps are measured on the first channel alone.
        EXPECT_LE(seam, LargestStep(music.samples));
    }
    EXPECT_TRUE(lists.count("music:mainmenu"));
    // Exactly two distinct music1 ids; the set counts a repeated id once.
    EXPECT_EQ(std::count_if(lists.begin(), lists.end(),
                            [](const std::string& s) { return s.rfind("music1:", 0) == 0; }),
              2);
}
