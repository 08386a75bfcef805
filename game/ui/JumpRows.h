#pragma once
// The go buttons of tasks and investment goals reach the features through these: what a jump drives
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

// What a jump drives, given by the tasks' registration (game/tasks taskJumpEnvOver). An env outlives the
// union queries it starts, whose answers come later and use it again.
class TaskJumpEnv {
public:
    // The union queries' answer: ok and the reply body.
    using Answer = std::function<void(bool ok, const Value& msg)>;
    virtual ~TaskJumpEnv() = default;
    virtual bool isUnlock_FuncType(int64_t funcType) const = 0;
    virtual void showFuncTypeUnlockTips(int64_t funcType) const = 0;
    // A function button's tap: the function when unlocked, its unlock tip otherwise.
    virtual void clickFuncTypeButton(int64_t funcType) const = 0;
    // The function opened without asking.
    virtual void execStreetFuncEvent(int64_t funcType) const = 0;
    // A city page by its bottom tag.
    virtual void showLayerByBottomTag(int tag, const Value& params) const = 0;
    // A panel by name (pnlMgr open).
    virtual void openPanel(std::string_view name, const Value& params) const = 0;
    // A route of the router, which fetches the data first.
    virtual void openPnl(std::string_view name, const Value& params) const = 0;
    // The campaign's attack button (execBlockBottomButtonEvent(2)).
    virtual void attackButton() const = 0;
    // The union shop (openShop(ShopTypeUnion)).
    virtual void openUnionShop() const = 0;
    virtual bool isJoinUnion() const = 0;
    // "ReqGetAllyDetail".
    virtual void getAllyDetail(Answer answer) const = 0;
    // "ReqAllyList" reason 0.
    virtual void recommendedUnions(Answer answer) const = 0;
    // otherHandler: calls the key when set.
    virtual void callHook(std::string_view key) const = 0;
    virtual void log(const std::string& line) const = 0;
    // The features' rows; null: only the jumps the mechanism knows itself (pages, function runs).
    virtual const TaskJumpTable* table() const = 0;
};

// The task row's Jump of the city page, where the features' own jumps sit.
inline constexpr int64_t kTaskJumpCity = 11;

// The route through the router with openMode 2 (back to the city page, the feature's hub menu, then it).
inline void openPnlMode2(const TaskJumpEnv& env, std::string_view route) {
    env.openPnl(route, Value::record({{"openMode", Value(2)}}));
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
