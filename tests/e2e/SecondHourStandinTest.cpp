// The second hour of play against the stand-in, by taps only and with the tutorial on: the seeded player,
// its first hour behind it and out of any union, stands on the campaign node that opens the union and clears
// it, summons at the recruitment office, takes a mail's gold and diamonds (the city page's bars follow),
// levels a hero and claims the daily task the level-up completes, then joins a union from the union building
// and sees its home with the union's name and level. Each step checks what the screen shows and what the
// world file holds; whatever the tutorial puts in the way is followed as a player would.

#include <gtest/gtest.h>

#include <ctime>
#include <functional>
#include <string>

#include "game/app/Game.h"
#include "game/city/CityBg.h"
#include "game/city/CityBuild.h"
#include "game/city/CityScene.h"
#include "game/core/Define.h"
#include "game/core/Formats.h"
#include "game/data/DataViews.h"
#include "game/rules/HeroCounts.h"
#include "game/rules/UnionRules.h"
#include "game/tutorial/GuideLines.h"
#include "game/tutorial/GuideTargets.h"
#include "game/ui/widget/TableViewWithBar.h"
#include "tests/e2e/support/FormationFight.h"
#include "tests/e2e/support/SeededGame.h"
#include "tests/e2e/support/SeededWorld.h"
#include "tools/standin/Handlers.h"
#include "tools/standin/PlayerGifts.h"

namespace e2e {
namespace {

using nlohmann::json;

constexpr int64_t kHourNode = 1031213;  // the node the player stands on, which opens the union
constexpr int64_t kHeroTraining = 11;   // the daily task a hero level-up counts toward
constexpr int64_t kMailGold = 3000;
constexpr int64_t kMailDiamonds = 60;

struct SecondHour : ::testing::Test {
    SeededGame g{"second-hour-"};

    void SetUp() override {
        g.tutorialOn = true;
        g.quietCalendar = true;
        ASSERT_TRUE(g.start([this](json& w) {
            json& me = playerOf(w);
            me["block"]["cur_node"] = kHourNode;
            me["block"]["clr_node"] = 1031112;
            me["my_ally"] = {{"ally_id", 0}, {"ally_rank", 0}, {"op_time", 0}};
            // A fresh day of tasks: nothing counted yet.
            me["task_daily"] = {{"next_refresh", g.harness.server().now() + 86400},
                                {"usr_level", 1},
                                {"point", 0},
                                {"taken", 0},
                                {"progress", json::array()}};
            standin::World view;
            view.root() = std::move(w);
            const json content = {
                {"editable_content", {{"title", "Welcome back"}, {"content", "For the road ahead"}}},
                {"rpt_bonus",
                 {{"bonuses", json::array({{{"cat", 1}, {"gid", 1001}, {"num", kMailGold}},
                                           {{"cat", 2}, {"gid", 0}, {"num", kMailDiamonds}}})}}}};
            standin::addMail(view, kMe, std::time(nullptr) + 3600, 1, content);
            w = std::move(view.root());
        }));
    }

