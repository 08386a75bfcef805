// The replay list on the screen: three slots at most, names as the players wrote them ("新玩家" without
// one), heads that close up over a hero without an id, the empty hint, and the replay request of a slot.

#include <gtest/gtest.h>

#include <fmt/format.h>
#include <algorithm>

#include "game/app/Game.h"
#include "game/core/Formats.h"
#include "unit/app/ScreenFixture.h"
#include "unit/data/ValueJson.h"

namespace zq {
namespace {

struct VideoList : test::ScreenGame {
    // The replay array goes in as raw JSON text. Only the wrapper's braces are doubled, since fmt
    // does not parse the inserted argument again. The wait lets the panel finish opening before a
    // test reads it.
    void open(const std::string& video, int64_t mode = 2) {
        Value p = Value::record({{"mode", Value(mode)},
                                 {"blockNodeId", Value(int64_t{1010981})},
                                 {"data", test::V(fmt::format(R"({{"video": {}}})", video))}});
        screen().open("battleVideoList", PanelParams(p));
        screen().wait(0.3);
    }
    // The path has a fixed zero before the number, so it fits the single-digit slots 1 to 3.
    std::string slot(int i, const std::string& child) {
        return fmt::format("battleVideoList/layerBg/pnlMain/pnlVideo0{}/{}", i, child);
    }
    // A missing holder, a missing cell and a hidden cell all count as not shown, so a false result
    // doesn't tell which of them it was.
    bool headShown(int i, int h) {
        eng::Node* holder = screen().find(slot(i, fmt::format("teamH{}", h)));
        eng::Node* cell = holder ? holder->findChildByName("pnl01_headBag01") : nullptr;
        return cell && cell->isVisible();
    }
};

// Four replays go into three slots, so the last one has no place. The first has a hero with id 0
// in the middle, the second has neither user nor team, and the third lacks a level.
TEST_F(VideoList, ThreeSlotsNamesAndHeadsThatCloseUp) {
    open(R"([
        {"idx": 4, "user": {"user_id": 7, "name": "Ann", "usr_lvl": 7, "avatar": 1}, "team_power": 12345,
         "team": {"hero": [{"gid": 1010202, "lvl": 5}, {"gid": 0}, {"gid": 1010402, "lvl": 3}]}},
        {"idx": 5},
        {"idx": 6, "user": {"user_id": 8, "name": "Bo"}, "team": {"hero": [{"gid": 1010202}]}},
        {"idx": 7, "user": {"user_id": 9, "name": "Cy"}}
    ])");
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(screen().visible(fmt::format("battleVideoList/layerBg/pnlMain/pnlVideo0{}", i))) << i;
    EXPECT_FALSE(screen().visible("battleVideoList/lblDefaultTips"));
    EXPECT_EQ(screen().text(slot(1, "lblPlayerName")), "Ann");
    EXPECT_EQ(screen().text(slot(1, "lblLevel")), "7");
    EXPECT_EQ(screen().text(slot(1, "lblPoweNum")), getPowerShow(12345));
    EXPECT_TRUE(headShown(1, 1));
    EXPECT_TRUE(headShown(1, 2)) << "the third hero fills the second cell";
    EXPECT_FALSE(headShown(1, 3));
    // The expected name passes through the game's own translation, so the check doesn't depend on
    // the language in use.
    EXPECT_EQ(screen().text(slot(2, "lblPlayerName")), game().text.lan("新玩家"));
    // A replay without a user still fills its level label, with 0 rather than the layout's text.
    EXPECT_EQ(screen().text(slot(2, "lblLevel")), "0");
    for (int h = 1; h <= 5; ++h) EXPECT_FALSE(headShown(2, h)) << "no team, no heads";
    EXPECT_EQ(screen().text(slot(3, "lblPlayerName")), "Bo");

    // Slot 3 holds the list's third entry. The tap must succeed, or the request check below would
    // say nothing about the button.
    ASSERT_TRUE(screen().tap(slot(3, "btnVideo")));
    screen().wait(0.1);
    const auto sent = screen().requests();
    // This looks for the request's name alone; which replay was asked for is not compared.
    EXPECT_TRUE(std::any_of(sent.begin(), sent.end(), [](const std::string& r) {
        return r.find("BlockAction") != std::string::npos;
    })) << "the slot's replay is asked for";
    EXPECT_EQ(screen().shown().back(), "battleVideoList") << "the list stays open";
}

// The list is present but has no entries, so all three slots must hide and the hint takes their
// place.
TEST_F(VideoList, AnEmptyListShowsItsHintAndTheBackKeyCloses) {
    open("[]", 1);
    for (int i = 1; i <= 3; ++i)
        EXPECT_FALSE(screen().visible(fmt::format("battleVideoList/layerBg/pnlMain/pnlVideo0{}", i))) << i;
    EXPECT_TRUE(screen().visible("battleVideoList/lblDefaultTips"));
    screen().back();
    screen().wait(0.3);
    // The whole list of shown panels is searched, so the panel must be gone and not just covered
    // by another.
    const auto shown = screen().shown();
    EXPECT_EQ(std::find(shown.begin(), shown.end(), "battleVideoList"), shown.end());
}

}  // namespace
}  // namespace zq
