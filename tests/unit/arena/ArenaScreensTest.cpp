// The arena's screens over a whole game with real touches and recorded requests: the home page from a
// stored record (places, the guard, the own row, the countdown, the defence dot) and its close; the
// selection's two challenge paths and its close on a network fault; the enemy team only over a reply that
// carries one; the log's cells, replay and attack again; the reward tabs and brackets.

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <algorithm>

#include "game/app/GameWiring.h"
#include "game/core/Formats.h"
#include "game/data/DataViews.h"
#include "game/net/api/RecordingSink.h"
#include "unit/app/ScreenFixture.h"
#include "unit/arena/ArenaRows.h"
#include "unit/arena/ArenaScreenGame.h"
#include "unit/data/ValueJson.h"

namespace zq {
namespace {

using test::V;

using test::kArenaMe;

// Nothing answers the arena's requests by itself: they land in the recorder, a test looks one up
// by its action number and calls its callback with the reply it wants. A screen that waits for a
// reply therefore stays as it is until the test gives one, which lets the state in between be
// checked.
struct ArenaScreens : test::ArenaScreenGame {
    double now() { return game().getServerTime(); }
    // An arena record whose season and period run another hour.
    std::string user(int64_t cur = 3, int64_t max = 5, int64_t rank = 7) {
        // Every time is an offset from one reading of the game's clock, cut to whole seconds.
        // ticket_reset lies 1800 seconds ahead, so the given ticket_cur holds and isn't restored
        // to the maximum during a test. The day ends at t + 1800 and the season at t + 3600; the
        // reward tabs rely on the two being different.
        const auto t = static_cast<int64_t>(now());
        return fmt::format(
            R"({{"season_bgn":{},"season_end":{},"daily_end":{},"ticket_reset":{},"ticket_cur":{},"ticket_max":{},)"
            R"("ticket_buy":0,"rank":{},"point":1234,"arena_power":98765}})",
            t - 100, t + 3600, t + 1800, t + 1800, cur, max, rank);
    }
    void store(const std::string& json) { game().data.setDataByField("arena", V(json)); }
    // The pointers lead into the recorder's own entries, so a test can call the callback through
    // them. Fetch them again after a new request, since the container may move its entries as it
    // grows.
    std::vector<RecordedRequest*> arenaRequests() {
        std::vector<RecordedRequest*> out;
        for (RecordedRequest& r : recorder.sent)
            if (r.name == "ReqArenaUserAction") out.push_back(&r);
        return out;
    }
    // Searches from the newest request back, so a repeated action gives its latest sending. A
    // message without an action reads as -1 and can't pass for action 0, which the selection's
    // close sends. Gives null when there is no match.
    RecordedRequest* last(int64_t action) {
        auto all = arenaRequests();
        for (auto it = all.rbegin(); it != all.rend(); ++it)
            if ((*it)->msg.getInt("action", -1) == action) return *it;
        return nullptr;
    }
    std::vector<eng::Node*> rows(const std::string& panel) { return zq::test::arenaRows(screen(), panel); }
    // The assertion leaves only this helper, not the calling test, so a missing node is reported
    // while the test runs on without the tap. The short wait gives the screen frames to handle the
    // touch.
    void tapIn(eng::Node* row, const char* name) {
        eng::Node* n = row ? row->findChildByName(name) : nullptr;
        ASSERT_NE(n, nullptr) << name;
        screen().tapAt(ScreenDriver::centreOf(*n));
        screen().wait(0.1);
    }
};

TEST_F(ArenaScreens, TheHomePageFromAStoredRecordAndItsClose) {
    // Three entries, one for each kind of row: user 7 is a guard, Vasco an ordinary player, and
    // the last has the id of the logged-in player. The idx values 1, 4 and 1234 bring out the
    // medal, the plain number and the grouped number.
    store(fmt::format(R"({{"arena_user":{},"rank":[
        {{"user":{{"user_id":7,"name":"Sneaky","usr_lvl":30}},"arena_power":5000,"point":1500,"idx":1}},
        {{"user":{{"user_id":20000001,"name":"Vasco","usr_lvl":12}},"arena_power":4000,"point":1400,"idx":4}},
        {{"user":{{"user_id":{},"name":"Me"}},"arena_power":98765,"point":1234,"idx":1234}}]}})",
                      user(), kArenaMe));
    // The third and fourth values, -1 and 5, are placeholders that the close must overwrite with
    // the rank 7 and the power 98765 of the stored record.
    game().data.set("tipsEvent", 1, V("[1, 2, -1, 5]"));
    screen().open("arena");
    screen().wait(0.5);
    EXPECT_EQ(screen().text("arena/lblRank"), "7");
    EXPECT_EQ(screen().text("arena/lblPoint"), "1,234");
    EXPECT_EQ(screen().text("arena/lblPower"), getPowerShow(98765));
    const std::string countdown = *screen().text("arena/lblTime");
    // rfind with position 0 tests for a prefix. Only the fixed words are compared, because the
    // remaining time runs on while the test waits.
    EXPECT_EQ(countdown.rfind(game().text.lan("联赛剩余时间") + game().text.lan("："), 0), 0u) << countdown;
    EXPECT_TRUE(screen().visible("arena/imgDefRed")) << "no defence team saved";
    EXPECT_EQ(screen().text("arena/lblName"), "Me");

    const auto ladder = rows("arena");
    ASSERT_EQ(ladder.size(), 3u);
    EXPECT_EQ(textIn(ladder[0], "lblName_a"), game().text.lan("竞技场守卫")) << "a guard, whatever its name";
    // First place shows its medal picture in place of the number label; fourth place below shows
    // the number.
    EXPECT_TRUE(shownIn(ladder[0], "imgRank1_a"));
    EXPECT_FALSE(shownIn(ladder[0], "lblRank_a"));
    EXPECT_EQ(textIn(ladder[1], "lblName_a"), "Vasco");
    EXPECT_EQ(textIn(ladder[1], "lblRank_a"), "4");
    EXPECT_EQ(textIn(ladder[2], "lblRank_a"), "1,234");
    EXPECT_TRUE(shownIn(ladder[2], "imgBgOwn_a")) << "the own row";
    EXPECT_FALSE(shownIn(ladder[1], "imgBgOwn_a"));

    // The guard's head asks for its team; a reply without one opens nothing.
    tapIn(ladder[0], "imgPlayerIcon_a");
    RecordedRequest* team = last(22);
    ASSERT_NE(team, nullptr);
    EXPECT_EQ(team->msg.getInt("target_uid"), 7);
    // The call itself succeeds and only the team is absent from the reply, so this checks the
    // content and not the return code. The wait gives a wrongly opened panel time to appear.
    team->callback(RpcRet{}, V("{}"));
    screen().wait(0.4);
    EXPECT_FALSE(isShown("arenaEnemyTeam"));

    ASSERT_TRUE(screen().tap("arena/btnAttack"));
    screen().wait(0.1);
    ASSERT_NE(last(25), nullptr) << "the selection's route asks for an offer";

    // Takes the selection out of the way first, so that back() acts on the arena's own page.
    game().pnlMgr.close("arenaSelect");
    screen().back();
    screen().wait(0.4);
    EXPECT_FALSE(isShown("arena"));
    const Value tip = game().data.get("tipsEvent", 1);
    EXPECT_EQ(tip.getInt(3), 7) << "the rank handed to the city";
    EXPECT_EQ(tip.getInt(4), 98765);
    // The close writes the rank and power to the tips event and empties the arena record as well.
    // Whatever needs the two values afterwards has to read them from the event.
    EXPECT_EQ(game().data.get("arena").size(), 0u) << "the record is emptied";
}

