#include "game/ui/Router.h"
#include "game/core/keys/ArenaKeys.h"
#include "game/core/keys/CityKeys.h"

#include <fmt/format.h>
#include <algorithm>

#include "game/core/Define.h"
#include "game/net/api/GameApis.h"
#include "game/ui/PnlMgr.h"

namespace zq {

namespace {

const OptTeam kEmptyTeam = TeamHeros{};

bool ok(const RpcRet& ret) {
    return ret.retcode == WCODE::OK;
}

bool hasSeason(const Value& record) {
    return record.isTable() && record.has("season_bgn") && record.has("season_end");
}

// The stored arena record, which later arena replies add to.
void addToArena(dataMgr& data, const Value& reply, std::string_view key) {
    if (const Value* v = reply.find(key)) data.get("arena").set(key, *v);
}

}  // namespace

PanelRouter::PanelRouter(GameApis& apis, pnlMgr& panels, dataMgr& data, const OtherHandler& otherHandler,
                         const TextLookup& text, Hooks hooks, LogHook log)
    : apis_(apis),
      panels_(panels),
      data_(data),
      otherHandler_(otherHandler),
      text_(text),
      hooks_(std::move(hooks)),
      log_(std::move(log)),
      routes_(builtInRoutes()) {}

Value routeCallerParams(const Value& params, const Value&) {
    return params;
}

Value routeParamsWithData(const Value& params, const Value& reply) {
    Value p = params;
    p.set("data", reply);
    return p;
}

std::vector<RouteRow> PanelRouter::builtInRoutes() {
    auto page = [](std::string name, BottomTag tag) {
        std::string panel = name;
        return RouteRow{.route = std::move(name), .panel = std::move(panel), .bottomPage = num(tag)};
    };
    auto towerAction = [](int64_t action) {
        return [action](GameApis& api, const Value&, RpcCallback done) {
            api.TowerApi.TowerAction(std::move(done), action, kEmptyTeam);
        };
    };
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
    auto dispatchHeroes = [](GameApis& api, const Value&, RpcCallback done) {
        api.ActivityApi.TaskDispatchHeroAction(std::move(done), 0);
    };

    return {
        {.route = "tower",
         .panel = "tower",
         .special = [](PanelRouter& r, const Value& params) { r.tower(params, false); }},
        {.route = "towerRank",
         .request =
             [](GameApis& api, const Value&, RpcCallback done) {
                 api.UserApi.LeaderBoardAction(std::move(done), 2, num(RankType::RANK_WJ_SL));
             },
         .panel = "rankCamp",
         .args =
             [](const Value&, const Value& reply) {
                 return Value::record({{"category", Value(reply.getInt("category", 1))}, {"msg", reply}});
             }},
        {.route = "towerFirstBloodRank",
         .request = towerAction(22),
         .panel = "towerRank01",
         .args = routeParamsWithData},
        {.route = "towerVideoList",
         .request = towerAction(31),
         .panel = "battleVideoList",
         .args = routeParamsWithData},
        // The replay itself opens nothing here: the reply lands in the caller's record.
        {.route = "towerVideo",
         .request = towerAction(41),
         .store =
             [](PanelRouter&, const Value& params, const Value& reply) {
                 Value(params).set("data", reply);
                 return true;
             }},
        {.route = "blockVideoList",
         .request =
             [](GameApis& api, const Value& params, RpcCallback done) {
                 api.BlockApi.BlockAction(std::move(done), 7, params.getInt("blockNodeId"), kEmptyTeam);
             },
         .panel = "battleVideoList",
         .args =
             [](const Value& params, const Value& reply) {
                 Value p = params;
                 p.set("mode", Value(int64_t{2}));
                 p.set("data", reply);
                 return p;
             }},
        {.route = "blockHangUp",
         .request = [](GameApis& api, const Value&,
                       RpcCallback done) { api.BlockApi.BlockAction(std::move(done), 4); },
         .panel = "blockHangUp",
         .args = routeParamsWithData},
        {.route = "blockFriendTeam",
         .request =
             [](GameApis& api, const Value& params, RpcCallback done) {
                 api.PlayerApi.GetUserProfile(std::move(done), 0, params.getInt("user_id"), std::string("0"));
             },
         .panel = "friendInfo2",
         .args =
             [](const Value&, const Value& reply) {
                 return Value::record({{"user", reply}});
             }},
        {.route = "arena",
         .panel = "arena",
         .special = [](PanelRouter& r, const Value& params) { r.arena(params); }},
        {.route = "arenaSelect",
         .request = arenaAction(25),
         .panel = "arenaSelect",
         .store = toArena("target")},
        {.route = "arenaVideoList",
         .request = arenaAction(23),
         .panel = "arenaVideoList",
         .store =
             [](PanelRouter& r, const Value&, const Value& reply) {
                 if (r.hooks().initIsShowRedPoint_arenaFightLog)
                     r.hooks().initIsShowRedPoint_arenaFightLog(false);
                 r.otherHandler().call(keys::menuLayer1_refreshRedPoint);
                 r.otherHandler().call(keys::arena_setArenaFightLogRedPoint);
                 addToArena(r.data(), reply, "log");
                 return true;
             }},
        {.route = "rankArena", .request = arenaAction(21), .panel = "rankArena", .store = toArena("rank")},
        {.route = "match",
         .request = championship(0),
         .panel = "match",
         // The store's own handler has refilled "championship"; out of season nothing opens.
         .store = [](PanelRouter& r, const Value&,
                     const Value&) { return hasSeason(r.data().get("championship").getTable("match")); }},
        {.route = "matchPastChampion",
         .request = championship(1),
         .panel = "matchPastChampion",
         .args = routeParamsWithData},
        {.route = "matchRecord",
         .request = championship(3),
         .panel = "matchRecord",
         .args = routeParamsWithData},
        {.route = "summonWish",
         .request = [](GameApis& api, const Value&,
                       RpcCallback done) { api.HeroApi.HeroWishAction(std::move(done), 0, InfoHeroWish{}); },
         .panel = "summonWish"},
        // A member gets the union's home, anyone else the list of unions to join.
        {.route = "unionMain",
         .panel = "unionMain",
         .special = [](PanelRouter& r, const Value&) { r.unionMain(); }},
        {.route = "taskDispatch",
         .request = [](GameApis& api, const Value&,
                       RpcCallback done) { api.ActivityApi.TaskDispatchAction(std::move(done), 0); },
         .panel = "taskDispatch",
         .hub = "menuLayer2"},
        {.route = "pillage", .panel = "pillage", .hub = "menuLayer2"},
        {.route = "taskDispatchAidHeroPop", .request = dispatchHeroes, .panel = "taskDispatchAidHeroPop"},
        {.route = "campBuild", .request = dispatchHeroes, .panel = "campBuild", .args = routeCallerParams},
        {.route = "campBuildPop01", .panel = "campBuildPop01", .args = routeCallerParams},
        {.route = "menuLayer1", .panel = "menuLayer1"},
        {.route = "turntable",
         .request = [](GameApis& api, const Value&,
                       RpcCallback done) { api.ShopApi.RouletteNewAction(std::move(done), 0); },
         .panel = "turntable",
         .args = routeCallerParams},
        page("taskDailyLayer", BottomTag::BOTTOM_TAG_TASK),
        page("street2", BottomTag::BOTTOM_TAG_STREET),
        page("package", BottomTag::BOTTOM_TAG_PACKAGE),
        page("heroList", BottomTag::BOTTOM_TAG_HERO),
    };
}

const std::vector<std::string_view>& PanelRouter::routeNames() {
    static const std::vector<RouteRow> rows = builtInRoutes();
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> out;
        for (const RouteRow& row : rows) out.push_back(row.route);
        return out;
    }();
    return names;
}

