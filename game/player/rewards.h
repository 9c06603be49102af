#pragma once
// The program's list of rewards, in the order of "rewards.xml", filled once at
// start-up and checked at the end of every level.

#include <memory>
#include <string>
#include <vector>

#include "game/player/reward.h"

class TiXmlElement;

using TRewardList = std::vector<std::unique_ptr<TReward>>;

// The list, empty until loaded.
TRewardList& GetRewards();

// A new reward of the class named by a "type", or null for any other name.
std::unique_ptr<TReward> CreateReward(const std::string& type);
// Appends one reward per "reward" child of the root whose type names a
// class, in order; other children and types are skipped silently.
void ReadRewardList(TiXmlElement* root);
// Reads the file into the list, then loads every reward's pictures. A file
// that cannot be read adds nothing, with one log line.
void LoadRewards(const std::string& fileName);
// Checks every reward in order and appends those earned now; true when the
// earned list is not empty.
bool CheckRewards(std::vector<TReward*>& earned, const TRewardConnector& totals);
void ResetRewards();
void FreeRewards();