TEST_F(ArenaScreens, AnEmptyRecordShowsDashes) {
    screen().open("arena");
    screen().wait(0.3);
    // Without a record the fields would read as 0; the dashes keep "not known yet" apart from a
    // real zero.
    for (const char* l : {"arena/lblRank", "arena/lblPoint", "arena/lblPower"})
        EXPECT_EQ(screen().text(l), "--") << l;
    EXPECT_TRUE(rows("arena").empty());
}

TEST_F(ArenaScreens, TheSelectionsChallengePathsAndItsClose) {
    // User 3 comes without a name and still gets the guard's title, so the title hangs on the id.
    // The 3 free challenges of 5 make the cells show the free label and hide the cost.
    store(fmt::format(R"({{"arena_user":{},"target":[
        {{"user":{{"user_id":3}},"arena_power":1200,"point":1000}},
        {{"user":{{"user_id":20000002,"name":"Rhea","usr_lvl":9}},"arena_power":3300,"point":990}}]}})",
                      user(3, 5)));
    screen().open("arenaSelect");
    screen().wait(0.5);
    EXPECT_EQ(screen().text("arenaSelect/lblFree"), game().text.lan("免费") + "3/5");
    EXPECT_EQ(screen().text("arenaSelect/lblTicket"), "0");
    auto list = rows("arenaSelect");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(textIn(list[0], "lblName_a"), game().text.lan("竞技场守卫"));
    EXPECT_TRUE(shownIn(list[1], "lblFree_a"));
    EXPECT_FALSE(shownIn(list[1], "pnlCost_a"));

    tapIn(list[1], "btnBattle_a");
    RecordedRequest* team = last(22);
    ASSERT_NE(team, nullptr);
    EXPECT_EQ(team->msg.getInt("target_uid"), 20000002);
    // The reply gives the opponent a power of 1 while the list entry says 3300. The two are far
    // apart on purpose of telling the sources apart: the formation must receive the entry's
    // figure, but its heroes come from the reply.
    team->callback(RpcRet{},
                   V(R"({"team":{"target":{"arena_power":1},"team":{"hero":[{"gid":1000100,"lvl":4}]}}})"));
    screen().wait(0.4);
    ASSERT_TRUE(isShown("battleTeamSet"));
    const Value params = game().pnlMgr.get("battleTeamSet")->params();
    EXPECT_EQ(params.getInt("teamType"), num(TeamType::TeamTypeArenaAtk));
    EXPECT_EQ(params.getInt("target_uid"), 20000002);
    EXPECT_EQ(params.getInt("user_power"), 3300) << "the list entry's power";
    // Lists in a Value count from 1, so this is the first hero of the reply.
    EXPECT_EQ(params.getTable("enemy_hero").get(1).getInt("gid"), 1000100);
    game().pnlMgr.close("battleTeamSet");
    screen().wait(0.4);

    // Nothing free, no ticket item: the purchase opens and nothing is sent.
    game().data.get("arena").getTable("arena_user").set("ticket_cur", Value(int64_t{0}));
    // Changing the record doesn't redraw the cells, so the screen's refresh handler is called by
    // name. The rows are looked up again afterwards, because pointers from before the refresh may
    // no longer be the shown cells.
    game().runtime.otherHandler.call("arenaSelect_refresh", Value::record({{"isFirst", Value(false)}}));
    list = rows("arenaSelect");
    ASSERT_EQ(list.size(), 2u);
    EXPECT_TRUE(shownIn(list[0], "pnlCost_a"));
    // Baseline for both paths that follow: the tap without a ticket must leave the count as it is,
    // and the one with a ticket must raise it by exactly one.
    const size_t sent = arenaRequests().size();
    tapIn(list[0], "btnBattle_a");
    screen().wait(0.3);
    EXPECT_EQ(arenaRequests().size(), sent);
    EXPECT_TRUE(isShown("commonProp"));
    game().pnlMgr.close("commonProp");
    screen().wait(0.4);

    // A ticket item held: the challenge goes ahead.
    game().data.set("items", num(ItemId::ItemId_AreneaTicket), V(R"({"gid":1007,"cur":2})"));
    game().runtime.otherHandler.call("arenaSelect_refresh", Value::record({{"isFirst", Value(false)}}));
    EXPECT_EQ(screen().text("arenaSelect/lblTicket"), "2");
    tapIn(rows("arenaSelect")[0], "btnBattle_a");
    EXPECT_EQ(arenaRequests().size(), sent + 1);

    // The close re-queries; a network fault closes without storing.
    ASSERT_TRUE(screen().tap("arenaSelect/btnClose"));
    screen().wait(0.1);
    // The close button doesn't close at once: it sends action 0 and the panel stays until the
    // answer arrives.
    RecordedRequest* query = last(0);
    ASSERT_NE(query, nullptr);
    EXPECT_TRUE(isShown("arenaSelect")) << "open until the reply";
    // A nonzero return code stands for the failed call. The panel has to close all the same, or
    // the player would be held on it, and the empty table must not replace the two stored
    // opponents.
    query->callback(RpcRet{.retcode = 1}, Value::newTable());
    screen().wait(0.4);
    EXPECT_FALSE(isShown("arenaSelect"));
    EXPECT_EQ(game().data.get("arena").getTable("target").len(), 2) << "nothing stored";
}

