#pragma once
// The VIP level rules of the mall: the level bonuses (claimed, claimable), a level's gift, and the mall tabs'
// cached red dots. The rights a level grants are user-plus values (game/rules/UserPlus.h).

#include <cstdint>
#include <utility>

#include "game/config/VipCfg.h"
#include "game/core/Define.h"
#include "game/data/RuleContext.h"
#include "game/rules/UserPlus.h"

namespace zq {

// (allowed, code).
using CheckResult = std::pair<bool, KdError>;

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
