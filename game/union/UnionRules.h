#pragma once
// What the screens ask of the player's union standing, and the bag's composable fragments.

#include <string>

#include "game/data/RuleContext.h"

namespace zq {

// The player's union rank is above 0.
bool isJoinUnion(dataMgr& store);
// The own union as "[" tag "]" name, from flag and name of "my_ally" (each empty when absent).
std::string getUnionFullName(dataMgr& store);
// The player's union contribution points (ally_point of "user"), 0 when absent.
int64_t getUserUnionPoint(dataMgr& store);
// Some hero fragment of the bag is held at least as many times as its recipe needs (count / Param3 >= 1).
bool isComposeHeroInBag(const RuleContext& ctx);

}  // namespace zq
