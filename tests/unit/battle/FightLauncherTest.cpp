// The fight launcher per team type: the request it sends, what an OK reply closes, plays, keeps and hands
// the result screens, the close callbacks, and the ends without a playback (error, no report, arena season).

#include <gtest/gtest.h>

#include "game/battle/FightLauncher.h"
#include "game/core/OtherHandler.h"
#include "game/net/api/GameApis.h"
#include "game/rules/ArenaUser.h"
#include "game/tutorial/TutorialService.h"
#include "unit/battle/BattleIds.h"
#include "unit/battle/BattleWorld.h"

namespace zq {
namespace {

using test::BattleWorld;
using test::V;

using test::kArenaAtk;
using test::kBlock;
using test::kForceBoss2;
using test::kLabyrinth;
using test::kLabyrinthBoss;
using test::kTower;
using test::kUnionBoss;

// Compact JSON with sorted keys; a table whose keys run 1..n is a list, nil is "nil".
nlohmann::json toJ(const Value& v) {
    // Recurses through tables and turns a whole message into JSON, so a test can compare it with a
    // single literal. Keys go through toString, so integer position 3 prints as "3" when the table
    // is not a list.
    if (v.isTable()) {
        // A list needs as many entries as its length. An empty table therefore prints as {} and
        // not [], and a table with string keys beside 1..n prints as an object, because its size
        // exceeds its length.
        const bool list = v.len() > 0 && static_cast<size_t>(v.len()) == v.size();
        nlohmann::json out = list ? nlohmann::json::array() : nlohmann::json::object();
        if (list)
            for (int64_t i = 1; i <= v.len(); ++i) out.push_back(toJ(v.get(i)));
        else
            for (auto [k, e] : *v.table()) out[k.toString()] = toJ(e);
        return out;
    }
    if (v.isBool()) return v.asBool();
    // Integers are taken before numbers in general, so a count of 7 prints as 7 and not as 7.0,
    // which would break the literal comparisons.
    if (v.isInt()) return v.asInt();
    if (v.isNumber()) return v.asNumber();
    if (v.isString()) return std::string(v.str());
    return nullptr;
}
// Nil at the top is kept apart from JSON null, so an expectation can say that a field is absent.
// The tower test compares missing rewards with "nil" this way.
std::string J(const Value& v) {
    return v.isNil() ? "nil" : toJ(v).dump();
}

// One captured request. The callback is kept and not run, so the test decides when and with what
// the request is answered.
struct Sent {
    std::string method;
    Value msg;
    RpcCallback cb;
};

struct TutorialStub final : TutorialService {
    bool checkGuideLine(int64_t, int64_t, std::function<void()>, bool) override { return false; }
    void closeGuideTips() override { ++closed; }
    // Empty unless a test fills it. The launcher copies it into the key_value field of the stage
    // and tower requests.
    OptKeyValue getKeyValueFormatDataByLineIdAndOrder() override { return keyValue; }
    std::pair<int64_t, int64_t> getLastGuideLinePro() override { return {0, 0}; }
    // Runs the continuation at once, so a launch that waits for a story carries on inside the same
    // startBattle call and the test needs no frames.
    void checkBlockStory(int64_t, std::function<void()> cb) override { cb(); }
    void checkBlockNodeStory(int64_t, std::function<void()> cb, int) override { cb(); }
    std::pair<bool, int64_t> isExistNewStoryByBlockNodeId(int64_t, int) override { return {false, 0}; }
    int closed = 0;
    OptKeyValue keyValue;
};

// A playable report: one hero a side; the attacker's first user carries one booty entry when asked.
Value report(bool booty = false) {
    // The fragment starts with a comma because it is spliced in after the hero list of the
    // attacker's user. Without booty the user object simply closes there. The hero gids of both
    // sides match the rows that the Launcher constructor adds.
    const std::string loot = booty ? R"(, "booty": [{"bonuses": [{"cat": 1, "gid": 1001, "num": 7}]}])" : "";
    return V(R"({"result": 1, "party": [
        {"party": 1, "user": [{"user_id": 42, "hero": [{"gid": 1000100, "position": 1}])" +
             loot + R"(}]},
        {"party": 2, "user": [{"user_id": 9, "type": 2, "hero": [{"gid": 1000200, "position": 1}]}]}]})");
}

// The launcher's ways out, written to the calls in the order they happen; the request played is kept.
struct LaunchRecorder final : LaunchHooks {
    // Both references point at members of the fixture, so the recorder must not be used after the
    // fixture is gone.
    LaunchRecorder(std::vector<std::string>& calls, std::optional<PlaybackRequest>& played)
        : calls(calls), played(played) {}
    void setInBattle(bool on) const override { calls.push_back(on ? "mark on" : "mark off"); }
    void toast(const std::string& t) const override { calls.push_back("toast " + t); }
    void toCity() const override { calls.push_back("city"); }
    void openPnl(std::string_view n, const Value& p) const override {
        // The panel's mode is written beside its name, because the tower test tells its two ways
        // of reopening apart by that number alone.
        calls.push_back(fmt::format("open {} {}", n, p.getInt("mode")));
    }
    void closePanel(std::string_view n) const override { calls.push_back(fmt::format("close {}", n)); }
    // No playback runs here. The request is moved out to the test, which then inspects resultData
    // and calls closeCallback itself, as the end of a fight would.
    void play(PlaybackRequest r, const Value&) const override {
        calls.push_back("play");
        played = std::move(r);
    }
    // The hooks are const methods, yet they can write here, since constness of the object does not
    // reach through a reference.
    std::vector<std::string>& calls;
    std::optional<PlaybackRequest>& played;
};

struct Launcher : ::testing::Test {
    BattleWorld w;
    std::vector<Sent> sent;
    // Stands in for the network: the first string is dropped and the rest is queued in sent.
    // Nothing is answered until reply() runs the stored callback.
    GameApis apis{[this](const std::string&, const std::string& method, RpcCallback cb, Value msg) {
        sent.push_back({method, std::move(msg), std::move(cb)});
    }};
    OtherHandler handlers;
    TutorialStub tutorial;
    std::vector<std::string> calls;  // callback keys, toasts, panels and marks in the order they happened
    std::vector<OwnerHandle> keys;
    std::optional<PlaybackRequest> played;
    // Declared last because its initialiser uses the members above it. Moving it up would hand the
    // launcher and the recorder members that are not built yet.
    LaunchEnv env{.apis = apis,
                  .rules = w.ctx,
                  .settings = w.settings,
                  .handlers = handlers,
                  .tutorial = &tutorial,
                  .hooks = std::make_shared<LaunchRecorder>(calls, played)};