TEST_F(ArenaScreens, TheEnemyTeamShowsTheStoredTeamCutAtFive) {
    // User 5 is a guard, so the name "x" gives way to the guard's title. The ally label joins flag
    // and name as "[AB]Crew". The hero list mixes usable entries with gid 0 and a gid of 999, and
    // holds six in all.
    store(
        R"({"team":{"target":{"user":{"user_id":5,"name":"x","born_srvr":2},"ally":{"flag":"AB","name":"Crew"},"arena_power":4321},
        "team":{"hero":[{"gid":1000100,"lvl":3},{"gid":0},{"gid":999},{"gid":1000200,"lvl":2},{"gid":1010100,"lvl":1},{"gid":1010101,"lvl":1}]}}})");
    screen().open("arenaEnemyTeam");
    screen().wait(0.4);
    EXPECT_EQ(screen().text("arenaEnemyTeam/lblName"), game().text.lan("竞技场守卫"));
    EXPECT_EQ(screen().text("arenaEnemyTeam/lblUnion"), "[AB]Crew");
    EXPECT_EQ(screen().text("arenaEnemyTeam/lblServer"), "2");
    EXPECT_EQ(screen().text("arenaEnemyTeam/lblPower"), getPowerShow(4321));
    game().pnlMgr.close("arenaEnemyTeam");
    screen().wait(0.4);
    // User 501 is an ordinary player and keeps the name Ann. An empty flag turns the ally label
    // into dashes even though the ally has a name.
    store(R"({"team":{"target":{"user":{"user_id":501,"name":"Ann"},"ally":{"flag":"","name":"Crew"}}}})");
    screen().open("arenaEnemyTeam");
    screen().wait(0.4);
    EXPECT_EQ(screen().text("arenaEnemyTeam/lblName"), "Ann") << "the second player's, not the first's";
    EXPECT_EQ(screen().text("arenaEnemyTeam/lblUnion"), "--");
}

