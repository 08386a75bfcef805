#pragma once
// The VIP level rules: the rights the hub and the battle screen ask, the level bonuses (claimed, claimable),
// a level's gift, the lowest VIP level that grants a right, and the mall tabs' cached red dots.

#include <cstdint>
#include <utility>

#include "game/config/VipCfg.h"
#include "game/core/Define.h"
#include "game/data/RuleContext.h"

namespace zq {

// (allowed, code).
using CheckResult = std::pair<bool, KdError>;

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

// Bit `vipLevel` of bit_flag_vip_bonused (0 when unset): that level's bonus was claimed.
bool isTakeVIPBonus(dataMgr& store, int64_t vipLevel);
// (false, KD_ERROR_NOT_ENOUGH_VIP_LEVEL) below the level, (false, KD_ERROR_ALREDAY_TAKED) once claimed, else
// (true, KD_ERROR_NONE).
CheckResult isCanTakeVIPBonus(dataMgr& store, int64_t targetVipLevel);
// Charge of the level's row; 0 without a row.
int64_t getVipGiftTopupGid(const RuleContext& ctx, int64_t targetVipLevel);
// (false, KD_ERROR_NOT_ENOUGH_VIP_LEVEL) below the level; (false, KD_ERROR_COUNTS) when the level's product
// is not held or has no purchases left; else (true, KD_ERROR_NONE).
CheckResult isCanBuyVIPGift(const RuleContext& ctx, int64_t targetVipLevel);

// The mall pages' cached red dots; the pages set them when their data changes.
struct MallRedDots {
    bool giftTime = false;
    bool activity = false;
    bool vip = false;
};

// The gold page never shows one; the other pages show their cached dot.
bool isShowRedPoint_mallByType(const MallRedDots& dots, MallType type);

}  // namespace zq
