#include "game/ui/Router.h"

#include <fmt/format.h>
#include <algorithm>
#include <map>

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
      log_(std::move(log)) {}

const std::vector<std::string_view>& PanelRouter::routeNames() {
    static const std::vector<std::string_view> names = {"tower",
                                                        "towerRank",
                                                        "towerFirstBloodRank",
                                                        "towerVideoList",
                                                        "towerVideo",
                                                        "blockVideoList",
                                                        "blockHangUp",
                                                        "blockFriendTeam",
                                                        "arena",
                                                        "arenaSelect",
                                                        "arenaVideoList",
                                                        "rankArena",
                                                        "match",
                                                        "matchPastChampion",
                                                        "matchRecord",
                                                        "summonWish",
                                                        "unionMain",
                                                        "taskDispatch",
                                                        "pillage",
                                                        "taskDispatchAidHeroPop",
                                                        "campBuild",
                                                        "campBuildPop01",
                                                        "menuLayer1",
                                                        "turntable",
                                                        "taskDailyLayer",
                                                        "street2",
                                                        "package",
                                                        "heroList"};
    return names;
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

void PanelRouter::openPnl(std::string_view nameView, Value params) {
    const std::string name(nameView);
    if (!params.isTable()) params = Value::newTable();
    if (!params.has("openMode")) params.set("openMode", Value(int64_t{1}));
    auto& api = apis_;

    // The routes that hand over to the bottom bar, and those that open without a request.
    static const std::map<std::string, int, std::less<>> kPages = {
        {"taskDailyLayer", 2}, {"street2", 3}, {"package", 4}, {"heroList", 5}};
    if (auto page = kPages.find(name); page != kPages.end()) {
        panels_.showLayerByBottomTag(page->second, PanelParams(params));
        return;
    }
    if (name == "tower") return tower(params, false);
    if (name == "arena") return arena(params);
    if (name == "pillage") return openByMode(name, "pillage", "menuLayer2", params, Value());
    if (name == "campBuildPop01") return openPanel(name, "campBuildPop01", params);
    if (name == "menuLayer1") return openPanel(name, "menuLayer1", Value());

    // A reply callback: the route's steps on success, then its panel.
    auto then = [](std::function<void(const Value& reply)> onOk) -> RpcCallback {
        return [onOk = std::move(onOk)](const RpcRet& ret, const Value& reply) {
            if (ok(ret)) onOk(reply);
        };
    };
    auto withData = [this, name, params](std::string panel) {
        return [this, name, params, panel = std::move(panel)](const Value& reply) {
            Value p = params;
            p.set("data", reply);
            openPanel(name, panel, p);
        };
    };

    if (name == "towerRank") {
        api.UserApi.LeaderBoardAction(
            then([this, name](const Value& reply) {
                openPanel(name, "rankCamp",
                          Value::record({{"category", Value(reply.getInt("category", 1))}, {"msg", reply}}));
            }),
            2, num(RankType::RANK_WJ_SL));
    } else if (name == "towerFirstBloodRank") {
        api.TowerApi.TowerAction(then(withData("towerRank01")), 22, kEmptyTeam);
    } else if (name == "towerVideoList") {
        api.TowerApi.TowerAction(then(withData("battleVideoList")), 31, kEmptyTeam);
    } else if (name == "towerVideo") {
        api.TowerApi.TowerAction(then([params](const Value& reply) { Value(params).set("data", reply); }), 41,
                                 kEmptyTeam);
    } else if (name == "blockVideoList") {
        api.BlockApi.BlockAction(then([this, name, params](const Value& reply) {
                                     Value p = params;
                                     p.set("mode", Value(int64_t{2}));
                                     p.set("data", reply);
                                     openPanel(name, "battleVideoList", p);
                                 }),
                                 7, params.getInt("blockNodeId"), kEmptyTeam);
    } else if (name == "blockHangUp") {
        api.BlockApi.BlockAction(then(withData("blockHangUp")), 4);
    } else if (name == "blockFriendTeam") {
        api.PlayerApi.GetUserProfile(then([this, name](const Value& reply) {
                                         openPanel(name, "friendInfo2", Value::record({{"user", reply}}));
                                     }),
                                     0, params.getInt("user_id"), std::string("0"));
    } else if (name == "arenaSelect") {
        api.ArenaApi.ArenaUserAction(then([this, name](const Value& reply) {
                                         addToArena(data_, reply, "target");
                                         openPanel(name, "arenaSelect", Value());
                                     }),
                                     25, 0, 0, kEmptyTeam);
    } else if (name == "arenaVideoList") {
        api.ArenaApi.ArenaUserAction(then([this, name](const Value& reply) {
                                         if (hooks_.initIsShowRedPoint_arenaFightLog)
                                             hooks_.initIsShowRedPoint_arenaFightLog(false);
                                         otherHandler_.call("menuLayer1_refreshRedPoint");
                                         otherHandler_.call("arena_setArenaFightLogRedPoint");
                                         addToArena(data_, reply, "log");
                                         openPanel(name, "arenaVideoList", Value());
                                     }),
                                     23, 0, 0, kEmptyTeam);
    } else if (name == "rankArena") {
        api.ArenaApi.ArenaUserAction(then([this, name](const Value& reply) {
                                         addToArena(data_, reply, "rank");
                                         openPanel(name, "rankArena", Value());
                                     }),
                                     21, 0, 0, kEmptyTeam);
    } else if (name == "match") {
        api.ArenaApi.ArenaUserChampionshipAction(
            then([this, name](const Value&) {
                // The store's own handler has refilled "championship".
                if (hasSeason(data_.get("championship").getTable("match"))) openPanel(name, "match", Value());
            }),
            0);
    } else if (name == "matchPastChampion") {
        api.ArenaApi.ArenaUserChampionshipAction(then(withData("matchPastChampion")), 1);
    } else if (name == "matchRecord") {
        api.ArenaApi.ArenaUserChampionshipAction(then(withData("matchRecord")), 3, 0,
                                                 params.getInt("fight_id"));
    } else if (name == "summonWish") {
        api.HeroApi.HeroWishAction(
            then([this, name](const Value&) { openPanel(name, "summonWish", Value()); }), 0, InfoHeroWish{});
    } else if (name == "unionMain") {
        if (hooks_.isJoinUnion && hooks_.isJoinUnion()) {
            api.UnionApi.getAllyDetail(then([this, name](const Value& reply) {
                const Value detail = reply.getTable("detail");
                if (detail.isNil()) {
                    log_.info("openPnl unionMain: the reply has no detail; nothing opens");
                    return;
                }
                openPanel(name, "unionMain", detail);
            }));
        } else {
            api.UnionApi.AllyList(then([this, name](const Value& reply) {
                                      Value list = reply.getTable("list");
                                      if (list.isNil()) list = Value::newTable();
                                      openPanel(name, "unionList", Value::record({{"data", list}}));
                                  }),
                                  0);
        }
    } else if (name == "taskDispatch") {
        api.ActivityApi.TaskDispatchAction(then([this, name, params](const Value&) {
                                               openByMode(name, "taskDispatch", "menuLayer2", params,
                                                          Value());
                                           }),
                                           0);
    } else if (name == "taskDispatchAidHeroPop") {
        api.ActivityApi.TaskDispatchHeroAction(
            then([this, name](const Value&) { openPanel(name, "taskDispatchAidHeroPop", Value()); }), 0);
    } else if (name == "campBuild") {
        api.ActivityApi.TaskDispatchHeroAction(
            then([this, name, params](const Value&) { openPanel(name, "campBuild", params); }), 0);
    } else if (name == "turntable") {
        api.ShopApi.RouletteNewAction(
            then([this, name, params](const Value&) { openPanel(name, "turntable", params); }), 0);
    }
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
