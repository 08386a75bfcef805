/*
 * Decides whether a function is open by putting its row in the unlock table against the campaign
 * record in the store's "block" entry. Progress is asked first and a VIP right second, so the
 * right can only open what progress refused. A question about a street is reduced to its first
 * function type and then takes the same path. The tip text makes its own, plainer progress test on
 * the row.
 */
#include "game/rules/FuncUnlock.h"

#include "game/config/LevelCfg.h"
#include "game/config/VipCfg.h"
#include "game/rules/CampaignRules.h"
#include "game/rules/UserPlus.h"

namespace zq {

namespace {

int64_t clrNode(const RuleContext& ctx) {
    const Value* clr = ctx.store.peek("block", "clr_node");
    return clr ? clr->asInt(0) : 0;
}

bool isBattleSpeed(int64_t funcType) {
    return funcType == num(FuncType::FuncType_Speed2) || funcType == num(FuncType::FuncType_Speed4);
}

}  // namespace

bool isUnlock_FuncType(const RuleContext& ctx, int64_t funcType) {
    // When Unlock and clr_node are the same node, an ordinary type is open while Speed2 stays shut
    // until clr_node moves past it.
    const UnlockTest test = isBattleSpeed(funcType) ? UnlockTest::Passed : UnlockTest::Cleared;
    if (isFuncUnlocked(ctx.cfg, funcType, clrNode(ctx), test)) return true;
    const Value* cur = ctx.store.peek("block", "cur_node");
    if (!cur || cur->asInt(0) < kWheelVipFromNode) return false;
    if (funcType == num(FuncType::FuncType_Menu3) || funcType == num(FuncType::FuncType_Turntable1))
        return isCanTurnNomal(ctx);
    if (funcType == num(FuncType::FuncType_Turntable2)) return isCanTurnHard(ctx);
    return false;
}

std::optional<std::string> funcTypeUnlockTipText(const RuleContext& ctx, int64_t funcType) {
    if (funcType == 0) return std::nullopt;
    const auto* row = ctx.cfg.get_t_kd_cfg_button_unlock_by(funcType);
    if (!row || row->Unlock == kUnlockAtStart || row->Unlock == kUnlockNever) return std::nullopt;
    if (isClear_blockNode(ctx, row->Unlock)) return std::nullopt;
    const std::string stage = getBlockNodeSeqno(ctx, row->Unlock);
    if (funcType == num(FuncType::FuncType_Menu3)) {
        const int64_t vip = getUserPlusOpenLevel(ctx, num(UserPlusVip::USER_PLUS_VIP_TURN_NOMAL), 1);
        return ctx.text.lan("通关关卡{1}或vip达到{2}后解锁", {Value(stage), Value(vip)});
    }
    return ctx.text.lan("通过关卡{1}后解锁", {Value(stage)});
}

int64_t getStreetFirstFuncType(const RuleContext& ctx, int64_t streetId) {
    const auto* street = ctx.cfg.get_t_kd_cfg_street_by(streetId);
    // front() on an empty list is undefined, so an empty Button list is caught here together with
    // the missing row.
    if (!street || street->Button.empty()) return 0;
    return street->Button.front();
}

bool isUnlockByStreetGid(const RuleContext& ctx, int64_t streetId) {
    return isUnlock_FuncType(ctx, getStreetFirstFuncType(ctx, streetId));
}

}  // namespace zq
