// The leaderboard screens over a whole game with real touches and recorded requests: the hub's tiles from an
// overview and from a failed one, a tile's ranking request; the board's own block, rows, banner and chest;
// the milestones with their claims (the reward popup, the tick, RankData, the hub's dot and the chest
// through their keys) and the first five; the arena top 50; the championship rewards.

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <algorithm>
#include <functional>

#include "engine/assets/Skeleton.h"
#include "engine/ui/ImageView.h"
#include "game/app/GameWiring.h"
#include "game/arena/RankRules.h"
#include "game/core/Formats.h"
#include "game/net/api/RecordingSink.h"
#include "unit/app/ScreenFixture.h"
#include "unit/arena/ArenaRows.h"
#include "unit/arena/ArenaScreenGame.h"
#include "unit/data/ValueJson.h"

namespace zq {
namespace {

using test::V;

using test::kArenaMe;

// The recorder holds outgoing requests without answering them. A test plays the server by finding
// a request and calling its callback with the reply it wants, then waits for the panels to settle.
struct RankScreens : test::ArenaScreenGame {
    // A reference to the game's live push state: a test writes RankData here before opening a
    // panel and reads back what a claim did to it.
    PushState& push() { return game().wiring()->net().noticeApi.state(); }
    std::string lan(std::string_view s) { return game().text.lan(s); }
    // Searches from the newest request backwards, so a repeated action yields its latest sending.
    // The pointer leads into the recorder's own storage and is null when nothing matches.
    RecordedRequest* last(const char* name, int64_t action) {
        for (auto it = recorder.sent.rbegin(); it != recorder.sent.rend(); ++it)
            if (it->name == name && it->msg.getInt("action", -1) == action) return &*it;
        return nullptr;
    }
    // Counts by name whatever the action, so an unchanged count proves that a tap sent no
    // leaderboard request of any kind.
    size_t count(const char* name) {
        return static_cast<size_t>(std::count_if(recorder.sent.begin(), recorder.sent.end(),
                                                 [&](const RecordedRequest& r) { return r.name == name; }));
    }
    // Opens a panel directly with the params that a reply would otherwise bring, then lets its
    // opening run before anything is looked up or tapped.
    void open(const char* panel, const std::string& params = "{}") {
        screen().open(panel, V(params));
        screen().wait(0.6);
    }
    void tapNode(eng::Node* n) {
        // A fatal assertion in a helper leaves only the helper. The test is marked failed but goes
        // on after the call, so later lines still run without the tap.
        ASSERT_NE(n, nullptr);
        screen().tapAt(ScreenDriver::centreOf(*n));
        screen().wait(0.1);
    }
    // The hub's tile tagged with a client constant.
    eng::Node* tile(RankType client) {
        // Walks the whole tree, because the tiles' depth depends on the layout. The result is null
        // when the hub is closed or carries no such tile.
        eng::Node* found = nullptr;
        std::function<void(eng::Node&)> walk = [&](eng::Node& n) {
            for (const auto& c : n.getChildren()) {
                // The tag is the client constant and not the server's category; the two differ for
                // boards 1 and 3, so look tiles up by RankType.
                if (c->getName() == "pnlRank01" && c->getTag() == num(client)) found = c.get();
                walk(*c);
            }
        };
        if (eng::Node* root = screen().find("rankMain")) walk(*root);
        return found;
    }
    // The milestone rows of rankCampPop, by tag (position from 1).
    eng::Node* step(int tag) {
        eng::Node* found = nullptr;
        std::function<void(eng::Node&)> walk = [&](eng::Node& n) {
            for (const auto& c : n.getChildren()) {
                // Hidden nodes with the same name and tag are passed over, so a result is a row
                // the player can see.
                if (c->getName() == "pnlRankCampPop" && c->getTag() == tag && c->isVisible()) found = c.get();
                walk(*c);
            }
        };
        if (eng::Node* root = screen().find("rankCampPop")) walk(*root);
        return found;
    }
    std::string chest() {
        eng::Node* reward = screen().find("rankCamp/nodeReward");
        auto* spine = reward ? dynamic_cast<eng::SkeletonNode*>(reward->getChildByTag(1)) : nullptr;
        const std::string* clip = spine ? spine->getCurrentAnimation(0) : nullptr;
        return clip ? *clip : "<none>";
    }
    // Takes the expected stage text from the game's own index, so the tests don't depend on how
    // the configuration numbers its stages.
    std::string stage(int64_t total) { return game().cfgMgr.indexes().getStagePointInfoByTotal(total); }
};

TEST_F(RankScreens, HubTilesFromAnOverviewAndATapOpensTheBoard) {
    // Set before the hub opens, so the dot has to be right from the tile's first build and not
    // only after a later change.
    push().RankData[1] =
        RankEntry{.category = 1, .my_score = {}, .top_target = 5950, .bonused = {}, .isCan = true};
    // Entries are matched by idx and not by position. The list also holds one without an idx and
    // one for board 9, which has no tile; neither may disturb the rest. Boards 2, 3 and 4 are left
    // out, so their tiles fall back to a score of 0.
    open("rankMain", R"({"list":[
        {"idx":1,"user":{"user_id":20500001,"name":"Ace","usr_lvl":9,"avatar":2},"score":12345},
        {"idx":5,"user":{"user_id":20500002,"name":"","usr_lvl":3},"score":7},
        {"idx":6,"score":10},
        {"user":{"user_id":1}},
        {"idx":9,"score":1}]})");
    EXPECT_EQ(screen().text("rankMain/nodeTitle"), lan("凯旋门"));
    eng::Node* syndicate = tile(RankType::RANK_XJD);
    ASSERT_NE(syndicate, nullptr);
    EXPECT_EQ(textIn(syndicate, "nodeRankName1"), lan("辛迪加积分榜"));
    EXPECT_EQ(textIn(syndicate, "nodeRankName2"), "Ace");
    EXPECT_EQ(textIn(syndicate, "nodeLabel02"), getPowerShow(12345));
    // Point boards use nodeLabel02 and progress boards nodeLabel01; the unused label has to be
    // hidden, not just left empty.
    EXPECT_TRUE(shownIn(syndicate, "nodeLabel02"));
    EXPECT_FALSE(shownIn(syndicate, "nodeLabel01"));
    EXPECT_TRUE(shownIn(syndicate, "nodeImgRedPoint_a1")) << "board 1 holds a step to claim";
    EXPECT_TRUE(shownIn(syndicate, "nodeCampIc"));

