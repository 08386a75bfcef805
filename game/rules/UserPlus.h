#pragma once
// The player's user-plus effects (VIP and tech values the server keeps in "userPlus", by effect id) and
// the rights and counts that follow from them: the wheels, battle speed and skip, hero capacity, quick
// idle uses, idle produce and cap, union boss and free arena counts, automatic dispatch, and the lowest VIP
// level granting a right. Permissions are thresholds: 1 or more allows.
//
// Counts the server sends below 0 read as 0.

#include <cstdint>

#include "game/core/Define.h"
#include "game/data/RuleContext.h"
#include "game/data/dataMgr.h"

namespace zq {

// The player's value of a user-plus effect; 0 without a record.
int64_t getUserPlusValue(dataMgr& store, int64_t id);

// Capacity packs bought plus one: recruit.ext_slot + 1.
int64_t getHeroSlotNum(dataMgr& store);
// The hero capacity: 80 + the VIP bonus (9751) + 5 per capacity pack bought.
int64_t getHeroMaxNum(dataMgr& store);
inline constexpr int64_t kHeroBaseCapacity = 80;

// The daily number of quick idle uses: 1 at VIP level 0, else 1 + the user-plus value 9767.
int64_t getBlockHangUp_quickMaxCount(dataMgr& store);

// Idle produce of a stage node per minute with the VIP raises: hero experience floor(Reward2 x (1 + 9759 /
// 1000)) and glory points floor(Reward3 x (1 + 9760 / 1000)). 0 (reported by the catalogue reader) for a
// node without a row.
int64_t getHangUpHeroExpProduce(const RuleContext& ctx, int64_t blockNodeId);
int64_t getHangUpGloryPointProduce(const RuleContext& ctx, int64_t blockNodeId);

// The idle-income cap in seconds: 12 hours + the user-plus value 9771.
int64_t getIdleMaxSeconds(dataMgr& store);
inline constexpr int64_t kIdleBaseSeconds = 12 * 3600;

// Union boss challenges: 2 + 9762. Free arena fights a day: 3 + 9763.
int64_t getUnionBossCount(dataMgr& store);
int64_t getArenaFreeCount(dataMgr& store);

// The player's user-plus value of USER_PLUS_VIP_TURN_NOMAL (normal wheel) / _HARD (advanced wheel) is at
// least 1.
bool isCanTurnNomal(const RuleContext& ctx);
bool isCanTurnHard(const RuleContext& ctx);

// The battle screen's speed and skip rights: the player's user-plus value of
// USER_PLUS_VIP_RPG_BATTLE_SPEED2 / _SPEED4 / _SKIP is at least 1.
bool isCanRpgBattleSpeed2(const RuleContext& ctx);
bool isCanRpgBattleSpeed4(const RuleContext& ctx);
bool isCanRpgBattleSkip(const RuleContext& ctx);

// The lowest VIP level from 1 up whose Content grants the effect with at least minValue; 100 when none.
int64_t getUserPlusOpenLevel(const RuleContext& ctx, int64_t effect, int64_t minValue);

}  // namespace zq