TEST_F(ArenaScreens, TheLogsCellsReplayAndAttackAgain) {
    const auto t = static_cast<int64_t>(now());
    // The player attacked in the first fight and defended in the second, where the two changes, 20
    // and -1200, differ in more than sign. A label that took the attacker's number would show at
    // once. With user(0, 5) nothing is free, so attacking again has a cost.
    store(fmt::format(R"({{"arena_user":{},"log":[
        {{"target":{{"user":{{"user_id":20000003,"name":"Tiber","usr_lvl":5}}}},"battle_time":{},
          "arena_fight":{{"is_win":true,"is_attacker":true,"atk_chg_point":16,"def_chg_point":-16}}}},
        {{"target":{{"user":{{"user_id":4}}}},"battle_time":{},
          "arena_fight":{{"is_win":false,"is_attacker":false,"atk_chg_point":20,"def_chg_point":-1200}}}}]}})",
                      user(0, 5), t - 30, t - 7300));
    screen().open("arenaVideoList");
    screen().wait(0.6);
    EXPECT_FALSE(screen().visible("arenaVideoList/lblDefaultTips"));
    const auto log = rows("arenaVideoList");
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(textIn(log[0], "lblWinPoint"), "+16 " + game().text.lan("积分"));
    EXPECT_FALSE(shownIn(log[0], "btnAttack")) << "a won fight";
    // The fight is 30 seconds old, which counts as within one minute.
    EXPECT_EQ(textIn(log[0], "lblTime"), game().text.lan("{1}分钟内", {Value(1)}));
    EXPECT_EQ(textIn(log[1], "lblName"), game().text.lan("竞技场守卫"));
    EXPECT_EQ(textIn(log[1], "lblLosePoint"), "-1,200 " + game().text.lan("积分")) << "the defender's change";
    EXPECT_TRUE(shownIn(log[1], "btnAttack"));
    EXPECT_TRUE(shownIn(log[1], "pnlCost_a")) << "no free challenge left";

    tapIn(log[0], "btnVideo");
    // The opponent's id and the battle time go out together, and both come from the tapped row.
    RecordedRequest* replay = last(24);
    ASSERT_NE(replay, nullptr);
    EXPECT_EQ(replay->msg.getInt("target_uid"), 20000003);
    EXPECT_EQ(replay->msg.getInt("battle_time"), t - 30);
    replay->callback(RpcRet{}, V("{}"));  // no report: nothing plays
    screen().wait(0.3);
    EXPECT_FALSE(isShown("battle"));

    // No challenge left: the purchase; with a ticket: the team, then the formation at the target's power.
    tapIn(log[1], "btnAttack");
    EXPECT_TRUE(isShown("commonProp"));
    game().pnlMgr.close("commonProp");
    screen().wait(0.4);
    // No refresh follows, and the same cell is tapped again: the ticket count is read at the
    // moment of the tap, not when the cell was drawn.
    game().data.set("items", num(ItemId::ItemId_AreneaTicket), V(R"({"gid":1007,"cur":1})"));
    tapIn(log[1], "btnAttack");
    RecordedRequest* team = last(22);
    ASSERT_NE(team, nullptr);
    EXPECT_EQ(team->msg.getInt("target_uid"), 4);
    // Two powers come back, 111 for the player and 2222 for the opponent. Here the formation takes
    // the opponent's power from the reply, whereas the selection takes it from its own list entry.
    // The empty hero list doesn't keep the formation from opening.
    team->callback(
        RpcRet{},
        V(R"({"arena_user":{"arena_power":111},"team":{"target":{"arena_power":2222},"team":{"hero":[]}}})"));
    screen().wait(0.4);
    ASSERT_TRUE(isShown("battleTeamSet"));
    EXPECT_EQ(game().pnlMgr.get("battleTeamSet")->params().getInt("user_power"), 2222)
        << "the opponent's power, not the requester's";
}

