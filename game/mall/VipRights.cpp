#include "game/mall/VipRights.h"

#include "game/mall/UserPlus.h"

namespace zq {

bool isCanTurnNomal(const RuleContext& ctx) {
    return getUserPlusValue(ctx.store, num(UserPlusVip::USER_PLUS_VIP_TURN_NOMAL)) >= 1;
}

bool isCanRpgBattleSpeed2(const RuleContext& ctx) {
    return getUserPlusValue(ctx.store, num(UserPlusVip::USER_PLUS_VIP_RPG_BATTLE_SPEED2)) >= 1;
}

bool isCanRpgBattleSpeed4(const RuleContext& ctx) {
    return getUserPlusValue(ctx.store, num(UserPlusVip::USER_PLUS_VIP_RPG_BATTLE_SPEED4)) >= 1;
}

bool isCanRpgBattleSkip(const RuleContext& ctx) {
    return getUserPlusValue(ctx.store, num(UserPlusVip::USER_PLUS_VIP_RPG_BATTLE_SKIP)) >= 1;
}

bool isCanTurnHard(const RuleContext& ctx) {
    return getUserPlusValue(ctx.store, num(UserPlusVip::USER_PLUS_VIP_TURN_HARD)) >= 1;
}

int64_t getUserPlusOpenLevel(const RuleContext& ctx, int64_t effect, int64_t minValue) {
    return VipCfg(ctx.cfg, ctx.log).lowestLevelGranting(effect, minValue);
}

bool isShowRedPoint_mallByType(const MallRedDots& dots, MallType type) {
    switch (type) {
        case MallType::MallType_GiftTime:
            return dots.giftTime;
        case MallType::MallType_Activity:
            return dots.activity;
        case MallType::MallType_Vip:
            return dots.vip;
        default:
            return false;
    }
}

}  // namespace zq
