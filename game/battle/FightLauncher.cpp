/*
 * Sends the attack request that fits a team type and hands the fight in the reply to playback.
 * startBattle checks the line-up and type, raises the in-battle flag and passes a callback to the
 * API; the callback runs onReply, which stores arena data, closes panels, builds the result data
 * and close callback, starts playback and saves the line-up. Here the flag is lowered again just
 * when the reply fails or holds no playable report. The close callbacks keep a pointer to the
 * handlers, which must therefore outlive playback.
 */
#include "game/battle/FightLauncher.h"

#include <fmt/format.h>

#include "game/core/AppUserDefault.h"
#include "game/core/Define.h"
#include "game/core/Gift.h"
#include "game/core/OtherHandler.h"
#include "game/core/keys/ArenaKeys.h"
#include "game/core/keys/BattleKeys.h"
#include "game/core/keys/CampaignKeys.h"
#include "game/core/keys/CityKeys.h"
#include "game/core/keys/LabyrinthKeys.h"
#include "game/core/keys/TowerKeys.h"
#include "game/core/keys/UnionKeys.h"
#include "game/net/api/GameApis.h"
#include "game/rules/ArenaUser.h"
#include "game/rules/GiftOps.h"
#include "game/tutorial/TutorialService.h"

namespace zq {
namespace {

constexpr int64_t kArenaAtk = num(TeamType::TeamTypeArenaAtk);
constexpr int64_t kUnionBoss = num(TeamType::TeamTypeUnionBoss);

// A type added here also needs its own branch in battleTypeOf, closeCallbackOf and the request
// chain of startBattle; their last branches would otherwise treat it as a force boss or a
// labyrinth team.
bool isFightType(int64_t t) {
    return t == kArenaAtk || t == kTeamBlock || t == kTeamTower || t == kUnionBoss || isForceBossTeam(t) ||
           isLabyrinthTeam(t);
}

// The force boss is the fall-through, so the answer holds just for types that passed isFightType,
// which startBattle checks before sending.
BattleType battleTypeOf(int64_t t) {
    if (t == kArenaAtk) return BattleType::BattleTypeArena;
    if (t == kTeamBlock) return BattleType::BattleTypeBlock;
    if (t == kTeamTower) return BattleType::BattleTypeTower;
    if (t == kUnionBoss) return BattleType::BattleTypeUnionBoss;
    if (t == kTeamLabyrinth) return BattleType::BattleTypePillage;
    if (t == kTeamLabyrinthBoss) return BattleType::BattleTypePillageBoss;
    return BattleType::BattleTypeForceBoss;
}

Value membersValue(const TeamHeros& members) {
    Value list = Value::newTable(members.size());
    for (const InfoTeamHero& m : members) list.push(toWire(m));
    return list;
}

// A key without a handler is skipped, so callers need not know which screens have registered one.
void call(const OtherHandler& handlers, std::string_view key, const Value& arg = Value()) {
    if (handlers.has(key)) handlers.call(key, arg);
}

// Arena: inside [season_bgn, season_end) the request goes; outside, back to the city with a toast; without
// a cached season nothing happens.
bool arenaMayFight(const LaunchEnv& env) {
    dataMgr& store = env.rules.store;
    const Value user = store.hasField("arena") ? store.get("arena").getTable("arena_user") : Value();
    // Both bounds must be present; a season with just one counts as not cached.
    if (!user.isTable() || !user.has("season_bgn") || !user.has("season_end")) {
        env.rules.log.info("startBattle: no arena season cached; the attack is not sent");
        return false;
    }
    const double now = env.rules.now();
    if (now >= user.getNumber("season_bgn") && now < user.getNumber("season_end")) return true;
    if (env.hooks) {
        env.hooks->toCity();
        env.hooks->toast(env.rules.text.lan("竞技场还在准备中"));
    }
    return false;
}

// The callbacks run after onReply has returned, so they capture the reply, the hooks and the
// handlers pointer by value and never refer to env itself.
std::function<void(std::optional<CloseInfo>)> closeCallbackOf(const LaunchEnv& env, int64_t t,
                                                              const Value& reply) {
    const OtherHandler* handlers = &env.handlers;
    if (t == kArenaAtk)
        return [handlers](std::optional<CloseInfo>) {
            call(*handlers, keys::arenaSelect_refresh, Value::record({{"isFirst", Value(true)}}));
        };
    if (t == kTeamBlock)
        return [handlers](std::optional<CloseInfo> info) {
            call(*handlers, keys::street_refreshMapAndUIEx, campaignCloseRecord(info));
        };
    if (t == kUnionBoss)
        return [handlers](std::optional<CloseInfo>) { call(*handlers, keys::unionBoss_refreshBossFight); };
    if (isForceBossTeam(t))
        return [handlers, reply](std::optional<CloseInfo>) {
            call(*handlers, keys::unionBoss_refreshBossFight);
            call(*handlers, keys::campBuild_refreshBossFight, reply);
        };
    if (t == kTeamTower) {
        // Read now, so that the callback carries one bool instead of the whole reply. A win
        // reopens the tower panel in mode 3, anything else in mode 2.
        const bool won = reply.getBool("is_win");
        return [hooks = env.hooks, won](std::optional<CloseInfo>) {
            if (hooks) hooks->openPnl("tower", Value::record({{"mode", Value(won ? 3 : 2)}}));
        };
    }
    // Reached by the labyrinth types, the ones left after the branches above.
    return [handlers, hooks = env.hooks, reply](std::optional<CloseInfo>) {
        call(*handlers, keys::pillage_refresh, reply);
        if (hooks) hooks->closePanel("pillageEnemyInfo");
    };
}

void onReply(const LaunchEnv& env, const LaunchParams& params, const TeamPosMap& team,
             const TeamHeros& members, const RpcRet& ret, const Value& reply) {
    const int64_t t = params.teamType;
    // Undoes the flag startBattle raised before sending; without this a refused attack would leave
    // the game marked as in battle.
    if (ret.retcode != WCODE::OK) {
        if (env.hooks) env.hooks->setInBattle(false);
        return;
    }
    // Stored before the report is examined, so the new arena data is kept even when the fight
    // can't be played.
    if (t == kArenaAtk) {
        if (const Value* user = reply.find("arena_user")) setArenaUserData(env.rules.store, *user);
        if (const Value* target = reply.find("target")) env.rules.store.get("arena").set("target", *target);
    }
    const Value raw = reply.get("report");
    // A missing report and an unreadable one both end as nullopt and take the same exit. No panel
    // has been closed by then, so the player stays where the attack began.
    auto report = raw.isTable() ? readBattleReport(raw, env.rules.log) : std::nullopt;
    if (!report) {
        env.rules.log.warn(fmt::format("startBattle: the reply to team type {} holds no playable report", t));
        if (env.hooks) env.hooks->setInBattle(false);
        return;
    }
    if (t == kTeamBlock && env.tutorial) env.tutorial->closeGuideTips();
    const OtherHandler& h = env.handlers;
    if (t == kArenaAtk) {
        call(h, "arenaFriendTeam_close");
        call(h, keys::battleTeamSet_close);
        call(h, keys::arenaVideoList_refresh, Value::record({{"isFirst", Value(true)}}));
    } else if (t == kTeamBlock) {
        call(h, keys::battleTeamSet_close);
        call(h, keys::blockBattleRpg_close);
    } else if (t == kTeamTower) {
        call(h, keys::battleTeamSet_close);
        call(h, keys::tower_close);
    } else {
        call(h, keys::battleTeamSet_close);
    }
    // Must come before the request is built, because that moves the report away and the tower
    // rewards are read from it.
    Value resultData = launchResultData(t, params, members, reply, &*report);
    PlaybackRequest request{.report = std::move(*report),
                            .battleType = battleTypeOf(t),
                            .resultData = std::move(resultData),
                            .closeCallback = closeCallbackOf(env, t, reply)};
    if (env.hooks) env.hooks->play(std::move(request), raw);
    if (t == kTeamBlock && params.callback1) params.callback1();
    // Labyrinth line-ups are saved from the members sent, as those carry the owner, and go under
    // kTeamLabyrinth whichever labyrinth type fought. This branch is tested first, so isTempTeam
    // does not stop the save here; for other types it does.
    if (isLabyrinthTeam(t)) {
        std::vector<TeamMember> withOwner;
        for (const InfoTeamHero& m : members)
            withOwner.push_back({.position = m.position, .seqno = m.seqno, .owner = m.owner.value_or(0)});
        setClientTeamData(env.settings, kTeamLabyrinth, withOwner);
    } else if (!params.isTempTeam) {
        setClientTeamData(env.settings, t, team);
    }
}

}  // namespace

// Turns positions into request members, dropping empty slots and positions outside 1 to
// TeamPosMaxNum. For labyrinth teams a recruit's seqno is its roster number plus
// PillageHeroMinSeqno: PillageHeroMinSeqno + 7 is sent as seqno 7 with owner 1, while an own hero
// 7 is sent as 7 with owner 0. Other types leave owner unset.
TeamHeros launchMembersOf(int64_t teamType, const TeamPosMap& team) {
    TeamHeros out;
    for (auto [position, seqno] : team) {
        if (seqno == 0 || position < 1 || position > TeamPosMaxNum) continue;
        InfoTeamHero m{.position = position, .seqno = seqno, .owner = std::nullopt};
        if (isLabyrinthTeam(teamType)) {
            const bool recruit = seqno > PillageHeroMinSeqno;
            m.owner = recruit ? 1 : 0;
            if (recruit) m.seqno = seqno - PillageHeroMinSeqno;
        }
        out.push_back(m);
    }
    return out;
}

Value launchResultData(int64_t t, const LaunchParams& params, const TeamHeros& members, const Value& reply,
                       const BattleReport* report) {
    Value data = Value::record({{"team_heros", membersValue(members)}});
    // Rewards come from the report for the tower and from the reply's drops for the other types,
    // except the arena, which gets none here.
    if (t == kTeamTower) {
        if (report)
            if (const auto gifts = reportRewards(*report)) data.set("rewards", giftsToValue(*gifts));
    } else if (t != kArenaAtk && reply.has("drops")) {
        data.set("rewards", giftsToValue(getCommenGetFormatDataByDropData(reply.get("drops"))));
    }
    if (t == kTeamLabyrinthBoss && params.soldierData.isTable()) {
        // Drops may have been absent, so the list is created first to give the soldier a place to
        // go.
        if (!data.getTable("rewards").isTable()) data.set("rewards", Value::newTable());
        data.getTable("rewards").push(params.soldierData);
    }
    // For campaign fights target_uid holds the node's id.
    if (t == kTeamBlock) data.set("blockNodeId", Value(params.target_uid));
    if (t == kUnionBoss || isForceBossTeam(t)) {
        data.set("target_uid", Value(params.target_uid));
        data.set("my_top_score", Value(reply.getInt("my_top_score")));
        if (t == kUnionBoss && reply.getTable("top_score").isTable())
            data.set("top_score", reply.get("top_score"));
    }
    if (t == kArenaAtk) {
        // A reply without arena_fight or arena_user plays with 0 points.
        Value fight = Value::newTable();
        const Value got = reply.getTable("arena_fight");
        // Copied entry by entry into a fresh table, so that adding atk_point leaves the reply's
        // own table as it came. The point is set after the copy and wins over an entry of the same
        // name: a copied 5 with 1200 in arena_user ends as 1200.
        if (got.isTable())
            for (auto [k, v] : *got.table()) fight.set(k.toValue(), v);
        fight.set("atk_point", Value(reply.getTable("arena_user").getInt("point")));
        data.set("arena_fight", fight);
        data.set("atk_rank_b4", Value(reply.getInt("atk_rank_b4")));
    }
    return data;
}

// An absent info reads like an empty one and gives 0, 0 and execType 1. With just
// lastVictoryBlockNodeId 7 set, the record is 7, 0 and 1.
Value campaignCloseRecord(const std::optional<CloseInfo>& info) {
    const CloseInfo c = info.value_or(CloseInfo{});
    return Value::record({{"lastVictoryBlockNodeId", Value(c.lastVictoryBlockNodeId.value_or(0))},
                          {"lastDefeatBlockNodeId", Value(c.lastDefeatBlockNodeId.value_or(0))},
                          {"execType", Value(c.execType.value_or(1))}});
}

void startBattle(const LaunchEnv& env, LaunchParams params) {
    const int64_t t = params.teamType;
    int64_t count = 0;
    // A team passed in is counted by the same rule launchMembersOf filters with, so a count of at
    // least 1 means the request has a member. Without one the saved team of that type is counted.
    if (params.teamData) {
        for (auto [pos, seqno] : *params.teamData)
            if (pos >= 1 && pos <= TeamPosMaxNum && seqno != 0) ++count;
    } else {
        count = getHeroNumByTeamType(env.rules, env.settings, t);
    }
    if (count < 1) {
        if (env.hooks) env.hooks->toast(env.rules.text.lan("你至少要选择1个出战头目"));
        return;
    }
    const TeamPosMap team =
        params.teamData ? *params.teamData : getTeamPosDataByTeamType(env.rules, env.settings, t);
    const TeamHeros members = launchMembersOf(t, team);
    // Has to precede the flag and the request chain, whose last branch would send any unknown type
    // as a labyrinth attack.
    if (!isFightType(t)) {
        env.rules.log.info(fmt::format("startBattle: team type {} has no fight request", t));
        return;
    }
    if (t == kArenaAtk && !arenaMayFight(env)) return;
    const OptKeyValue keyValue =
        env.tutorial ? env.tutorial->getKeyValueFormatDataByLineIdAndOrder() : std::nullopt;
    // The reply can arrive after this function has returned, so everything is captured by copy.
    // onReply then shows and saves the line-up as it was sent, even if the player has changed it
    // since.
    auto cb = [env, params, team, members](const RpcRet& ret, const Value& reply) {
        onReply(env, params, team, members, ret, reply);
    };
    // Raised after the last early return, so a launch that is turned down never leaves the flag
    // set.
    if (env.hooks) env.hooks->setInBattle(true);
    GameApis& apis = env.apis;
    // target_uid goes out just for the arena and the boss fights. The tutorial's key value goes
    // with campaign and tower requests and is unused for the rest.
    if (t == kArenaAtk)
        apis.ArenaApi.ArenaUserAction(cb, 11, params.target_uid, 0, members);
    else if (t == kTeamBlock)
        apis.BlockApi.BlockAction(cb, 1, 0, members, std::nullopt, keyValue);
    else if (t == kUnionBoss)
        apis.UnionApi.AllyBossFight(cb, params.target_uid, members);
    else if (isForceBossTeam(t))
        apis.UserApi.KingdomBossAction(cb, 1, params.target_uid, members);
    else if (t == kTeamTower)
        apis.TowerApi.TowerAction(cb, 11, members, std::nullopt, keyValue);
    else
        apis.LabyrinthApi.LabyrinthAction(cb, 2, std::nullopt, members, std::nullopt);
}

}  // namespace zq
