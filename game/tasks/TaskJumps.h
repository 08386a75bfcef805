#pragma once
// The go buttons of tasks and investment goals: the unlock check of the target function, then a bottom
// page, a panel by name or route, a function as the city runs it, the campaign's attack button, the union
// shop or the union queries. What the jumps drive comes in as hooks, so the rules stay free of screens.

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "game/core/Value.h"
#include "game/data/RuleContext.h"

namespace zq {

struct TaskJumpEnv {
    std::function<bool(int64_t funcType)> isUnlock_FuncType;
    std::function<void(int64_t funcType)> showFuncTypeUnlockTips;
    std::function<void(int64_t funcType)> clickFuncTypeButton;
    std::function<void(int64_t funcType)> execStreetFuncEvent;
    std::function<void(int tag, const Value& params)> showLayerByBottomTag;
    std::function<void(std::string_view name, const Value& params)> openPanel;  // pnlMgr open
    std::function<void(std::string_view name, const Value& params)> openPnl;    // the fetch-then-open router
    std::function<void()> attackButton;   // execBlockBottomButtonEvent(2)
    std::function<void()> openUnionShop;  // openShop(ShopTypeUnion)
    std::function<bool()> isJoinUnion;
    // The union queries: ok and the reply body.
    using Answer = std::function<void(bool ok, const Value& msg)>;
    std::function<void(Answer)> getAllyDetail;
    std::function<void(Answer)> recommendedUnions;  // "ReqAllyList" reason 0
    // otherHandler: calls the key when set.
    std::function<void(std::string_view key)> callHook;
    std::function<void(const std::string& line)> log;
};

// Task tables as the jump numbers them: 1 daily, 2 weekly, 3 achievement (no jump fields), 4 novice.
inline constexpr int kJumpTableDaily = 1;
inline constexpr int kJumpTableWeekly = 2;
inline constexpr int kJumpTableAchieve = 3;
inline constexpr int kJumpTableNovice = 4;

// The go button of a daily, weekly or novice task by its row's Jump and JParam2. A task without a row
// only logs.
void execTaskGoToByBigType(const RuleContext& ctx, const TaskJumpEnv& env, int64_t taskId,
                           int table = kJumpTableDaily);

// What an investment goal's go button does once its function is unlocked.
enum class InvestJumpAct {
    None,
    TaskPage,    // the task page
    WeeklyPage,  // the task page's weekly tab
    QuickIdle,   // the campaign page and its quick idle button (func)
    Run,         // func as the city runs it
    UnionBoss,   // the union's boss, or the unions to join
    Route,       // target through the router, openMode 2
    Heroes,      // the hero page
    Panel,       // target by name
    Attack,      // the campaign's attack button
    Campaign     // the campaign page
};

// One goal type: its action, the function whose unlock it checks first (0: none) and the route or panel.
struct InvestJumpRow {
    int64_t type = 0;
    InvestJumpAct act = InvestJumpAct::None;
    int64_t func = 0;
    std::string_view target = {};
};

// The goal types, one row each.
const std::vector<InvestJumpRow>& investJumpRows();

// The go button of an investment goal: a type of the table closes the event screens, then runs its row; one
// outside it (331 among them) does nothing at all.
void execInvestGoToByType(const TaskJumpEnv& env, int64_t type,
                          const std::vector<InvestJumpRow>& rows = investJumpRows());

// Opens "activityTrain" while the novice period runs (day 1 to 7).
void openTaskNoviceLayer(const RuleContext& ctx, const TaskJumpEnv& env);

}  // namespace zq
