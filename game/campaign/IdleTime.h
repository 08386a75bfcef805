#pragma once
// The idle box's time line: how long the income has accrued, held at its cap, and whether the cap is
// reached (shown in red, and the display stops).

#include <cstdint>
#include <optional>

#include "game/data/RuleContext.h"

namespace zq {

struct IdleTime {
    int64_t seconds = 0;
    bool atCap = false;
    bool operator==(const IdleTime&) const = default;
};
// None without a start (a state reply without block_drops): no time is shown. A start in the future reads 0.
std::optional<IdleTime> idleTimeShown(double now, std::optional<double> bgnTime, int64_t capSeconds);
// The same over the player's cap (43200 s plus the effect 9771) and the server clock.
std::optional<IdleTime> idleTimeShown(const RuleContext& ctx, std::optional<double> bgnTime);

}  // namespace zq
