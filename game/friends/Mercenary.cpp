#include "game/friends/Mercenary.h"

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

}  // namespace zq
