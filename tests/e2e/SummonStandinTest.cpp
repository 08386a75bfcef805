// Summoning against the stand-in as the seeded player: a ten-hero draw spends the cards and brings ten
// heroes into the store and the world, a draw again restarts the result in place, a point draw goes
// through the camp pick, a camp pool is unlocked and switched, and a wish survives a server restart.

#include <gtest/gtest.h>

#include "engine/ui/Text.h"
#include "game/data/DataViews.h"
#include "game/rules/HeroCounts.h"
#include "game/summon/SummonRules.h"
#include "game/ui/PopupAnim.h"
#include "game/ui/TipsMgr.h"
#include "tests/e2e/support/SeededGame.h"

namespace e2e {
namespace {

using nlohmann::json;

struct SummonOnTheStandin : ::testing::Test {
    SeededGame seeded{"e2e-summon"};
    json player() { return seeded.harness.server().world()["players"]["10010001"]; }
    std::int64_t worldItem(std::int64_t gid) {
        const json held = player();
        for (const json& i : held["items"])
            if (i["gid"] == gid) return i["cur"];
        return 0;
    }
    bool shown(const char* panel) {
        return seeded.pump([&] { return seeded.game().pnlMgr.isShow(panel); });
    }
    bool gone(const char* panel) {
        return seeded.pump([&] { return !seeded.game().pnlMgr.isShow(panel); });
    }
    // The text of the top toast on screen, "" without one.
    std::string topToast() {
        eng::Node* toast = seeded.game().tipsMgr.topTips();
        auto* label = toast ? dynamic_cast<eng::Text*>(toast->findChildByName("lab_tips")) : nullptr;
        return label ? label->getString() : std::string();
    }
    // The newest confirm dialog, once it has grown in and answers taps.
    std::string dialog() {
        seeded.driver().wait(zq::kOpenAnimSeconds);
        const auto open = seeded.game().dialogs.openNames();
        return open.empty() ? std::string() : open.back();
    }
};

TEST_F(SummonOnTheStandin, TenHeroesDrawAgainAndAPointDraw) {
    ASSERT_TRUE(seeded.start([](json& w) { w["players"]["10010001"]["recruit"]["recruit_point"] = 100; }));
    zq::Game& game = seeded.game();
    zq::ScreenDriver& screen = seeded.driver();
    ASSERT_TRUE(seeded.settle());
    const std::size_t before = player()["my_hero"].size();
    screen.open("summon2");
    screen.wait(0.3);
    ASSERT_TRUE(screen.tap("summon2/btnTen"));
    ASSERT_TRUE(shown("summonResult2")) << seeded.harness.logTail();
    // The day's summon task is done by the draw; the toast names the task, not the draw's count.
    EXPECT_TRUE(seeded.pump([&] { return !topToast().empty(); }));
    EXPECT_EQ(topToast(), "Task done: Summon heroes 1 time(s)");
    EXPECT_EQ(zq::getItemNum(game.data, 1004), 20);
    EXPECT_EQ(worldItem(1004), 20);
    EXPECT_EQ(player()["my_hero"].size(), before + 10);
    EXPECT_EQ(zq::getHeroCurNum(game.data), static_cast<std::int64_t>(before + 10));

    screen.wait(2.5);
    ASSERT_TRUE(screen.tap("summonResult2/btnAuto"));
    screen.wait(5);  // purple cards reveal 2 s after the greens, each in about 1.3 s
    ASSERT_TRUE(screen.tap("summonResult2/btnTen"));
    ASSERT_TRUE(seeded.pump([&] { return zq::getItemNum(game.data, 1004) == 10; }))
        << seeded.harness.logTail();
    EXPECT_TRUE(game.pnlMgr.isShow("summonResult2"));
    EXPECT_EQ(player()["my_hero"].size(), before + 20);
    screen.wait(2.5);
    ASSERT_TRUE(screen.tap("summonResult2/btnAuto"));
    screen.wait(5);  // purple cards reveal 2 s after the greens, each in about 1.3 s
    ASSERT_TRUE(screen.tap("summonResult2/btnClose"));
    ASSERT_TRUE(gone("summonResult2"));

    EXPECT_EQ(zq::getRecruitPoint(game.data), 120);
    ASSERT_TRUE(screen.tap("summon2/btnRecruitPoint"));
    ASSERT_TRUE(shown("summonCamp"));
    screen.wait(0.5);                                // the popup's opening animation
    ASSERT_TRUE(screen.tap("summonCamp/pnlCamp3"));  // camp 4
    ASSERT_TRUE(gone("summonCamp")) << seeded.harness.logTail();
    ASSERT_TRUE(shown("summonResult2"));
    const json heroes = player()["my_hero"];
    ASSERT_EQ(heroes.size(), before + 21);
    const auto* row = game.cfgMgr.get_t_kd_cfg_hero_by(heroes.back()["gid"].get<std::int64_t>());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->Force, 4);
    EXPECT_EQ(player()["recruit"]["recruit_point"], 20);
}

TEST_F(SummonOnTheStandin, ACampUnlockAndASwitch) {
    ASSERT_TRUE(seeded.start());
    zq::Game& game = seeded.game();
    zq::ScreenDriver& screen = seeded.driver();
    ASSERT_TRUE(seeded.settle());
    screen.open("summonCampChange");
    screen.wait(0.5);
    ASSERT_TRUE(screen.tap("summonCampChange/camp2"));  // camp 2, locked
    const std::string confirm = dialog();
    ASSERT_FALSE(confirm.empty());
    ASSERT_TRUE(screen.tap(confirm + "/btnConfirm"));
    ASSERT_TRUE(gone("summonCampChange")) << seeded.harness.logTail();
    EXPECT_EQ(player()["diamond"], 1200);
    EXPECT_EQ(player()["recruit"]["kingdom"]["cur_kingdom"], 2);
    EXPECT_EQ(zq::campPool(game.data)->current(), 2);

    screen.open("summonCampChange");
    screen.wait(0.5);
    ASSERT_TRUE(screen.tap("summonCampChange/camp1"));  // camp 1, the day's
    ASSERT_TRUE(seeded.pump([&] { return zq::campPool(game.data)->current() == 1; }));
    EXPECT_EQ(player()["recruit"]["kingdom"]["cur_kingdom"], 1);
    EXPECT_TRUE(game.pnlMgr.isShow("summonCampChange")) << "a switch leaves it open";
}

TEST_F(SummonOnTheStandin, AWishIsKeptAcrossAServerRestart) {
    ASSERT_TRUE(seeded.start());
    zq::Game& game = seeded.game();
    ASSERT_TRUE(seeded.settle());
    const auto candidates = zq::wishCandidates(game.cfgMgr, 1);
    ASSERT_FALSE(candidates.empty());
    zq::InfoHeroWish wish{.idx_kingdom = 0, .hero_gid = std::vector<std::int64_t>{candidates[0], 0, 0, 0, 0}};
    std::optional<bool> ok;
    game.apis.HeroApi.HeroWishAction([&](const zq::RpcRet& r, const zq::Value&) { ok = r.retcode == 0; }, 1,
                                     wish);
    ASSERT_TRUE(seeded.pump([&] { return ok.has_value(); }));
    ASSERT_TRUE(*ok);
    EXPECT_EQ(zq::wishSlots(game.rules, 1)[0], candidates[0]);

    ASSERT_TRUE(seeded.harness.server().restart());
    ASSERT_TRUE(seeded.restartClient());
    EXPECT_EQ(zq::wishSlots(seeded.game().rules, 1)[0], candidates[0]) << "the login reply carries it";
}

}  // namespace
}  // namespace e2e
