#pragma once
// The running totals that the board keeps and the rewards are checked
// against. Six of the ten are saved with the player's progress.

#include <cstddef>
#include <cstdint>

class TBaseBuffer;

class TRewardConnector {
public:
    // The program's totals.
    static TRewardConnector& Instance();

    // The bytes Write writes.
    static constexpr size_t kStoredBytes = 6 * sizeof(int32_t);

    virtual ~TRewardConnector() = default;
    // Six totals as 32-bit little-endian ints: total score, removed tiles,
    // rated levels, no shuffle, no hint, three stars.
    virtual void Write(TBaseBuffer& buffer) const;
    virtual void Read(TBaseBuffer& buffer);

    // All ten to 0.
    void Reset();

    int32_t m_currentScore = 0;
    int32_t m_totalScore = 0;
    int32_t m_noShuffleCount = 0;
    int32_t m_noHintCount = 0;
    int32_t m_pairsCount = 0;
    int32_t m_removedTiles = 0;
    int32_t m_completedLevels = 0;
    int32_t m_ratedLevels = 0;
    int32_t m_spare = 0;
    int32_t m_threeStarLevels = 0;
};
