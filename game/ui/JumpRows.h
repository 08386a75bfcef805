#pragma once
// The go buttons of tasks and investment goals reach the features through these: the hooks a jump drives
// (TaskJumpEnv) and the rows the features register for the jumps that end on one of their screens. The
// jump rules (game/tasks/TaskJumps.h) hold the mechanism; the rows are the features'.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/Value.h"

namespace zq {

struct TaskJumpTable;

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
    // The features' rows; none: only the jumps the mechanism knows itself (pages, function runs).
    const TaskJumpTable* table = nullptr;
};

// The task row's Jump of the city page, where the features' own jumps sit.
inline constexpr int64_t kTaskJumpCity = 11;

// The route through the router with openMode 2 (back to the city page, the feature's hub menu, then it).
inline void openPnlMode2(const TaskJumpEnv& env, std::string_view route) {
    if (env.openPnl) env.openPnl(route, Value::record({{"openMode", Value(2)}}));
}

// A task row's jump that a feature answers: its Jump and the JParam2 entry that picks it.
struct TaskJumpRow {
    int64_t jump = 0;
    int64_t code = 0;
    // Set: code is a function type that, as JParam2's last entry, replaces the whole jump (no page opens
    // first). Unset: code is a special code met in the walk of JParam2 after the Jump's page.
    bool whole = false;
    // A special code's function, whose unlock is checked first when the code is JParam2's last (0: none).
    int64_t unlock = 0;
    std::function<void(const TaskJumpEnv& env)> go = {};
};

// What an investment goal's go button does once its function is unlocked.
enum class InvestJumpAct {
    None,
    TaskPage,    // the task page
    WeeklyPage,  // the task page's weekly tab
    QuickIdle,   // the campaign page and its quick idle button (func)
    Run,         // func as the city runs it
    Go,          // the row's own course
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
    std::string target = {};
    std::function<void(const TaskJumpEnv& env)> go = {};
};

struct TaskJumpTable {
    std::vector<TaskJumpRow> tasks;
    std::vector<InvestJumpRow> invest;
};

}  // namespace zq
