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

#include "game/config/CfgMgr.h"

namespace zq {

std::array<MercenaryEquip, 4> getMercenaryEquipTable(const CfgMgr& cfg, int64_t gid,
                                                     std::optional<int64_t> sum_equip_color,
                                                     std::optional<int64_t> sum_equip_level) {
    std::array<MercenaryEquip, 4> out{};
    const auto* hero = cfg.get_t_kd_cfg_hero_by(gid);
    if (!hero) return out;
    const int64_t color = std::max<int64_t>(sum_equip_color.value_or(0), 0);
    const int64_t level = std::max<int64_t>(sum_equip_level.value_or(0), 0);
    const auto& table = cfg.indexes().mercenaryEquipCfgTable();
    const auto byJob = table.find(hero->Type);
    for (int64_t slot = 1; slot <= 4; ++slot) {
        const int64_t rank = color / 4 + (slot <= color % 4 ? 1 : 0);
        const int64_t lvl = level / 4 + (slot <= level % 4 ? 1 : 0);
        if (byJob == table.end()) continue;
        const auto byRank = byJob->second.find(rank);
        if (byRank == byJob->second.end()) continue;
        const auto piece = byRank->second.find(slot);
        if (piece == byRank->second.end()) continue;
        out[static_cast<size_t>(slot - 1)] = {piece->second, lvl};
    }
    return out;
}

}  // namespace zq
