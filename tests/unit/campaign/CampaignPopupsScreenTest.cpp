// The campaign's popups over a whole game with real touches: the idle box (its blank tip, the time at its
// cap, a reply without a start, collecting on close), quick idle (free, paid, spent) and the stage node popup
// (a locked node, the hand, the formation screen, replays); the quick idle's countdown refilling it at the
// day's reset, and the failed-fight tutorial on the node lost last.

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/app/GameWiring.h"
#include "game/battle/StageFight.h"
#include "game/core/Formats.h"
#include "game/net/api/RecordingSink.h"
#include "game/tutorial/GuideLines.h"
#include "game/tutorial/TutorialService.h"
#include "game/ui/TipsMgr.h"
#include "unit/app/ScreenFixture.h"
#include "unit/data/ValueJson.h"

namespace zq {
namespace {

struct CampaignPopups : test::ScreenGame {
    // Keeps every request with its callback instead of sending it, so a test decides when, and
    // with what, the server answers.
    RecordingRequestSink recorder;

    void SetUp() override {
        test::ScreenGame::SetUp();
        // The base SetUp has to run first, as it prepares the game whose request route is changed
        // here. The level of 30 keeps level limits out of the way of these popups.
        game().requestRoute.setSink(recorder.sink());
        game().data.set("user", "user_id", Value(10010001));
        game().data.set("user", "usr_level", Value(30));
    }
    // Taps through the story on screen until its layer is gone.
    void finishStory() {
        // The story counts as playing while the running scene has its layer as a direct child;
        // without a scene it counts as over.
        auto playing = [this] {
            eng::Node* scene = screen().director().getRunningScene();
            return scene && scene->getChildByName("dialogBg");
        };
        // Limited to 30 taps, so a story that doesn't end fails the checks that follow instead of
        // looping forever. The wait before each tap gives the current line time to accept it.
        for (int i = 0; i < 30 && playing(); ++i) {
            screen().wait(0.6);
            screen().tapAt({360, 640});
        }
        screen().wait(0.1);
    }
    // Returns a copy in campaign order, or an empty list when the district is unknown. Its indices
    // start at 0, so nodes[2] is the district's third node.
    std::vector<int64_t> firstDistrict() {
        const auto* nodes = game().cfgMgr.indexes().getBlockNodeListByBlockId(101);
        return nodes ? *nodes : std::vector<int64_t>{};
    }
    void progress(int64_t clr, int64_t cur) {
        game().data.set("block", "clr_node", Value(clr));
        game().data.set("block", "cur_node", Value(cur));
    }
    // Picks requests by name and action. The pointers lead into recorder.sent, so they must be
    // used before that list is cleared.
    std::vector<RecordedRequest*> sent(std::string_view name, int64_t action) {
        std::vector<RecordedRequest*> out;
        for (auto& r : recorder.sent)
            if (r.name == name && r.msg.getInt("action") == action) out.push_back(&r);
        return out;
    }
    // The reply goes into the game's data before the callback runs, so a callback that reads the
    // data finds the new state there.
    void answer(RecordedRequest& r, const Value& reply) {
        game().dataIndex.setData(r.name, reply);
        r.callback(RpcRet{}, reply);
    }
    std::string lan(const char* s) { return game().text.lan(s); }
    // Gives null when the path leads nowhere or to a node that is not a text.
    eng::Text* label(const std::string& path) { return dynamic_cast<eng::Text*>(screen().find(path)); }
    // Hands the JSON to the panel as its data parameter, in the shape of a server reply.
    void openBox(const std::string& blockJson) {
        screen().open("blockHangUp", PanelParams(Value::record({{"data", test::V(blockJson)}})));
        screen().wait(0.5);
    }
};

TEST_F(CampaignPopups, IdleBoxWithoutDropsShowsTheBlankTipAndClosesWithoutSending) {
    const auto now = static_cast<int64_t>(game().rules.now());
    // Two ways of having nothing to collect: idling began 100 seconds ago but brought no bonus,
    // and the reply holds no drops record at all.
    for (const std::string& reply :
         {fmt::format(R"({{"block": {{"block_drops": {{"bgn_time": {}}}}}}})", now - 100),
          std::string(R"({"block": {}})")}) {
        openBox(reply);
        EXPECT_TRUE(screen().visible("blockHangUp/pnlBlankTips")) << reply;
        EXPECT_EQ(screen().text("blockHangUp/lblBlankTips"), lan("当前暂未获得装备或道具"));
        const bool hasStart = reply.find("bgn_time") != std::string::npos;
        // Without a start there is nothing to count from, so the label is blank instead of showing
        // a huge or zero time.
        EXPECT_EQ(screen().text("blockHangUp/lblTime"), hasStart ? getLeftTime(100) : "") << reply;
        ASSERT_TRUE(screen().tap("blockHangUp/btnClose"));
        screen().wait(0.5);
        EXPECT_FALSE(game().pnlMgr.isShow("blockHangUp"));
        // Action 5 is the collecting request. With nothing to collect, the box closes by itself
        // without waiting for a reply.
        EXPECT_TRUE(sent("ReqBlockAction", 5).empty());
    }
}

// Idling began 50000 seconds ago, beyond the cap of 43200, or twelve hours. The label must show
// the cap, in red, and two more seconds must not move it.
TEST_F(CampaignPopups, IdleTimeStopsRedAtTheCap) {
    const auto now = static_cast<int64_t>(game().rules.now());
    openBox(fmt::format(R"({{"block": {{"block_drops": {{"bgn_time": {}}}}}}})", now - 50000));
    EXPECT_EQ(screen().text("blockHangUp/lblTime"), getLeftTime(43200));
    EXPECT_EQ(label("blockHangUp/lblTime")->getTextColor().r, 255);
    EXPECT_EQ(label("blockHangUp/lblTime")->getTextColor().g, 0);
    screen().wait(2);
    EXPECT_EQ(screen().text("blockHangUp/lblTime"), getLeftTime(43200));
}

TEST_F(CampaignPopups, IdleBoxCollectsOnEveryWayOut) {
    const auto now = static_cast<int64_t>(game().rules.now());
    // Being empty means the hook was not called, which a plain number could not tell apart from a
    // start of 0.
    std::optional<Value> restarted;
    OwnerHandle hook = game().runtime.otherHandler.set("street_refreshTime", [&](const Value& v) {
        restarted = v;
        return Value();
    });
    for (const char* way : {"btnClose", "btnAction", "back"}) {
        // Both records are reset for each way out, otherwise a request or a restart from the pass
        // before would count for this one.
        recorder.sent.clear();
        restarted.reset();
        openBox(fmt::format(
            R"({{"block": {{"block_drops": {{"bgn_time": {}, "bonus": [{{"cat": 1, "gid": 1003, "num": 5}}, {{"cat": 1, "gid": 1001, "num": 9}}]}}}}}})",
            now - 600));
        EXPECT_FALSE(screen().visible("blockHangUp/pnlBlankTips"));
        if (std::string(way) == "back")
            screen().back();
        else
            ASSERT_TRUE(screen().tap(std::string("blockHangUp/") + way));
        auto collect = sent("ReqBlockAction", 5);
        ASSERT_EQ(collect.size(), 1u) << way;
        EXPECT_TRUE(game().pnlMgr.isShow("blockHangUp")) << "closes on the reply";
        // The answer carries a new start and no bonus. It closes the box, and its bgn_time is what
        // the street's timer hook must receive, not the old start 600 seconds back.
        answer(*collect[0],
               test::V(fmt::format(R"({{"block": {{"block_drops": {{"bgn_time": {}}}}}}})", now)));
        screen().wait(0.5);
        EXPECT_FALSE(game().pnlMgr.isShow("blockHangUp")) << way;
        ASSERT_TRUE(restarted) << way;
        EXPECT_EQ(restarted->asInt(), now);
    }
}

// The three cases follow the day's uses: none used is free; one used with extra uses left costs
// diamonds; one used without extras is spent and sends nothing.
TEST_F(CampaignPopups, QuickIdleFreePaidAndSpent) {
    struct Case {
        int64_t vip;
        int64_t extraUses;
        int64_t used;
        bool freeShown;
        bool costShown;
        bool sends;
    };
    for (const Case& c : {Case{0, 0, 0, true, false, true}, Case{1, 2, 1, false, true, true},
                          Case{0, 0, 1, false, false, false}}) {
        recorder.sent.clear();
        game().data.set("user", "vip_level", Value(c.vip));
        // The extra uses come from the val of userPlus entry 9767; they are set in each case so
        // that none carry over.
        game().data.set("userPlus", 9767, test::V(fmt::format(R"({{"gid": 9767, "val": {}}})", c.extraUses)));
        game().data.set("user", "diamond", Value(10));
        game().data.set("block", "instant_drops", Value(c.used));
        screen().open("blockHangUp_quick");
        screen().wait(0.5);
        EXPECT_EQ(screen().visible("blockHangUp_quick/lblFree"), c.freeShown) << c.used;
        EXPECT_EQ(screen().visible("blockHangUp_quick/lblCost"), c.costShown) << c.used;
        const bool spent = !c.sends;
        EXPECT_EQ(screen().text("blockHangUp_quick/lblConfirm"), lan(spent ? "冷却中" : "确定"));
        if (c.costShown) {
            // The price and the player's own amount are separate labels, which is why this text
            // ends in a slash. With 10 diamonds against a price of 50 the amount loses its green
            // part.
            EXPECT_EQ(screen().text("blockHangUp_quick/lblCost"), "50/");
            EXPECT_EQ(label("blockHangUp_quick/lblHave")->getTextColor().g, 0) << "10 diamonds are short";
        }
        ASSERT_TRUE(screen().tap("blockHangUp_quick/btnConfirm"));
        // The paid case sends its request even though the diamonds are short, so the panel leaves
        // that decision to the reply.
        EXPECT_EQ(sent("ReqBlockAction", 6).size(), c.sends ? 1u : 0u);
        if (spent) {
            EXPECT_EQ(toast(), lan("今日快速挂机次数已用完"));
            EXPECT_NE(toast(), lan("今日次数已用完")) << "quick idle's own text, not the fights' one";
        }
        screen().close("blockHangUp_quick");
        screen().wait(0.5);
    }
}

// The indices start at 0: in the first case the third node is current and the popup shows the
// fifth, which is locked. The hand follows the current node and not the one shown, so it appears
// even on that locked node, and it is gone once the fifth node is current.
TEST_F(CampaignPopups, NodePopupLockedCurrentAndHand) {
    const auto nodes = firstDistrict();
    ASSERT_GE(nodes.size(), 6u);
    struct Case {
        size_t cur;
        size_t shown;
        bool canFight;
        bool hand;
    };
    for (const Case& c :
         {Case{2, 4, false, true}, Case{2, 2, true, true}, Case{3, 3, true, true}, Case{4, 4, true, false}}) {
        // The node before the current one is the cleared one, the normal state between two fights.
        progress(nodes[c.cur - 1], nodes[c.cur]);
        screen().open("blockBattleRpg", PanelParams(Value::record({{"blockNodeId", Value(nodes[c.shown])}})));
        screen().wait(0.5);
        EXPECT_EQ(screen().text("blockBattleRpg/lblTitle"), fmt::format("1-{}", c.shown + 1));
        EXPECT_EQ(screen().visible("blockBattleRpg/nodeSpine"), c.hand) << c.cur;
        auto* battle = dynamic_cast<eng::Widget*>(screen().find("blockBattleRpg/btnBattle"));
        ASSERT_TRUE(battle);
        EXPECT_EQ(battle->isTouchEnabled(), c.canFight);
        // The tap's own result is ignored, since the button has its touch off in the locked case;
        // what counts is whether the formation screen opens.
        screen().tap("blockBattleRpg/btnBattle");
        screen().wait(0.5);
        EXPECT_EQ(game().pnlMgr.isShow("battleTeamSet"), c.canFight) << c.cur << " " << c.shown;
        if (c.canFight) {
            EXPECT_TRUE(game().pnlMgr.isShow("blockBattleRpg")) << "stays beneath the formation screen";
            // With the formation screen on top, the popup beneath is closed through its registered
            // handler; both panels must be gone before the next case opens.
            game().runtime.otherHandler.call("blockBattleRpg_close");
            game().pnlMgr.close("battleTeamSet");
        } else {
            screen().close("blockBattleRpg");
        }
        screen().wait(0.5);
        EXPECT_FALSE(game().pnlMgr.isShow("blockBattleRpg"));
    }
}

// The replay button sends action 7 for the node the popup shows, and the popup stays open while
// the answer is pending.
TEST_F(CampaignPopups, NodePopupReplaysAskTheServer) {
    const auto nodes = firstDistrict();
    progress(nodes[1], nodes[2]);
    screen().open("blockBattleRpg", PanelParams(Value::record({{"blockNodeId", Value(nodes[2])}})));
    screen().wait(0.5);
    ASSERT_TRUE(screen().tap("blockBattleRpg/btnVideo"));
    const auto asked = sent("ReqBlockAction", 7);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0]->msg.getInt("node_gid"), nodes[2]);
    EXPECT_TRUE(game().pnlMgr.isShow("blockBattleRpg"));
}