    zq::ScreenDriver& d() { return g.driver(); }
    zq::Game& game() { return g.game(); }
    json me() { return playerOf(g.harness.server().world()); }
    bool shown(std::string_view panel) { return isShown(d(), panel); }
    bool showsSoon(std::string_view panel) {
        return g.pump([&] { return shown(panel); });
    }
    bool storyShown() {
        eng::Node* scene = d().director().getRunningScene();
        return scene && scene->getChildByName("dialogBg");
    }
    // Taps a story on screen through to its end.
    void finishStory() {
        for (int i = 0; i < 60 && storyShown(); ++i) {
            d().wait(0.6);
            d().tapAt({360, 640});
        }
        d().wait(0.6);
    }
    // What a player does with the tutorial on screen, once: taps the story on, or the control the hand
    // points at (a street step's hand: its building). False when nothing of the tutorial was there.
    bool followGuide() {
        if (storyShown()) {
            d().tapAt({360, 640});
            d().wait(0.6);
            return true;
        }
        const auto at = game().guideLines.shownStep();
        if (!at || !game().guideLines.isPlayingGuideAnim()) return false;
        for (const auto& row : game().cfgMgr.t_kd_cfg_guide()) {
            if (row.Line != at->first || row.Order != at->second) continue;
            if (row.StreetId != 0) return tapBuilding(row.StreetId);
            const auto targets = zq::getTargetNode(game().pnlMgr, at->first, at->second);
            if (!targets || targets->empty() || !(*targets)[0].targetNode) return false;
            d().tapAt(zq::ScreenDriver::centreOf(*(*targets)[0].targetNode));
            d().wait(0.3);
            return true;
        }
        return false;
    }
    // Plays on, following the tutorial, until `done` holds: at most `seconds` of game time.
    bool playUntil(const std::function<bool()>& done, double seconds = 30) {
        for (double t = 0; t < seconds; t += 0.1) {
            if (done()) return true;
            if (!followGuide()) {
                if (g.awaitingServer())
                    g.pump([&] { return !g.awaitingServer(); });
                else
                    d().wait(0.1);
            }
        }
        return done();
    }
    std::pair<int64_t, int64_t> step() {
        return game().guideLines.shownStep().value_or(std::pair<int64_t, int64_t>{0, 0});
    }
    std::string where() {
        std::string s = "shown:";
        for (const auto& n : d().shown()) s += " " + n;
        const auto st = step();
        s += " guide " + std::to_string(st.first) + "/" + std::to_string(st.second);
        return s + "\n" + g.harness.logTail(20);
    }
    zq::CityBuild* cityMap() {
        auto* map = dynamic_cast<zq::CityBg*>(zq::getCityBg(game().sceneMgr.get()));
        return map ? map->getBuild() : nullptr;
    }
    // A real tap on the city building of that street row, at its picture on screen.
    bool tapBuilding(int64_t streetId) {
        zq::CityBuild* map = cityMap();
        if (!map) return false;
        for (auto& [pos, b] : map->buildings())
            if (b->streetId() == streetId)
                if (const auto at = b->tapPoint()) {
                    d().tapAt(*at);
                    d().wait(0.2);
                    return true;
                }
        return false;
    }
    int64_t gold() { return zq::getItemNum(game().data, 1001); }
};

TEST_F(SecondHour, ClearsTheNodeSummonsTakesAMailLevelsAHeroClaimsItsTaskAndJoinsAUnion) {
    // The login screen's last act: the city scene.
    game().sceneMgr.switchTo("city");
    ASSERT_TRUE(showsSoon("city_main")) << where();
    ASSERT_TRUE(g.settle());
    ASSERT_TRUE(playUntil([&] { return !storyShown() && !game().guideLines.showing(); })) << where();
    if (!shown("street2")) {
        ASSERT_TRUE(d().tap("city_main/ckMenu3_b")) << where();
    }
    ASSERT_TRUE(playUntil([&] { return shown("street2"); })) << where();
    d().wait(1.5);

    // 1. The campaign node the player stands on, through its popup and the formation; the speed line
    // plays in the fight.
    ASSERT_EQ(standin::jsonInt(me()["block"]["cur_node"], 0), kHourNode);
    ASSERT_TRUE(playUntil([&] { return d().tap("street2/attack"); })) << where();
    ASSERT_TRUE(playUntil([&] { return shown("blockBattleRpg"); })) << where();
    d().wait(1.0);
    ASSERT_TRUE(d().tap("blockBattleRpg/btnBattle")) << where();
    ASSERT_TRUE(playUntil([&] { return shown("battleTeamSet"); })) << where();
    d().wait(0.5);
    if (formationPlacedCount(g) == 0) tapFormationHeroesIn(g, zq::TeamPosMaxNum);
    ASSERT_TRUE(d().tap("battleTeamSet/btnBattle")) << where();
    ASSERT_TRUE(playUntil([&] { return shown("battle"); })) << where();
    ASSERT_TRUE(playUntil(
        [&] {
            if (shown("battleVictory") || shown("battleDefeat")) return true;
            if (!game().guideLines.showing() && d().visible("battle/skip")) d().tap("battle/skip");
            return false;
        },
        300))
        << where();
    ASSERT_TRUE(shown("battleVictory")) << "the seeded team wins the node\n" << where();
    EXPECT_EQ(standin::jsonInt(me()["block"]["clr_node"], 0), kHourNode) << "the world keeps the clear";
    EXPECT_EQ(game().data.get("block", "clr_node").asInt(), kHourNode);
    d().wait(2.5);
    d().tapAt({20, 20});
    ASSERT_TRUE(playUntil([&] { return !shown("battleVictory") && !shown("battle"); })) << where();
    ASSERT_TRUE(g.settle());
    ASSERT_TRUE(playUntil([&] {
        if (shown("playerUp")) d().back();
        return shown("street2") && !shown("playerUp") && !storyShown();
    })) << where();
    d().wait(1.0);

    // 2. The city page: the summon line's story, its hand on the recruitment office, the draw.
    const size_t heroesBefore = me()["my_hero"].size();
    ASSERT_TRUE(playUntil([&] { return d().tap("street2/ckMenu1_b"); })) << where();
    ASSERT_TRUE(playUntil([&] { return shown("city_main") && !shown("street2"); })) << where();
    // Its first hour behind it, the player has met the summon line: the office is tapped by the player's
    // own choice, and the line, were it due, is followed.
    d().wait(1.5);
    ASSERT_TRUE(playUntil([&] { return !storyShown() && !game().guideLines.showing(); })) << where();
    ASSERT_TRUE(tapBuilding(14004)) << where();
    ASSERT_TRUE(playUntil([&] { return shown("summon2"); })) << where();
    d().wait(0.5);
    ASSERT_TRUE(playUntil([&] { return !storyShown() && !game().guideLines.showing(); })) << where();
    ASSERT_TRUE(d().tap("summon2/btnOne")) << where();
    ASSERT_TRUE(playUntil([&] { return shown("summonResult2"); }, 60)) << where();
    ASSERT_TRUE(g.pump([&] { return me()["my_hero"].size() == heroesBefore + 1; })) << where();
    EXPECT_EQ(zq::getHeroCurNum(game().data), static_cast<int64_t>(heroesBefore + 1));
    EXPECT_EQ(game().guideLines.getLastGuideLinePro(zq::GUIDE_LINE_TRIGGER_SUMMON).first, 7);
    // The card lands face down; a tap turns it, and the close shows once it is turned.
    d().wait(2.5);
    ASSERT_TRUE(d().tap("summonResult2/pnlCard/item1")) << where();
    ASSERT_TRUE(playUntil([&] { return d().visible("summonResult2/btnClose"); }, 10)) << where();
    d().wait(0.5);
    ASSERT_TRUE(playUntil([&] { return !storyShown() && !game().guideLines.showing(); })) << where();
    ASSERT_TRUE(g.settle());
    ASSERT_TRUE(playUntil([&] {
        if (shown("heroInfo"))
            d().back();
        else if (shown("summonResult2"))
            d().tap("summonResult2/btnClose");
        else if (shown("summon2"))
            d().back();
        d().wait(0.3);
        return !shown("summonResult2") && !shown("summon2");
    })) << where();
    d().wait(2.0);
    EXPECT_FALSE(storyShown()) << "the summon line does not play again\n" << where();
    EXPECT_FALSE(game().guideLines.showing()) << where();

    // 3. The mailbox: the newest mail's gold and diamonds, in the world and on the city page's bars.
    ASSERT_TRUE(showsSoon("city_main")) << where();
    const int64_t goldBefore = gold();
    const int64_t diamondsBefore = zq::getUserDiamond(game().data);
    ASSERT_TRUE(d().tap("city_main/btnMail")) << where();
    ASSERT_TRUE(showsSoon("mailList")) << where();
    ASSERT_TRUE(g.settle());
    d().wait(0.5);
    ASSERT_TRUE(d().tap("mailList/nodeBarBg")) << where();
    ASSERT_TRUE(showsSoon("mailDetails")) << where();
    d().wait(0.5);
    EXPECT_EQ(d().text("mailDetails/title1"), "Welcome back") << where();
    ASSERT_TRUE(d().tap("mailDetails/mailBtn")) << where();
    ASSERT_TRUE(g.pump([&] { return gold() == goldBefore + kMailGold; })) << where();
    EXPECT_EQ(itemIn(me(), 1001), goldBefore + kMailGold);
    EXPECT_EQ(standin::jsonInt(me()["diamond"], 0), diamondsBefore + kMailDiamonds);
    EXPECT_EQ(zq::getUserDiamond(game().data), diamondsBefore + kMailDiamonds);
    ASSERT_TRUE(g.settle());
    d().wait(1.0);
    ASSERT_TRUE(playUntil([&] {
        if (shown("commonGet"))
            d().tapAt({20, 20});
        else if (shown("mailDetails") || shown("mailList"))
            d().back();
        d().wait(0.5);
        return !shown("mailList") && !shown("mailDetails") && !shown("commonGet");
    })) << where();
    d().wait(3.0);  // the counters' pulse
    EXPECT_EQ(d().text("city_main/lblGold_t"), zq::getFormatUnit(goldBefore + kMailGold)) << where();
    EXPECT_EQ(d().text("city_main/lblDiamond_t"), zq::getFormatNum(diamondsBefore + kMailDiamonds))
        << where();

    // 4. A hero levelled from its page, and the daily task that level-up completes, claimed.
    ASSERT_TRUE(d().tap("city_main/ckMenu5_b")) << where();
    ASSERT_TRUE(playUntil([&] { return shown("heroList"); })) << where();
    d().wait(1.0);
    ASSERT_TRUE(d().tap("heroList/item1")) << where();
    ASSERT_TRUE(playUntil([&] { return shown("heroInfo"); })) << where();
    d().wait(1.0);
    ASSERT_TRUE(playUntil([&] { return !storyShown() && !game().guideLines.showing(); })) << where();
    auto worldLevels = [&] {
        int64_t sum = 0;
        const json player = me();
        for (const json& h : player["my_hero"]) sum += h.value("level", 0);
        return sum;
    };
    const int64_t levelsBefore = worldLevels();
    const std::string levelBefore = d().text("heroInfo/lblCurLevel1").value_or("");
    ASSERT_TRUE(d().tap("heroInfo/btnLevelUp")) << where();
    ASSERT_TRUE(g.pump([&] { return d().text("heroInfo/lblCurLevel1").value_or("") != levelBefore; }))
        << where();
    ASSERT_TRUE(g.settle());
    EXPECT_EQ(worldLevels(), levelsBefore + 1) << "the world keeps the level";
    EXPECT_EQ(game().data.get("taskDailyProgress", kHeroTraining).getInt("progress"), 1);
    d().back();
    ASSERT_TRUE(playUntil([&] { return !shown("heroInfo"); })) << where();
    ASSERT_TRUE(d().tap("heroList/ckMenu2_b")) << where();
    ASSERT_TRUE(playUntil([&] { return shown("taskDailyLayer"); })) << where();
    d().wait(1.0);
    // The rows of reached tasks, claimed until the hero training one is.
    auto* table = dynamic_cast<zq::TableViewWithBar*>(d().find("taskDailyLayer/myTableView1"));
    ASSERT_NE(table, nullptr) << where();
    bool claimed = false;
    for (int tries = 0; tries < 10 && !claimed; ++tries) {
        eng::Node* get = nullptr;
        for (size_t i = 0; i < 20 && !get; ++i) {
            eng::TableViewCell* c = table->tableView()->cellAtIndex(i);
            eng::Node* row = c ? c->findChildByName("pnl01_c") : nullptr;
            eng::Node* button = row ? row->findChildByName("btnGet_c") : nullptr;
            if (button && button->isVisible()) get = button;
        }
        ASSERT_NE(get, nullptr) << "a claimable row\n" << where();
        const int64_t pointsBefore = game().data.get("taskDaily", "point").asInt();
        d().tapAt(zq::ScreenDriver::centreOf(*get));
        ASSERT_TRUE(g.pump([&] { return game().data.get("taskDaily", "point").asInt() > pointsBefore; }))
            << where();
        ASSERT_TRUE(g.settle());
        d().wait(1.0);
        claimed = game().data.get("taskDailyProgress", kHeroTraining).getInt("progress") < 0;
    }
    EXPECT_TRUE(claimed) << where();
    EXPECT_EQ(me()["task_daily"].value("point", 0), game().data.get("taskDaily", "point").asInt());
    const json tasks = me()["task_daily"];
    for (const json& e : tasks["progress"])
        if (e.value("category", 0) == kHeroTraining) {
            EXPECT_LT(e.value("progress", 0), 0) << "claimed in the world";
        }

    // 5. The union building: the list of a player outside any union, the automatic join, the home.
    ASSERT_TRUE(playUntil([&] {
        if (shown("commonGet")) d().tapAt({20, 20});
        d().wait(0.3);
        return !shown("commonGet");
    })) << where();
    ASSERT_TRUE(d().tap("taskDailyLayer/ckMenu1_b")) << where();
    ASSERT_TRUE(playUntil([&] { return shown("city_main") && !shown("taskDailyLayer"); })) << where();
    d().wait(1.5);
    ASSERT_TRUE(playUntil([&] { return !storyShown() && !game().guideLines.showing(); })) << where();
    ASSERT_TRUE(tapBuilding(14017)) << where();
    ASSERT_TRUE(playUntil([&] { return shown("unionList"); })) << where();
    d().wait(0.5);
    ASSERT_TRUE(d().tap("unionList/btnApply")) << where();
    ASSERT_TRUE(playUntil([&] { return shown("unionMain"); })) << where();
    ASSERT_TRUE(g.pump([&] { return zq::getUnionRank(game().data) == 1; })) << where();
    ASSERT_TRUE(g.settle());
    d().wait(0.5);
    const int64_t joined = standin::jsonInt(me()["my_ally"]["ally_id"], 0);
    ASSERT_GT(joined, 0);
    std::string name;
    int64_t level = 0;
    const json world = g.harness.server().world();
    for (const json& u : world["unions"])
        if (standin::jsonInt(u["ally"]["ally_id"], 0) == joined) {
            name = "[" + u["ally"].value("flag", "") + "]" + u["ally"].value("name", "");
            level = standin::jsonInt(u["ally"]["level"], 0);
        }
    EXPECT_EQ(d().text("unionMain/lblName"), name) << where();
    EXPECT_NE(d().text("unionMain/lblLevel").value_or("").find(std::to_string(level)), std::string::npos)
        << d().text("unionMain/lblLevel").value_or("") << " for level " << level;
    EXPECT_FALSE(d().text("unionMain/lblMembers").value_or("").empty()) << where();
}

}  // namespace
}  // namespace e2e