    eng::Node* tower = tile(RankType::RANK_WJ_SL);
    EXPECT_EQ(textIn(tower, "nodeLabel01"), "2-1");
    EXPECT_EQ(textIn(tower, "nodeRankName2"), lan("新玩家")) << "an empty name is a new player, not vacant";
    EXPECT_FALSE(shownIn(tower, "nodeCampIc"));
    eng::Node* stages = tile(RankType::RANK_CK);
    // The entry for board 6 has a score but no user. The score is shown all the same; the missing
    // leader affects only the name.
    EXPECT_EQ(textIn(stages, "nodeLabel01"), stage(10));
    EXPECT_EQ(textIn(stages, "nodeRankName2"), lan("虚位以待")) << "a leader needs a user id";
    // No entry came for this board, so its title, its zero score and its dark dot come from
    // defaults.
    eng::Node* brotherhood = tile(RankType::RANK_XDH);
    EXPECT_EQ(textIn(brotherhood, "nodeRankName1"), lan("兄弟会积分榜"));
    EXPECT_EQ(textIn(brotherhood, "nodeLabel02"), getPowerShow(0));
    EXPECT_FALSE(shownIn(brotherhood, "nodeImgRedPoint_a1"));
    // Positions: the Syndicate at the top left, the Brotherhood at the second row's right.
    EXPECT_LT(syndicate->convertToWorldSpace({0, 0}).x, brotherhood->convertToWorldSpace({0, 0}).x);
    // World y grows upwards, so the greater value is the higher row.
    EXPECT_GT(syndicate->convertToWorldSpace({0, 0}).y, brotherhood->convertToWorldSpace({0, 0}).y);

