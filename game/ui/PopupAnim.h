#pragma once
// The popup open animation: the animated child grows from half size and transparent to 1.1 and opaque in
// 0.15 s, then settles at 1 in 0.15 s. While it runs a shield under the popup takes every touch and the
// back key is blocked, so the player cannot act on a popup still moving. The close has no animation.
//
// The shield lives in the holder's child "shieldLayer9001" (z-order ShieldLayerZOrder), made once per
// holder and reused. It holds the back-key guard raise of the animation running; the raise goes when the
// animation ends, when the popup leaves the screen mid-way (its detach stops the animation and sends exit
// to the shield child), or when the child is freed, exactly once whichever comes first.

#include <cstdint>
#include <functional>
#include <string_view>

#include "engine/core/Node.h"
#include "game/config/CfgMgr.h"
#include "game/core/ReturnKeyGuard.h"

namespace zq {

inline constexpr std::string_view kOpenAnimShieldHolder = "shieldLayer9001";
inline constexpr std::string_view kOpenAnimShield = "playOpenAnimShieldLayer";
// How long a popup takes to grow in; its shield, when it has one, is up until then.
inline constexpr float kOpenAnimSeconds = 0.3f;

// Nothing for a missing node or a type other than 1. `playOpenAnimEnd` runs once the animation has ended
// (not when it was stopped); `needShieldLayer` null: no shield and no raise.
void playOpenAnim(eng::Node* node, int openType, std::function<void()> playOpenAnimEnd,
                  eng::Node* needShieldLayer, ReturnKeyGuard& guard);
// With a node: calls `callback` before returning, for every type; without one, nothing (and false).
bool playCloseAnim(eng::Node* node, const std::function<void()>& callback, int openType = 0);

// The item detail popup's use mode for an item: 5 (camp choice card, Type 19, or free-select item, Type
// 20: a use button), 4 (usable with a chosen quantity) or 10 (only shown; also for an unknown item).
int isCanUseInPackage(const CfgMgr& cfg, int64_t id);

}  // namespace zq
