// The arena's ways in: its routes (the arena in its season, its opponents, videos and board, and the
// championship's screens), its function types (the arena, the championship, the boards' hub) and the jumps
// that end on it.

#include "game/arena/ArenaFeature.h"
#include "game/core/Define.h"
#include "game/core/FeatureStates.h"
#include "game/core/keys/ArenaKeys.h"
#include "game/core/keys/CityKeys.h"
#include "game/net/api/GameApis.h"
#include "game/rules/ArenaRedDots.h"
#include "game/ui/FeatureServices.h"
#include "game/ui/Router.h"

namespace zq {

namespace {

const OptTeam kEmptyTeam = TeamHeros{};

// The function ids of the arena's investment goals, which have no named constant.
constexpr int64_t kFuncArenaEntry = 114008;

bool replyOk(const RpcRet& ret) {
    return ret.retcode == WCODE::OK;
}

bool hasSeason(const Value& record) {
    return record.isTable() && record.has("season_bgn") && record.has("season_end");
}

// The stored arena record, which later arena replies add to.
void addToArena(dataMgr& data, const Value& reply, std::string_view key) {
    if (const Value* v = reply.find(key)) data.get("arena").set(key, *v);
}

// The arena opens only inside its season; out of it the player is told it is still being prepared.
void arenaRoute(PanelRouter& r, const Value& params) {
    r.apis().ArenaApi.ArenaUserAction(
        [&r, params](const RpcRet& ret, const Value& reply) {
            if (!replyOk(ret)) return;
            r.data().setDataByField("arena", reply);
            const Value user = reply.getTable("arena_user");
            if (!hasSeason(user)) return;
            const double now = r.hooks().serverTime ? r.hooks().serverTime() : 0.0;
            if (now >= user.getNumber("season_bgn") && now < user.getNumber("season_end")) {
                r.openByMode("arena", "arena", "menuLayer1", params, Value());
            } else if (r.hooks().toast) {
                r.hooks().toast(r.text().lan("竞技场还在准备中"), 1);
            }
        },
        0, 0, 0, kEmptyTeam);
}

}  // namespace

void registerArenaEntries(FeatureRegistry& registry) {
    // Opening the fight log clears its red point; without the Game's services there is none.
    ArenaRedDots* dots = registry.services ? &registry.services->states.get<ArenaRedDots>() : nullptr;
    auto arenaAction = [](int64_t action) {
        return [action](GameApis& api, const Value&, RpcCallback done) {
            api.ArenaApi.ArenaUserAction(std::move(done), action, 0, 0, kEmptyTeam);
        };
    };
    auto championship = [](int64_t action) {
        return [action](GameApis& api, const Value& params, RpcCallback done) {
            if (action == 3)
                api.ArenaApi.ArenaUserChampionshipAction(std::move(done), action, 0,
                                                         params.getInt("fight_id"));
            else
                api.ArenaApi.ArenaUserChampionshipAction(std::move(done), action);
        };
    };
    // The stored arena record, which these arena replies add to.
    auto toArena = [](std::string key) {
        return [key](PanelRouter& r, const Value&, const Value& reply) {
            addToArena(r.data(), reply, key);
            return true;
        };
    };

    registry.routes.add({.route = "arena", .panel = "arena", .special = arenaRoute});
    registry.routes.add({.route = "arenaSelect",
                         .request = arenaAction(25),
                         .panel = "arenaSelect",
                         .store = toArena("target")});
    registry.routes.add({.route = "arenaVideoList",
                         .request = arenaAction(23),
                         .panel = "arenaVideoList",
                         .store = [dots](PanelRouter& r, const Value&, const Value& reply) {
                             if (dots) dots->initIsShowRedPoint_arenaFightLog(false);
                             r.otherHandler().call(keys::menuLayer1_refreshRedPoint);
                             r.otherHandler().call(keys::arena_setArenaFightLogRedPoint);
                             addToArena(r.data(), reply, "log");
                             return true;
                         }});
    registry.routes.add(
        {.route = "rankArena", .request = arenaAction(21), .panel = "rankArena", .store = toArena("rank")});
    registry.routes.add({.route = "match",
                         .request = championship(0),
                         .panel = "match",
                         // The store's own handler has refilled "championship"; out of season nothing opens.
                         .store = [](PanelRouter& r, const Value&, const Value&) {
                             return hasSeason(r.data().get("championship").getTable("match"));
                         }});
    registry.routes.add({.route = "matchPastChampion",
                         .request = championship(1),
                         .panel = "matchPastChampion",
                         .args = routeParamsWithData});
    registry.routes.add({.route = "matchRecord",
                         .request = championship(3),
                         .panel = "matchRecord",
                         .args = routeParamsWithData});

    registry.funcTypes.add({.funcType = num(FuncType::FuncType_Arena), .run = [](const FuncTypeSteps& s) {
                                s.music("33010");
                                s.closeGuide();
                                s.route("arena", Value());
                            }});
    registry.funcTypes.add({.funcType = num(FuncType::FuncType_Match), .run = [](const FuncTypeSteps& s) {
                                s.music("33010");
                                s.closeGuide();
                                s.route("match", Value());
                            }});
    registry.funcTypes.add({.funcType = num(FuncType::FuncType_Rank), .run = [](const FuncTypeSteps& s) {
                                s.music("33012");
                                s.leaderBoardSummary([&s](const Value& body) { s.panel("rankMain", body); });
                            }});

    registry.taskJumps.add({.jump = kTaskJumpCity,
                            .code = num(FuncType::FuncType_Arena),
                            .whole = true,
                            .go = [](const TaskJumpEnv& env) { openPnlMode2(env, "arena"); }});
    for (int64_t type : {314, 319})
        registry.investJumps.add(
            {.type = type, .act = InvestJumpAct::Route, .func = kFuncArenaEntry, .target = "arena"});
}

}  // namespace zq