// With the network layer's push state, which holds the new-day notice.
struct QuickIdleCountdown : CampaignPopups {
    // The wiring is chosen in the constructor because SetUp, which runs afterwards, starts the
    // game with it.
    QuickIdleCountdown() { wiring = gameWiring({}); }
};

TEST_F(QuickIdleCountdown, RefillsAtTheReset) {
    game().data.set("user", "vip_level", Value(0));
    game().data.set("block", "instant_drops", Value(1));  // the day's one use spent
    const std::string before = "layout";
    screen().open("blockHangUp_quick");
    screen().wait(0.5);
    EXPECT_EQ(screen().text("blockHangUp_quick/lblConfirm"), lan("冷却中"));
    const std::string layoutText = screen().text("blockHangUp_quick/lblRefreshTime").value_or(before);
    // Longer than a second, so a countdown that was running would have changed the label by now.
    screen().wait(1.5);
    EXPECT_EQ(screen().text("blockHangUp_quick/lblRefreshTime").value_or(before), layoutText)
        << "before any new-day notice the label keeps the layout's text";
    screen().close("blockHangUp_quick");
    screen().wait(0.5);

    // The reset a little over three seconds away: the label counts down by the second from 3.
    const double now = game().rules.now();
    // Cutting off the fraction and adding 4 leaves more than three and at most four seconds. If
    // now is 100.5, the reset is at 104, 3.5 seconds away, and the label starts from 3.
    const auto ends = static_cast<int64_t>(now) + 4;
    // The notice is put straight into the push state, and the panel is opened after it so that it
    // finds the reset time there.
    game().wiring()->net().noticeApi.state().NtfNewDay =
        test::V(fmt::format(R"({{"today_ends": {}}})", ends));
    screen().open("blockHangUp_quick");
    screen().wait(0.2);
    // Reads the clock anew on each call; its first value serves the failure message below.
    const auto left = [&] { return static_cast<int64_t>(ends - game().rules.now()); };
    const int64_t first = left();
    EXPECT_EQ(screen().text("blockHangUp_quick/lblRefreshTime"),
              lan("价格和次数重置倒计时：") + getLeftTime(static_cast<int64_t>(ends - now)));
    // The one use of the day is still spent, so the count starts at 0.
    EXPECT_EQ(screen().text("blockHangUp_quick/lblCount"),
              game().text.lan("今日剩余次数：{1}次", {Value(0)}));
    screen().wait(1.0);
    EXPECT_NE(screen().text("blockHangUp_quick/lblRefreshTime"),
              lan("价格和次数重置倒计时：") + getLeftTime(static_cast<int64_t>(ends - now)))
        << "a second later the label has counted down (" << first << " left at the first check)";
    // Together with the waits of 0.2 and 1.0 seconds this makes 4.7, past a reset that was at most
    // 4 seconds away.
    screen().wait(3.5);
    EXPECT_EQ(screen().text("blockHangUp_quick/lblRefreshTime"),
              lan("价格和次数重置倒计时：") + getLeftTime(0));
    // The test changes no data between the two counts, so the refill from 0 to 1 comes from the
    // panel's countdown running out.
    EXPECT_EQ(screen().text("blockHangUp_quick/lblCount"), game().text.lan("今日剩余次数：{1}次", {Value(1)}))
        << "past the reset the day's full count";
    EXPECT_EQ(screen().text("blockHangUp_quick/lblConfirm"), lan("确定"));
    EXPECT_TRUE(screen().visible("blockHangUp_quick/lblFree")) << "and the first use's price again";
    screen().wait(2);
    EXPECT_EQ(screen().text("blockHangUp_quick/lblRefreshTime"),
              lan("价格和次数重置倒计时：") + getLeftTime(0))
        << "the countdown stopped";
    // The refill has to reach the button as well as the labels: the tap now sends the request that
    // a spent day holds back.
    ASSERT_TRUE(screen().tap("blockHangUp_quick/btnConfirm"));
    EXPECT_EQ(sent("ReqBlockAction", 6).size(), 1u);
}

