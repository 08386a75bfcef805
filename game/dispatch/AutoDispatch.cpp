// The automatic hero pick of dispatch missions: a user-plus right or the function's unlock.

#include "game/config/VipCfg.h"
#include "game/dispatch/DispatchRules.h"
#include "game/rules/FuncUnlock.h"
#include "game/rules/UserPlus.h"

namespace zq {

bool isCanAutoDispatch_vip(dataMgr& store) {
    return getUserPlusValue(store, num(UserPlusVip::USER_PLUS_VIP_AUTO_DISPATCH)) >= 1;
}

bool isCanAutoDispatch_funcType(const RuleContext& ctx) {
    return isUnlock_FuncType(ctx, FuncType::FuncType_AutoDispatch);
}

bool isCanAutoDispatch(const RuleContext& ctx) {
    return isCanAutoDispatch_vip(ctx.store) || isCanAutoDispatch_funcType(ctx);
}

}  // namespace zq
