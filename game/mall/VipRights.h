#pragma once
// What the city hub asks of the VIP rights and the mall: the two wheel rights, the lowest VIP level that
// grants a right, and the red dot of a mall page.

#include <cstdint>

#include "game/config/VipCfg.h"
#include "game/core/Define.h"
#include "game/data/RuleContext.h"

namespace zq {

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

// The mall pages' cached red dots; the pages set them when their data changes.
struct MallRedDots {
    bool giftTime = false;
    bool activity = false;
    bool vip = false;
};

// The gold page never shows one; the other pages show their cached dot.
bool isShowRedPoint_mallByType(const MallRedDots& dots, MallType type);

}  // namespace zq
