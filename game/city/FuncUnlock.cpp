/*
 * Feeds the cleared stage node, or 0 while there is none, to the config's unlock rule.
 */
#include "game/city/FuncUnlock.h"

#include "game/config/LevelCfg.h"

namespace zq {

bool isUnlock_FuncType(const RuleContext& ctx, int64_t funcType) {
    const Value* clr = ctx.store.peek("block", "clr_node");
    return isFuncUnlocked(ctx.cfg, funcType, clr ? clr->asInt(0) : 0);
}

}  // namespace zq
