// The tower's ways in: its routes (the tower itself, its boards and its fight videos), its function type
// and the jumps that end on it.

#include "game/config/CfgMgr.h"
#include "game/core/Define.h"
#include "game/net/api/GameApis.h"
#include "game/tower/TowerFeature.h"
#include "game/ui/FeatureServices.h"
#include "game/ui/Router.h"

namespace zq {

namespace {

const OptTeam kEmptyTeam = TeamHeros{};

bool replyOk(const RpcRet& ret) {
    return ret.retcode == WCODE::OK;
}

void openTowerByMode(PanelRouter& r, std::string_view route, const Value& params) {
    r.openByMode(route, "tower", "menuLayer2", params, params);
}

// The tower opens on its stored record; at the top floor (the catalogue's, 0 without one) it first needs
// the player's rank in the record.
void towerRoute(PanelRouter& r, const CfgMgr* cfg, Value params, bool queried) {
    const Value record = r.data().get("tower");
    if (record.isTable() && record.size() > 0) {
        const int64_t maxFloor = cfg ? cfg->indexes().getTowerMaxFloor() : 0;
        const bool needsRank = record.getInt("level") >= maxFloor && !record.has("my_rank");
        if (!needsRank) return openTowerByMode(r, "tower", params);
        // After the record's own query the tower opens whatever the rank request answers (a failed one
        // gives data without my_rank); with a stored record a failed rank request opens nothing.
        r.apis().TowerApi.TowerAction(
            [&r, params, queried](const RpcRet& ret, const Value& reply) {
                if (!replyOk(ret) && !queried) return;
                Value p = params;
                if (replyOk(ret)) p.set("data", reply);
                openTowerByMode(r, "tower", p);
            },
            21, kEmptyTeam);
        return;
    }
    if (queried) {
        // A server that keeps no tower record for the player: the tower opens on what it has.
        r.log().info("openPnl tower: the tower record is still empty after its query; opening without data");
        return openTowerByMode(r, "tower", params);
    }
    r.apis().TowerApi.TowerAction(
        [&r, cfg, params](const RpcRet& ret, const Value&) {
            if (replyOk(ret)) towerRoute(r, cfg, params, true);
        },
        0, kEmptyTeam);
}

}  // namespace

void registerTowerEntries(FeatureRegistry& registry) {
    const CfgMgr* cfg = registry.services ? &registry.services->rules.cfg : nullptr;
    auto towerAction = [](int64_t action) {
        return [action](GameApis& api, const Value&, RpcCallback done) {
            api.TowerApi.TowerAction(std::move(done), action, kEmptyTeam);
        };
    };
    registry.routes.add(
        {.route = "tower", .panel = "tower", .special = [cfg](PanelRouter& r, const Value& params) {
             towerRoute(r, cfg, params, false);
         }});
    registry.routes.add(
        {.route = "towerRank",
         .request =
             [](GameApis& api, const Value&, RpcCallback done) {
                 api.UserApi.LeaderBoardAction(std::move(done), 2, num(RankType::RANK_WJ_SL));
             },
         .panel = "rankCamp",
         .args =
             [](const Value&, const Value& reply) {
                 return Value::record({{"category", Value(reply.getInt("category", 1))}, {"msg", reply}});
             }});
    registry.routes.add({.route = "towerFirstBloodRank",
                         .request = towerAction(22),
                         .panel = "towerRank01",
                         .args = routeParamsWithData});
    registry.routes.add({.route = "towerVideoList",
                         .request = towerAction(31),
                         .panel = "battleVideoList",
                         .args = routeParamsWithData});
    // The replay itself opens nothing here: the reply lands in the caller's record.
    registry.routes.add({.route = "towerVideo",
                         .request = towerAction(41),
                         .store = [](PanelRouter&, const Value& params, const Value& reply) {
                             Value(params).set("data", reply);
                             return true;
                         }});

    registry.funcTypes.add({.funcType = num(FuncType::FuncType_Tower), .run = [](const FuncTypeSteps& s) {
                                s.closeGuide();
                                s.route("tower", Value());
                            }});

    registry.taskJumps.add({.jump = kTaskJumpCity,
                            .code = num(FuncType::FuncType_Tower),
                            .whole = true,
                            .go = [](const TaskJumpEnv& env) { openPnlMode2(env, "tower"); }});
    registry.investJumps.add({.type = 334, .act = InvestJumpAct::Run, .func = num(FuncType::FuncType_Tower)});
}

}  // namespace zq
