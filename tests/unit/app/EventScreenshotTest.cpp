// The holiday exchange screen, the gold exchange popup and the business investment screen, drawn over a
// store of an event with rows and an investment record: each frame drawn and its title written.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "RenderedGame.h"
#include "game/net/api/RecordingSink.h"
#include "unit/data/ValueJson.h"

namespace zq {
namespace {

// Opens three event panels in turn over one prepared store, compares each title and writes a
// picture of each. SetUp fills the items, the activity and the investment record, with all times
// set around the server's present time. The recorder catches the requests, which lets shot()
// answer the goal query by hand between opening a panel and reading its title.
struct EventShots : test::RenderedGame {
    EventShots() : RenderedGame("events-") {}

    RecordingRequestSink recorder;

    void SetUp() override {
        test::RenderedGame::SetUp();
        game().requestRoute.setSink(recorder.sink());
        // The theme runs from 100 seconds before now to 90000 after it, so the event is open
        // whenever the test runs.
        const int64_t now = static_cast<int64_t>(game().getServerTime());
        // A stock of 37 covers the price of 30 in row 101 and of 1 in row 117, but not the 50 of
        // row 102.
        game().data.set("items", int64_t{1118},
                        Value::record({{"gid", Value(int64_t{1118})}, {"cur", Value(int64_t{37})}}));
        game().data.set(
            "activity", "theme",
            test::V(fmt::format(R"({{"bgn_time": {}, "end_time": {}}})", now - 100, now + 90000)));
        game().data.set("activity", "drops_block",
                        test::V(fmt::format(R"({{"effective_time": {}}})", now + 3600)));
        // The rows differ on purpose in their use: 101 is used up at 3 of 3, 102 stands at 1 of 5,
        // and 117 carries no counts.
        game().data.set("activity", "exchange", test::V(R"({"item": [
            {"gid": 101, "bonus": [{"cat": 1, "gid": 1005, "num": 1}], "material": [{"cat": 1, "gid": 1118, "num": 30}],
             "cnt_max": 3, "cnt_use": 3},
            {"gid": 102, "bonus": [{"cat": 1, "gid": 1004, "num": 2}], "material": [{"cat": 1, "gid": 1118, "num": 50}],
             "cnt_max": 5, "cnt_use": 1},
            {"gid": 117, "bonus": [{"cat": 2, "gid": 0, "num": 20}], "material": [{"cat": 1, "gid": 1118, "num": 1}]}]})"));
        // Level 3 is the number the investment title is checked for. The doubled braces are fmt's
        // escape for literal ones.
        game().data.setType(
            "investUser", "info",
            test::V(fmt::format(R"({{"thread": 1, "level": 3, "point": 200, "money": 60, "expired": {}}})",
                                now + 86400)));
    }
    void shot(std::string_view panel, PanelParams params, std::string_view title,
              const std::string& expected) {
        ScreenDriver& s = screens->driver();
        s.open(panel, std::move(params));
        s.wait(0.5);
        // The investment screen draws its level from the goal query's answer.
        for (auto& r : recorder.sent)
            if (r.name == "ReqEvtInvest")
                r.callback(RpcRet{}, test::V(R"({"task": [{"task_id": 3101, "get_point": 1, "use_point": 1},
                                                          {"task_id": 3131, "get_point": 1}]})"));
        // Cleared after the loop, since the loop walks this list, and before the next shot, so no
        // request is answered twice.
        recorder.sent.clear();
        // Gives the panel time to take in the answer before its title is read.
        s.wait(0.2);
        EXPECT_EQ(s.text(fmt::format("{}/{}", panel, title)), expected) << panel;
        eng::PixelImagePtr image = shoot(std::string(panel) + ".png");
        ASSERT_TRUE(image) << panel;
        EXPECT_GT(distinctColours(*image), 8u) << panel << " is not blank";
        game().pnlMgr.close(panel, true);
        s.wait(0.3);
    }
    std::string lan(std::string_view s, const LanParams& p = {}) {
        return game().panelContext.text.lan(s, p);
    }
};

TEST_F(EventShots, TheHolidayGoldAndInvestmentScreensAreDrawnWithTheirTitles) {
    // The item's name is looked up first and then put in the place of {1}.
    shot("thanksgiving", {}, "ttlTks", lan("收集{1}兑换奖励", {Value(lan("火鸡券"))}));
    // The popup takes its item as a parameter; it equals the bonus of row 117.
    shot("exchangeGold", PanelParams(test::V(R"({"item": {"cat": 2, "gid": 0, "num": 20}})")), "lblTitle",
         lan("兑换金币"));
    shot("businessInvest", {}, "lvTitle", lan("商业等级{1}", {Value(int64_t{3})}));
}

}  // namespace
}  // namespace zq
