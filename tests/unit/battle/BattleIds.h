#pragma once
// Ids the battle tests share: the team types by short name (the game's own constants where it has them),
// the player's own user id and the stage the stage fights are of.

#include <cstdint>

#include "game/core/Define.h"
#include "game/rules/TeamPos.h"

namespace zq::test {

inline constexpr int64_t kMain = kTeamMain;
inline constexpr int64_t kHangup = num(TeamType::TeamTypeTeamHangup);
inline constexpr int64_t kBlock = kTeamBlock;
inline constexpr int64_t kTower = kTeamTower;
inline constexpr int64_t kArenaAtk = num(TeamType::TeamTypeArenaAtk);
inline constexpr int64_t kArenaDef = num(TeamType::TeamTypeArenaDef);
inline constexpr int64_t kMatch1 = num(TeamType::TeamTypeMatch1);
inline constexpr int64_t kMatch2 = num(TeamType::TeamTypeMatch2);
inline constexpr int64_t kUnionBoss = num(TeamType::TeamTypeUnionBoss);
inline constexpr int64_t kForceBoss2 = num(TeamType::TeamTypeForceBoss2);
inline constexpr int64_t kLabyrinth = kTeamLabyrinth;
inline constexpr int64_t kLabyrinthBoss = kTeamLabyrinthBoss;
inline constexpr int64_t kSoldier = num(TeamType::TeamTypeSoldier);

// The player's user id: the attacker of the stand-in simulator's fights (unit/standin/FightFixture.h).
inline constexpr int64_t kMe = 10010001;
// The campaign stage the stage fights are fought at.
inline constexpr int64_t kNode = 1010111;

}  // namespace zq::test