    Launcher() {
        w.rows("t_kd_cfg_hero", {{{"Id", 1000100}, {"Code", 1}}, {{"Id", 1000200}, {"Code", 2}}});
        w.hero(1, 1000100, 10, 100);
        w.hero(2, 1000200, 10, 200);
        // The key is a view of a string literal, so the handlers can go on using their captured
        // copy after the loop has ended.
        for (std::string_view key :
             {"battleTeamSet_close", "blockBattleRpg_close", "tower_close", "arenaFriendTeam_close",
              "arenaVideoList_refresh", "arenaSelect_refresh", "street_refreshMapAndUIEx",
              "unionBoss_refreshBossFight", "campBuild_refreshBossFight", "pillage_refresh"})
            keys.push_back(handlers.set(std::string(key), [this, key](const Value& arg) {
                // The argument is added to the record when it is a table. A bare key in an
                // expectation therefore also states that the handler got no table.
                calls.push_back(std::string(key) + (arg.isTable() ? " " + J(arg) : ""));
                return Value();
            }));
    }
    // Answers the newest request and leaves it in the list, so a test that counts requests must
    // clear sent itself. The assertion guards back() on an empty list, but it leaves this helper
    // and not the calling test.
    void reply(const Value& msg, int64_t code = WCODE::OK) {
        ASSERT_FALSE(sent.empty());
        sent.back().cb(RpcRet{.retcode = code}, msg);
    }
    // Adds the playable report to the given reply fields. A reply built with V alone has none, and
    // that is how the reportless case is made.
    Value withReport(std::string_view json, bool booty = false) {
        Value v = V(json);
        v.set("report", report(booty));
        return v;
    }
};

TEST_F(Launcher, EachTeamTypeSendsItsRequest) {
    // One tutorial entry is offered to all five types. The expected fields show it in the stage
    // and tower requests, while the two boss requests and the labyrinth request go out without it.
    tutorial.keyValue = KeyValueList{{.cat = 0, .key = 1, .val = 11006}};
    struct Case {
        int64_t type;
        std::string method;
        std::string fields;  // the fields besides the members
    };
    const Case cases[] = {
        {kBlock, "ReqBlockAction", R"("action":1,"key_value":[{"cat":0,"key":1,"val":11006}],"node_gid":0)"},
        {kTower, "ReqTowerAction", R"("action":11,"key_value":[{"cat":0,"key":1,"val":11006}])"},
        {kUnionBoss, "ReqAllyBossFight", R"("slot":3)"},
        {kForceBoss2, "ReqKingdomBossAction", R"("action":1,"kingdom":3)"},
        {kLabyrinth, "ReqLabyrinthAction", R"("action":2)"},
    };
    for (const Case& c : cases) {
        sent.clear();
        calls.clear();
        // The same target 3 goes to every type, and the type decides what becomes of it: it is the
        // slot for the union boss and the kingdom for the force boss, and it does not appear in
        // the tower or labyrinth request.
        startBattle(env, {.teamType = c.type, .target_uid = 3, .teamData = TeamPosMap{{2, 1}, {4, 2}}});
        ASSERT_EQ(sent.size(), 1u) << c.type;
        Value msg = sent[0].msg;
        EXPECT_EQ(msg.getString("msgtype__"), c.method);
        // Setting a field to nil removes it. The envelope and the member list are taken out first,
        // so the remaining message compares as a whole and an extra field would fail the test.
        msg.set("msgtype__", Value());
        msg.set("enctype__", Value());
        const std::string members = J(msg.get(c.type == kLabyrinth ? "team_hero" : "team_heros"));
        msg.set(c.type == kLabyrinth ? "team_hero" : "team_heros", Value());
        EXPECT_EQ(J(msg), "{" + c.fields + "}") << c.method;
        // The team map {2: 1, 4: 2} becomes a list of position and seqno pairs in position order.
        // The labyrinth adds an owner to both, here 0 for own heroes.
        EXPECT_EQ(members, c.type == kLabyrinth
                               ? R"([{"owner":0,"position":2,"seqno":1},{"owner":0,"position":4,"seqno":2}])"
                               : R"([{"position":2,"seqno":1},{"position":4,"seqno":2}])")
            << "positions 2 and 4 only";
        // Before the reply the mark is the one visible effect. Panels close when an OK reply comes
        // in, as the campaign test shows.
        EXPECT_EQ(calls, std::vector<std::string>{"mark on"});
    }
}

TEST_F(Launcher, EmptyLineupToastsAndSendsNothing) {
    // Position 1 is present but holds seqno 0, which stands for nobody, so the map counts as an
    // empty line-up although it has an entry.
    startBattle(env, {.teamType = kBlock, .teamData = TeamPosMap{{1, 0}}});
    startBattle(env, {.teamType = kBlock});  // nothing stored either
    EXPECT_TRUE(sent.empty());
    // No "mark on" comes before the toasts: the line-up is checked before the battle mark is set,
    // so a refusal has nothing to undo.
    EXPECT_EQ(calls,
              (std::vector<std::string>{"toast 你至少要选择1个出战头目", "toast 你至少要选择1个出战头目"}));
}

TEST_F(Launcher, CampaignWinClosesPlaysAndKeepsTheLineup) {
    bool started = false;
    startBattle(env,
                {.teamType = kBlock, .target_uid = 1010111, .teamData = TeamPosMap{{1, 2}}, .callback1 = [&] {
                     started = true;
                 }});
    // The drop {cat 1, gid 1001, num 5} reaches the result screen as the positional triple
    // [1,1001,5] in rewards.
    reply(withReport(R"({"drops": {"details": [{"cat": 1, "gid": 1001, "num": 5}]}})"));
    EXPECT_EQ(calls,
              (std::vector<std::string>{"mark on", "battleTeamSet_close", "blockBattleRpg_close", "play"}));
    EXPECT_EQ(tutorial.closed, 1);
    EXPECT_TRUE(started);
    ASSERT_TRUE(played);
    EXPECT_EQ(played->battleType, BattleType::BattleTypeBlock);
    EXPECT_EQ(J(played->resultData),
              R"({"blockNodeId":1010111,"rewards":[[1,1001,5]],"team_heros":[{"position":1,"seqno":2}]})");
    // The stage team is now in the settings and will be offered at the next opening. The launcher
    // writes it for a playable reply and skips it for a temporary team.
    EXPECT_EQ(getTeamPosDataByTeamType(w.ctx, w.settings, kBlock), (TeamPosMap{{1, 2}}));

    calls.clear();
    // Closing without info still refreshes the map, with execType 1 and both node ids 0. With info
    // the values pass through, and the empty lastDefeatBlockNodeId is sent as 0.
    played->closeCallback(std::nullopt);
    played->closeCallback(
        CloseInfo{.lastVictoryBlockNodeId = 1010111, .execType = 2, .lastDefeatBlockNodeId = std::nullopt});
    EXPECT_EQ(
        calls,
        (std::vector<std::string>{
            R"(street_refreshMapAndUIEx {"execType":1,"lastDefeatBlockNodeId":0,"lastVictoryBlockNodeId":0})",
            R"(street_refreshMapAndUIEx {"execType":2,"lastDefeatBlockNodeId":0,"lastVictoryBlockNodeId":1010111})"}));
}

TEST_F(Launcher, TempTeamIsNotKept) {
    setClientTeamData(w.settings, kBlock, TeamPosMap{{3, 1}});
    startBattle(env, {.teamType = kBlock, .teamData = TeamPosMap{{1, 2}}, .isTempTeam = true});
    reply(withReport("{}"));
    // Shows that the launch got as far as playing, the point by which the campaign test has its
    // line-up stored. The unchanged team below is then due to isTempTeam and not to an early end.
    EXPECT_TRUE(played);
    EXPECT_EQ(getTeamPosDataByTeamType(w.ctx, w.settings, kBlock), (TeamPosMap{{3, 1}}));
}

TEST_F(Launcher, ErrorAndReportlessRepliesClearTheMarkAndPlayNothing) {
    for (bool error : {true, false}) {
        calls.clear();
        startBattle(env, {.teamType = kLabyrinth, .teamData = TeamPosMap{{1, 1}}});
        // Code 5 fails on the return code. The other round has an OK code but drops without a
        // report. Both must take the mark off again, or the game would go on counting as in
        // battle.
        if (error)
            reply(V("{}"), 5);
        else
            reply(V(R"({"drops": {}})"));
        EXPECT_EQ(calls, (std::vector<std::string>{"mark on", "mark off"})) << error;
        EXPECT_FALSE(played);
        EXPECT_TRUE(getTeamPosDataByTeamType(w.ctx, w.settings, kLabyrinth).empty()) << "nothing kept";
    }
    EXPECT_TRUE(w.logged("holds no playable report"));
}

TEST_F(Launcher, TowerRewardsComeFromTheBootyAndTheCloseReopensTheTower) {
    for (bool booty : {true, false}) {
        calls.clear();
        // Without this reset the second round's assertion would be satisfied by the request left
        // over from the first.
        played.reset();
        startBattle(env, {.teamType = kTower, .target_uid = 89001, .teamData = TeamPosMap{{1, 1}}});
        reply(withReport(booty ? R"({"is_win": true})" : R"({"is_win": false})", booty));
        ASSERT_TRUE(played);
        // The triple comes from the bonuses of the attacker's first user in the report. Without
        // booty the field is missing altogether and is not an empty list.
        EXPECT_EQ(J(played->resultData.get("rewards")), booty ? "[[1,1001,7]]" : "nil");
        EXPECT_EQ(calls, (std::vector<std::string>{"mark on", "battleTeamSet_close", "tower_close", "play"}));
        calls.clear();
        played->closeCallback(std::nullopt);
        EXPECT_EQ(calls, std::vector<std::string>{booty ? "open tower 3" : "open tower 2"});
    }
}

TEST_F(Launcher, BossesKeepTheirScoresAndRefreshTheirPages) {
    startBattle(env, {.teamType = kUnionBoss, .target_uid = 2, .teamData = TeamPosMap{{1, 1}}});
    reply(withReport(R"({"top_score": {"score": 900, "user": {"name": "x"}}})"));
    ASSERT_TRUE(played);
    EXPECT_EQ(played->resultData.getInt("my_top_score"), 0) << "absent reads 0";
    EXPECT_EQ(played->resultData.getInt("target_uid"), 2);
    EXPECT_EQ(played->resultData.getTable("top_score").getInt("score"), 900);

    startBattle(env, {.teamType = kForceBoss2, .target_uid = 2, .teamData = TeamPosMap{{1, 1}}});
    // Here played still holds the union boss request until this reply replaces it. The score of
    // 55, after 0 before, proves that the new one is being read.
    reply(withReport(R"({"my_top_score": 55, "kingdom": 2, "has_fight": 1, "max_fight": 3})"));
    EXPECT_EQ(played->battleType, BattleType::BattleTypeForceBoss);
    EXPECT_EQ(played->resultData.getInt("my_top_score"), 55);
    calls.clear();
    played->closeCallback(std::nullopt);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0], "unionBoss_refreshBossFight");
    // A substring search is used because the handler receives the whole reply, report included,
    // and the recorder prints all of it.
    EXPECT_NE(calls[1].find("campBuild_refreshBossFight"), std::string::npos);
    EXPECT_NE(calls[1].find(R"("has_fight":1)"), std::string::npos) << "the reply goes to the district";
}

