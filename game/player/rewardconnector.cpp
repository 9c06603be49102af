/*
 * Serialises the six saved totals in one fixed order and reads them back in that same order, so
 * Write and Read must list the same fields alike. The other four totals live only in memory.
 */
#include "rewardconnector.h"

#include "game/support/basebuffer.h"

TRewardConnector& TRewardConnector::Instance() {
    static TRewardConnector totals;
    return totals;
}

void TRewardConnector::Write(TBaseBuffer& buffer) const {
    for (const int32_t value : {m_totalScore, m_removedTiles, m_ratedLevels, m_noShuffleCount,
                                m_noHintCount, m_threeStarLevels})
        buffer.WriteInt(value);
}

void TRewardConnector::Read(TBaseBuffer& buffer) {
    for (int32_t* value : {&m_totalScore, &m_removedTiles, &m_ratedLevels, &m_noShuffleCount,
                           &m_noHintCount, &m_threeStarLevels})
        *value = buffer.ReadInt();
}

void TRewardConnector::Reset() {
    *this = TRewardConnector();
}