bool PanelRouter::addRoute(RouteRow row) {
    if (findRoute(row.route)) {
        log_.info(
            fmt::format("openPnl {}: the route is in the table already; the first row stays", row.route));
        return false;
    }
    routes_.push_back(std::move(row));
    return true;
}

const RouteRow* PanelRouter::findRoute(std::string_view name) const {
    auto it =
        std::find_if(routes_.begin(), routes_.end(), [name](const RouteRow& r) { return r.route == name; });
    return it == routes_.end() ? nullptr : &*it;
}

void PanelRouter::openPanel(std::string_view route, std::string_view panel, const Value& params) {
    const PanelRow* row = panels_.rows().find(panel);
    if (!row || row->path.empty() || !panels_.factories().find(panel)) {
        log_.info(fmt::format("openPnl {}: panel {} is not built yet", route, panel));
        return;
    }
    panels_.open(panel, params.isNil() ? PanelParams() : PanelParams(params));
}

void PanelRouter::openByMode(std::string_view route, std::string_view panel, std::string_view hub,
                             const Value& params, const Value& panelParams) {
    const int64_t mode = params.getInt("openMode", 1);
    if (mode == 1) {
        openPanel(route, panel, panelParams);
    } else if (mode == 2) {
        panels_.showLayerByBottomTag(num(BottomTag::BOTTOM_TAG_CITY));
        openPanel(route, hub, Value());
        openPanel(route, panel, panelParams);
    }
}

