#pragma once
// One level of the catalogue as "stages.xml" describes it.

#include <cstdint>
#include <string>

class TiXmlElement;

// Level kinds; only mahjong levels are played by the board.
enum TLevelKind : int32_t {
    kLevelM3 = 0,
    kLevelXo = 1,
    kLevelClick = 2,
    kLevelMahjong = 3,
};

// Game types, as a level's "laytype" gives them; any other value plays the
// plain game.
namespace GameType {
constexpr int32_t Plain = 0;
constexpr int32_t LogicalPairs = 4;
constexpr int32_t SolitaireThree = 19;
constexpr int32_t FindNumber = 20;
constexpr int32_t OneMinute = 21;
constexpr int32_t BottomRemove = 22;
constexpr int32_t CrossedLines = 23;
} // namespace GameType

class TLevelInfo {
public:
    explicit TLevelInfo(int32_t kind) : m_kind(kind) {}
    virtual ~TLevelInfo() = default;
    // File name = folder + "filename", the folder as it stands.
    virtual void Read(TiXmlElement* element, const std::string& folder);

    int32_t m_kind;
    std::string m_fileName;
    std::string m_name;
    std::string m_tileset;
};

class TLevelInfoMahjong : public TLevelInfo {
public:
    TLevelInfoMahjong() : TLevelInfo(kLevelMahjong) {}
    void Read(TiXmlElement* element, const std::string& folder) override;

    int32_t m_layType = GameType::Plain;
    float m_time = 20.0f;
    // The file name without its folder and extension.
    std::string m_title;
};
