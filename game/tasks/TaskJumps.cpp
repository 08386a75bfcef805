/*
 * Carries a player from a task or an investment goal to the place where it is done. A task's
 * configured row gives a jump number and a path; the last path entry is checked for locks first,
 * then a bottom page opens and the path is walked step by step. Investment goals look up a row by
 * type and run the action it names. Screens are reached through the callbacks of TaskJumpEnv, and
 * its table supplies the feature handlers.
 */
#include "game/tasks/TaskJumps.h"
#include "game/core/keys/TasksKeys.h"

#include <fmt/format.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "game/config/TaskCfg.h"
#include "game/core/Define.h"
#include "game/tasks/TaskRules.h"

namespace zq {

namespace {

constexpr int64_t kJumpCity = 11;
constexpr int64_t kJumpTasks = 12;
constexpr int64_t kJumpCampaign = 13;
constexpr int64_t kJumpBag = 14;
constexpr int64_t kJumpHeroes = 15;

// Special codes of JParam2, by Jump, that the mechanism answers itself.
constexpr int64_t kCodeAttack = 2;     // Jump 13
constexpr int64_t kCodeQuickIdle = 3;  // Jump 13

template <class F, class... A>
void call(const F& f, A&&... a) {
    // An empty handler is skipped, so a table row may leave its go unset.
    if (f) f(std::forward<A>(a)...);
}

bool isFunction(int64_t id) {
    // Path entries above FuncType_MinId are function ids; the rest are special codes, which have a
    // meaning only together with the jump.
    return id > FuncType_MinId;
}

bool unlocked(const TaskJumpEnv& env, int64_t funcType) {
    return env.isUnlock_FuncType(funcType);
}

// The unlock check: a locked function shows its tip and stops the jump.
bool passes(const TaskJumpEnv& env, int64_t funcType) {
    if (unlocked(env, funcType)) return true;
    env.showFuncTypeUnlockTips(funcType);
    return false;
}

Value openMode2() {
    return Value::record({{"openMode", Value(2)}});
}

void page(const TaskJumpEnv& env, BottomTag tag, const Value& params = Value()) {
    env.showLayerByBottomTag(static_cast<int>(tag), params);
}

// The feature's row for this Jump and code, of the given kind; null: none.
const TaskJumpRow* taskRow(const TaskJumpEnv& env, int64_t jump, int64_t code, bool whole) {
    // Jump, code and whole must match together, so one code can have a separate row of each kind;
    // among equal rows the first wins.
    const TaskJumpTable* table = env.table();
    if (!table) return nullptr;
    for (const TaskJumpRow& row : table->tasks)
        if (row.jump == jump && row.code == code && row.whole == whole) return &row;
    return nullptr;
}

struct JumpFields {
    int64_t jump = 0;
    std::vector<int64_t> path;
};

std::optional<JumpFields> jumpOf(const RuleContext& ctx, int64_t taskId, int table) {
    auto fields = [](const auto* row) -> std::optional<JumpFields> {
        if (!row) return std::nullopt;
        return JumpFields{row->Jump, row->JParam2};
    };
    switch (table) {
        case kJumpTableWeekly:
            return fields(getTaskWeeklyCfgData(ctx.cfg, taskId));
        case kJumpTableAchieve:
            // Achievement rows carry no jump.
            return JumpFields{};
        case kJumpTableNovice:
            return fields(getTaskNoviceCfgData(ctx.cfg, taskId));
        // Any other table number is read as daily.
        default:
            return fields(getTaskDailyCfgData(ctx.cfg, taskId));
    }
}

}  // namespace

void execTaskGoToByBigType(const RuleContext& ctx, const TaskJumpEnv& env, int64_t taskId, int table) {
    const std::optional<JumpFields> row = jumpOf(ctx, taskId, table);
    if (!row) {
        env.log(fmt::format("task jump: no row for task {} of table {}", taskId, table));
        return;
    }
    const int64_t jump = row->jump;
    const std::vector<int64_t>& path = row->path;
    const std::optional<int64_t> last = path.empty() ? std::nullopt : std::optional<int64_t>(path.back());

    if (last) {
        // Locks on the last step are tested before a page opens, so a locked target shows its tip
        // and the player stays put.
        if (isFunction(*last) && !passes(env, *last)) return;
        const TaskJumpRow* code = taskRow(env, jump, *last, false);
        if (code && code->unlock != 0 && !passes(env, code->unlock)) return;
        // A whole row takes over the entire jump: neither the page nor the path walk below runs.
        if (const TaskJumpRow* whole = taskRow(env, jump, *last, true)) return call(whole->go, env);
    }
    if (jump == kJumpTasks) {
        if (!last) return page(env, BottomTag::BOTTOM_TAG_TASK);
        // Only tabs 1 to 3 open the page; another last entry does nothing here.
        if (*last >= 1 && *last <= 3)
            page(env, BottomTag::BOTTOM_TAG_TASK, Value::record({{"tabCurTag", Value(*last)}}));
        return;
    }

    switch (jump) {
        case kJumpCity:
            page(env, BottomTag::BOTTOM_TAG_CITY);
            break;
        case kJumpCampaign: {
            const int64_t quick = num(FuncType::FuncType_BlockHangUp_Quick);
            // Comparing the optional directly is enough, as an empty one never equals the code.
            // The page is opened before the button click, and the path is not walked.
            if (last == kCodeQuickIdle) {
                if (!passes(env, quick)) return;
                page(env, BottomTag::BOTTOM_TAG_STREET);
                env.clickFuncTypeButton(quick);
                return;
            }
            page(env, BottomTag::BOTTOM_TAG_STREET);
            break;
        }
        case kJumpBag:
            page(env, BottomTag::BOTTOM_TAG_PACKAGE);
            break;
        case kJumpHeroes:
            page(env, BottomTag::BOTTOM_TAG_HERO);
            break;
        default:
            // An achievement task ends here silently: its jump is 0 and its path empty.
            return;
    }

    // Functions run in order until the first special code, which ends the walk after at most one
    // action. For jump 13, a path of one open function id and then 2 runs the function event and
    // then the attack button.
    for (int64_t step : path) {
        if (isFunction(step)) {
            // A path whose last function is open has its earlier ones open as well; a locked one stops.
            if (!unlocked(env, step)) return;
            env.execStreetFuncEvent(step);
            continue;
        }
        if (jump == kJumpCampaign && step == kCodeAttack) return env.attackButton();
        if (const TaskJumpRow* code = taskRow(env, jump, step, false)) call(code->go, env);
        return;
    }
}

void execInvestGoToByType(const TaskJumpEnv& env, int64_t type) {
    // Without a table the lookup runs on this empty list, finds no type and does nothing.
    static const std::vector<InvestJumpRow> none;
    const TaskJumpTable* table = env.table();
    execInvestGoToByType(env, type, table ? table->invest : none);
}

void execInvestGoToByType(const TaskJumpEnv& env, int64_t type, const std::vector<InvestJumpRow>& rows) {
    const auto found =
        std::find_if(rows.begin(), rows.end(), [type](const InvestJumpRow& r) { return r.type == type; });
    if (found == rows.end()) return;
    const InvestJumpRow& row = *found;
    // The close hooks run before the unlock check, so a locked row has already called them when
    // its tip shows; an unknown type returned above without calling them.
    for (std::string_view key : {keys::activityBegin_close, keys::businessInvest_close,
                                 keys::activityGetPop_close, keys::thanksgiving_close})
        env.callHook(key);
    // A func of 0 marks a row without a lock. QuickIdle and Run use the same id again as the
    // function to start.
    if (row.func != 0 && !passes(env, row.func)) return;
    switch (row.act) {
        case InvestJumpAct::None:
            break;
        case InvestJumpAct::TaskPage:
            page(env, BottomTag::BOTTOM_TAG_TASK);
            break;
        case InvestJumpAct::WeeklyPage:
            page(env, BottomTag::BOTTOM_TAG_TASK, Value::record({{"tabCurTag", Value(2)}}));
            break;
        case InvestJumpAct::QuickIdle:
            page(env, BottomTag::BOTTOM_TAG_STREET);
            env.clickFuncTypeButton(row.func);
            break;
        case InvestJumpAct::Run:
            env.execStreetFuncEvent(row.func);
            break;
        case InvestJumpAct::Go:
            call(row.go, env);
            break;
        case InvestJumpAct::Route:
            env.openPnl(row.target, openMode2());
            break;
        case InvestJumpAct::Heroes:
            page(env, BottomTag::BOTTOM_TAG_HERO);
            break;
        case InvestJumpAct::Panel:
            env.openPanel(row.target, Value());
            break;
        case InvestJumpAct::Attack:
            env.attackButton();
            break;
        case InvestJumpAct::Campaign:
            page(env, BottomTag::BOTTOM_TAG_STREET);
            break;
    }
}

}  // namespace zq
