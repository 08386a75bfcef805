#pragma once
// The business investment event's rules over the investment record and the level and goal tables: the
// level view, the goals of a query reply, the invest check, what the screen shows while the reward of a
// reached level is open, and the marks of the level-reward list.

#include <cstdint>
#include <string>
#include <vector>

#include "game/config/VipCfg.h"
#include "game/data/RuleContext.h"

namespace zq {

struct InvestLevelView {
    int64_t thread = 0;
    int64_t level = 0;
    int64_t point = 0;
    int64_t money = 0;
    int64_t expired = 0;
    int64_t score = 0;           // Score of the level's row; 0 without a row (logged)
    double percent = 0;          // point / score x 100; an empty bar without a row
    int64_t picLevel = 0;        // the level picture: min(level, 6)
    int64_t rewardInvestId = 0;  // 30000 + thread x 100 + level, the level not capped
};

// Nullopt without the investment record.
std::optional<InvestLevelView> investLevelView(dataMgr& store, const VipCfg& vip);
// An investment may be sent: the record is there and its money pays one.
bool canInvest(dataMgr& store);
// The goals of a reply's `task` list with their states, sorted by state then id; a goal without a row is
// left out with one log line.
std::vector<InvestTaskView> investGoals(const RuleContext& ctx, const Value& tasks);

// The screen while the reward popup of an investment is open.
struct InvestRewardShown {
    bool levelReached = false;  // the stored point is 0
    int64_t barPoint = 0;       // over barScore
    int64_t barScore = 0;
    int64_t money = 0;       // the points held shown
    int64_t titleLevel = 0;  // the level title
};
// `shownMoney`: the points held the screen showed before the investment. A reached level shows the
// completed level full (its Score over its Score), the points shown minus one investment and the old title.
InvestRewardShown investRewardShown(const InvestLevelView& now, const VipCfg& vip, int64_t shownMoney);

// The claimed mark of a level-reward row: rows of levels 1 to 5 are marked once the player's level is
// above theirs; the repeating row once it is above 6, with the times it was paid.
struct InvestRewardMark {
    bool shown = false;
    int64_t times = 0;  // the repeating row only
};
InvestRewardMark investRewardMark(const InvestOverviewEntry& entry, int64_t level);

}  // namespace zq
