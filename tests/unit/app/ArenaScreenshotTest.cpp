// The arena page, the opponent selection and the fight log drawn over a stored arena record with a guard
// among the players: each frame drawn, not blank, with its key text (the rank, the countdown's caption, the
// guard's name).

#include <gtest/gtest.h>

#include <fmt/format.h>

#include "RenderedGame.h"
#include "engine/ui/Text.h"
#include "game/net/api/RecordingSink.h"
#include "unit/data/ValueJson.h"

namespace zq {
namespace {

// Fixture that fills one "arena" record for the arena page, the opponent selection and the fight
// log, so the panels opened by the test show known names and numbers.
struct ArenaShots : test::RenderedGame {
    ArenaShots() : RenderedGame("arena-") {}

    RecordingRequestSink recorder;

    // The base set-up runs first because the lines after it already use game().
    void SetUp() override {
        test::RenderedGame::SetUp();
        game().requestRoute.setSink(recorder.sink());
        // The times in the record are offsets from the game's own server time, not from a fixed
        // date, so the season is still running whenever the test is run.
        const auto now = static_cast<int64_t>(game().getServerTime());
        // The same user_id stands in the rank list at idx 8 with point 1032 and power 45210,
        // matching arena_user; keep the two in step when changing either.
        game().data.set("user", "user_id", Value(int64_t{10010001}));
        game().data.set("user", "user_name", Value("Wanderer"));
        game().data.set("user", "usr_lvl", Value(int64_t{12}));
        // Doubled braces are fmt's escape for a literal brace; {0} to {4} are the times at the
        // end. {1} is 2 days, 1 h, 2 min and 5 s ahead, and {2} serves both daily_end and
        // ticket_reset. The entries with ids 3, 5 and 2 are named "x" on purpose: the test expects
        // the guard's localised name on screen instead.
        game().data.setDataByField(
            "arena",
            test::V(fmt::format(
                R"({{"arena_user":{{"season_bgn":{0},"season_end":{1},"daily_end":{2},"ticket_reset":{2},
                "ticket_cur":2,"ticket_max":3,"ticket_buy":0,"rank":8,"point":1032,"arena_power":45210}},
                "rank":[
                  {{"user":{{"user_id":3,"name":"x","usr_lvl":40}},"arena_power":90000,"point":1300,"idx":1}},
                  {{"user":{{"user_id":20000001,"name":"Vasco","usr_lvl":31,"avatar":2}},"arena_power":61000,"point":1210,"idx":2}},
                  {{"user":{{"user_id":20000002,"name":"Rhea","usr_lvl":28,"avatar":3}},"arena_power":52000,"point":1150,"idx":3}},
                  {{"user":{{"user_id":20000003,"name":"Tiber","usr_lvl":25}},"arena_power":48000,"point":1090,"idx":4}},
                  {{"user":{{"user_id":10010001,"name":"Wanderer","usr_lvl":12}},"arena_power":45210,"point":1032,"idx":8}}],
                "target":[
                  {{"user":{{"user_id":5,"name":"x","usr_lvl":20}},"arena_power":30000,"point":1000}},
                  {{"user":{{"user_id":20000004,"name":"Nell","usr_lvl":14}},"arena_power":44000,"point":1040}}],
                "log":[
                  {{"target":{{"user":{{"user_id":20000004,"name":"Nell","usr_lvl":14}}}},"battle_time":{3},
                    "arena_fight":{{"is_win":true,"is_attacker":true,"atk_chg_point":16,"def_chg_point":-16}}}},
                  {{"target":{{"user":{{"user_id":2,"name":"x","usr_lvl":20}}}},"battle_time":{4},
                    "arena_fight":{{"is_win":false,"is_attacker":false,"atk_chg_point":14,"def_chg_point":-14}}}}]}})",
                now - 3600, now + 2 * 86400 + 3725, now + 5000, now - 120, now - 7300)));
    }
    void shot(std::string_view panel, std::string_view name, std::string_view label, const std::string& expected,
              bool prefix = false) {
        ScreenDriver& s = screens->driver();
        s.wait(1.2);
        auto* text = dynamic_cast<eng::Text*>(s.find(fmt::format("{}/{}", panel, label)));
        // A missing label, or a node that is not a Text, reads as "?", so the comparison below
        // fails with a message instead of dereferencing null. That check is not fatal, so the
        // picture is still taken.
        const std::string got = text ? text->getString() : "?";
        if (prefix)
            EXPECT_EQ(got.rfind(expected, 0), 0u) << panel << ": " << got;
        else
            EXPECT_EQ(got, expected) << panel;
        eng::PixelImagePtr image = shoot(std::string(name) + ".png");
        ASSERT_TRUE(image) << panel;
        EXPECT_GT(distinctColours(*image), 8u) << panel << " is not blank";
    }
    // Expected texts go through the game's own lookup, so they follow the language it runs in.
    std::string lan(std::string_view s) { return game().panelContext.text.lan(s); }
};

TEST_F(ArenaShots, TheArenaTheSelectionAndTheLog) {
    game().pnlMgr.showLayerByBottomTag(1);
    screens->driver().open("arena");
    shot("arena", "arena", "lblRank", "8");
    shot("arena", "arenaCountdown", "lblTime", lan("联赛剩余时间") + lan("："), true);
    shot("arena", "arenaGuard", "lblName_a", lan("竞技场守卫"));
    screens->driver().open("arenaSelect");
    shot("arenaSelect", "arenaSelect", "lblName_a", lan("竞技场守卫"));
    // The selection is closed and given 0.3 s to go before the log opens over the arena page.
    game().pnlMgr.close("arenaSelect", true);
    screens->driver().wait(0.3);
    screens->driver().open("arenaVideoList");
    shot("arenaVideoList", "arenaVideoList", "lblName", "Nell");
}

}  // namespace
}  // namespace zq
