#include "game/union/UnionRules.h"

#include "game/core/Define.h"

namespace zq {

bool isJoinUnion(dataMgr& store) {
    const Value* rank = store.peek("my_ally", "ally_rank");
    return rank && rank->asInt(0) > 0;
}

std::string getUnionFullName(dataMgr& store) {
    auto text = [&store](std::string_view f) {
        const Value* v = store.peek("my_ally", f);
        return v && v->isString() ? v->asString() : std::string();
    };
    return "[" + text("flag") + "]" + text("name");
}

bool isComposeHeroInBag(const RuleContext& ctx) {
    const Value items = ctx.store.get("items");
    const Table* t = items.table();
    if (!t) return false;
    for (auto entry : *t) {
        const auto* row = ctx.cfg.get_t_kd_cfg_props_by(entry.value.getInt("gid"));
        if (!row || row->BagType != num(ItemBagType::ItemBagTypeFragment) || row->Param3 <= 0) continue;
        if (entry.value.getInt("cur") / row->Param3 >= 1) return true;
    }
    return false;
}

int64_t getUserUnionPoint(dataMgr& store) {
    return store.get("user", "ally_point").asInt(0);
}

}  // namespace zq