void PanelRouter::openPnl(std::string_view name, Value params) {
    if (!params.isTable()) params = Value::newTable();
    if (!params.has("openMode")) params.set("openMode", Value(int64_t{1}));
    const RouteRow* row = findRoute(name);
    if (!row) {
        log_.info(fmt::format("openPnl {}: no such route; nothing opens", name));
        return;
    }
    if (row->bottomPage != 0) return panels_.showLayerByBottomTag(row->bottomPage, PanelParams(params));
    if (row->special) return row->special(*this, params);
    if (!row->request) return finish(*row, params, Value());
    // The row is copied into its callback: a row added meanwhile may move the table.
    row->request(apis_, params, [this, copy = *row, params](const RpcRet& ret, const Value& reply) {
        if (ok(ret)) finish(copy, params, reply);
    });
}

void PanelRouter::finish(const RouteRow& row, const Value& params, const Value& reply) {
    if (row.store && !row.store(*this, params, reply)) return;
    if (row.panel.empty()) return;
    const Value args = row.args ? row.args(params, reply) : Value();
    if (row.hub.empty()) return openPanel(row.route, row.panel, args);
    openByMode(row.route, row.panel, row.hub, params, args);
}

void PanelRouter::unionMain() {
    const std::string name = "unionMain";
    if (hooks_.isJoinUnion && hooks_.isJoinUnion()) {
        apis_.UnionApi.getAllyDetail([this, name](const RpcRet& ret, const Value& reply) {
            if (!ok(ret)) return;
            const Value detail = reply.getTable("detail");
            if (detail.isNil()) {
                log_.info("openPnl unionMain: the reply has no detail; nothing opens");
                return;
            }
            openPanel(name, "unionMain", detail);
        });
        return;
    }
    apis_.UnionApi.AllyList(
        [this, name](const RpcRet& ret, const Value& reply) {
            if (!ok(ret)) return;
            Value list = reply.getTable("list");
            if (list.isNil()) list = Value::newTable();
            openPanel(name, "unionList", Value::record({{"data", list}}));
        },
        0);
}

void PanelRouter::tower(Value params, bool queried) {
    const Value record = data_.get("tower");
    if (record.isTable() && record.size() > 0) {
        const int64_t maxFloor = hooks_.getTowerMaxFloor ? hooks_.getTowerMaxFloor() : 0;
        const bool needsRank = record.getInt("level") >= maxFloor && !record.has("my_rank");
        if (!needsRank) return openByMode("tower", "tower", "menuLayer2", params, params);
        // After the record's own query the tower opens whatever the rank request answers (a failed one
        // gives data without my_rank); with a stored record a failed rank request opens nothing.
        apis_.TowerApi.TowerAction(
            [this, params, queried](const RpcRet& ret, const Value& reply) {
                if (!ok(ret) && !queried) return;
                Value p = params;
                if (ok(ret)) p.set("data", reply);
                openByMode("tower", "tower", "menuLayer2", p, p);
            },
            21, kEmptyTeam);
        return;
    }
    if (queried) {
        // A server that keeps no tower record for the player: the tower opens on what it has.
        log_.info("openPnl tower: the tower record is still empty after its query; opening without data");
        return openByMode("tower", "tower", "menuLayer2", params, params);
    }
    apis_.TowerApi.TowerAction(
        [this, params](const RpcRet& ret, const Value&) {
            if (ok(ret)) tower(params, true);
        },
        0, kEmptyTeam);
}

void PanelRouter::arena(Value params) {
    apis_.ArenaApi.ArenaUserAction(
        [this, params](const RpcRet& ret, const Value& reply) {
            if (!ok(ret)) return;
            data_.setDataByField("arena", reply);
            const Value user = reply.getTable("arena_user");
            if (!hasSeason(user)) return;
            const double now = hooks_.serverTime ? hooks_.serverTime() : 0.0;
            if (now >= user.getNumber("season_bgn") && now < user.getNumber("season_end")) {
                openByMode("arena", "arena", "menuLayer1", params, Value());
            } else if (hooks_.toast) {
                hooks_.toast(text_.lan("竞技场还在准备中"), 1);
            }
        },
        0, 0, 0, kEmptyTeam);
}

}  // namespace zq
