#pragma once
// Whether a function of the game is open for the player now, the toast that names the stage that opens a
// shut one, and the street lookups that turn a city building into its function type.
//
// Nothing is cached: every answer reads the unlock table, the street table, the campaign record and the
// user-plus rights as they are, so a function opens at the first question after clr_node passes its node.

#include <cstdint>
#include <optional>
#include <string>

#include "game/core/Define.h"
#include "game/data/RuleContext.h"

namespace zq {

// From cur_node 1020131 on, the wheels' VIP rights open a wheel (and its hub) that progress leaves shut.
inline constexpr int64_t kWheelVipFromNode = 1020131;

// Open: the type 0, a type without an unlock row, Unlock 0, or the node Unlock cleared (at most clr_node;
// for Speed2 and Speed4 strictly below it). 9999999 never opens by progress and nothing is cleared before
// the server sends clr_node. A wheel (Menu3, Turntable1: the normal wheel's right; Turntable2: the
// advanced one's) shut that way follows its VIP right once cur_node reaches kWheelVipFromNode.
bool isUnlock_FuncType(const RuleContext& ctx, int64_t funcType);
inline bool isUnlock_FuncType(const RuleContext& ctx, FuncType funcType) {
    return isUnlock_FuncType(ctx, num(funcType));
}

// The toast of a function waiting for an uncleared node: "通过关卡{1}后解锁" with the node's stage label,
// and for Menu3 "通关关卡{1}或vip达到{2}后解锁" with the lowest VIP level granting the normal wheel.
// nullopt (nothing to say) for 0, a type without a row, Unlock 0 or 9999999, or a node cleared by the plain
// test. The VIP rights are not asked: callers ask only after the rule said no.
std::optional<std::string> funcTypeUnlockTipText(const RuleContext& ctx, int64_t funcType);

// The first function type of the street's Button list; 0 for none or a street without a row.
int64_t getStreetFirstFuncType(const RuleContext& ctx, int64_t streetId);
// The rule for the street's first function type (a street without one is open).
bool isUnlockByStreetGid(const RuleContext& ctx, int64_t streetId);

}  // namespace zq