    // The Brotherhood tile asks for category 3; the board opens under the reply's category.
    tapNode(brotherhood->findChildByName("nodeRankImg01"));
    // The tile is tagged with the client constant, yet the request must carry the server's number,
    // so the exchange has to happen before sending.
    RecordedRequest* ranking = last("ReqLeaderBoardAction", 2);
    ASSERT_NE(ranking, nullptr);
    EXPECT_EQ(ranking->msg.getInt("category"), 3);
    // A target belongs to the requests about one milestone, actions 4 and 5; the ranking request
    // covers a whole board.
    EXPECT_FALSE(ranking->msg.has("target"));
    // Rank 4 lies past the medal places, so the reply should lead to a number in lblMyRank.
    ranking->callback(RpcRet{}, V(R"({"category":3,"list":[],"my_rank":4})"));
    screen().wait(0.6);
    ASSERT_TRUE(isShown("rankCamp"));
    EXPECT_EQ(screen().text("rankCamp/nodeTitle"), lan("兄弟会积分榜"));
    EXPECT_EQ(screen().text("rankCamp/lblMyRank"), "4");
    // The panel's own category is the client constant again, while the reply's category keeps the
    // server's numbering. Code reading these params has to know which of the two it holds.
    EXPECT_EQ(game().pnlMgr.get("rankCamp")->params().getInt("category"), num(RankType::RANK_XDH));
}

TEST_F(RankScreens, AFailedOverviewOpensSixVacantTiles) {
    // Entering through the street event sends the overview request first; the hub's panel follows
    // from the answer.
    game().funcs.execStreetFuncEvent(FuncType::FuncType_Rank);
    RecordedRequest* overview = last("ReqLeaderBoardAction", 1);
    ASSERT_NE(overview, nullptr);
    // A non-zero retcode with an empty table: the hub has to open without relying on a list.
    overview->callback(RpcRet{.retcode = 1}, Value::newTable());
    screen().wait(0.6);
    ASSERT_TRUE(isShown("rankMain"));
    for (RankType client : RANKTYPE) {
        eng::Node* t = tile(client);
        ASSERT_NE(t, nullptr) << num(client);
        EXPECT_EQ(textIn(t, "nodeRankName2"), lan("虚位以待")) << num(client);
        const char* label = isProgressRank(client) ? "nodeLabel01" : "nodeLabel02";
        // The tower's tile reads "1-0" and the stage tile "0-0" for the same score of 0, because
        // the hub uses towerScoreText, which has no special case for floor 0.
        const std::string want = client == RankType::RANK_WJ_SL ? "1-0"
                                 : client == RankType::RANK_CK  ? "0-0"
                                                                : getPowerShow(0);
        EXPECT_EQ(textIn(t, label), want) << num(client);
    }
}

