#include "game/friends/Mercenary.h"

#include <algorithm>

namespace zq {

bool checkMercenaryExpired(const RuleContext& ctx) {
    const Value* expired = ctx.store.peek("user", "mercenaryExpired");
    if (!expired || !expired->isNumber() || expired->asNumber() <= 0 || ctx.now() < expired->asNumber())
        return false;
    for (std::string_view field :
         {"mercenary_my_apply", "mercenary_apply_me", "mercenary_my_lend", "mercenary_lend_me"})
        ctx.store.setType(field, std::nullopt, Value(), true);
    ctx.store.setType("user", "mercenaryExpired", Value(0));
    ctx.store.setType("user", "cnt_mercenary_block", Value(0));
    ctx.store.setType("user", "cnt_mercenary_tower", Value(0));
    return true;
}

std::vector<Value> getMercenaryList_lend_me(const RuleContext& ctx) {
    std::vector<Value> out;
    const Value loans = ctx.store.get("mercenary_lend_me");
    if (!loans.isTable()) return out;
    for (auto [key, loan] : *loans.table()) {
        if (!loan.isTable() || loan.getInt("status") != 1) continue;
        const Value hero = loan.getTable("hero");
        const int64_t gid = hero.getInt("hero_gid");
        if (gid == 0 || !loan.has("lender")) continue;
        const auto* row = ctx.cfg.get_t_kd_cfg_hero_by(gid);
        out.push_back(Value::record({{"seqno", Value(loan.getInt("seqno"))},
                                     {"uuid", Value(hero.getInt("uuid"))},
                                     {"gid", Value(gid)},
                                     {"level", Value(hero.getInt("hero_lvl"))},
                                     {"force", Value(row ? row->Force : 0)},
                                     {"star", Value(row ? row->Star : 0)},
                                     {"order", Value(row ? row->Order : 0)},
                                     {"lender", loan.get("lender")},
                                     {"op_time", Value(loan.getInt("op_time"))}}));
    }
    std::stable_sort(out.begin(), out.end(), [](const Value& a, const Value& b) {
        if (a.getInt("op_time") != b.getInt("op_time")) return a.getInt("op_time") < b.getInt("op_time");
        return a.getInt("seqno") < b.getInt("seqno");
    });
    return out;
}

int64_t getMercenaryBattleCount(const RuleContext& ctx, BattleType battleType) {
    std::string_view key;
    if (battleType == BattleType::BattleTypeBlock)
        key = "cnt_mercenary_block";
    else if (battleType == BattleType::BattleTypeTower)
        key = "cnt_mercenary_tower";
    else
        return 0;
    const Value* count = ctx.store.peek("user", key);
    return count ? count->asInt() : 0;
}

}  // namespace zq
