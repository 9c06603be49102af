#pragma once
// The level catalogue from "stages.xml": stages of levels in order, the
// background picture pairs behind a level, and per game type the tilesets a
// level may use. One catalogue for the program, read-only once loaded.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/player/levelinfo.h"

class TiXmlElement;

class TStage {
public:
    // Replaces the levels by one record per "level" child, in order. A level
    // without "filename" or of an unknown "type" is skipped with one log line.
    void Read(TiXmlElement* element, const std::string& folder);

    std::vector<std::unique_ptr<TLevelInfo>> m_levels;
};

// A background picture and its hero picture.
class BackPicture {
public:
    void Read(TiXmlElement* element);

    std::string m_back;
    std::string m_hero;
};

class GameTypeSettings {
public:
    void Read(TiXmlElement* element);
    // The tileset a level of the type plays on when it names none: the
    // player's choice when the list may change and holds it, else the list's
    // first; "" for an empty list.
    std::string LevelTileset(const std::string& chosen) const;

    int32_t m_gameType = 0;
    bool m_canChange = false;
    bool m_needReshuffle = false;
    std::vector<std::string> m_tilesets;
};

class TStages {
public:
    // The board picks background pairs 0 to 6.
    static constexpr size_t kBackPairsUsed = 7;

    // The program's catalogue, empty until loaded.
    static TStages& Instance();

    // Reads the file's "stages" element. When the file cannot be read or has
    // no "stages" element, logs one line and leaves the catalogue as it is.
    void Load(const std::string& path);
    void Read(TiXmlElement* element);

    int32_t LevelCount() const;
    // Levels counted stage after stage from 0; null past the last.
    const TLevelInfo* LevelByIndex(int32_t index) const;
    // The levels of the earlier stages plus the level index; LevelCount for a
    // stage index past the last stage.
    int32_t GlobalLevelIndex(int32_t stageIndex, int32_t levelIndex) const;
    // The first record of the game type, or null.
    const GameTypeSettings* FindGameTypeSettings(int32_t gameType) const;
    // A missing pair reads as empty names, so nothing is drawn for it.
    const BackPicture& BackPair(size_t index) const;

    // Deletes the stages with their levels.
    void Clear();
    // Deletes the stages, background pairs and settings.
    void Free();

    std::vector<std::unique_ptr<TStage>> m_stages;
    std::vector<BackPicture> m_backs;
    std::vector<GameTypeSettings> m_gameTypeSettings;
};
