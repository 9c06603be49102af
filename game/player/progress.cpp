/*
 * Serialises and queries the player's progress. TProgressRecord::Write lays out the "buffer" blob
 * as five ints, five flags, the tip flags, a counted list of level results, the reward flags and
 * the reward connector's totals. Read follows the same order, and ReadLevels and ReadRewards bound
 * what they take by the bytes left in the buffer. TProgress holds the mode index that picks one of
 * two records, and the volume levels that the "ui" blob carries as whole percentages. Stage and
 * level counts come from TStages.
 */
#include "progress.h"

#include <algorithm>
#include <cstdint>

#include "engine/base/format.h"
#include "engine/base/log.h"
#include "game/support/basebuffer.h"
#include "game/player/rewardconnector.h"
#include "game/player/rewards.h"
#include "game/player/stages.h"

namespace {

// Bytes of one stored result, three WriteInt values; ReadLevels bounds the stored count with it.
constexpr size_t kLevelResultBytes = 12;

// The results of the first stage's levels, which come first in the list.
template <class Test> int32_t CountFirstStage(const TProgressRecord& record, Test test) {
    const TStages& stages = TStages::Instance();
    // With no stages loaded the result is -1, which neither first-stage test counts as a pass.
    if (stages.m_stages.empty()) return -1;
    int32_t count = 0;
    // Levels beyond the record's list count as not matching.
    for (size_t i = 0; i < stages.m_stages[0]->m_levels.size(); ++i)
        if (i < record.m_levels.size() && test(record.m_levels[i])) ++count;
    return count;
}

} // namespace

void TProgressRecord::Reset() {
    *this = TProgressRecord();
    // Sized to the catalogue, so every level the board indexes has a result.
    m_levels.assign(static_cast<size_t>(TStages::Instance().LevelCount()), TLevelResult());
}

void TProgressRecord::Write(TBaseBuffer& buffer) const {
    // Read takes these values in exactly this order, so a change here must be made there too.
    for (const int32_t value : {m_stage, m_level, m_score, m_runningTotal, m_reserved})
        buffer.WriteInt(value);
    for (const bool flag :
         {m_reservedFlag, m_dialogSuppressed, m_levelStartedOnce, m_levelInProgress, m_boardOption})
        buffer.WriteBool(flag);
    for (const bool seen : m_tipsSeen)
        buffer.WriteBool(seen);
    // The count lets ReadLevels know how many results follow.
    buffer.WriteInt(static_cast<int32_t>(m_levels.size()));
    for (const TLevelResult& level : m_levels) {
        buffer.WriteInt(level.lastTime);
        buffer.WriteInt(level.bestScore);
        buffer.WriteInt(level.bestStars);
    }
    // Rewards and then totals come last, because ReadRewards takes every byte before the
    // connector's stored bytes as reward flags.
    WriteRewards(buffer);
    TRewardConnector::Instance().Write(buffer);
}

void TProgressRecord::WriteRewards(TBaseBuffer& buffer) const {
    // Kept flags go out as raw bytes, not through the rewards, so a count unlike the catalogue's
    // survives a save.
    if (m_storedRewards) {
        for (const uint8_t flag : *m_storedRewards)
            buffer.WriteByte(flag);
        return;
    }
    for (const auto& reward : GetRewards())
        reward->WriteState(buffer);
}

void TProgressRecord::Read(TBaseBuffer& buffer) {
    for (int32_t* value : {&m_stage, &m_level, &m_score, &m_runningTotal, &m_reserved})
        *value = buffer.ReadInt();
    for (bool* flag : {&m_reservedFlag, &m_dialogSuppressed, &m_levelStartedOnce,
                       &m_levelInProgress, &m_boardOption})
        *flag = buffer.ReadBool();
    for (bool& seen : m_tipsSeen)
        seen = buffer.ReadBool();
    // ReadLevels must leave the buffer just past the results, since ReadRewards sizes the flags
    // from what is left.
    ReadLevels(buffer);
    ReadRewards(buffer);
    TRewardConnector::Instance().Read(buffer);
}

void TProgressRecord::ResetKeepingLayout() {
    // Moved out because Reset clears it; only its length survives, refilled with zeros.
    std::optional<std::vector<uint8_t>> stored = std::move(m_storedRewards);
    Reset();
    if (stored) m_storedRewards = std::vector<uint8_t>(stored->size(), 0);
}

// The blob holds no count of rewards: the bytes between the results and the
// totals at its end are the flags it was written with. A blob cut short
// within the totals reads as it comes.
void TProgressRecord::ReadRewards(TBaseBuffer& buffer) {
    const size_t catalogue = GetRewards().size();
    const size_t left = buffer.BytesLeft();
    m_storedRewards.reset();
    // With 10 rewards in the catalogue, 10 + kStoredBytes bytes left read through the rewards; 12
    // + kStoredBytes keep 12 flags as stored.
    if (left < TRewardConnector::kStoredBytes ||
        left == catalogue + TRewardConnector::kStoredBytes) {
        for (const auto& reward : GetRewards())
            reward->ReadState(buffer);
        return;
    }
    // Every byte before the totals is taken as a flag.
    std::vector<uint8_t> stored(left - TRewardConnector::kStoredBytes);
    for (uint8_t& flag : stored)
        flag = buffer.ReadByte();
    KS50::WriteLog(KS50::Format("Progress: %d reward flags stored, %d rewards in the catalogue; "
                                "the stored flags are kept as they are",
                                static_cast<int32_t>(stored.size()),
                                static_cast<int32_t>(catalogue)));
    // A separate buffer holds the kept flags, so the rewards cannot read into the totals of the
    // main buffer.
    TBufferBin flags;
    flags.LoadFromMemory(stored.data(), stored.size());
    for (const auto& reward : GetRewards())
        reward->ReadState(flags);
    m_storedRewards = std::move(stored);
}

