/*
 * Gives each reward its XML settings, its stored earned flag and its check. Each kind's Check
 * compares one total of the reward connector with the reward's "value" and hands the result to
 * Earn. Earn only ever switches a reward on: once earned, later checks return false and leave its
 * flags as they are.
 */
#include "reward.h"

#include "game/support/basebuffer.h"
#include "game/player/rewardconnector.h"
#include "game/player/stages.h"
#include "game/support/xmlhelpers.h"

void TReward::Reset() {
    m_got = false;
    m_new = false;
}

// The base kind is never earned.
bool TReward::Check(const TRewardConnector&) {
    return false;
}

void TReward::ReadState(TBaseBuffer& buffer) {
    // One bool per reward, as WriteState writes it.
    m_got = buffer.ReadBool();
}

void TReward::Load(TiXmlElement* element) {
    m_hintKey = GetXmlString(element, "hint", "");
    m_completeKey = GetXmlString(element, "hintcomplete", "");
    m_value = GetXmlInt(element, "value", 0);
    m_image.name = GetXmlString(element, "image", "");
    m_imageNotGot.name = GetXmlString(element, "imagenotget", "");
    m_imageSmall.name = GetXmlString(element, "small", "");
    m_x = GetXmlInt(element, "x", 0);
    m_y = GetXmlInt(element, "y", 0);
    m_tipX = GetXmlInt(element, "tipx", 0);
    m_tipY = GetXmlInt(element, "tipy", 0);
}

void TReward::WriteState(TBaseBuffer& buffer) const {
    buffer.WriteBool(m_got);
}

void TReward::ReloadImages() {
    for (StaticImage* image : {&m_image, &m_imageNotGot, &m_imageSmall})
        image->Reload();
}

void TReward::UnloadImages() {
    for (StaticImage* image : {&m_image, &m_imageNotGot, &m_imageSmall})
        image->Unload();
}

bool TReward::Earn(bool conditionMet) {
    if (m_got) return false;
    // m_new marks a reward earned by this check; Reset clears both flags.
    m_got = conditionMet;
    m_new = conditionMet;
    return conditionMet;
}

bool TRewardScores::Check(const TRewardConnector& totals) {
    return Earn(totals.m_totalScore >= m_value);
}

bool TRewardRemovePairs10sec::Check(const TRewardConnector& totals) {
    return Earn(totals.m_pairsCount >= m_value);
}

bool TRewardPercentComplete::Check(const TRewardConnector& totals) {
    // With 30 of 120 levels rated the share is 25, so a value of 25 or less is earned; a catalogue
    // without levels never earns.
    const int32_t levels = TStages::Instance().LevelCount();
    // 64 bits, so that a large stored count cannot overflow.
    return Earn(levels > 0 && int64_t{totals.m_ratedLevels} * 100 / levels >= m_value);
}

bool TRewardRemoveColls::Check(const TRewardConnector& totals) {
    return Earn(totals.m_removedTiles >= m_value);
}

bool TReward3StarsCount::Check(const TRewardConnector& totals) {
    return Earn(totals.m_threeStarLevels >= m_value);
}

bool TRewardNotUseHint::Check(const TRewardConnector& totals) {
    return Earn(totals.m_noHintCount >= m_value);
}

bool TRewardNotUseShuffle::Check(const TRewardConnector& totals) {
    return Earn(totals.m_noShuffleCount >= m_value);
}