TEST_F(RankScreens, TheBoardsOwnBlockRowsBannerAndPlayerCard) {
    // Nothing is reached and nothing claimed here, which is why the chest below must be closed.
    push().RankData[1] =
        RankEntry{.category = 1, .my_score = 777, .top_target = 0, .bonused = {}, .isCan = false};
    // The outer category of 9 names no board; the title has to come from the category inside msg.
    // The places skip from 2 to 4, so a row that showed its position in place of its idx would
    // read 3. Doubled braces are fmt's escape, and the single pair takes the player's own id.
    open("rankCamp", fmt::format(R"({{"category":9,"msg":{{"category":1,"my_rank":2,"list":[
        {{"idx":1,"user":{{"user_id":20500001,"name":"Ace","usr_lvl":9}},"score":9000}},
        {{"idx":2,"user":{{"user_id":{}, "name":"Me"}},"score":777}},
        {{"idx":4,"user":{{"user_id":20500003,"name":"<b>Bold</b>"}},"score":5}}]}}}})",
                                 kArenaMe));
    EXPECT_EQ(screen().text("rankCamp/nodeTitle"), lan("辛迪加积分榜"));
    EXPECT_EQ(screen().text("rankCamp/lblMyPointNum"), getPowerShow(777));
    EXPECT_TRUE(screen().visible("rankCamp/nodeRank")) << "rank 2 shows its picture";
    EXPECT_EQ(screen().text("rankCamp/lblMedal"), "2") << "with the place over it, not baked into it";
    // The own rank has three exclusive looks: picture with medal number, plain number, or the "not
    // ranked" text. Showing one must hide the other two.
    EXPECT_FALSE(screen().visible("rankCamp/lblMyRank"));
    EXPECT_FALSE(screen().visible("rankCamp/lblNoRank"));
    auto* banner = dynamic_cast<eng::ImageView*>(screen().find("rankCamp/barBg"));
    ASSERT_NE(banner, nullptr);
    // Category 1 is client constant 3, hence the 03 in the file name.
    EXPECT_EQ(banner->getTextureName(), "image/rank/rankBar03.png") << "the Syndicate's client constant";
    EXPECT_TRUE(screen().visible("rankCamp/campIc"));
    EXPECT_EQ(chest(), kChestClosed);

    const auto rows = test::arenaRows(screen(), "rankCamp");
    // Fatal, because the rows are indexed below.
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_TRUE(shownIn(rows[0], "nodeRank01"));
    EXPECT_FALSE(shownIn(rows[0], "lblSeqno_b"));
    EXPECT_TRUE(shownIn(rows[1], "nodeBgOn")) << "the own row";
    EXPECT_EQ(textIn(rows[2], "lblSeqno_b"), "4");
    EXPECT_EQ(textIn(rows[2], "lblPlayerName_b"), "<b>Bold</b>") << "names are plain text";

    // The own row is tapped before the other one: once the player card is open, its absence could
    // no longer be shown.
    screen().tapAt(ScreenDriver::centreOf(*rows[1]));
    screen().wait(0.4);
    EXPECT_FALSE(isShown("friendInfo2")) << "the own row does nothing";
    screen().tapAt(ScreenDriver::centreOf(*rows[0]));
    screen().wait(0.6);
    ASSERT_TRUE(isShown("friendInfo2"));
    EXPECT_EQ(screen().text("friendInfo2/lblName"), "Ace");
    EXPECT_EQ(screen().text("friendInfo2/lblLevel"), "Lv.9");
    EXPECT_FALSE(screen().visible("friendInfo2/btnLineup")) << "only the championship's card";
}

TEST_F(RankScreens, OwnRankAndScoreTexts) {
    // No outer category and no my_rank are given, so the board is known from msg alone and a
    // missing rank must count as unranked.
    open("rankCamp", R"({"msg":{"category":5,"list":[]}})");
    EXPECT_TRUE(screen().visible("rankCamp/lblNoRank")) << "no my_rank";
    EXPECT_EQ(screen().text("rankCamp/lblNoRank"), lan("未上榜"));
    // The same empty tower reads "1-0" on the hub's tile; the board goes through rankScoreText,
    // which turns floor 0 into "0-0".
    EXPECT_EQ(screen().text("rankCamp/lblMyPointNum"), "0-0") << "tower, no entry";
    EXPECT_EQ(screen().text("rankCamp/nodeTitle"), lan("无尽的试炼进度榜"));
    EXPECT_FALSE(screen().visible("rankCamp/campIc"));
}

