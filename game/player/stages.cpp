/*
 * Reads the level catalogue from XML into stages of level records, background picture pairs and
 * per-game-type tileset settings, and answers lookups over it. Read appends stages but replaces
 * the pairs and settings, so a second load keeps the old stages ahead of the new ones. Levels are
 * addressed either by stage and level index or by one running index, and both count in the same
 * stage order.
 */
#include "stages.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdint>

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "game/support/xmlhelpers.h"

namespace {

// A record of the element's "type", or null for a type no level has.
std::unique_ptr<TLevelInfo> CreateLevel(const std::string& type) {
    // An absent or empty type reads as mahjong.
    if (type.empty() || type == "mahjong") return std::make_unique<TLevelInfoMahjong>();
    if (type == "xo") return std::make_unique<TLevelInfo>(kLevelXo);
    if (type == "click") return std::make_unique<TLevelInfo>(kLevelClick);
    if (type == "m3") return std::make_unique<TLevelInfo>(kLevelM3);
    return nullptr;
}

// The level's line in the log names it by its file, or by its type when it has none.
void LogSkippedLevel(const char* why, const std::string& what) {
    KS50::WriteLog(KS50::Format("Stages: level skipped, %s: %s", why, what.c_str()));
}

} // namespace

void TStage::Read(TiXmlElement* element, const std::string& folder) {
    // Clearing first makes a second Read replace this stage's levels rather than extend them.
    m_levels.clear();
    std::vector<TiXmlElement*> children;
    XmlChildren(element, "level", children);
    for (TiXmlElement* child : children) {
        const std::string type = GetXmlString(child, "type", "");
        const std::string fileName = GetXmlString(child, "filename", "");
        std::unique_ptr<TLevelInfo> level = CreateLevel(type);
        if (!level) {
            LogSkippedLevel("unknown type", type);
        } else if (fileName.empty()) {
            LogSkippedLevel("no filename", type.empty() ? "mahjong" : type);
        } else {
            // Every level gets the folder that was read once from the stages element.
            level->Read(child, folder);
            m_levels.push_back(std::move(level));
        }
    }
}

void BackPicture::Read(TiXmlElement* element) {
    m_back = GetXmlString(element, "back", "");
    m_hero = GetXmlString(element, "hero", "");
}

void GameTypeSettings::Read(TiXmlElement* element) {
    m_gameType = GetXmlInt(element, "gametype", 0);
    // Only the exact text true sets these flags; any other value, including an absent one, leaves
    // them false.
    m_canChange = GetXmlString(element, "canchange", "") == "true";
    m_needReshuffle = GetXmlString(element, "needreshuffle", "") == "true";
    GetXmlList(element, "tilesets", m_tilesets, ',');
}

std::string GameTypeSettings::LevelTileset(const std::string& chosen) const {
    if (m_tilesets.empty()) return "";
    const bool listed = std::find(m_tilesets.begin(), m_tilesets.end(), chosen) != m_tilesets.end();
    // Example: with the list a,b and change allowed, chosen b gives b and chosen c gives a; with
    // change disallowed, both give a.
    return m_canChange && listed ? chosen : m_tilesets.front();
}

TStages& TStages::Instance() {
    static TStages catalogue;
    return catalogue;
}

void TStages::Load(const std::string& path) {
    TiXmlDocument* document = nullptr;
    // The reader logs a file it cannot read.
    TiXmlElement* root = LoadXmlFile(path, document);
    TiXmlElement* stages = XmlFirstChild(root, "stages");
    if (stages)
        Read(stages);
    else if (root)
        KS50::WriteLog(KS50::Format("Cannot read %s: it has no stages element", path.c_str()));
    // Freed only after Read, since the elements handed out belong to the document.
    DeleteXmlDocument(document);
}

void TStages::Read(TiXmlElement* element) {
    const std::string folder = GetXmlString(element, "folder", "");
    std::vector<TiXmlElement*> children;
    XmlChildren(element, "stage", children);
    for (TiXmlElement* child : children) {
        m_stages.push_back(std::make_unique<TStage>());
        m_stages.back()->Read(child, folder);
    }
    children.clear();
    XmlChildren(element, "back", children);
    // The old pairs are replaced by default ones, which Read then fills, one per back child in
    // order.
    m_backs.assign(children.size(), BackPicture());
    for (size_t i = 0; i < children.size(); ++i)
        m_backs[i].Read(children[i]);
    // Only a warning: BackPair gives empty names for the missing pairs.
    if (m_backs.size() < kBackPairsUsed)
        KS50::WriteLog(KS50::Format("Stages: %d background pairs, the board uses %d",
                                    static_cast<int32_t>(m_backs.size()),
                                    static_cast<int32_t>(kBackPairsUsed)));
    children.clear();
    XmlChildren(element, "tilesets", children);
    m_gameTypeSettings.assign(children.size(), GameTypeSettings());
    for (size_t i = 0; i < children.size(); ++i)
        m_gameTypeSettings[i].Read(children[i]);
}

int32_t TStages::LevelCount() const {
    size_t count = 0;
    for (const auto& stage : m_stages)
        count += stage->m_levels.size();
    return static_cast<int32_t>(count);
}

const TLevelInfo* TStages::LevelByIndex(int32_t index) const {
    if (index < 0) return nullptr;
    auto rest = static_cast<size_t>(index);
    for (const auto& stage : m_stages) {
        // Example: with stages of 3 and 5 levels, index 4 passes the first stage with 1 left and
        // gives the second stage's level 1; index 8 passes both stages and gives null.
        if (rest < stage->m_levels.size()) return stage->m_levels[rest].get();
        rest -= stage->m_levels.size();
    }
    return nullptr;
}

int32_t TStages::GlobalLevelIndex(int32_t stageIndex, int32_t levelIndex) const {
    // A stage past the end maps to LevelCount, which is the first index for which LevelByIndex
    // answers null.
    if (stageIndex < 0 || static_cast<size_t>(stageIndex) >= m_stages.size()) return LevelCount();
    size_t before = 0;
    for (int32_t i = 0; i < stageIndex; ++i)
        before += m_stages[static_cast<size_t>(i)]->m_levels.size();
    // A level index read from a saved progress may be any int: the sum saturates.
    const int64_t index = static_cast<int64_t>(before) + levelIndex;
    // Example: 3 levels before and level 2 give 5; level INT32_MAX with 3 before gives INT32_MAX
    // rather than wrapping.
    return static_cast<int32_t>(std::clamp<int64_t>(index, INT32_MIN, INT32_MAX));
}

const GameTypeSettings* TStages::FindGameTypeSettings(int32_t gameType) const {
    for (const GameTypeSettings& settings : m_gameTypeSettings)
        if (settings.m_gameType == gameType) return &settings;
    return nullptr;
}

const BackPicture& TStages::BackPair(size_t index) const {
    // A function-local static, so the reference returned for a missing pair stays valid.
    static const BackPicture kNone;
    return index < m_backs.size() ? m_backs[index] : kNone;
}

void TStages::Clear() {
    // Background pairs and game-type settings are kept; Free drops those too.
    m_stages.clear();
}

void TStages::Free() {
    Clear();
    m_backs.clear();
    m_gameTypeSettings.clear();
}
