/*
 * Turns the player's stored effect values into counts, capacities and yes/no rights. Lookups go
 * through getUserPlusValue, which reads the "userPlus" record afresh on each call, so a changed
 * record shows at the next question. Counts add the value to a fixed base, rights compare it with
 * 1, and idle produce hands it to idleIncome with the stage node. getUserPlusOpenLevel alone reads
 * the VIP configuration instead of the player's record.
 */
#include "game/rules/UserPlus.h"

#include <algorithm>

#include "game/config/VipCfg.h"
#include "game/data/DataViews.h"

namespace zq {

namespace {

int64_t plus(dataMgr& store, UserPlusVip id) {
    return getUserPlusValue(store, static_cast<int64_t>(id));
}

}  // namespace

int64_t getUserPlusValue(dataMgr& store, int64_t id) {
    // A missing record, or one that is not a table, counts as 0: counts then fall back to their
    // base and rights are refused.
    const Value* record = store.peek("userPlus", KeyRef(id));
    return record && record->isTable() ? record->getInt("val", 0) : 0;
}

int64_t getHeroSlotNum(dataMgr& store) {
    // A negative ext_slot is raised to 0 before the 1 is added, so the result is at least 1 and
    // getHeroMaxNum never subtracts capacity.
    return std::max<int64_t>(store.get("recruit", "ext_slot").asInt(0), 0) + 1;
}

int64_t getHeroMaxNum(dataMgr& store) {
    // The 1 that getHeroSlotNum adds is taken off again: ext_slot 2 gives 3 there, hence two steps
    // on top of 80 and the bonus.
    return kHeroBaseCapacity + plus(store, UserPlusVip::USER_PLUS_VIP_HERO_MAX_NUM) +
           kHeroCapacityStep * (getHeroSlotNum(store) - 1);
}

int64_t getBlockHangUp_quickMaxCount(dataMgr& store) {
    // The VIP level is tested first, so at level 0 a stored bonus is ignored.
    if (getUserVipLevel(store) <= 0) return 1;
    return 1 + plus(store, UserPlusVip::USER_PLUS_VIP_HANG_UP_QUICK_COUNT);
}

int64_t getHangUpHeroExpProduce(const RuleContext& ctx, int64_t blockNodeId) {
    const auto* node = ctx.stage.node(blockNodeId);
    if (!node) return 0;
    // Only heroExp is read from the result, so the glory raise can be passed as 0.
    return idleIncome(*node, plus(ctx.store, UserPlusVip::USER_PLUS_VIP_HANG_UP_HERO_EXP_PRODUCE), 0).heroExp;
}

int64_t getHangUpGloryPointProduce(const RuleContext& ctx, int64_t blockNodeId) {
    const auto* node = ctx.stage.node(blockNodeId);
    if (!node) return 0;
    return idleIncome(*node, 0, plus(ctx.store, UserPlusVip::USER_PLUS_VIP_HANG_UP_GLORY_POINT_PRODUCE))
        .glory;
}

int64_t getIdleMaxSeconds(dataMgr& store) {
    return kIdleBaseSeconds + plus(store, UserPlusVip::USER_PLUS_VIP_HANDUP_TIME);
}

int64_t getUnionBossCount(dataMgr& store) {
    return 2 + plus(store, UserPlusVip::USER_PLUS_VIP_UNION_BOSS_COUNT);
}

int64_t getArenaFreeCount(dataMgr& store) {
    return 3 + plus(store, UserPlusVip::USER_PLUS_VIP_ARENA_FREE_COUNT);
}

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

}  // namespace zq