TEST_F(Launcher, LabyrinthSendsOwnersAndKeepsTheRecruitUnderTheLabyrinthTeam) {
    // Slot 3 with owner 1 is a recruit, whose gid is a hero id. For owner 0 the gid field holds
    // the seqno of an own hero, here hero 1.
    w.set("my_pillage_hero", 3, R"({"slot": 3, "owner": 1, "gid": 1000200, "cur_hp": 50, "level": 5})");
    w.set("my_pillage_hero", 1, R"({"slot": 1, "owner": 0, "gid": 1, "cur_hp": 50})");
    const Value gift = V(R"([5, 1000200, 30])");
    startBattle(env, {.teamType = kLabyrinthBoss,
                      .teamData = TeamPosMap{{1, PillageHeroMinSeqno + 3}, {2, 1}},
                      .soldierData = gift});
    // The recruit's team value PillageHeroMinSeqno + 3 is split for the request into owner 1 and
    // seqno 3. Own hero 1 goes out unchanged with owner 0.
    EXPECT_EQ(J(sent.back().msg.get("team_hero")),
              R"([{"owner":1,"position":1,"seqno":3},{"owner":0,"position":2,"seqno":1}])");
    reply(withReport("{}"));
    ASSERT_TRUE(played);
    EXPECT_EQ(J(played->resultData.getTable("rewards")), "[[5,1000200,30]]") << "exactly the boss's gift";
    // The fight was of the labyrinth boss type, but the line-up is stored under the plain
    // labyrinth type, and the recruit keeps its offset there, unlike in the request.
    EXPECT_EQ(getTeamPosDataByTeamType(w.ctx, w.settings, kLabyrinth),
              (TeamPosMap{{1, PillageHeroMinSeqno + 3}, {2, 1}}));
    calls.clear();
    played->closeCallback(std::nullopt);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].rfind("pillage_refresh", 0), 0u);
    EXPECT_EQ(calls[1], "close pillageEnemyInfo");
}

