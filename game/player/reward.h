#pragma once
// An achievement from "rewards.xml": a condition on the running totals, the
// texts and pictures that show it, and whether the player has earned it.

#include <cstdint>
#include <string>

#include "game/objects/staticimage.h"

class TBaseBuffer;
class TiXmlElement;
class TRewardConnector;

class TReward {
public:
    virtual ~TReward() = default;
    // Clears the got and new flags.
    virtual void Reset();
    // True when this check earns the reward: then the got and new flags are
    // set. An earned reward answers false. The base is never earned.
    virtual bool Check(const TRewardConnector& totals);
    virtual int32_t Kind() const { return 1; }
    virtual void ReadState(TBaseBuffer& buffer);
    // Reads the attributes; the pictures only take their names.
    virtual void Load(TiXmlElement* element);
    virtual void WriteState(TBaseBuffer& buffer) const;
    virtual void ReloadImages();
    virtual void UnloadImages();

    bool m_got = false;
    bool m_new = false;
    std::string m_hintKey;
    std::string m_completeKey;
    int32_t m_value = 0;
    StaticImage m_image;
    StaticImage m_imageNotGot;
    StaticImage m_imageSmall;
    int32_t m_x = 0, m_y = 0;
    int32_t m_tipX = 0, m_tipY = 0;

protected:
    // The subclasses' check: an earned reward stays as it is and answers false.
    bool Earn(bool conditionMet);
};

class TRewardScores : public TReward {
public:
    bool Check(const TRewardConnector& totals) override;
};

// Its counter is never raised, so only a value of 0 or less is ever met.
class TRewardRemovePairs10sec : public TReward {
public:
    bool Check(const TRewardConnector& totals) override;
    int32_t Kind() const override { return 2; }
};

// Rated levels as a whole percentage of the catalogue's levels; never met
// while the catalogue has no level.
class TRewardPercentComplete : public TReward {
public:
    bool Check(const TRewardConnector& totals) override;
};

class TRewardRemoveColls : public TReward {
public:
    bool Check(const TRewardConnector& totals) override;
    int32_t Kind() const override { return 2; }
};

class TReward3StarsCount : public TReward {
public:
    bool Check(const TRewardConnector& totals) override;
};

class TRewardNotUseHint : public TReward {
public:
    bool Check(const TRewardConnector& totals) override;
};

class TRewardNotUseShuffle : public TReward {
public:
    bool Check(const TRewardConnector& totals) override;
};
