// The daily task tab, the events hub, the 7-day page and the novice page drawn over a store of a task
// period, a young account and running events: each frame drawn and its key text written.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "RenderedGame.h"
#include "engine/ui/Text.h"
#include "game/net/api/RecordingSink.h"
#include "unit/data/ValueJson.h"

namespace zq {
namespace {

// Stores a task period, a young account and running events, then opens four pages in turn and
// checks one text and one picture of each. All times are offsets from the server time read in
// SetUp, so the state is the same whenever the test runs. The test body opens a page first and
// then calls shot, which only waits, looks up the text and draws.
struct TaskShots : test::RenderedGame {
    TaskShots() : RenderedGame("tasks-") {}

    RecordingRequestSink recorder;

    void SetUp() override {
        test::RenderedGame::SetUp();
        game().requestRoute.setSink(recorder.sink());
        const int64_t now = static_cast<int64_t>(game().getServerTime());
        game().data.set("taskDaily", "usr_level", Value(int64_t{1}));
        game().data.set("taskDaily", "point", Value(int64_t{45}));
        game().data.set("taskDaily", "taken", Value(int64_t{1}));
        // 18720 s ahead, that is 5 hours and 12 minutes.
        game().data.set("taskDaily", "next_refresh", Value(now + 5 * 3600 + 720));
        game().data.set("taskDailyProgress", int64_t{11}, test::V(R"({"progress": 1})"));
        game().data.set("taskDailyProgress", int64_t{23}, test::V(R"({"progress": -1})"));
        // The account is 86500 s old, just over one day, which puts it in its second day.
        game().data.set("user", "born_time", Value(now - 86400 - 100));
        game().data.set("user", "bit_flag_evt_7days_login", Value(int64_t{1}));
        // Matches born_time: 518300 s ahead plus the account's age of 86500 s is 604800 s, exactly
        // seven days. Change the two together.
        game().data.set("taskNovice", "expired", Value(now + 6 * 86400 - 100));
        game().data.set("taskNoviceProgress", int64_t{3}, test::V(R"({"progress": 1})"));
        // Began 100 s ago and ends 25 hours from now, so the event is running throughout the test.
        game().data.set(
            "activity", "theme",
            test::V(fmt::format(R"({{"bgn_time": {}, "end_time": {}}})", now - 100, now + 90000)));
        game().data.setType("investUser", "info",
                            test::V(fmt::format(R"({{"money": 60, "expired": {}}})", now + 86400)));
    }
    // Expects the panel to be open already. ASSERT is allowed here as the method returns void, but
    // it leaves only this method; the test goes on to its next page.
    void shot(std::string_view panel, std::string_view name, std::string_view textPath,
              const std::string& expected) {
        ScreenDriver& s = screens->driver();
        s.wait(1.2);
        // textPath: "node/child" names a child under a named node.
        const size_t cut = textPath.find('/');
        // Without a slash cut is npos and substr returns the whole path. With "banner1/title01"
        // the panel is searched for banner1, then banner1 for its child title01.
        eng::Node* n = s.find(fmt::format("{}/{}", panel, textPath.substr(0, cut)));
        if (n && cut != std::string_view::npos) n = n->findChildByName(textPath.substr(cut + 1));
        // A cast of null gives null, so a node that is missing and one that is no text both end as
        // "?" and fail the comparison with the panel's name, while the picture is still taken.
        auto* label = dynamic_cast<eng::Text*>(n);
        EXPECT_EQ(label ? label->getString() : "?", expected) << panel;
        eng::PixelImagePtr image = shoot(std::string(name) + ".png");
        ASSERT_TRUE(image) << panel;
        EXPECT_GT(distinctColours(*image), 8u) << panel << " is not blank";
    }
    std::string lan(std::string_view s) { return game().panelContext.text.lan(s); }
};

TEST_F(TaskShots, TheDailyTabTheHubTheSevenDaysAndTheTraining) {
    // Bottom tag 2 is the task page, and the parameter selects its daily tab. The stored 45 points
    // give the first half of "45/100".
    game().pnlMgr.showLayerByBottomTag(2, PanelParams(Value::record({{"tabCurTag", Value(int64_t{1})}})));
    shot("taskDailyLayer", "taskDaily", "lblAllScore", "45/100");
    game().pnlMgr.showLayerByBottomTag(1);
    screens->driver().wait(0.3);

    screens->driver().open("activityBegin");
    shot("activityBegin", "activityBegin", "banner1/title01", lan("七日登录"));
    // Opened while activityBegin is still open; only this page is closed before the training page.
    screens->driver().open("activitySeven");
    shot("activitySeven", "activitySeven", "day2/nodeDate",
         game().panelContext.text.lan("登入{1}天", {Value(int64_t{2})}));
    game().pnlMgr.close("activitySeven", true);
    screens->driver().wait(0.3);
    screens->driver().open("activityTrain");
    // The value fills the {1} of the looked-up text, so the label has to name day 1.
    shot("activityTrain", "activityTrain", "on1",
         game().panelContext.text.lan("第{1}天", {Value(int64_t{1})}));
}

}  // namespace
}  // namespace zq