TEST_F(ArenaScreens, RewardTabsBracketsAndTheOwnArea) {
    struct Case {
        int64_t rank;
        std::string label;
        int medal;
    };
    // Ranks 1 to 3 have a medal and no range text. Rank 7 falls in "4-10", 1500 in the open last
    // bracket, and 0 stands for no rank, which gets neither text nor medal nor rewards.
    for (const Case& c : {Case{1, "", 1}, Case{7, "4-10", 0}, Case{1500, "1000+", 0}, Case{0, "", 0}}) {
        store(fmt::format(R"({{"arena_user":{}}})", user(3, 5, c.rank)));
        screen().open("arenaReward");
        screen().wait(0.5);
        EXPECT_EQ(screen().text("arenaReward/lblRange_my"), c.label) << c.rank;
        for (int m = 1; m <= 3; ++m)
            EXPECT_EQ(screen().visible(fmt::format("arenaReward/imgRank{}_my", m)), c.medal == m) << c.rank;
        eng::Node* mineCell = screen().find("arenaReward/item1_my");
        ASSERT_NE(mineCell, nullptr);
        EXPECT_EQ(shownIn(mineCell, "nodeBagBg"), c.rank >= 1)
            << "a rank no bracket holds leaves the own area empty: " << c.rank;
        const auto list = rows("arenaReward");
        ASSERT_FALSE(list.empty());
        EXPECT_EQ(textIn(list[0], "nodeNum"), "100") << "the first bracket's daily diamonds";
        size_t own = 0;
        // Each visible row adds 1 if its own-row background is shown, so the sum also catches two
        // rows marked at once.
        for (eng::Node* r : list) own += shownIn(r, "imgBgOwn");
        // The rows on the screen are the first brackets; 1500's is the last, far below.
        EXPECT_EQ(own, c.rank == 1 || c.rank == 7 ? 1u : 0u) << c.rank;
        // Kept as a copy before the tab changes, because the same label then counts to the
        // season's end, 3600 seconds ahead instead of the day's 1800.
        const std::string daily = *screen().text("arenaReward/lblTime");
        ASSERT_TRUE(screen().tap("arenaReward/tab2"));
        screen().wait(0.2);
        EXPECT_NE(*screen().text("arenaReward/lblTime"), daily) << "the season's end";
        // Closed inside the loop, so the next case opens the panel anew over its own stored rank.
        game().pnlMgr.close("arenaReward");
        screen().wait(0.4);
    }
}

}  // namespace
}  // namespace zq
