// The labyrinth map against the stand-in during a season: the seeded map's heal and revive nodes walked by
// their confirm dialogs (the world's roster healed and revived), a final chest set in the world opened, map
// 2 started from its button; closing empties my_pillage_hero and reopening loads the run again.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>

#include "tests/e2e/support/FormationFight.h"
#include "tests/e2e/support/SeededGame.h"
#include "tests/e2e/support/SeededWorld.h"

namespace e2e {
namespace {

struct Labyrinth : ::testing::Test {
    SeededGame g{"labyrinth-"};

    void SetUp() override {
        ASSERT_TRUE(g.harness.start()) << g.harness.logTail();
        g.harness.server().setClock(kMondayNoon);
        g.harness.server().freezeClock(true);
        g.harness.server().setKeepAliveInterval(86400);
        ASSERT_TRUE(g.startClient());
        g.game().sceneMgr.switchTo("city");
        ASSERT_TRUE(g.pump([&] { return shown("city_main"); }));
        g.settle();
    }
    bool shown(const std::string& name) { return g.game().pnlMgr.isShow(name); }
    std::string key() {
        const nlohmann::json world = g.harness.server().world();
        for (const auto& [k, p] : world["players"].items())
            if (p["user"]["user_id"] == kMe) return k;
        return "";
    }
    nlohmann::json run() { return g.harness.server().world()["players"][key()]["labyrinth"]; }
    void edit(const std::function<void(nlohmann::json&)>& fn) {
        const std::string k = key();
        ASSERT_TRUE(
            g.harness.server().editWorld([&](nlohmann::json& w) { fn(w["players"][k]["labyrinth"]); }));
    }
    void openMap() {
        g.game().router.openPnl("pillage", zq::Value::record({}));
        ASSERT_TRUE(g.pump([&] { return shown("pillage"); }));
        g.settle();
        g.driver().wait(1.5);
    }
    eng::Node* part(int card, const char* name) {
        eng::Node* c = g.driver().find(fmt::format("pillage/card{}", card));
        return c ? c->findChildByName(name) : nullptr;
    }
    // Taps the card's face and confirms the dialog it opens.
    void takeRestNode(int card) {
        eng::Node* face = part(card, "Button");
        ASSERT_NE(face, nullptr);
        g.driver().tapAt(zq::ScreenDriver::centreOf(*face));
        std::string dialog;
        ASSERT_TRUE(g.pump([&] {
            for (int handle = 0; handle < 10 && dialog.empty(); ++handle) {
                const std::string name =
                    handle == 0 ? "showConfirmTips" : fmt::format("showConfirmTips{}", handle);
                if (eng::Node* n = g.driver().find(name); n && n->isVisible()) dialog = name;
            }
            return !dialog.empty();
        }));
        g.driver().wait(0.4);
        ASSERT_TRUE(g.driver().tap(dialog + "/btnConfirm"));
        g.settle();
        g.driver().wait(1.0);
    }
    std::string text(const char* path) { return g.driver().text(path).value_or("?"); }
    void tapCard(int card) {
        eng::Node* face = part(card, "Button");
        ASSERT_NE(face, nullptr) << "card " << card;
        g.driver().tapAt(zq::ScreenDriver::centreOf(*face));
        g.driver().wait(0.6);
    }
    void tapIn(const std::string& path, const char* name) {
        eng::Node* holder = g.driver().find(path);
        eng::Node* n = holder ? holder->findChildByName(name) : nullptr;
        ASSERT_NE(n, nullptr) << path << " " << name;
        g.driver().tapAt(zq::ScreenDriver::centreOf(*n));
        g.driver().wait(0.4);
    }
    void reopen() {
        g.settle();
        g.driver().wait(1.0);
        g.game().pnlMgr.close("pillage");
        g.settle();
        ASSERT_FALSE(shown("pillage"));
        openMap();
    }
    // The world's run walked to its map's end with the boss beaten: the chest is ready.
    void readyChest() {
        edit([](nlohmann::json& r) {
            r["map"]["cur_level"] = 10;
            r["map"]["cur_node"] = 1;
            r["map"]["status"] = 2;
            for (auto& level : r["map"]["level"])
                if (level["path"] == 0) level["path"] = 1;
        });
    }
    // The chest readied and opened from a reopened map; the rewards popup is closed.
    void openChest() {
        readyChest();
        reopen();
        eng::Node* chest = g.driver().find("pillage/chest");
        ASSERT_NE(chest, nullptr);
        g.driver().tapAt(zq::ScreenDriver::centreOf(*chest));
        ASSERT_TRUE(g.pump([&] { return run()["map"]["status"] == 9; })) << g.harness.logTail();
        ASSERT_TRUE(g.pump([&] { return shown("commonGet"); }));
        g.driver().wait(1.2);  // not closable in its first second
        g.driver().back();
        ASSERT_TRUE(g.pump([&] { return !shown("commonGet"); }));
        g.driver().wait(1.0);
    }
    void tapEndButton(const char* name) {
        eng::Node* button = nullptr;
        std::function<void(eng::Node&)> walk = [&](eng::Node& n) {
            for (const auto& c : n.getChildren()) {
                if (c->getName() == name && c->isVisible()) button = c.get();
                walk(*c);
            }
        };
        walk(*g.game().pnlMgr.get("pillage")->root());
        ASSERT_NE(button, nullptr) << name;
        g.driver().tapAt(zq::ScreenDriver::centreOf(*button));
    }
    int64_t items(int64_t gid) {
        const nlohmann::json world = g.harness.server().world();
        for (const auto& it : world["players"][key()]["items"])
            if (it.value("gid", 0) == gid) return it.value("cur", int64_t{0});
        return 0;
    }
};

TEST_F(Labyrinth, HealReviveChestAndTheNextMap) {
    openMap();
    EXPECT_EQ(text("pillage/number"), "0/30");
    ASSERT_TRUE(run().contains("map")) << g.harness.logTail();
    const nlohmann::json roster = run()["lab_hero"];
    ASSERT_GE(roster.size(), 2u);
    EXPECT_EQ(g.game().data.get("my_pillage_hero").size(), roster.size());
    edit([](nlohmann::json& r) {
        r["lab_hero"][0]["cur_hp"] = 10;
        r["lab_hero"][1]["cur_hp"] = 0;
    });

    takeRestNode(2);  // level 1, node 1: the heal
    EXPECT_EQ(run()["map"]["cur_level"], 1);
    EXPECT_GT(run()["lab_hero"][0]["cur_hp"].get<int64_t>(), 10) << "healed";
    EXPECT_EQ(text("pillage/number"), "1/30");
    takeRestNode(4);  // level 2, node 1: the revive
    EXPECT_EQ(run()["map"]["cur_level"], 2);
    EXPECT_GT(run()["lab_hero"][1]["cur_hp"].get<int64_t>(), 0) << "revived";
    EXPECT_EQ(g.game().data.get("my_pillage_hero").get(2).getInt("cur_fury"), 50)
        << "merged into the roster store";

    // Closing empties the roster; the chest set in the world shows at the reopening's load.
    g.driver().back();
    g.settle();
    EXPECT_FALSE(shown("pillage"));
    EXPECT_EQ(g.game().data.get("my_pillage_hero").size(), 0u);
    readyChest();
    openMap();
    EXPECT_EQ(g.game().data.get("my_pillage_hero").size(), roster.size()) << "reopening loads the run again";
    const int64_t diamonds = g.harness.server().world()["players"][key()]["diamond"];
    eng::Node* chest = g.driver().find("pillage/chest");
    ASSERT_NE(chest, nullptr);
    g.driver().tapAt(zq::ScreenDriver::centreOf(*chest));
    ASSERT_TRUE(g.pump([&] { return run()["map"]["status"] == 9; })) << "the chest opened\n"
                                                                     << g.harness.logTail();
    EXPECT_TRUE(g.pump([&] { return shown("commonGet"); })) << "its rewards shown";
    EXPECT_EQ(g.harness.server().world()["players"][key()]["diamond"].get<int64_t>(), diamonds + 50);
    g.game().pnlMgr.close("commonGet");
    g.driver().wait(1.5);

    eng::Node* next = nullptr;
    std::function<void(eng::Node&)> walk = [&](eng::Node& n) {
        for (const auto& c : n.getChildren()) {
            if (c->getName() == "nextBtn" && c->isVisible()) next = c.get();
            walk(*c);
        }
    };
    walk(*g.game().pnlMgr.get("pillage")->root());
    ASSERT_NE(next, nullptr) << "map 1 done: the next button";
    g.driver().tapAt(zq::ScreenDriver::centreOf(*next));
    ASSERT_TRUE(g.pump([&] { return run()["map"]["cur_map"] == 2; })) << g.harness.logTail();
    g.settle();
    g.driver().wait(1.0);
    EXPECT_EQ(text("pillage/number"), "10/30");
}

TEST_F(Labyrinth, AWholeRunThroughItsNodePanels) {
    openMap();
    ASSERT_TRUE(run().contains("map")) << g.harness.logTail();
    // The walk's nodes: an enemy on level 1, a hire on level 2, a shop on level 3.
    edit([](nlohmann::json& r) {
        r["map"]["level"][0]["nodes"] = nlohmann::json::array({17, 11});
        r["map"]["level"][1]["nodes"] = nlohmann::json::array({16, 14, 18});
        r["map"]["level"][2]["nodes"] = nlohmann::json::array({16, 17});
        r["lab_npc"].push_back(
            {{"level", 1},
             {"node", 2},
             {"hero_level", 1},
             {"team_hero", nlohmann::json::array({{{"gid", 1000100}, {"cur_hp", 1}, {"hero_power", 10}}})},
             {"bonus", nlohmann::json::array({{{"cat", 1}, {"gid", 1001}, {"num", 50}}})}});
        r["lab_pending_hero"] = nlohmann::json::array({{{"level", 2},
                                                        {"hero_gid", {1000200, 1000300, 1000400, 1000500}},
                                                        {"hero_pwr", {5000, 6000, 7000, 8000}}}});
        r["lab_shop"] = nlohmann::json::array(
            {{{"level", 3},
              {"node", 1},
              {"store_item", nlohmann::json::array({{{"bonus", {{"cat", 1}, {"gid", 1013}, {"num", 1}}},
                                                     {"price", {{"cat", 2}, {"gid", 0}, {"num", 30}}},
                                                     {"has_buy", 0},
                                                     {"can_buy", 2}}})}}});
    });
    ASSERT_TRUE(g.harness.server().editWorld([&](nlohmann::json& w) {
        w["players"][key()]["diamond"] = 5000;
        w["players"][key()]["items"] = nlohmann::json::array();
    }));
    reopen();
    const size_t rosterAtStart = run()["lab_hero"].size();

    // The enemy: a step from its panel, the formation, a won fight, then the treasure choice.
    tapCard(3);
    ASSERT_TRUE(shown("pillageEnemyInfo"));
    ASSERT_TRUE(g.driver().tap("pillageEnemyInfo/btnAttack"));
    ASSERT_TRUE(g.pump([&] { return shown("battleTeamSet"); })) << g.harness.logTail();
    g.driver().wait(0.5);
    ASSERT_TRUE(fightFromFormation(g));
    ASSERT_TRUE(g.pump([&] { return shown("pillageRewardSelect"); })) << "a won enemy offers treasures";
    EXPECT_FALSE(shown("pillageEnemyInfo"));
    EXPECT_EQ(run()["map"]["status"], 1);
    const nlohmann::json offer = run()["lab_pending_buff"];
    ASSERT_EQ(offer.size(), 3u);
    tapIn("pillageRewardSelect/card1", "nodePeBuffBg");
    ASSERT_TRUE(g.driver().tap("pillageRewardSelect/btn01"));
    ASSERT_TRUE(g.pump([&] { return !shown("pillageRewardSelect"); }));
    ASSERT_EQ(run()["lab_buff"].size(), 1u);
    EXPECT_EQ(run()["lab_buff"][0], offer[0]);
    EXPECT_EQ(run()["map"]["status"], 9);

    // The hire: step and hire from one confirm; the hero joins the world's roster and the store.
    g.driver().wait(1.0);
    tapCard(5);
    ASSERT_TRUE(shown("pillageHire"));
    tapIn("pillageHire/offer1", "pnlHeadBag02");
    ASSERT_TRUE(g.driver().tap("pillageHire/btn01"));
    ASSERT_TRUE(g.pump([&] { return !shown("pillageHire"); })) << g.harness.logTail();
    ASSERT_EQ(run()["lab_hero"].size(), rosterAtStart + 1);
    EXPECT_EQ(run()["lab_hero"].back()["hero_id"], 1000200);
    EXPECT_EQ(g.game().data.get("my_pillage_hero").size(), rosterAtStart + 1);

    // The shop: the go button steps, the shop reopens on the node, a purchase, then the leave.
    g.driver().wait(1.0);
    tapCard(7);
    ASSERT_TRUE(shown("pillageShop"));
    ASSERT_TRUE(g.driver().tap("pillageShop/btn02"));
    ASSERT_TRUE(g.pump([&] { return run()["map"]["cur_level"] == 3; }));
    g.driver().wait(1.0);
    ASSERT_TRUE(shown("pillageShop")) << "reopened on the node it stepped onto";
    tapIn("pillageShop/nodeBagItem1", "nodeBagItem");
    ASSERT_TRUE(shown("commonProp"));
    ASSERT_TRUE(g.driver().tap("commonProp/btnSingle"));
    ASSERT_TRUE(g.pump([&] { return items(1013) == 1; })) << g.harness.logTail();
    EXPECT_EQ(run()["lab_shop"][0]["store_item"][0]["has_buy"], 1);
    EXPECT_EQ(g.harness.server().world()["players"][key()]["diamond"], 4970);
    g.driver().wait(0.5);
    if (shown("commonGet")) g.game().pnlMgr.close("commonGet");
    g.driver().wait(0.5);
    ASSERT_TRUE(g.driver().tap("pillageShop/btn01"));
    ASSERT_TRUE(g.pump([&] { return run()["map"]["status"] == 9; }));
    EXPECT_TRUE(g.pump([&] { return !shown("pillageShop"); }));

    // A fallen hero revived with the item from the roster's revive mode.
    edit([](nlohmann::json& r) { r["lab_hero"][0]["cur_hp"] = 0; });
    reopen();
    ASSERT_TRUE(g.driver().tap("pillage/pillageBtn4"));
    ASSERT_TRUE(g.pump([&] { return shown("pillageHeroList"); }));
    g.driver().wait(0.5);
    ASSERT_TRUE(g.driver().tap("pillageHeroList/useBtn"));
    ASSERT_TRUE(g.pump([&] { return items(1013) == 0; })) << g.harness.logTail();
    EXPECT_GT(run()["lab_hero"][0]["cur_hp"].get<int64_t>(), 0);
    EXPECT_TRUE(g.pump([&] { return g.game().data.get("my_pillage_hero").get(1).getInt("cur_hp") > 0; }));
    g.game().pnlMgr.close("pillageHeroList");
    g.driver().wait(0.5);

    // The chests of maps 1, 2 and 3, then the end screen, which the finished run shows again.
    openChest();
    tapEndButton("nextBtn");
    ASSERT_TRUE(g.pump([&] { return run()["map"]["cur_map"] == 2; }));
    EXPECT_EQ(run()["lab_buff"].size(), 1u) << "treasures carry over";
    openChest();
    tapEndButton("easyBtn");
    ASSERT_TRUE(g.pump([&] { return run()["map"]["cur_map"] == 3; }));
    openChest();
    ASSERT_TRUE(g.pump([&] { return shown("pillageVictory"); })) << "the run is complete";
    g.driver().tapAt({20, 20});
    g.driver().wait(0.5);
    EXPECT_FALSE(shown("pillageVictory"));
    EXPECT_TRUE(shown("pillage"));
    reopen();
    EXPECT_TRUE(g.pump([&] { return shown("pillageVictory"); })) << "the finished run's load";
}

// Where the run stands, the token and the card under it are in view above the bottom buttons: at the start,
// on a node halfway up (the board scrolls it 400 above its lower edge) and on the map's last node.
TEST_F(Labyrinth, TheTokenAndItsCardStandAboveTheBottomButtons) {
    openMap();
    ASSERT_TRUE(run().contains("map")) << g.harness.logTail();
    struct Case {
        const char* what;
        int level;
        int status;
        int card;  // the card the token stands on: the start card, or the first node of the level
    };
    // Levels 1 to 9 hold two and three nodes in turn; a path of 1 puts each passed level's first node on it.
    const Case cases[] = {{"the start", 0, 9, 1},
                          {"level 4 done", 4, 9, 2 + 2 + 3 + 2},
                          {"the last node, its chest ready", 10, 2, 24}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        edit([&](nlohmann::json& r) {
            r["map"]["cur_level"] = c.level;
            r["map"]["cur_node"] = 1;
            r["map"]["status"] = c.status;
            for (auto& level : r["map"]["level"]) level["path"] = level["level"] <= c.level ? 1 : 0;
        });
        reopen();
        eng::Node* card = g.driver().find(fmt::format("pillage/card{}", c.card));
        ASSERT_NE(card, nullptr);
        eng::Node* token = card->findChildByName("token");
        ASSERT_NE(token, nullptr) << "the token stands on card " << c.card;
        eng::Node* bar = g.driver().find("pillage/pnlBottom");
        ASSERT_NE(bar, nullptr);
        const float barTop = bar->getBoundingBoxInWorld().maxY();
        EXPECT_GE(card->getBoundingBoxInWorld().minY(), barTop);
        EXPECT_GE(token->convertToWorldSpace({0, 0}).y, barTop);
        const float top = g.driver().find("pillage/pnlTop")->getBoundingBoxInWorld().minY();
        EXPECT_LE(card->getBoundingBoxInWorld().maxY(), top);
    }
}
}  // namespace
}  // namespace e2e
