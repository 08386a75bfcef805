/*
 * Turns a start time into the whole seconds to show, held between 0 and the cap.
 */
#include "game/campaign/IdleTime.h"

#include <algorithm>
#include <cmath>

#include "game/rules/UserPlus.h"

namespace zq {

std::optional<IdleTime> idleTimeShown(double now, std::optional<double> bgnTime, int64_t capSeconds) {
    if (!bgnTime) return std::nullopt;
    // Start 40 and now 100.9 give 60; a cap of 60 already counts as reached.
    const auto t = static_cast<int64_t>(std::floor(std::max(0.0, now - *bgnTime)));
    if (t >= capSeconds) return IdleTime{capSeconds, true};
    return IdleTime{t, false};
}

std::optional<IdleTime> idleTimeShown(const RuleContext& ctx, std::optional<double> bgnTime) {
    return idleTimeShown(ctx.now(), bgnTime, getIdleMaxSeconds(ctx.store));
}

}  // namespace zq
