#pragma once
// The player's progress for the run: the current mode, one record per mode
// and the last volume slider positions. Record 0 is what the profiles save.

#include <cstdint>
#include <optional>
#include <vector>

class TBaseBuffer;

// The best result of one level; `unused` is never stored.
struct TLevelResult {
    int32_t bestScore = 0;
    int32_t bestStars = 0;
    int32_t lastTime = 0;
    int32_t unused = 0;
};

class TProgressRecord {
public:
    static constexpr int32_t kTipCount = 13;

    // The reset values, with one zeroed result per level of the catalogue.
    void Reset();
    // The "buffer" blob: the record, each reward's earned flag and six totals.
    void Write(TBaseBuffer& buffer) const;
    // Reads what Write wrote. A level count that is negative or longer than
    // the bytes left reads no results, with one log line; the results are
    // then extended with zeroed ones up to the catalogue's level count.
    // Earned flags of another count than the catalogue's rewards (a damaged
    // or changed "rewards.xml") are kept as stored, with one log line: the
    // totals after them are read all the same, and the rewards take the
    // flags at their places as far as both go.
    void Read(TBaseBuffer& buffer);
    // A new game's record: the reset values, and flags kept as stored stay
    // so, none earned, so that the record keeps the layout it was read with.
    void ResetKeepingLayout();
    // Every level of the first stage has a best score other than 0.
    bool IsFirstStageDone() const;
    // At least five levels of the first stage have a best score above 0.
    bool FirstStageMoreThanFour() const;

    int32_t m_stage = 0;
    int32_t m_level = -1;
    int32_t m_score = 0;
    int32_t m_runningTotal = 0;
    int32_t m_reserved = 0;
    bool m_levelInProgress = false;
    bool m_boardOption = true;
    bool m_levelStartedOnce = false;
    bool m_reservedFlag = false;
    bool m_dialogSuppressed = false;
    bool m_tipsSeen[kTipCount] = {};
    std::vector<TLevelResult> m_levels;
    // The earned flags as stored when their count is not the catalogue's:
    // written back in their place, so that the record keeps its layout.
    std::optional<std::vector<uint8_t>> m_storedRewards;

private:
    void ReadLevels(TBaseBuffer& buffer);
    void ReadRewards(TBaseBuffer& buffer);
    void WriteRewards(TBaseBuffer& buffer) const;
};

class TProgress {
public:
    // The program's progress.
    static TProgress& Instance();

    // Both levels 0.5 and both records reset; the mode stays.
    void Reset();
    TProgressRecord& Current() { return m_records[m_modeIndex]; }
    // Adds to the running total, never below 0, and shows it as the total score.
    void AddScore(int32_t points);
    // 1 within a stage; 0 after a stage's last level, on to the next stage;
    // 2 after the last stage's last level. Past a stage the level is -1.
    int32_t AdvanceLevel();
    // The "ui" blob: mode index, then the two levels as whole percentages. A
    // mode index without a record reads as 0, with one log line.
    void ReadUiBlob(TBaseBuffer& buffer);
    void WriteUiBlob(TBaseBuffer& buffer) const;

    int32_t m_modeIndex = 0;
    TProgressRecord m_records[2];
    float m_musicLevel = 0.5f;
    float m_soundLevel = 0.5f;
};