// Results past the end of the blob read as zeros, as every value there does,
// and leave no byte for the rewards and totals after them. Only the results
// the blob holds bytes of are kept, which bounds the list by the blob; the
// board indexes the list by every level of the catalogue.
void TProgressRecord::ReadLevels(TBaseBuffer& buffer) {
    const int32_t stored = buffer.ReadInt();
    const size_t left = buffer.BytesLeft();
    // Rounded up, so a partial result at the end still counts; 30 bytes left hold 3 results.
    const size_t held = (left + kLevelResultBytes - 1) / kLevelResultBytes;
    // With 5 stored and 30 bytes left, 3 results are read and the log line below is written, since
    // 60 exceeds 30.
    const size_t count = stored < 0 ? 0 : std::min(static_cast<size_t>(stored), held);
    // The 64-bit product keeps a huge stored count from overflowing.
    if (stored < 0 || static_cast<uint64_t>(stored) * kLevelResultBytes > left)
        KS50::WriteLog(KS50::Format("Progress: %d level results stored, %d bytes left", stored,
                                    static_cast<int32_t>(left)));
    m_levels.assign(count, TLevelResult());
    for (TLevelResult& level : m_levels) {
        level.lastTime = buffer.ReadInt();
        level.bestScore = buffer.ReadInt();
        level.bestStars = buffer.ReadInt();
    }
    const auto catalogue = static_cast<size_t>(TStages::Instance().LevelCount());
    // Only grows the list; a longer stored list stays as read.
    if (m_levels.size() < catalogue) m_levels.resize(catalogue);
}

bool TProgressRecord::IsFirstStageDone() const {
    const TStages& stages = TStages::Instance();
    const int32_t done =
        CountFirstStage(*this, [](const TLevelResult& level) { return level.bestScore != 0; });
    // The done >= 0 test short-circuits before m_stages[0] is indexed when no stage exists.
    return done >= 0 && static_cast<size_t>(done) == stages.m_stages[0]->m_levels.size();
}

bool TProgressRecord::FirstStageMoreThanFour() const {
    return CountFirstStage(*this, [](const TLevelResult& level) { return level.bestScore > 0; }) >
           4;
}

TProgress& TProgress::Instance() {
    // Built on the first call and shared for the rest of the run.
    static TProgress progress;
    return progress;
}

void TProgress::Reset() {
    m_musicLevel = 0.5f;
    m_soundLevel = 0.5f;
    // Both records are reset, whatever the mode index.
    for (TProgressRecord& record : m_records)
        record.Reset();
}

void TProgress::AddScore(int32_t points) {
    TProgressRecord& record = Current();
    // Summed in 64 bits, then clamped to 0..INT32_MAX; a total of 100 with -250 points becomes 0.
    const int64_t total = int64_t{record.m_runningTotal} + points;
    record.m_runningTotal =
        total < 0 ? 0 : static_cast<int32_t>(std::min<int64_t>(total, INT32_MAX));
    // Copied to the connector, which the reward checks read.
    TRewardConnector::Instance().m_totalScore = record.m_runningTotal;
}

int32_t TProgress::AdvanceLevel() {
    TProgressRecord& record = Current();
    const TStages& stages = TStages::Instance();
    const auto stageCount = static_cast<int32_t>(stages.m_stages.size());
    // An unknown stage counts as having no levels.
    const bool known = record.m_stage >= 0 && record.m_stage < stageCount;
    const auto levels =
        known ? static_cast<int32_t>(
                    stages.m_stages[static_cast<size_t>(record.m_stage)]->m_levels.size())
              : 0;
    // 64 bits: a stored level may be the largest int.
    if (int64_t{record.m_level} + 1 != levels) return 1;
    record.m_level = -1;
    if (int64_t{record.m_stage} + 1 < stageCount) {
        ++record.m_stage;
        return 0;
    }
    return 2;
}

void TProgress::ReadUiBlob(TBaseBuffer& buffer) {
    m_modeIndex = buffer.ReadInt();
    // Current() indexes m_records[2] without a check, so only 0 and 1 may stay.
    if (m_modeIndex < 0 || m_modeIndex > 1) {
        KS50::WriteLog(
            KS50::Format("Progress: stored mode %d has no record; mode 0 used", m_modeIndex));
        m_modeIndex = 0;
    }
    // Stored as percentages: 50 reads as 0.5.
    m_musicLevel = static_cast<float>(buffer.ReadInt()) / 100.0f;
    m_soundLevel = static_cast<float>(buffer.ReadInt()) / 100.0f;
}

void TProgress::WriteUiBlob(TBaseBuffer& buffer) const {
    buffer.WriteInt(m_modeIndex);
    // Truncated toward zero: a level of 0.567 is stored as 56.
    buffer.WriteInt(static_cast<int32_t>(m_musicLevel * 100.0f));
    buffer.WriteInt(static_cast<int32_t>(m_soundLevel * 100.0f));
}