TEST_F(Launcher, ArenaAttackChecksTheSeason) {
    // Without season data the launch ends silently, with no toast and no mark.
    startBattle(env, {.teamType = kArenaAtk, .target_uid = 77, .teamData = TeamPosMap{{1, 1}}});
    EXPECT_TRUE(sent.empty()) << "no season cached: nothing";
    EXPECT_TRUE(calls.empty());

    // The world's clock starts at 1000000, so this season lies ahead. The player is sent to the
    // city first and then told why.
    setArenaUserData(w.store, V(R"({"season_bgn": 2000000, "season_end": 3000000})"));
    startBattle(env, {.teamType = kArenaAtk, .target_uid = 77, .teamData = TeamPosMap{{1, 1}}});
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(calls, (std::vector<std::string>{"city", "toast 竞技场还在准备中"}));

    calls.clear();
    w.now = 2500000;
    startBattle(env, {.teamType = kArenaAtk, .target_uid = 77, .teamData = TeamPosMap{{1, 1}}});
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].msg.getInt("action"), 11);
    EXPECT_EQ(sent[0].msg.getInt("target_uid"), 77);
    EXPECT_EQ(sent[0].msg.getInt("battle_time"), 0);
    // The reply's arena_user carries a point and no season dates. It must be merged into the
    // cached record, because replacing that record would lose season_bgn and the next attack would
    // fail the season check.
    reply(withReport(R"({"arena_user": {"point": 1020}, "target": [{"user_id": 5}],
                         "arena_fight": {"is_win": true, "atk_chg_point": 20}})"));
    EXPECT_EQ(w.store.get("arena").getTable("arena_user").getInt("point"), 1020);
    EXPECT_EQ(w.store.get("arena").getTable("arena_user").getInt("season_bgn"), 2000000) << "merged";
    EXPECT_EQ(w.store.get("arena").getTable("target").len(), 1);
    // The reply's arena_fight has no atk_point. The launcher fills it from the point in
    // arena_user, 1020, for the result screen.
    EXPECT_EQ(played->resultData.getTable("arena_fight").getInt("atk_point"), 1020);
    EXPECT_EQ(played->resultData.getInt("atk_rank_b4"), 0);
    EXPECT_EQ(calls, (std::vector<std::string>{"mark on", "arenaFriendTeam_close", "battleTeamSet_close",
                                               R"(arenaVideoList_refresh {"isFirst":true})", "play"}));

    // Without arena_fight or arena_user the fight still plays, with 0 points.
    startBattle(env, {.teamType = kArenaAtk, .target_uid = 77, .teamData = TeamPosMap{{1, 1}}});
    reply(withReport("{}"));
    // The cache still holds 1020 points here, yet atk_point is 0: the value is taken from the
    // reply at hand and not from the store.
    EXPECT_EQ(J(played->resultData.getTable("arena_fight")), R"({"atk_point":0})");
}

}  // namespace
}  // namespace zq