// Board 1's steps are 5950, 9950, 13950 ...: two reached, the second claimed first.
TEST_F(RankScreens, MilestonesClaimsAndTheFirstFive) {
    // With a top of 9950, steps 1 and 2 are reached and step 3 at 13950 is not.
    push().RankData[1] =
        RankEntry{.category = 1, .my_score = 10000, .top_target = 9950, .bonused = {}, .isCan = true};
    // The hub stays open beneath the board, so its dot can be checked while claims are made in the
    // popup above it.
    open("rankMain", R"({"list":[]})");
    open("rankCamp", R"({"msg":{"category":1,"list":[],"my_rank":-1}})");
    EXPECT_EQ(chest(), kChestGlow);

    ASSERT_TRUE(screen().tap("rankCamp/nodeReward"));
    screen().wait(0.1);
    // Action 3 asks who first reached each step of one board; the milestone popup is filled from
    // its reply.
    RecordedRequest* overview = last("ReqLeaderBoardAction", 3);
    ASSERT_NE(overview, nullptr);
    EXPECT_EQ(overview->msg.getInt("category"), 1);
    // Here idx is the step's target value, not a place. The third entry has none and can't be
    // matched, so step 3 stays vacant although a user is given.
    overview->callback(RpcRet{}, V(R"({"category":1,"list":[
        {"idx":5950,"user":{"user_id":20500001,"name":"Ace","usr_lvl":9}},
        {"idx":9950,"user":{"user_id":10010001,"name":"Me","usr_lvl":3}},
        {"user":{"user_id":4}}]})"));
    screen().wait(0.6);
    ASSERT_TRUE(isShown("rankCampPop"));
    EXPECT_EQ(screen().text("rankCampPop/title"), lan("辛迪加积分榜"));
    ASSERT_NE(step(1), nullptr);
    EXPECT_EQ(textIn(step(1), "nodePlayername"), "Ace");
    EXPECT_TRUE(shownIn(step(1), "nodeBtn01"));
    EXPECT_EQ(textIn(step(1), "btnText"), lan("领取"));
    EXPECT_TRUE(shownIn(step(3), "nodeBtn02"));
    EXPECT_EQ(textIn(step(3), "nodePlayername"), lan("虚位以待"));
    EXPECT_EQ(textIn(step(3), "btnText2"), lan("未完成"));
    EXPECT_TRUE(shownIn(step(1), "nodeItemBag1"));
    // The row has more item slots than this step has rewards, and a spare slot must be hidden.
    EXPECT_FALSE(shownIn(step(1), "nodeItemBag2")) << "one reward";

    // The unfinished step only toasts.
    const size_t sent = count("ReqLeaderBoardAction");
    tapNode(step(3)->findChildByName("nodeBtn02"));
    // The count was taken just before the tap, so equality means the unfinished button sent
    // neither a claim nor anything else.
    EXPECT_EQ(count("ReqLeaderBoardAction"), sent);

    // The higher step first: the lower stays claimable, so the dot and the glow stay.
    tapNode(step(2)->findChildByName("nodeBtn01"));
    RecordedRequest* claim = last("ReqLeaderBoardAction", 5);
    ASSERT_NE(claim, nullptr);
    // The claim names the step's target value, 9950, and not its row number 2.
    EXPECT_EQ(claim->msg.getInt("target"), 9950);
    claim->callback(RpcRet{}, V(R"({"category":1,"target":9950,"bonused":[9950],
        "drops":{"details":[{"cat":2,"gid":0,"num":50}]}})"));
    screen().wait(0.6);
    EXPECT_TRUE(isShown("commonGet")) << "the rewards";
    // The popup is still the same one: the tick must replace the button without reopening it.
    // step(2) searches again instead of keeping an older node.
    EXPECT_TRUE(shownIn(step(2), "nodeRightIc"));
    EXPECT_FALSE(shownIn(step(2), "nodeBtn01"));
    EXPECT_EQ(push().RankData[1].bonused, (std::vector<int64_t>{9950}));
    // The top is 9950 and step 5950 is not yet in bonused, so a reached step still waits and the
    // flag must survive the claim.
    EXPECT_TRUE(push().RankData[1].isCan);
    // Hub, board and popup share RankData; the two lower screens must follow a claim made in the
    // popup on top.
    EXPECT_TRUE(shownIn(tile(RankType::RANK_XJD), "nodeImgRedPoint_a1"));
    EXPECT_EQ(chest(), kChestGlow);
    // Taps are real touches at a screen position, so the reward popup is closed before the
    // milestone rows beneath it are tapped.
    game().pnlMgr.close("commonGet");
    screen().wait(0.4);

    // The last reached step: the dot goes out and the chest closes.
    tapNode(step(1)->findChildByName("nodeBtn01"));
    claim = last("ReqLeaderBoardAction", 5);
    // last() would also find the earlier claim; the target of 5950 shows that this is the new one.
    EXPECT_EQ(claim->msg.getInt("target"), 5950);
    // The reply lists only the step just claimed. It has to be added to the known claims: if it
    // replaced them, 9950 would count as unclaimed again and the flag, the dot and the glow would
    // stay on. An empty drops table is a valid answer too.
    claim->callback(RpcRet{}, V(R"({"category":1,"target":5950,"bonused":[5950],"drops":{}})"));
    screen().wait(0.4);
    EXPECT_FALSE(push().RankData[1].isCan);
    EXPECT_FALSE(shownIn(tile(RankType::RANK_XJD), "nodeImgRedPoint_a1"));
    // Closed and not open, because steps from 13950 on are still to come; the open chest needs the
    // whole board claimed.
    EXPECT_EQ(chest(), kChestClosed);

    // The first five of a step, a time of 0 shown as none.
    tapNode(step(1)->findChildByName("nodeViewBtn"));
    // Action 4 asks for the first players of a single step, so it carries the target besides the
    // category.
    RecordedRequest* five = last("ReqLeaderBoardAction", 4);
    ASSERT_NE(five, nullptr);
    EXPECT_EQ(five->msg.getInt("target"), 5950);
    // These entries have no idx, so a row's place follows its position in the list: the first
    // entry gets the first place's picture. The list holds two, so the third row must stay hidden.
    five->callback(RpcRet{}, V(R"({"category":1,"list":[
        {"user":{"user_id":20500001,"name":"Ace"},"op_time":0},
        {"user":{"user_id":10010001,"name":"Me"},"op_time":1700000000}]})"));
    screen().wait(0.6);
    ASSERT_TRUE(isShown("rankCampPop2"));
    eng::Node* pop = screen().find("rankCampPop2");
    ASSERT_NE(pop, nullptr);
    // Labels have the same names in each row, so they are looked up inside a row and not in the
    // whole popup.
    eng::Node* row1 = pop->findChildByName("row1");
    eng::Node* row2 = pop->findChildByName("row2");
    ASSERT_TRUE(shownIn(pop, "row1"));
    EXPECT_FALSE(shownIn(row1, "lblPowerNum_b"));
    EXPECT_TRUE(shownIn(row1, "nodeRank01"));
    // Compared with the formatter's own output: the test fixes which time is shown, not how it is
    // written.
    EXPECT_EQ(textIn(row2, "lblPowerNum_b"), getDetailedTime(1700000000));
    EXPECT_TRUE(shownIn(row2, "nodeBgOn")) << "the own entry";
    EXPECT_FALSE(shownIn(pop, "row3"));
}

