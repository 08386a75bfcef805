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

// Special codes of JParam2, by Jump.
constexpr int64_t kCodeUnionBoss = 1;  // Jump 11
constexpr int64_t kCodeUnionShop = 2;  // Jump 11
constexpr int64_t kCodeAttack = 2;     // Jump 13
constexpr int64_t kCodeQuickIdle = 3;  // Jump 13

// Function ids of the investment goals that have no named constant.
constexpr int64_t kFuncArenaEntry = 114008;
constexpr int64_t kFuncLabyrinthEntry = 114014;
constexpr int64_t kFuncHeroAdvance = 113013;
constexpr int64_t kFuncNormalWheel = 113032;
constexpr int64_t kFuncDismiss = 113023;

template <class F, class... A>
void call(const F& f, A&&... a) {
    if (f) f(std::forward<A>(a)...);
}

bool isFunction(int64_t id) {
    return id > FuncType_MinId;
}

bool unlocked(const TaskJumpEnv& env, int64_t funcType) {
    return env.isUnlock_FuncType && env.isUnlock_FuncType(funcType);
}

// The unlock check: a locked function shows its tip and stops the jump.
bool passes(const TaskJumpEnv& env, int64_t funcType) {
    if (unlocked(env, funcType)) return true;
    call(env.showFuncTypeUnlockTips, funcType);
    return false;
}

Value openMode2() {
    return Value::record({{"openMode", Value(2)}});
}

void page(const TaskJumpEnv& env, BottomTag tag, const Value& params = Value()) {
    call(env.showLayerByBottomTag, static_cast<int>(tag), params);
}

// The answers come later: they hold their own copy of the hooks.
void unionRoute(const TaskJumpEnv& env, bool boss) {
    if (env.isJoinUnion && env.isJoinUnion()) {
        call(env.getAllyDetail, TaskJumpEnv::Answer([env, boss](bool ok, const Value& msg) {
                 if (!ok) return;
                 const Value detail = msg.get("detail");
                 if (detail.isNil())
                     return call(env.log, std::string("ReqGetAllyDetail reply without detail"));
                 call(env.openPanel, "unionMain", detail);
                 if (boss)
                     call(env.openPanel, "unionBoss", Value());
                 else
                     call(env.openUnionShop);
             }));
        return;
    }
    call(env.recommendedUnions, TaskJumpEnv::Answer([env](bool ok, const Value& msg) {
             if (!ok) return;
             const Value list = msg.get("list");
             if (list.isNil()) return call(env.log, std::string("ReqAllyList reply without list"));
             call(env.openPanel, "unionList", Value::record({{"data", list}}));
         }));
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
        default:
            return fields(getTaskDailyCfgData(ctx.cfg, taskId));
    }
}

}  // namespace