// The popup shows the same node in both passes, and only the node recorded as lost differs, so the
// tutorial's start depends on that match alone.
TEST_F(CampaignPopups, FailedFightTutorialStartsOnTheLostNodeOnly) {
    const auto nodes = firstDistrict();
    progress(nodes[1], nodes[2]);
    GuideLines& lines = game().guideLines;
    lines.isOpenGuide = true;
    for (const int64_t lost : {nodes[1], nodes[2]}) {
        // Sets the stored step of this guide line back to 0, so each pass begins as if the
        // tutorial had not been played.
        game().data.setOneValue("userKeyValue",
                                {KeyRef(int64_t{1}), KeyRef(GUIDE_LINE_TRIGGER_BATTLE_FAIL_VIDEO)},
                                Value(int64_t{0}));
        // The last defeat is kept in the user defaults and not in the game's data, and it must be
        // there before the popup opens.
        game().runtime.userDefault.setIntegerForKey(kBattleDefeatIdKey, lost);
        screen().open("blockBattleRpg", PanelParams(Value::record({{"blockNodeId", Value(nodes[2])}})));
        screen().wait(0.5);
        const bool here = lost == nodes[2];
        // Here the guide line comes first and the step second.
        const auto first = std::make_pair(GUIDE_LINE_TRIGGER_BATTLE_FAIL_VIDEO, int64_t{1});
        const auto second = std::make_pair(GUIDE_LINE_TRIGGER_BATTLE_FAIL_VIDEO, int64_t{2});
        if (here) {
            EXPECT_EQ(lines.shownStep(), first);
            finishStory();
            EXPECT_EQ(lines.shownStep(), second) << "the first step's end points at the replay button";
            // The second step's tip waits for a tap on the replay button, so it is closed by hand
            // before the panel under it goes.
            lines.closeGuideTips();
        } else {
            EXPECT_NE(lines.shownStep(), first) << "a fight lost on another node starts nothing";
            // The stored step is still 0: the tutorial was neither shown nor marked as begun, so
            // it can start on a later defeat.
            EXPECT_EQ(lines.getLastGuideLinePro(GUIDE_LINE_TRIGGER_BATTLE_FAIL_VIDEO).first, 0);
        }
        screen().close("blockBattleRpg");
        screen().wait(0.5);
    }
}

}  // namespace
}  // namespace zq