TEST_F(RankScreens, AClaimWithoutABoardEntryStillTicksAndRecords) {
    // The popup is opened without any RankData for board 6 and without the board beneath it, so a
    // claim can't rely on either.
    open("rankCampPop", R"({"category":6,"list":[{"idx":10,"user":{"user_id":20500001,"name":"Ace"}}]})");
    ASSERT_NE(step(1), nullptr);
    tapNode(step(1)->findChildByName("nodeBtn01"));
    RecordedRequest* claim = last("ReqLeaderBoardAction", 5);
    ASSERT_NE(claim, nullptr);
    // This reply has no drops field at all; the claim still has to be recorded and ticked.
    claim->callback(RpcRet{}, V(R"({"category":6,"target":10,"bonused":[10]})"));
    screen().wait(0.4);
    // Counting first matters, as RankData[6] would create the entry that the next check looks for.
    ASSERT_EQ(push().RankData.count(6), 1u) << "the claim makes the board's entry";
    EXPECT_EQ(push().RankData[6].bonused, (std::vector<int64_t>{10}));
    EXPECT_TRUE(shownIn(step(1), "nodeRightIc"));
    EXPECT_FALSE(shownIn(step(1), "nodeBtn01"));
}

TEST_F(RankScreens, ArenaTopFiftyRowsAndTheOwnRank) {
    // The season's end is set from the server's clock and not a fixed date, so the countdown has
    // about 100 seconds left whenever the test runs.
    const auto t = static_cast<int64_t>(game().getServerTime());
    game().data.setDataByField("arena",
                               V(fmt::format(R"({{"arena_user":{{"rank":2,"point":1500,"season_end":{}}},
        "rank":[{{"idx":1,"user":{{"user_id":7,"name":"x"}},"point":1600,"arena_power":100}},
                {{"idx":2,"user":{{"user_id":{},"name":"Me"}},"point":1500,"arena_power":90}},
                {{"idx":3,"user":{{"user_id":20000001,"name":"Vasco","usr_lvl":12}},"point":1400,"arena_power":80}}]}})",
                                             t + 100, kArenaMe)));
    open("rankArena");
    EXPECT_EQ(screen().text("rankArena/lblMyRank"), "2");
    EXPECT_EQ(screen().text("rankArena/lblMyPoint"), "1,500");
    // Only the first two characters of the time are compared, since the clock moves on while the
    // panel opens and the later digits may differ.
    EXPECT_NE(screen().text("rankArena/lblRefreshTime")->find(getLeftTime(99).substr(0, 2)),
              std::string::npos);
    const auto rows = test::arenaRows(screen(), "rankArena");
    ASSERT_EQ(rows.size(), 3u);
    // The user with id 7 is a guard: the served name "x" gives way to the translated guard name,
    // while the player Vasco's entry is an ordinary one.
    EXPECT_EQ(textIn(rows[0], "lblPlayerName_b"), lan("竞技场守卫"));
    EXPECT_TRUE(shownIn(rows[1], "nodeBgOn"));
    // The own row is highlighted and also keeps its medal picture; the second place must not show
    // a number as well.
    EXPECT_TRUE(shownIn(rows[1], "nodeRank02"));
    EXPECT_FALSE(shownIn(rows[1], "lblSeqno_b"));
    EXPECT_FALSE(shownIn(rows[2], "nodeBgOn"));

    tapNode(rows[0]->findChildByName("imgPlayerIcon_b"));
    RecordedRequest* team = last("ReqArenaUserAction", 22);
    ASSERT_NE(team, nullptr);
    // Changing the shown name must leave the id alone, because the line-up request needs the one
    // the server knows.
    EXPECT_EQ(team->msg.getInt("target_uid"), 7) << "a guard's own id";
    // Closed before the data is replaced, so the next opening builds the panel from the new
    // record.
    game().pnlMgr.close("rankArena");
    screen().wait(0.4);

    // Neither an own record nor any rows: the own rank must be "--", as "50+" would need a full
    // list.
    game().data.setDataByField("arena", V(R"({"rank":[]})"));
    open("rankArena");
    EXPECT_EQ(screen().text("rankArena/lblMyRank"), "--") << "no arena record";
    EXPECT_TRUE(test::arenaRows(screen(), "rankArena").empty());
}

TEST_F(RankScreens, ChampionshipRewardsMedalsAndLabels) {
    // No params are passed; the rows come from the game's configuration, so their number is only
    // bounded from below.
    open("matchReward");
    const auto rows = test::arenaRows(screen(), "matchReward");
    ASSERT_GE(rows.size(), 3u);
    EXPECT_TRUE(shownIn(rows[0], "imgRank1"));
    // A medal row says its place by the picture and leaves the range text empty.
    EXPECT_EQ(textIn(rows[0], "lblRange"), "");
    EXPECT_TRUE(shownIn(rows[1], "imgRank2"));
    // The game's bands differ from those in the rank rules test, which fills its own table: places
    // 3 and 4 share one band here.
    EXPECT_EQ(textIn(rows[2], "lblRange"), "3-4");
    for (eng::Node* r : rows) EXPECT_FALSE(shownIn(r, "imgBgOwn")) << "no row is the player's own";
    EXPECT_TRUE(shownIn(rows[0], "item1"));
}

}  // namespace
}  // namespace zq
