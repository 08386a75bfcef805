// The tower screen and its first-clear board drawn by the offscreen renderer over stored records: the
// floor on offer, the completed tower and the board, each frame not blank and showing its title, bullet
// count or rows.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "unit/app/RenderedGame.h"
#include "unit/data/ValueJson.h"

namespace zq {
namespace {

// Each frame follows the same order: write the tower record, open the screen, wait for it to
// settle, then compare one label and save a PNG. The record has to be stored before the screen
// opens, since the expected titles come from it. Both tower frames share that single record, so
// the second store replaces the first.
struct TowerShots : test::RenderedGame {
    TowerShots() : RenderedGame("tower-") {}

    // The next supply lies 754 seconds ahead, 00:12:34, so the test's seven-character prefix
    // 00:12:3 still matches after the seconds spent opening and waiting.
    void store(int64_t level) {
        const auto now = static_cast<int64_t>(game().getServerTime());
        game().data.setDataByField(
            "tower", test::V(fmt::format(R"({{"level":{},"bullet":7,"bullet_max":10,"next_supply":{},"cycle_supply":1800}})",
                                         level, now + 754)));
    }
    std::string lan(std::string_view s) { return game().panelContext.text.lan(s); }
    // A missing label reads as "?" and fails the comparison; a missing image ends only this
    // helper, and the test goes on to its next frame.
    void shot(const std::string& name, const char* label, const std::string& expected) {
        ScreenDriver& s = screens->driver();
        EXPECT_EQ(s.text(label).value_or("?"), expected) << name;
        eng::PixelImagePtr image = shoot(name + ".png");
        ASSERT_TRUE(image) << name;
        EXPECT_GT(distinctColours(*image), 8u) << name << " is not blank";
    }
};

TEST_F(TowerShots, TheFloorOnOfferTheCompletedTowerAndTheBoard) {
    store(8);
    screens->driver().open("tower", Value::record({{"mode", Value(2)}}));
    screens->driver().wait(0.8);
    shot("tower", "tower/lblTitle", fmt::format("{} 2-3", lan("试炼")));
    EXPECT_EQ(screens->driver().text("tower/lblBullet"), "7");
    EXPECT_EQ(screens->driver().text("tower/lblTime").value_or("").substr(0, 7), "00:12:3") << "the countdown runs";
    game().pnlMgr.close("tower", true);
    screens->driver().wait(0.3);

    // With six floors to a chapter, stored level 8 offers floor 9, shown as 2-3, while 120 is 20-6
    // itself and has no floor after it.
    store(120);
    screens->driver().open("tower", Value::record({{"mode", Value(2)}, {"data", test::V(R"({"my_rank":3})")}}));
    screens->driver().wait(0.8);
    shot("towerCompleted", "tower/lblTitle", fmt::format("{} 20-6", lan("试炼")));

    screens->driver().open("towerRank01", Value::record({{"data", test::V(R"({"monument":[
        {"idx":12,"user":{"user_id":7,"name":"Vasco","avatar":2},"team_power":45210},
        {"idx":6,"user":{"user_id":8,"name":"Rhea","avatar":3},"team_power":30100}]})")}}));
    screens->driver().wait(0.8);
    // The highest row is 12, floor 2-6, and the label names the floor six further on, 18, which is
    // 3-6.
    shot("towerRank01", "towerRank01/lblNext", fmt::format("{} 3-6", lan("试炼")));
}

}  // namespace
}  // namespace zq
