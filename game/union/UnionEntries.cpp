// The union's ways in: its route (the union's home for a member, the unions to join for anyone else), its
// function type and the task and goal jumps to its boss and its shop.

#include "game/core/Define.h"
#include "game/net/api/GameApis.h"
#include "game/rules/UnionRules.h"
#include "game/ui/Router.h"
#include "game/union/UnionFeature.h"

namespace zq {

namespace {

// Special codes of a city task's JParam2.
constexpr int64_t kCodeUnionBoss = 1;
constexpr int64_t kCodeUnionShop = 2;

bool replyOk(const RpcRet& ret) {
    return ret.retcode == WCODE::OK;
}

void unionMainRoute(PanelRouter& r, const Value&) {
    const std::string name = "unionMain";
    if (isJoinUnion(r.data())) {
        r.apis().UnionApi.getAllyDetail([&r, name](const RpcRet& ret, const Value& reply) {
            if (!replyOk(ret)) return;
            const Value detail = reply.getTable("detail");
            if (detail.isNil()) {
                r.log().info("openPnl unionMain: the reply has no detail; nothing opens");
                return;
            }
            r.openPanel(name, "unionMain", detail);
        });
        return;
    }
    r.apis().UnionApi.AllyList(
        [&r, name](const RpcRet& ret, const Value& reply) {
            if (!replyOk(ret)) return;
            Value list = reply.getTable("list");
            if (list.isNil()) list = Value::newTable();
            r.openPanel(name, "unionList", Value::record({{"data", list}}));
        },
        0);
}

// A jump to the union's boss or shop: a member gets the union's home and then it, anyone else the unions
// to join. The answers come later, over the same env, which outlives them.
void unionJump(const TaskJumpEnv& env, bool boss) {
    if (env.isJoinUnion()) {
        env.getAllyDetail([&env, boss](bool ok, const Value& msg) {
            if (!ok) return;
            const Value detail = msg.get("detail");
            if (detail.isNil()) return env.log("ReqGetAllyDetail reply without detail");
            env.openPanel("unionMain", detail);
            if (boss)
                env.openPanel("unionBoss", Value());
            else
                env.openUnionShop();
        });
        return;
    }
    env.recommendedUnions([&env](bool ok, const Value& msg) {
        if (!ok) return;
        const Value list = msg.get("list");
        if (list.isNil()) return env.log("ReqAllyList reply without list");
        env.openPanel("unionList", Value::record({{"data", list}}));
    });
}

}  // namespace

void registerUnionEntries(FeatureRegistry& registry) {
    // A member gets the union's home, anyone else the list of unions to join.
    registry.routes.add({.route = "unionMain", .panel = "unionMain", .special = unionMainRoute});

    const int64_t unionFunc = num(FuncType::FuncType_Union);
    registry.funcTypes.add({.funcType = unionFunc, .run = [](const FuncTypeSteps& s) {
                                s.music("33005");
                                s.route("unionMain", Value());
                            }});

    registry.taskJumps.add({.jump = kTaskJumpCity,
                            .code = kCodeUnionBoss,
                            .unlock = unionFunc,
                            .go = [](const TaskJumpEnv& env) { unionJump(env, true); }});
    registry.taskJumps.add({.jump = kTaskJumpCity,
                            .code = kCodeUnionShop,
                            .unlock = unionFunc,
                            .go = [](const TaskJumpEnv& env) { unionJump(env, false); }});
    registry.investJumps.add(
        {.type = 313, .act = InvestJumpAct::Go, .func = unionFunc, .go = [](const TaskJumpEnv& env) {
             unionJump(env, true);
         }});
}

}  // namespace zq
