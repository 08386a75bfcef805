#pragma once
// Whether a function of the game is open for the player now.

#include <cstdint>

#include "game/core/Define.h"
#include "game/data/RuleContext.h"

namespace zq {

// True when the function type has no unlock row or its unlock node is 0, false when its unlock node is
// 9999999, else whether the player has cleared that stage node (clr_node of the campaign record; nothing
// is cleared before the server sends it).
bool isUnlock_FuncType(const RuleContext& ctx, int64_t funcType);
inline bool isUnlock_FuncType(const RuleContext& ctx, FuncType funcType) {
    return isUnlock_FuncType(ctx, num(funcType));
}

}  // namespace zq