void execTaskGoToByBigType(const RuleContext& ctx, const TaskJumpEnv& env, int64_t taskId, int table) {
    const std::optional<JumpFields> row = jumpOf(ctx, taskId, table);
    if (!row) {
        call(env.log, fmt::format("task jump: no row for task {} of table {}", taskId, table));
        return;
    }
    const int64_t jump = row->jump;
    const std::vector<int64_t>& path = row->path;
    const std::optional<int64_t> last = path.empty() ? std::nullopt : std::optional<int64_t>(path.back());

    if (last) {
        if (isFunction(*last) && !passes(env, *last)) return;
        if (jump == kJumpCity && (*last == kCodeUnionBoss || *last == kCodeUnionShop) &&
            !passes(env, num(FuncType::FuncType_Union)))
            return;
    }

    if (jump == kJumpCity && last) {
        for (auto [func, panel] :
             {std::pair{FuncType::FuncType_Arena, "arena"}, std::pair{FuncType::FuncType_Tower, "tower"},
              std::pair{FuncType::FuncType_TaskDispatch, "taskDispatch"}})
            if (*last == num(func)) return call(env.openPnl, panel, openMode2());
    }
    if (jump == kJumpTasks) {
        if (!last) return page(env, BottomTag::BOTTOM_TAG_TASK);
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
            if (last == kCodeQuickIdle) {
                if (!passes(env, quick)) return;
                page(env, BottomTag::BOTTOM_TAG_STREET);
                call(env.clickFuncTypeButton, quick);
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
            return;
    }

    for (int64_t step : path) {
        if (isFunction(step)) {
            // A path whose last function is open has its earlier ones open as well; a locked one stops.
            if (!unlocked(env, step)) return;
            call(env.execStreetFuncEvent, step);
            continue;
        }
        if (jump == kJumpCity && step == kCodeUnionBoss) return unionRoute(env, true);
        if (jump == kJumpCity && step == kCodeUnionShop) return unionRoute(env, false);
        if (jump == kJumpCampaign && step == kCodeAttack) return call(env.attackButton);
        return;
    }
}

const std::vector<InvestJumpRow>& investJumpRows() {
    using A = InvestJumpAct;
    const int64_t summon = num(FuncType::FuncType_Summon);
    const int64_t black = num(FuncType::FuncType_BlackShop);
    const int64_t dispatch = num(FuncType::FuncType_TaskDispatch);
    static const std::vector<InvestJumpRow> rows = {
        {301, A::None},
        {302, A::TaskPage},
        {303, A::WeeklyPage},
        {311, A::QuickIdle, num(FuncType::FuncType_BlockHangUp_Quick)},
        {312, A::Run, num(FuncType::FuncType_SocialFriend)},
        {313, A::UnionBoss, num(FuncType::FuncType_Union)},
        {314, A::Route, kFuncArenaEntry, "arena"},
        {315, A::Route, dispatch, "taskDispatch"},
        {316, A::Route, dispatch, "taskDispatch"},
        {317, A::Route, kFuncLabyrinthEntry, "pillage"},
        {318, A::Route, kFuncLabyrinthEntry, "pillage"},
        {319, A::Route, kFuncArenaEntry, "arena"},
        {320, A::Run, black},
        {321, A::Heroes},
        {322, A::Run, black},
        {323, A::Run, summon},
        {324, A::Run, kFuncHeroAdvance},
        {325, A::Run, summon},
        {326, A::Run, summon},
        {327, A::Run, summon},
        {328, A::Run, summon},
        {329, A::Run, summon},
        {330, A::Panel, 0, "mallGiftTime"},
        {332, A::Panel, 0, "mallGiftTime"},
        {333, A::Attack},
        {334, A::Run, num(FuncType::FuncType_Tower)},
        {335, A::Campaign},
        {336, A::Run, kFuncNormalWheel},
        {337, A::Run, kFuncDismiss},
        {338, A::Run, summon},
    };
    return rows;
}

void execInvestGoToByType(const TaskJumpEnv& env, int64_t type, const std::vector<InvestJumpRow>& rows) {
    const auto found =
        std::find_if(rows.begin(), rows.end(), [type](const InvestJumpRow& r) { return r.type == type; });
    if (found == rows.end()) return;
    const InvestJumpRow& row = *found;
    for (std::string_view key : {keys::activityBegin_close, keys::businessInvest_close,
                                 keys::activityGetPop_close, keys::thanksgiving_close})
        call(env.callHook, key);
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
            call(env.clickFuncTypeButton, row.func);
            break;
        case InvestJumpAct::Run:
            call(env.execStreetFuncEvent, row.func);
            break;
        case InvestJumpAct::UnionBoss:
            unionRoute(env, true);
            break;
        case InvestJumpAct::Route:
            call(env.openPnl, row.target, openMode2());
            break;
        case InvestJumpAct::Heroes:
            page(env, BottomTag::BOTTOM_TAG_HERO);
            break;
        case InvestJumpAct::Panel:
            call(env.openPanel, row.target, Value());
            break;
        case InvestJumpAct::Attack:
            call(env.attackButton);
            break;
        case InvestJumpAct::Campaign:
            page(env, BottomTag::BOTTOM_TAG_STREET);
            break;
    }
}

void openTaskNoviceLayer(const RuleContext& ctx, const TaskJumpEnv& env) {
    const int64_t day = getCurTaskNoviceDay(ctx);
    if (day >= 1 && day <= 7) call(env.openPanel, "activityTrain", Value());
}

}  // namespace zq
