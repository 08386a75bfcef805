// The labyrinth map against the stand-in during a season: the seeded map's heal and revive nodes walked by
// their confirm dialogs (the world's roster healed and revived), a final chest set in the world opened, map
// 2 started from its button; closing empties my_pillage_hero and reopening loads the run again.

#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>

#include "tests/e2e/support/SeededGame.h"

namespace e2e {
namespace {

constexpr int64_t kMe = 10010001;
constexpr std::int64_t kMondayNoon = 1798459200;  // a labyrinth season running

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
        ASSERT_TRUE(g.harness.server().editWorld([&](nlohmann::json& w) { fn(w["players"][k]["labyrinth"]); }));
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
                const std::string name = handle == 0 ? "showConfirmTips" : fmt::format("showConfirmTips{}", handle);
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
    EXPECT_EQ(g.game().data.get("my_pillage_hero").get(2).getInt("cur_fury"), 50) << "merged into the roster store";

    // Closing empties the roster; the chest set in the world shows at the reopening's load.
    g.driver().back();
    g.settle();
    EXPECT_FALSE(shown("pillage"));
    EXPECT_EQ(g.game().data.get("my_pillage_hero").size(), 0u);
    // The map walked to its end with the boss beaten: the chest is ready.
    edit([](nlohmann::json& r) {
        r["map"]["cur_level"] = 10;
        r["map"]["cur_node"] = 1;
        r["map"]["status"] = 2;
        for (auto& level : r["map"]["level"])
            if (level["path"] == 0) level["path"] = 1;
    });
    openMap();
    EXPECT_EQ(g.game().data.get("my_pillage_hero").size(), roster.size()) << "reopening loads the run again";
    const int64_t diamonds = g.harness.server().world()["players"][key()]["diamond"];
    eng::Node* chest = g.driver().find("pillage/chest");
    ASSERT_NE(chest, nullptr);
    g.driver().tapAt(zq::ScreenDriver::centreOf(*chest));
    ASSERT_TRUE(g.pump([&] { return run()["map"]["status"] == 9; })) << "the chest opened\n" << g.harness.logTail();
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

}  // namespace
}  // namespace e2e
